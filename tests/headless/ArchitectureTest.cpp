/*
 * Checks that 32-bit and 64-bit ARM names give one family, that x86 names give another, and that
 * other names, even an empty one, come back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/Architecture.h"

TEST(Architecture, MachineNamesMapToTheFamiliesTheGameChecks) {
    struct Case {
        const char* machine;
        const char* family;
    };
    const Case cases[] = {
        {"aarch64", "ARM"}, {"armv7l", "ARM"}, {"arm64", "ARM"}, {"x86_64", "x86"}, {"i686", "x86"},
        {"i386", "x86"},    {"riscv64", "riscv64"}, {"ia64", "ia64"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::architectureFromMachine(c.machine), c.family) << c.machine;
}
