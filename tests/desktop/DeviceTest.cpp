/*
 * Checks three pieces of the desktop's device information on data made by hand, so the machine's
 * own network plays no part. Machine names are mapped to architecture names, interface addresses
 * are grouped by interface, and a watch tells whether a list of interfaces differs from the last
 * one it was given.
 */
#include <gtest/gtest.h>
#include <net/if.h>

#include "platform/Architecture.h"
#include "platform/sdl/Device.h"
#include "platform/sdl/NetworkWatch.h"

using rt::desktop::InterfaceAddress;
using Interfaces = std::vector<rt::Device::NetworkInterface>;

namespace {

std::vector<std::pair<std::string, bool>> entries(const Interfaces& list) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& i : list) out.emplace_back(i.name, i.active);
    return out;
}

}  // namespace

TEST(DesktopDevice, ArchitectureNamesAreTheOnesAMobileRuntimeReports) {
    struct Case {
        const char* machine;
        const char* reported;
    } cases[] = {
        {"aarch64", "ARM"}, {"armv7l", "ARM"},   {"armv6l", "ARM"},   {"x86_64", "x86"},
        {"i686", "x86"},    {"i386", "x86"},     {"ia64", "ia64"},    {"riscv64", "riscv64"},
        {"", ""},
    };
    // The ARM and x86 families each fold into one name, while ia64, riscv64 and the empty string
    // come back as they went in.
    for (const auto& c : cases) EXPECT_EQ(rt::architectureFromMachine(c.machine), c.reported) << c.machine;
}

TEST(DesktopDevice, OneEntryPerInterfaceActiveWhenAnyAddressIsUpAndRunning) {
    const unsigned live = IFF_UP | IFF_RUNNING;
    std::vector<InterfaceAddress> addresses = {
        {"lo", live | IFF_LOOPBACK},  // loopback never counts as a network
        {"eth0", IFF_UP},             // up without a carrier
        {"wlan0", live},
        {"eth0", live},               // eth0's second address is live
        {"lo", live | IFF_LOOPBACK},
        {"docker0", IFF_UP},
    };
    // Entries stand in the order in which their names first appear. One live address is enough:
    // eth0 comes first with IFF_UP alone and later with both flags, so it is active.
    std::vector<std::pair<std::string, bool>> expected = {
        {"lo", false}, {"eth0", true}, {"wlan0", true}, {"docker0", false}};
    EXPECT_EQ(entries(rt::desktop::groupInterfaces(addresses)), expected);
    EXPECT_TRUE(rt::desktop::groupInterfaces({}).empty());
}

TEST(NetworkWatch, NoticesChangesButNotAReordering) {
    struct Step {
        Interfaces now;
        bool changed;
    } steps[] = {
        {{{"lo", false}, {"wlan0", true}}, false},                 // as it started
        {{{"wlan0", true}, {"lo", false}}, false},                 // listed in another order
        {{{"lo", false}, {"wlan0", false}}, true},                 // lost the carrier
        {{{"lo", false}, {"wlan0", false}}, false},                // and stayed so
        {{{"lo", false}, {"wlan0", false}, {"eth0", true}}, true},  // cable plugged in
        {{{"lo", false}, {"eth0", true}}, true},                   // wifi adapter removed
        {{}, true},
    };
    // The watch starts from a list, so a first update with the same interfaces is no change. Each
    // list then becomes the one the next is compared with, which is why a lost carrier is reported
    // once.
    rt::desktop::NetworkWatch watch({{"lo", false}, {"wlan0", true}});
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(watch.update(s.now), s.changed) << "step " << n;
        ++n;
    }
}
