#pragma once
// Push notifications, which the desktop does not have.
#include "platform/Services.h"

namespace rt::desktop {

class UnsupportedPush : public rt::PushService {
public:
    bool supported() const override { return false; }
    bool notificationsAvailable() const override { return false; }
    void initialise(const std::string&, const std::string&, bool) override {}
    void setEvents(Events) override {}
};

}  // namespace rt::desktop
