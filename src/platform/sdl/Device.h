#pragma once
// The desktop's device: network interfaces, processor architecture, screen saver and exit.
#include <string>
#include <vector>

#include "platform/Services.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

// One address of an interface, as the system lists them.
struct InterfaceAddress {
    std::string name;
    unsigned flags = 0;  // IFF_* bits
};

// One entry per interface name in the system's order; active when any of its addresses is up,
// running and not loopback.
std::vector<rt::Device::NetworkInterface> groupInterfaces(const std::vector<InterfaceAddress>& addresses);

class Device : public rt::Device {
public:
    explicit Device(Runtime& runtime) : runtime_(runtime) {}

    std::vector<NetworkInterface> networkInterfaces() const override;
    std::string processorArchitecture() const override;
    void keepAwake(bool on) override;
    void exit() override;

private:
    Runtime& runtime_;
};

}  // namespace rt::desktop
