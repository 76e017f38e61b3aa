/*
 * Turns the text of the locks file into a checked table of lock entries and keeps the table loaded
 * last for lookups. A list of kinds describes each section by its classes, frame names and limits;
 * parse() walks that list and hands each entry to a reader that throws on the first fault it
 * meets. A table is returned only when it is complete, so a failed load leaves the previously
 * loaded one in place. Until a load has succeeded, lookups return null.
 */
#include "objects/LockTable.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "MyVar.h"
#include "objects/LetterLock.h"
#include "objects/WheelLock.h"
#include "platform/Leaves.h"
#include "platform/Library.h"

namespace objects {

namespace {

using nlohmann::json;

// The most frames a clip may have (docs/content.md).
constexpr int kMostFrame = 100000;

// One section of the file and the limits its entries are held to. `entries` is a pointer to
// member, so the one loop in parse() can fill either map of the table.
struct Kind {
    const char* section;
    std::map<std::string, LockEntry> LockTable::*entries;
    std::vector<std::string> classes;  // the locks of the game in this section
    std::vector<const char*> frames;   // the resting frames each entry names, in timeline order
    int firstFrame;                    // the lowest the first resting frame may be
    int mostCodeLength;
    int mostCodeFrame;
};

// The wheel classes come from wheelLocks(), so a row added there makes an entry in the file
// compulsory: parse() demands exactly the classes listed here.
std::vector<Kind> kinds() {
    std::vector<std::string> wheels;
    for (const WheelLockRow& row : wheelLocks()) wheels.push_back(row.className);
    return {
        // 1 closed, 2 the wheels, then at least one frame of opening before it rests open.
        {"wheels", &LockTable::wheels, wheels, {"open"}, WheelLock::kOpeningFrame + 1, WheelLockRow::kMaxWheels,
         kMostFrame},
        // 1 dark, then at least one frame of the screen lighting up before the message.
        {"letters", &LockTable::letters, {LetterLock::kClassName}, {"message", "keypad", "accepted", "page"},
         LetterLock::kIntroFirst + 1, LetterLock::kCells, LetterLock::kKeys},
    };
}

// Reads one entry and puts `where_` in front of its faults. It holds the JSON by reference, so it
// must not outlive the parsed document; parse() uses it as a temporary.
class EntryReader {
public:
    EntryReader(const json& entry, std::string where) : entry_(entry), where_(std::move(where)) {}

    LockEntry read(const Kind& kind) {
        if (!entry_.is_object()) fail("must be an object");
        for (const auto& [key, value] : entry_.items())
            if (key != "code" && key != "gates" && key != "solved" && key != "frames")
                fail("unknown key \"" + key + "\"");
        LockEntry lock;
        lock.code = code(kind);
        // The list of gates must be present but may be empty. Each gate is kept as a pointer, so a
        // later test sees the flag's current value.
        for (const json& gate : list("gates")) lock.gates.push_back(flag(gate, "a gate"));
        lock.solved = flag(field("solved"), "\"solved\"");
        lock.frames = frames(kind);
        return lock;
    }

private:
    [[noreturn]] void fail(const std::string& fault) const { throw rt::ContentError(where_ + ": " + fault); }

    // The test comes first because operator[] on a const json object is undefined for a missing
    // key.
    const json& field(const char* key) const {
        if (!entry_.contains(key)) fail(std::string("\"") + key + "\" is missing");
        return entry_[key];
    }
    const json& list(const char* key) const {
        const json& value = field(key);
        if (!value.is_array()) fail(std::string("\"") + key + "\" must be a list");
        return value;
    }

    // The bounds are tested as long long before narrowing to int, so a huge number is refused
    // instead of wrapping. A value written 4.0 is refused too, since the parser stores it as a
    // float.
    int whole(const json& value, int least, int most, const std::string& what) const {
        if (!value.is_number_integer() || value.get<long long>() < least || value.get<long long>() > most)
            fail(what + " is " + value.dump() + ", not a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most));
        return value.get<int>();
    }

    // For the letter lock this allows 1 to 7 numbers, each from 1 to 26; the blank cell's frame,
    // 27, can therefore not be part of a code.
    std::vector<int> code(const Kind& kind) const {
        const json& given = list("code");
        if (given.empty() || given.size() > static_cast<size_t>(kind.mostCodeLength))
            fail("\"code\" has " + std::to_string(given.size()) + " frames, not 1 to " +
                 std::to_string(kind.mostCodeLength));
        std::vector<int> code;
        for (const json& frame : given) code.push_back(whole(frame, 1, kind.mostCodeFrame, "a frame of \"code\""));
        return code;
    }

    bool* flag(const json& name, const std::string& what) const {
        if (!name.is_string()) fail(what + " must be the name of a flag");
        bool* f = MyVar::flag(name.get<std::string>());
        if (!f) fail(what + " names no flag of the game: \"" + name.get<std::string>() + "\"");
        return f;
    }

    std::map<std::string, int> frames(const Kind& kind) const {
        const json& given = field("frames");
        if (!given.is_object()) fail("\"frames\" must be an object");
        for (const auto& [name, value] : given.items())
            if (std::find(kind.frames.begin(), kind.frames.end(), name) == kind.frames.end())
                fail("\"frames\" names an unknown frame \"" + name + "\"");
        std::map<std::string, int> frames;
        // `after` is the last frame accepted, so each resting frame must lie past the one before
        // it. The letter lock starts with 2: "message" may be 3 at the lowest, and if it is 10,
        // "keypad" must be at least 11.
        int after = kind.firstFrame - 1;
        for (const char* name : kind.frames) {
            if (!given.contains(name)) fail(std::string("\"frames\" lacks \"") + name + "\"");
            const int frame = whole(given[name], after + 1, kMostFrame, std::string("frame \"") + name + "\"");
            frames[name] = after = frame;
        }
        return frames;
    }

    const json& entry_;
    std::string where_;
};

LockTable loaded;

}  // namespace

LockTable LockTable::parse(const std::string& text, const std::string& file) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw rt::ContentError(file + ": malformed JSON");
    if (!j.is_object()) throw rt::ContentError(file + ": must be an object of lock sections");
    LockTable table;
    std::set<std::string> sections;
    for (const Kind& kind : kinds()) {
        sections.insert(kind.section);
        const std::string where = file + ": \"" + kind.section + "\"";
        if (!j.contains(kind.section) || !j[kind.section].is_object())
            throw rt::ContentError(where + " must be an object of locks by class");
        const json& locks = j[kind.section];
        auto& into = table.*kind.entries;
        for (const auto& [className, entry] : locks.items()) {
            if (std::find(kind.classes.begin(), kind.classes.end(), className) == kind.classes.end())
                throw rt::ContentError(where + ": \"" + className + "\" is no lock of the game");
            into[className] = EntryReader(entry, file + ": " + className).read(kind);
        }
        // The loop above rejects unknown classes, this one finds absent ones. declareTableNeeds()
        // relies on that when it uses a looked-up lock without testing for null.
        for (const std::string& className : kind.classes)
            if (!into.count(className)) throw rt::ContentError(where + ": lock \"" + className + "\" has no entry");
    }
    for (const auto& [section, value] : j.items())
        if (!sections.count(section)) throw rt::ContentError(file + ": unknown section \"" + section + "\"");
    return table;
}

LockTable LockTable::read(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / kFile;
    std::ifstream in(file);
    if (!in) throw rt::ContentError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

// The pointer refers into this table's map, so it is good only until the table is destroyed or
// replaced, as loadLocks() does with the loaded one.
const LockEntry* LockTable::wheel(const std::string& className) const {
    auto it = wheels.find(className);
    return it == wheels.end() ? nullptr : &it->second;
}

const LockEntry* LockTable::letterLock() const {
    auto it = letters.find(LetterLock::kClassName);
    return it == letters.end() ? nullptr : &it->second;
}

const LockTable& loadedLocks() { return loaded; }

void loadLocks(const rt::Library& content) { loaded = LockTable::read(content.dir()); }

}  // namespace objects
