#include "Log.h"

#include <cstdio>

namespace rt {

namespace {
// A chatty run must not grow without bound. Trimming a block at a time keeps each line cheap;
// between trims at least kKeepAfterTrim lines stay for the checks that read them.
constexpr size_t kMaxRecentLines = 10000;
constexpr size_t kKeepAfterTrim = 9000;
}  // namespace

void Log::line(const std::string& text) {
    if (!quiet_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& sink : sinks_) sink(text);
    if (recent_.size() >= kMaxRecentLines)
        recent_.erase(recent_.begin(), recent_.end() - (kKeepAfterTrim - 1));
    recent_.push_back(text);
}

std::vector<std::string> Log::take() {
    std::vector<std::string> lines;
    lines.swap(recent_);
    return lines;
}

}  // namespace rt
