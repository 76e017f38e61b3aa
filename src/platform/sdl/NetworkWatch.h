#pragma once
// Notices when the set of network interfaces or their active state changes between two looks.
#include <vector>

#include "platform/Services.h"

namespace rt::desktop {

// Same names with the same active state, whatever the order the system lists them in.
bool sameInterfaces(std::vector<rt::Device::NetworkInterface> a, std::vector<rt::Device::NetworkInterface> b);

class NetworkWatch {
public:
    explicit NetworkWatch(std::vector<rt::Device::NetworkInterface> initial) : last_(std::move(initial)) {}
    // True when `now` differs from the previous look.
    bool update(std::vector<rt::Device::NetworkInterface> now);

private:
    std::vector<rt::Device::NetworkInterface> last_;
};

}  // namespace rt::desktop
