/*
 * Turns script text into typed commands, collecting faults instead of stopping at the first.
 * parseScript trims and tokenizes a line, looks its verb up in the builders table, and lets the
 * entry found there pull what it needs from an Arguments cursor. Any step may throw LineFault,
 * which parseScript catches and files with the line's number and text, so a line ends up as a
 * command, a fault, or nothing when it is blank or a comment. parsePath also works on its own and
 * reports through its error argument instead of throwing.
 */
#include "Script.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "Messages.h"
#include "platform/Numbers.h"

namespace rt::headless {

namespace {

// Why a line cannot run; caught per line so that every faulty line is reported.
struct LineFault {
    std::string reason;
};

// Longer than any script needs; virtual time beyond this would take real hours to step through.
constexpr double kMostWaitMs = 24 * 60 * 60 * 1000.0;
// Measured on the raw line, before trimming and tokenizing, so an oversized line costs no parsing.
constexpr size_t kMostLineBytes = 64 * 1024;
constexpr size_t kLongLineShown = 60;

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The quoted mark outlives the quotes themselves, so later steps can tell the text "true" from the
// bare word true.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words and "quoted texts" (with \" and \\); a # outside quotes ends the line.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    auto isSpace = [&](size_t k) { return std::isspace(static_cast<unsigned char>(line[k])) != 0; };
    while (i < line.size()) {
        if (isSpace(i)) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size() && !closed) {
                char c = line[i++];
                // A backslash escapes only a quote or another backslash; before anything else it
                // stays in the text as an ordinary character. So a\"b inside quotes reads as a"b,
                // while a\n keeps both its characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) t.text += line[i++];
                else if (c == '"') closed = true;
                else t.text += c;
            }
            if (!closed) throw LineFault{"unterminated quote"};
            // Quoted text must end at a blank, a # or the end of the line, so "ab"cd is a fault
            // rather than two tokens.
            if (i < line.size() && !isSpace(i) && line[i] != '#') throw LineFault{"text after a closing quote"};
        } else {
            while (i < line.size() && !isSpace(i) && line[i] != '#') {
                if (line[i] == '"') throw LineFault{"a quote inside a word"};
                t.text += line[i++];
            }
        }
        // An empty pair of quotes still yields a token, which lets a script expect an empty text.
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The arguments of one command, read in order; each reader names what it wanted when it fails.
class Arguments {
public:
    // first is the index just past the command's one or two words; reading starts there and moves
    // only forward.
    explicit Arguments(std::vector<Token> tokens, size_t first) : tokens_(std::move(tokens)), next_(first) {}

    Path path() {
        std::string error;
        const Token& t = take("a path");
        auto p = parsePath(t.text, &error);
        // The error text is filled by parsePath whenever it returns nothing, so the message can
        // name the exact syntax fault.
        if (!p) throw LineFault{"bad path " + inQuotes(t.text) + ": " + error};
        return *p;
    }
    double number(const char* what) {
        const Token& t = take(what);
        auto v = parseWhole<double>(t.text);
        // Infinity and not-a-number are refused here, so the range checks in duration and the
        // coordinates in point deal with finite values only.
        if (!v || !std::isfinite(*v)) throw LineFault{"bad number " + inQuotes(t.text)};
        return *v;
    }
    double duration() {
        double ms = number("a time in milliseconds");
        if (ms < 0) throw LineFault{"a time cannot be negative"};
        if (ms > kMostWaitMs) throw LineFault{"a wait beyond 24 hours of virtual time"};
        return ms;
    }
    Point point() {
        // x is taken in its own statement before y, as each read consumes the next token.
        double x = number("an x coordinate");
        return {x, number("a y coordinate")};
    }
    int integer(const char* what) {
        const Token& t = take(what);
        auto v = parseWhole<int>(t.text);
        if (!v) throw LineFault{"bad number " + inQuotes(t.text)};
        return *v;
    }
    int positive(const char* what) {
        int v = integer(what);
        if (v < 1) throw LineFault{std::string(what) + " must be 1 or more"};
        return v;
    }
    std::string text(const char* what) { return take(what).text; }
    // Yields a bool or a double and nothing else, which sameFlag in the player relies on when it
    // compares. A quoted token is a fault even when it spells a valid value: "1" in quotes is
    // refused, 1 without them is a number.
    Value flagValue() {
        const Token& t = take("a value");
        if (!t.quoted && t.text == "true") return Value(true);
        if (!t.quoted && t.text == "false") return Value(false);
        auto v = parseWhole<double>(t.text);
        if (t.quoted || !v || !std::isfinite(*v)) throw LineFault{"bad value " + inQuotes(t.text) + ": not true, false or a number"};
        return Value(*v);
    }
    bool onOff() {
        std::string t = text("on or off");
        if (t != "on" && t != "off") throw LineFault{"bad value " + inQuotes(t) + ": not on or off"};
        return t == "on";
    }
    // The rest of the line as "5,7,1" (blanks after commas allowed); nothing is the empty list.
    std::vector<int> itemList() {
        // Joining the tokens first removes the blanks: "5, 7,1" arrives as "5," and "7,1" and
        // becomes "5,7,1". Blanks without a comma vanish too, so "5 7" reads as 57.
        std::string joined;
        while (next_ < tokens_.size()) joined += tokens_[next_++].text;
        std::vector<int> items;
        if (joined.empty()) return items;
        std::stringstream in(joined);
        std::string part;
        while (std::getline(in, part, ',')) {
            auto v = parseWhole<int>(part);
            if (!v) throw LineFault{"bad item list " + inQuotes(joined)};
            items.push_back(*v);
        }
        // getline gives no empty last part after a final comma, so "5,7," would otherwise pass as
        // the list 5,7.
        if (joined.back() == ',') throw LineFault{"bad item list " + inQuotes(joined)};
        return items;
    }
    std::string fileName() {
        std::string name = text("a snapshot name");
        // A leading dot is refused, and the loop below admits no slash, so the name stays a single
        // plain file name within the snapshot folder.
        bool ok = !name.empty() && name[0] != '.';
        for (char c : name) ok = ok && (isNameChar(c) || c == '-' || c == '.');
        if (!ok) throw LineFault{"bad snapshot name " + inQuotes(name) + ": use letters, digits, '-', '_' and '.'"};
        return name;
    }
    // Called after the builder has taken its arguments; a leftover token makes the line faulty
    // instead of being ignored.
    void finish() const {
        if (next_ < tokens_.size()) throw LineFault{"unexpected " + inQuotes(tokens_[next_].text)};
    }

private:
    // The one place that advances the cursor. The returned reference stays valid because tokens_
    // is not changed after construction.
    const Token& take(const char* what) {
        if (next_ >= tokens_.size()) throw LineFault{std::string("missing ") + what};
        return tokens_[next_++];
    }

    std::vector<Token> tokens_;
    size_t next_;
};

using command::Lifecycle;
using command::Pointer;
using Builder = Command (*)(Arguments&);

// Keys hold the full verb, two-word ones joined by a single space just as parseScript joins them.
// The lambdas capture nothing, so they convert to plain function pointers, and the table is built
// once, on first use. A new "expect" form needs only an entry here; a new two-word family must
// also be added to takesSecondWord.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        {"wait", [](Arguments& a) -> Command { return command::Wait{a.duration()}; }},
        {"settle", [](Arguments&) -> Command { return command::Settle{}; }},
        {"tap", [](Arguments& a) -> Command { return command::Tap{a.path()}; }},
        {"tapxy", [](Arguments& a) -> Command { return Pointer{Pointer::Action::Tap, a.point()}; }},
        {"down", [](Arguments& a) -> Command { return Pointer{Pointer::Action::Down, a.point()}; }},
        {"move", [](Arguments& a) -> Command { return Pointer{Pointer::Action::Move, a.point()}; }},
        {"up", [](Arguments& a) -> Command { return Pointer{Pointer::Action::Up, a.point()}; }},
        {"drag", [](Arguments& a) -> Command {
             // The item number is read in a separate statement first, matching the order written
             // in the script: drag 3 then the target path.
             int item = a.positive("an item number");
             return command::Drag{item, a.path()};
         }},
        {"bar", [](Arguments& a) -> Command { return command::Bar{a.positive("an item number")}; }},
        {"expect label", [](Arguments& a) -> Command { return command::ExpectLabel{a.text("a label")}; }},
        {"expect frame", [](Arguments& a) -> Command {
             Path p = a.path();
             return command::ExpectFrame{p, a.positive("a frame number")};
         }},
        {"expect clip-label", [](Arguments& a) -> Command {
             Path p = a.path();
             return command::ExpectClipLabel{p, a.text("a label")};
         }},
        {"expect flag", [](Arguments& a) -> Command {
             std::string name = a.text("a flag name");
             return command::ExpectFlag{name, a.flagValue()};
         }},
        {"expect visible", [](Arguments& a) -> Command { return command::ExpectShown{a.path(), true}; }},
        {"expect hidden", [](Arguments& a) -> Command { return command::ExpectShown{a.path(), false}; }},
        {"expect text", [](Arguments& a) -> Command {
             Path p = a.path();
             return command::ExpectText{p, a.text("a text")};
         }},
        {"expect array", [](Arguments& a) -> Command { return command::ExpectInventory{a.itemList()}; }},
        {"expect holds", [](Arguments& a) -> Command { return command::ExpectHolding{a.positive("an item number"), true}; }},
        {"expect lacks", [](Arguments& a) -> Command { return command::ExpectHolding{a.positive("an item number"), false}; }},
        {"expect score", [](Arguments& a) -> Command { return command::ExpectScore{a.integer("a score")}; }},
        {"expect clock", [](Arguments& a) -> Command { return command::ExpectClock{a.text("a clock text")}; }},
        {"expect input", [](Arguments& a) -> Command { return command::ExpectInput{a.onOff()}; }},
        {"log", [](Arguments& a) -> Command { return command::ExpectLog{a.text("a text")}; }},
        {"snap", [](Arguments& a) -> Command { return command::Snap{a.fileName()}; }},
        {"deactivate", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Deactivate}; }},
        {"activate", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Activate}; }},
        {"quit", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Quit}; }},
        {"relaunch", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Relaunch}; }},
        {"offline", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Offline}; }},
        {"online", [](Arguments&) -> Command { return Lifecycle{Lifecycle::Action::Online}; }},
        {"ad close", [](Arguments&) -> Command { return command::CloseAd{}; }},
    };
    return table;
}

// Commands named by two words: "expect label", "ad close".
bool takesSecondWord(const std::string& verb) { return verb == "expect" || verb == "ad"; }

// Dropping \r as well lets scripts with Windows line ends parse the same. Once a first kept
// character is found, the search for the last one cannot fail.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Splits at dots and checks each part: "a.@B" gives the segment a by name, then B by class. error
// may be null when the caller needs no reason. Empty text, a leading or trailing dot and a doubled
// dot all end in "empty segment".
std::optional<Path> parsePath(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Path> {
        if (error) *error = why;
        return std::nullopt;
    };
    Path path;
    path.text = text;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        std::string seg = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        Path::Segment s;
        s.byClass = !seg.empty() && seg[0] == '@';
        s.name = s.byClass ? seg.substr(1) : seg;
        // Tested before the stripped name, so a missing segment and a lone "@" get different
        // messages.
        if (seg.empty()) return fail("empty segment");
        if (s.name.empty()) return fail("\"@\" names no class");
        for (char c : s.name)
            if (!isNameChar(c)) return fail(std::string("bad character '") + c + "'");
        path.segments.push_back(std::move(s));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return path;
}

Script parseScript(const std::string& name, const std::string& text) {
    Script script;
    script.name = name;
    std::stringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before any skip, so blank, comment and faulty lines keep the reported numbers
        // equal to those in the file.
        ++number;
        if (raw.size() > kMostLineBytes) {
            script.faults.push_back({number, raw.substr(0, kLongLineShown) + "...", "a line longer than 64 KiB"});
            continue;
        }
        std::string line = trim(raw);
        try {
            auto tokens = tokenize(line);
            if (tokens.empty()) continue;
            if (tokens[0].quoted) throw LineFault{"a line starts with a command word, not a quoted text"};
            std::string verb = tokens[0].text;
            size_t first = 1;
            // A lone "expect" keeps its single word, finds no table entry and is reported as an
            // unknown command.
            if (takesSecondWord(verb) && tokens.size() > 1) {
                verb += " " + tokens[1].text;
                first = 2;
            }
            auto it = builders().find(verb);
            if (it == builders().end()) throw LineFault{"unknown command " + inQuotes(verb)};
            // The tokens are moved away here; verb was copied beforehand and remains usable.
            Arguments args(std::move(tokens), first);
            Command c = it->second(args);
            // Runs before the line is stored, so a command with surplus words lands in faults and
            // not in lines as well.
            args.finish();
            script.lines.push_back({number, line, std::move(c)});
        } catch (const LineFault& f) {
            script.faults.push_back({number, line, f.reason});
        }
    }
    return script;
}

// Gives an empty string when the script has no faults.
std::string describeFaults(const Script& script) {
    std::string said;
    for (const auto& fault : script.faults)
        said += script.name + ":" + std::to_string(fault.number) + ": " + fault.text + ": " + fault.reason + "\n";
    return said;
}

}  // namespace rt::headless
