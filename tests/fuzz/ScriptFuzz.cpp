// The runner's script parser on any text: every line is run or reported, a line means alone what
// it meant in the script, and no command asks for more than the runner allows.
#include <cstdint>
#include <sstream>

#include "FuzzCheck.h"
#include "platform/headless/Script.h"

using namespace rt::headless;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script = parseScript("fuzz.play", text);

    std::istringstream in(text);
    std::string raw;
    int lines = 0;
    while (std::getline(in, raw)) ++lines;
    require(int(script.lines.size() + script.faults.size()) <= lines, "more lines parsed or faulted than written");

    int last = 0;
    for (const ScriptLine& line : script.lines) {
        require(line.number > last && line.number <= lines, "lines out of order");
        last = line.number;
        require(line.text.size() <= 64 * 1024, "a line over 64 KiB was taken");
        if (auto* wait = std::get_if<command::Wait>(&line.command))
            require(wait->ms >= 0 && wait->ms <= 24 * 60 * 60 * 1000.0, "a wait outside 0 to 24 hours");
        Script alone = parseScript("line.play", line.text);
        require(alone.faults.empty() && alone.lines.size() == 1 &&
                    alone.lines[0].command.index() == line.command.index(),
                "line " + std::to_string(line.number) + " means something else alone");
    }
    for (const ScriptFault& fault : script.faults) require(!fault.reason.empty(), "a fault without a reason");
    return 0;
}
