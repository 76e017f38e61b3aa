#pragma once
// Push notifications where the backend has none: never supported, never registers.
#include "Services.h"

namespace rt {

class UnsupportedPush : public PushService {
public:
    bool supported() const override { return false; }
    bool notificationsAvailable() const override { return false; }
    void initialise(const std::string&, const std::string&, bool) override {}
    void setEvents(Events) override {}
};

}  // namespace rt
