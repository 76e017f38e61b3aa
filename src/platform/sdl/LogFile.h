#pragma once
// The desktop game's log file: one per run in the log folder, the last few runs kept.
#include <filesystem>
#include <string>

namespace rt {
class Log;
}

namespace rt::desktop {

constexpr int kLogRunsKept = 5;

// Moves the earlier runs' files one place back (the oldest beyond kLogRunsKept goes) and sends
// every later line of `log` to this run's file. False, with the reason, when that file cannot be
// written; the log is then left as it was.
bool startLogFile(const std::filesystem::path& folder, Log& log, std::string& error);

// The file of the run `age` runs back (1: this run): <folder>/escape-house-<age>.log.
std::filesystem::path runLogFile(const std::filesystem::path& folder, int age);

}  // namespace rt::desktop
