#pragma once
// The outside services as the desktop gives them.
#include <filesystem>
#include <memory>
#include <vector>

#include "AudioOutput.h"
#include "platform/Services.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

// `shippedPages`: the content's own pages that the web may open as files.
Services makeServices(Runtime& runtime, std::unique_ptr<AudioOutput> audio,
                      std::vector<std::filesystem::path> shippedPages = {});

}  // namespace rt::desktop
