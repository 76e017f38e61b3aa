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
    // Hears every line from now on (a log file).
    void addSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }
    // Lines kept since the last take, for scripted checks.
    std::vector<std::string> take();
    const std::vector<std::string>& recent() const { return recent_; }

private:
    bool quiet_ = false;
    std::vector<std::function<void(const std::string&)>> sinks_;
    std::vector<std::string> recent_;
};

}  // namespace rt
