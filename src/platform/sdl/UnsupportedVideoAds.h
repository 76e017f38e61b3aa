#pragma once
// Video ads where the desktop has none: reports itself unsupported.
#include "platform/Services.h"

namespace rt::desktop {

class UnsupportedVideoAds : public rt::VideoAdService {
public:
    bool supported() const override { return false; }
    void configure(const std::string&, const std::string&) override {}
    void setListener(std::function<void(const Event&)>) override {}
    void request(const std::string&) override {}
    void show(const std::shared_ptr<Ad>&) override {}
};

}  // namespace rt::desktop
