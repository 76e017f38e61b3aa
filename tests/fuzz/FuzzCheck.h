#pragma once
// What the harnesses share: a check whose failure libFuzzer keeps as a finding, and a scratch
// folder of their own (under TMPDIR, which scripts/fuzz points at memory).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline std::filesystem::path scratchFolder(const std::string& harness) {
    auto dir = std::filesystem::temp_directory_path() / ("eh-fuzz-" + harness + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    require(out != nullptr, "cannot write " + file.string());
    if (size) require(std::fwrite(data, 1, size, out) == size, "cannot write " + file.string());
    std::fclose(out);
}
