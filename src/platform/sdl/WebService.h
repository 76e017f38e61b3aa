#pragma once
// The desktop's web: addresses open in the system browser.
#include <filesystem>
#include <vector>

#include "platform/Services.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

// Only http and https addresses are opened; the scheme is matched without regard to case.
bool isWebAddress(const std::string& url);

class WebService : public rt::WebService {
public:
    // `shippedPages`: files of the content that may open as file addresses, and nothing else.
    explicit WebService(Runtime& runtime, std::vector<std::filesystem::path> shippedPages = {})
        : runtime_(runtime), shippedPages_(std::move(shippedPages)) {}

    // A web address, or a file address of a shipped page (with a plain "#section" at most).
    bool opens(const std::string& url) const;
    void open(const std::string& url) override;
    std::string contentBase() const override;
    // Fetched by the runtime's HTTP client; the answer comes on the game's thread.
    void getVariables(const std::string& url, std::function<void(bool ok, const Variables& vars)> done) override;

private:
    Runtime& runtime_;
    std::vector<std::filesystem::path> shippedPages_;
};

}  // namespace rt::desktop
