/*
 * Plays one script at a time against a headless game, in slices that let the page act between
 * them. A run opens with begin, which parses the text and boots the game; each step then plays
 * lines until one takes a snapshot or fails, or none are left. Printed text gathers in one stream,
 * shared with the script player, until takeOutput drains it.
 */
#include "WebRunner.h"

#include "platform/headless/Messages.h"

namespace rt::web {

WebRunner::WebRunner(headless::Boot boot, headless::AppSettings settings)
    : app_(std::move(boot), [&] {
          // The hook only stores `this` while app_ is being built; presenter_ and the snapshot
          // fields are constructed later, so it must not run before the constructor ends.
          settings.writeSnapshot = [this](const Canvas& canvas, const std::filesystem::path& file) {
              presenter_.present(canvas);
              snapName_ = file.stem().string();
              snapped_ = true;
              return true;
          };
          return settings;
      }()),
      player_(app_, "/snaps", out_) {}

WebRunner::Status WebRunner::begin(const std::string& name, const std::string& text) {
    script_ = headless::parseScript(name, text);
    next_ = 0;
    out_ << headless::describeFaults(*script_);
    if (!script_->faults.empty()) return end(Status::Faulty);
    try {
        app_.boot();
    } catch (const ContentError& e) {
        out_ << e.what() << "\n";
        return end(Status::Faulty);
    }
    return Status::Held;
}

WebRunner::Status WebRunner::step() {
    if (!script_) return Status::Faulty;
    try {
        while (next_ < script_->lines.size()) {
            // Cleared for each line, so the flag speaks of that line alone. A snapshot on the last
            // line still returns Snapped; the next step finds nothing left to play and reports
            // Held.
            snapped_ = false;
            if (!player_.playLine(*script_, script_->lines[next_++])) return end(Status::Failed);
            if (snapped_) return Status::Snapped;
        }
    } catch (const ContentError& e) {
        out_ << e.what() << "\n";
        return end(Status::Faulty);
    }
    out_ << script_->name << ": " << headless::countOf(script_->lines.size(), "line") << " held\n";
    return end(Status::Held);
}

WebRunner::Status WebRunner::end(Status status) {
    app_.quit();
    // With the script gone, a further step answers Faulty until begin is called again.
    script_.reset();
    return status;
}

std::string WebRunner::takeOutput() {
    std::string text = out_.str();
    out_.str("");
    return text;
}

}  // namespace rt::web
