#pragma once
// The code locks' codes, gates and resting frames, as content/locks.json gives them: the lock
// clips' generator, the game, the walkthrough's solver and the tests all read that one file.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rt {
class Library;
}

namespace objects {

struct LockEntry {
    std::vector<int> code;           // the frame each wheel or display cell must show, in order
    std::vector<const bool*> gates;  // all set, or the right code does nothing
    bool* solved = nullptr;          // set when it opens
    std::map<std::string, int> frames;  // its resting frames by name

    int frame(const std::string& name) const { return frames.at(name); }
};

struct LockTable {
    static constexpr const char* kFile = "locks.json";

    std::map<std::string, LockEntry> wheels;   // by class, one for each wheel lock of the game
    std::map<std::string, LockEntry> letters;  // by class, the letter lock

    // Reads content/locks.json; throws rt::ContentError naming the file and the fault.
    static LockTable read(const std::filesystem::path& contentDir);
    static LockTable parse(const std::string& text, const std::string& file);

    // Null for a class the table does not hold.
    const LockEntry* wheel(const std::string& className) const;
    const LockEntry* letterLock() const;
};

// The table of the content loaded last, read with it (see registerLockClips).
const LockTable& loadedLocks();
void loadLocks(const rt::Library& content);

}  // namespace objects
