// escape-house-solve: the shortest way out of the house from a new game or from a saved record.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Library.h"
#include "platform/Store.h"
#include "services/walkthrough/GameStates.h"
#include "services/walkthrough/RunnerScript.h"
#include "services/walkthrough/StepWords.h"

namespace {

constexpr const char* kUsage =
    "usage: escape-house-solve [--record FILE] [--json] [--script [--snaps]] [--content DIR]\n"
    "  Prints the shortest way out of the house, one numbered step a line: from a new game, or\n"
    "  from the saved game in FILE (the game's record, castles11.json).\n"
    "  --json     the steps as a JSON array instead\n"
    "  --script   a headless-runner script that plays the route from a new game, each step checked;\n"
    "             with --snaps it takes a snapshot step-N after step N\n"
    "  --content  the content folder (default: the game's own)\n"
    "Exit status: 0 the escape can be reached, 1 it cannot, 2 bad options or a damaged record.\n";

// Returns the status for bad input, so that main can report and leave in one statement.
int bad(const std::string& message) {
    std::cerr << "escape-house-solve: " << message << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string record, content = ESCAPE_HOUSE_CONTENT;
    bool json = false, script = false, snaps = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options are taken from left to right, and one with a value also consumes the argument
        // after it, whatever that looks like. With nothing after it, --record fails the length
        // test and falls through to the unknown options.
        if (a == "--json") json = true;
        else if (a == "--script") script = true;
        else if (a == "--snaps") snaps = true;
        else if ((a == "--record" || a == "--content") && i + 1 < args.size()) (a == "--record" ? record : content) = args[++i];
        else if (a == "--help" || a == "-h") {
            // Help ends the run at once with status 0 and goes to standard output. The same text
            // goes to standard error when an option is wrong.
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << kUsage;
            return bad("unknown option " + a);
        }
    }
    // Checked after the loop, so the order in which the options were given does not matter.
    if (snaps && !script) return bad("--snaps goes with --script");
    if (script && (json || !record.empty())) return bad("--script plays from a new game, alone");

    rt::Library library;
    // Optional, so that it can be built inside the try and still be used after it.
    std::optional<walkthrough::HouseModel> model;
    try {
        library.load(content);
        model.emplace(library);
    } catch (const std::exception& e) {
        return bad(std::string("the house cannot be read: ") + e.what());
    }
    // Stays the starting point when no record is named.
    walkthrough::HouseState start = model->newGame();
    if (!record.empty()) {
        // Three different faults, each with its own message and all with status 2: no file, a file
        // that cannot be read as a record, and entries that do not make a possible game.
        rt::Store::Reading reading = rt::Store::readFile(record);
        if (reading.absent) return bad(record + ": no such file");
        if (!reading.damage.empty()) return bad(record + " is damaged: " + reading.damage);
        walkthrough::RecordReading game = walkthrough::stateFromRecord(*model, reading.entries);
        if (!game.fault.empty()) return bad(record + " is not a sound saved game: " + game.fault);
        start = game.state;
    }

    walkthrough::Solver solver(*model);
    std::optional<walkthrough::Route> route = solver.solve(start);
    if (!route) {
        std::cerr << "escape-house-solve: the escape cannot be reached from this game\n";
        // Whoever reads the JSON still gets a valid array. An escaped game prints the same empty
        // array, so only the exit status, 1 here and 0 there, tells the two apart.
        if (json) std::cout << "[]\n";
        return 1;
    }
    // The route is still printed and the status stays 0. The note goes to standard error to keep
    // the steps on standard output clear of it.
    if (!route->shortest)
        std::cerr << "escape-house-solve: a short way, not proven the shortest: every way out takes at least "
                  << route->atLeast << " steps\n";
    // Comes before the names are read, as a script does not use them.
    if (script) {
        std::cout << walkthrough::runnerScript(*model, *route, snaps);
        return 0;
    }
    std::optional<walkthrough::StepWriter> writer;
    try {
        writer.emplace(*model, walkthrough::HouseNames::read(std::filesystem::path(content) / "house-names.json"));
    } catch (const std::exception& e) {
        return bad(e.what());
    }
    // Made an array explicitly, because a default json value would print as null when there are no
    // steps.
    nlohmann::json steps = nlohmann::json::array();
    // The state in which the step is taken. states[i] is the house after step i, so the first step
    // is worded from start, the second from states[0], and the move forward has to come after the
    // wording.
    walkthrough::HouseState at = start;
    for (size_t i = 0; i < route->steps.size(); ++i) {
        const walkthrough::Step& step = route->steps[i];
        walkthrough::StepWords words = writer->words(step, at);
        // In the text form the room's first letter is raised, so "hall" prints as "Hall". The cast
        // to unsigned char is needed because toupper is undefined for negative values.
        if (json)
            steps.push_back({{"step", i + 1},
                             {"key", walkthrough::stepKey(*model, step)},
                             {"room", words.room},
                             {"nudge", words.nudge},
                             {"answer", words.answer}});
        else
            std::cout << i + 1 << ". " << static_cast<char>(std::toupper(static_cast<unsigned char>(words.room[0])))
                      << words.room.substr(1) << ": " << words.answer << "\n";
        at = route->states[i];
    }
    if (json) std::cout << steps.dump(2) << "\n";
    else if (route->steps.empty()) std::cout << "The house is already escaped: no steps are left.\n";
    return 0;
}
