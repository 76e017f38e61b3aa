/*
 * Reduces the machine name that uname reports to a processor family, or "unknown" when the call
 * fails.
 */
#include "Architecture.h"

#include <sys/utsname.h>

namespace rt {

std::string architectureFromMachine(const std::string& machine) {
    auto startsWith = [&](const char* prefix) { return machine.rfind(prefix, 0) == 0; };
    if (startsWith("arm") || startsWith("aarch64")) return "ARM";
    // Matches i386 and i686; the length test comes first because compare throws when it starts
    // past the end.
    bool i86 = machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0;
    if (machine == "x86_64" || i86) return "x86";
    return machine;
}

std::string processorArchitecture() {
    utsname info{};
    if (uname(&info) != 0) return "unknown";
    return architectureFromMachine(info.machine);
}

}  // namespace rt
