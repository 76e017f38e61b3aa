#pragma once
// The headless runner as a program: its options, and playing scripts one after another.
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "Boot.h"
#include "HeadlessApp.h"

namespace rt::headless {

struct RunnerOptions {
    AppSettings app;
    std::filesystem::path snapDir = "snaps";
    bool fresh = false;  // empty the data folder first
    std::vector<std::string> scripts;
};

extern const char* const usage;

// The options after the program name, or what is wrong with them.
std::variant<RunnerOptions, std::string> parseOptions(const std::vector<std::string>& args);

// Checks every script, then plays each on a fresh boot of the same data folder. Returns the exit
// code: 0 every line held, 1 a line failed, 2 bad options, an unreadable or faulty script, or
// content that cannot load.
int runHeadless(const std::vector<std::string>& args, const Boot& boot, std::ostream& out);

}  // namespace rt::headless
