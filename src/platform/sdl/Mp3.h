#pragma once
// MP3 files decoded whole, through libmpg123.
#include <filesystem>
#include <string>
#include <vector>

namespace rt::desktop {

// The file as mono samples at `rate` Hz, without the encoder's padding at either end. Empty, with
// `error` saying why, when it cannot be decoded.
std::vector<float> decodeMp3(const std::filesystem::path& file, long rate, std::string& error);

}  // namespace rt::desktop
