/*
 * Answers the runtime's questions about the machine through getifaddrs and SDL. The network list
 * is read afresh on each call and then folded to one entry per interface name.
 */
#include "Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Architecture.h"
#include "platform/Runtime.h"

namespace rt::desktop {

std::vector<rt::Device::NetworkInterface> groupInterfaces(const std::vector<InterfaceAddress>& addresses) {
    std::vector<rt::Device::NetworkInterface> out;
    for (const auto& a : addresses) {
        bool active = (a.flags & IFF_UP) && (a.flags & IFF_RUNNING) && !(a.flags & IFF_LOOPBACK);
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& i) { return i.name == a.name; });
        // An interface with two addresses comes twice: if one is active and the other not, the
        // single entry is active.
        if (it == out.end())
            out.push_back({a.name, active});
        else
            it->active = it->active || active;
    }
    return out;
}

std::vector<rt::Device::NetworkInterface> Device::networkInterfaces() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // The caller gets an empty list on failure, the same as for no interfaces.
        runtime_.log.line(std::string("desktop: cannot list network interfaces: ") + std::strerror(errno));
        return {};
    }
    std::vector<InterfaceAddress> addresses;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name) addresses.push_back({a->ifa_name, a->ifa_flags});
    // The names were copied into strings above, so the system's list can go.
    freeifaddrs(list);
    return groupInterfaces(addresses);
}

std::string Device::processorArchitecture() const { return rt::processorArchitecture(); }

void Device::keepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Only raises a flag; nothing shuts down inside this call.
void Device::exit() { runtime_.exitRequested = true; }

}  // namespace rt::desktop
