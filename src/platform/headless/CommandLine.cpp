/*
 * Turns arguments into options, reads and checks the scripts, prepares a data folder and plays the
 * scripts in turn on one HeadlessApp. Nothing boots until every script has been read and found
 * without faults, so one run reports the faults of all of them. The scripts share the data folder,
 * so what one leaves there is present for the next.
 */
#include "CommandLine.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Messages.h"
#include "ScriptPlayer.h"
#include "platform/Architecture.h"
#include "platform/Numbers.h"

namespace rt::headless {

namespace fs = std::filesystem;

const char* const usage =
    "usage: escape-house-headless [--data-dir DIR] [--fresh] [--snap-dir DIR] [--content DIR]\n"
    "                             [--arch NAME] [--ads fill|nofill] [--scale N] [--quiet] SCRIPT...\n";

std::variant<RunnerOptions, std::string> parseOptions(const std::vector<std::string>& args) {
    RunnerOptions options;
    options.app.architecture = processorArchitecture();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so the loop does not read it again as an option or a script.
        // arg is a reference to the earlier element and still names the option afterwards.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg.rfind("--", 0) != 0) {
            options.scripts.push_back(arg);
            continue;
        }
        if (arg == "--fresh") { options.fresh = true; continue; }
        if (arg == "--quiet") { options.app.quietLog = true; continue; }
        // From here on an option takes a value; one that takes none has to be handled above, or it
        // would swallow the next argument.
        const std::string* v = value();
        if (!v) return arg + " needs a value";
        if (arg == "--data-dir") options.app.dataDir = *v;
        else if (arg == "--snap-dir") options.snapDir = *v;
        else if (arg == "--content") options.app.contentDir = *v;
        else if (arg == "--arch") options.app.architecture = *v;
        else if (arg == "--ads") {
            if (*v != "fill" && *v != "nofill") return "--ads takes fill or nofill, not \"" + *v + "\"";
            options.app.ads = *v == "fill" ? AdFill::Fill : AdFill::NoFill;
        } else if (arg == "--scale") {
            auto scale = parseWhole<double>(*v);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // numbers; isfinite then refuses infinity.
            if (!scale || !(*scale > 0) || !std::isfinite(*scale))
                return "--scale takes a positive number, not \"" + *v + "\"";
            options.app.scale = *scale;
        } else {
            return "unknown option " + arg;
        }
    }
    if (options.scripts.empty()) return "no script to play";
    return options;
}

namespace {

bool readFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// A data folder of its own for a run that names none; removed when the run ends.
class ScratchFolder {
public:
    // The process id keeps runs that overlap apart. Ids are reused, so anything an earlier process
    // left under the same name is removed first.
    ScratchFolder() {
        path_ = fs::temp_directory_path() / ("escape-house-headless-" + std::to_string(::getpid()));
        fs::remove_all(path_);
    }
    ~ScratchFolder() {
        // The error_code form does not throw on a file system error, which would end the program
        // if it left a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Empties the folder but keeps the folder itself, then creates it if needed. The first error stops
// the work: a later call that succeeded would reset error and hide it.
bool prepareDataFolder(const fs::path& dir, bool fresh, std::ostream& out) {
    std::error_code error;
    if (fresh && fs::exists(dir))
        for (auto& entry : fs::directory_iterator(dir, error)) {
            fs::remove_all(entry.path(), error);
            if (error) break;
        }
    if (!error) fs::create_directories(dir, error);
    if (error) out << dir.string() << ": " << error.message() << "\n";
    return !error;
}

}  // namespace

int runHeadless(const std::vector<std::string>& args, const Boot& boot, std::ostream& out) {
    auto parsed = parseOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        out << *error << "\n" << usage;
        return 2;
    }
    RunnerOptions options = std::get<RunnerOptions>(std::move(parsed));

    std::vector<Script> scripts;
    bool faulty = false;
    for (const auto& name : options.scripts) {
        std::string text;
        if (!readFile(name, text)) {
            out << name << ": cannot be read\n";
            faulty = true;
            continue;
        }
        scripts.push_back(parseScript(name, text));
        out << describeFaults(scripts.back());
        faulty = faulty || !scripts.back().faults.empty();
    }
    if (faulty) return 2;

    // Declared before app so that it is destroyed after it: the app's destructor may still quit a
    // running game, and the folder has to exist until then.
    std::optional<ScratchFolder> scratch;
    if (options.app.dataDir.empty()) options.app.dataDir = scratch.emplace().path();
    if (!prepareDataFolder(options.app.dataDir, options.fresh, out)) return 2;

    HeadlessApp app(boot, options.app);
    ScriptPlayer player(app, options.snapDir, out);
    int code = 0;
    // A script that fails sets the code to 1 and the later ones still play. A ContentError ends
    // the run at once with 2, even after an earlier failure.
    try {
        for (const auto& script : scripts) {
            app.boot();
            bool held = player.play(script);
            app.quit();
            if (held) out << script.name << ": " << countOf(script.lines.size(), "line") << " held\n";
            else code = 1;
        }
    } catch (const ContentError& e) {
        out << e.what() << "\n";
        return 2;
    }
    return code;
}

}  // namespace rt::headless
