#pragma once
// The processor family this program runs on, named as the game's platform checks expect.
#include <string>

namespace rt {

// "ARM" for arm* and aarch64, "x86" for x86_64 and i?86, otherwise the machine name uname gives.
std::string processorArchitecture();
// The same mapping for a given uname machine name.
std::string architectureFromMachine(const std::string& machine);

}  // namespace rt
