#pragma once
// The desktop's web: addresses open in the system browser.
#include "platform/Services.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

// Only http and https addresses are opened; the scheme is matched without regard to case.
bool isWebAddress(const std::string& url);

class WebService : public rt::WebService {
public:
    explicit WebService(Runtime& runtime) : runtime_(runtime) {}

    void open(const std::string& url) override;
    // Fetched by the runtime's HTTP client; the answer comes on the game's thread.
    void getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) override;

private:
    Runtime& runtime_;
};

}  // namespace rt::desktop
