#pragma once
// The debug log: every line goes to stderr (unless quiet) and to the sinks that listen.
#include <functional>
#include <string>
#include <vector>

namespace rt {

class Log {
public:
    void line(const std::string& text);
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Lines kept since the last take, for scripted checks.
    std::vector<std::string> take();
    const std::vector<std::string>& recent() const { return recent_; }

private:
    bool quiet_ = false;
    std::vector<std::string> recent_;
};

}  // namespace rt
