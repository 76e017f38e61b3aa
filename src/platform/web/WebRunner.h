#pragma once
// The headless runner's scripts played inside the browser build: the same language, messages and
// virtual clock, with the page's pictures, storage and canvas; a snapshot hands the page to the
// caller, who photographs it.
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Presenter.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/Script.h"
#include "platform/headless/ScriptPlayer.h"

namespace rt::web {

class WebRunner {
public:
    // The numbers are what the page sees.
    enum class Status { Snapped = 0, Held = 1, Failed = 2, Faulty = 3 };

    WebRunner(headless::Boot boot, headless::AppSettings settings);

    // Parses a script and boots a fresh game for it on the page's data folder; Faulty when the
    // script or the content is at fault (said in the output).
    Status begin(const std::string& name, const std::string& text);
    // Plays lines until a snapshot is on the page (Snapped: step again to go on) or the script ends.
    Status step();
    const std::string& snapName() const { return snapName_; }
    // What the runner printed since the last call.
    std::string takeOutput();

private:
    Status end(Status status);

    headless::HeadlessApp app_;
    std::ostringstream out_;
    headless::ScriptPlayer player_;
    Presenter presenter_;
    std::optional<headless::Script> script_;
    size_t next_ = 0;
    std::string snapName_;
    bool snapped_ = false;
};

}  // namespace rt::web
