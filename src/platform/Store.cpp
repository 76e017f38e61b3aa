/*
 * Keeps typed values in memory and stores them as one JSON file. Opening decodes the file through
 * readFile into a separate Reading and replays its entries through write; a damaged file is moved
 * aside and the store starts empty. From then on read and write touch memory only, until flush
 * encodes the whole record and swaps it in by way of a temporary file. data_ holds the values and
 * order_ the key order; both must hold the same keys, because flush looks each ordered key up in
 * data_.
 */
#include "Store.h"

// File format: {"entries": [[key, value], ...]}, entries in the order their keys were first written.
// null, booleans, text and lists are plain JSON; a 32-bit int is a JSON integer. A real is tagged,
// {"real": 5.0}, so that 5.0 never comes back as the int 5; JSON has no NaN or infinities, so those
// are {"real": "NaN"}, {"real": "Infinity"} and {"real": "-Infinity"}.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>

#include "Log.h"

namespace rt {

bool Value::asBool(bool fallback) const {
    const bool* b = std::get_if<bool>(&v);
    return b ? *b : fallback;
}

double Value::asNumber(double fallback) const {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    if (const double* d = std::get_if<double>(&v)) return *d;
    return fallback;
}

// NaN stands for a value of another kind, so one isfinite test turns away non-numbers, stored NaN
// and infinities alike. Within 0 to 1 and with fallback 0.5, the int 3 gives 1 and the text "3"
// gives 0.5. lo must not exceed hi, as std::clamp requires.
double Value::asNumberWithin(double lo, double hi, double fallback) const {
    double d = asNumber(std::numeric_limits<double>::quiet_NaN());
    return std::isfinite(d) ? std::clamp(d, lo, hi) : fallback;
}

std::string Value::asText(const std::string& fallback) const {
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : fallback;
}

namespace {

using nlohmann::json;

constexpr const char* kRealTag = "real";
// Deeper lists than this are not something the game writes; refusing them keeps a hostile file
// from exhausting the stack.
constexpr int kMaxListDepth = 64;

json encodeReal(double d) {
    if (std::isnan(d)) return {{kRealTag, "NaN"}};
    if (std::isinf(d)) return {{kRealTag, d > 0 ? "Infinity" : "-Infinity"}};
    return {{kRealTag, d}};
}

json encode(const Value& value) {
    struct Encoder {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int32_t i) const { return i; }
        json operator()(double d) const { return encodeReal(d); }
        json operator()(const std::string& s) const { return s; }
        json operator()(const ValueList& list) const {
            // Made an array from the start: a default json is null, so an empty list would
            // otherwise be stored as null and come back as a null value.
            json out = json::array();
            for (const Value& item : list) out.push_back(encode(item));
            return out;
        }
    };
    return std::visit(Encoder{}, value.v);
}

struct DamagedRecord {
    std::string reason;
};

double decodeReal(const json& tagged) {
    const json& r = tagged.at(kRealTag);
    if (r.is_number()) return r.get<double>();
    if (r == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (r == "Infinity") return std::numeric_limits<double>::infinity();
    if (r == "-Infinity") return -std::numeric_limits<double>::infinity();
    throw DamagedRecord{std::string("a real given as ") + r.type_name()};
}

int32_t decodeInt(const json& j) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The parser keeps non-negative integers as unsigned, and they are compared that way: read as
    // int64_t, 18446744073709551615 would turn into -1 and pass. So 2147483647 is accepted and
    // 2147483648 refused, while -2147483648 is still in range.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(hi)
                                       : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
    if (!fits) throw DamagedRecord{"an integer outside 32 bits: " + j.dump()};
    return int32_t(j.get<int64_t>());
}

// Calls itself for list items, one level deeper each time. A bare 5.0 arrives as a JSON float,
// matches no case and ends in the throw at the bottom, since reals are read only in their tagged
// form.
Value decode(const json& j, int depth = 0) {
    switch (j.type()) {
        case json::value_t::null: return Value();
        case json::value_t::boolean: return Value(j.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return Value(decodeInt(j));
        case json::value_t::string: return Value(j.get<std::string>());
        case json::value_t::object:
            if (j.size() == 1 && j.contains(kRealTag)) return Value(decodeReal(j));
            break;
        case json::value_t::array: {
            // The outermost list is at depth 0, so 64 lists inside one another are read and a 65th
            // is refused before its items are looked at.
            if (depth >= kMaxListDepth) throw DamagedRecord{"lists nested too deep"};
            ValueList list;
            list.reserve(j.size());
            for (const json& item : j) list.push_back(decode(item, depth + 1));
            return Value(std::move(list));
        }
        default: break;
    }
    throw DamagedRecord{std::string("a value of JSON type ") + j.type_name()};
}

std::string errnoText() { return std::strerror(errno); }

// write may take only part of the bytes, so the loop goes on from where it stopped and repeats a
// call that a signal interrupted. On false, errno still holds the cause for the caller's message.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += size_t(n);
    }
    return true;
}

// The file's bytes, but no more than a little past `most`, so that a larger file shows without
// being read whole.
std::optional<std::string> readAtMost(const std::filesystem::path& path, size_t most) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    // With most at 1048576, 64 full chunks reach the limit exactly, and one more read tells a file
    // of that size, which adds nothing, from a larger one, which pushes the size past the limit.
    while (bytes.size() <= most && in) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, size_t(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::filesystem::path firstFreeDamagedPath(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace

Store::Store(std::filesystem::path dir, std::string name, Log* log)
    : dir_(std::move(dir)), name_(std::move(name)), log_(log) {
    loadFile();
}

std::optional<Value> Store::read(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

// Only a new key goes into order_, so writing a, b and then a again leaves the order a, b with a's
// value replaced.
void Store::write(const std::string& key, Value value) {
    auto [it, inserted] = data_.insert_or_assign(key, std::move(value));
    if (inserted) order_.push_back(key);
}

Store::Reading Store::readFile(const std::filesystem::path& path) {
    Reading reading;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is not absent: it goes on to the
    // next check and is reported as damage. A link to a regular file is read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        reading.absent = true;
        return reading;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) {
        reading.damage = "not a regular file";
        return reading;
    }
    std::optional<std::string> bytes = readAtMost(path, kMostBytes);
    // Each check relies on the ones before it. Their failures all end in the one catch, which
    // drops the entries decoded so far, so a caller gets the whole record or none of it.
    try {
        if (!bytes) throw DamagedRecord{"cannot be read"};
        if (bytes->size() > kMostBytes) throw DamagedRecord{"larger than " + std::to_string(kMostBytes) + " bytes"};
        json record = json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
        if (record.is_discarded()) throw DamagedRecord{"not JSON"};
        if (!record.is_object() || !record.contains("entries") || !record["entries"].is_array())
            throw DamagedRecord{"no entries list"};
        std::set<std::string> seen;
        for (const json& entry : record["entries"]) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
                throw DamagedRecord{"an entry that is not [key, value]"};
            const std::string key = entry[0].get<std::string>();
            if (!seen.insert(key).second) throw DamagedRecord{"key \"" + key + "\" twice"};
            reading.entries.emplace_back(key, decode(entry[1]));
        }
    } catch (const DamagedRecord& damaged) {
        reading.entries.clear();
        reading.damage = damaged.reason;
    }
    return reading;
}

void Store::loadFile() {
    const std::filesystem::path path = file();
    Reading reading = readFile(path);
    if (reading.absent) return;
    if (reading.damage.empty()) {
        for (auto& [key, value] : reading.entries) write(key, std::move(value));
        return;
    }
    const std::string& reason = reading.damage;
    std::error_code ec;
    clearInMemory();
    // Moving the file away keeps its bytes from being replaced by the next flush. The counter
    // moves before the rename, so it also counts an attempt that fails.
    const std::filesystem::path aside = firstFreeDamagedPath(path);
    ++diskWrites_;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        logLine("store " + name_ + ": " + path.string() + " is damaged (" + reason +
                ") and could not be moved aside: " + ec.message() + "; opened empty");
        return;
    }
    logLine("store " + name_ + ": " + path.string() + " is damaged (" + reason + "); moved to " +
            aside.string() + ", opened empty");
}

// Builds the whole text in memory, writes it to a temporary file beside the record, then renames
// that over the record. The counter moves even when the flush then fails.
bool Store::flush() {
    ++diskWrites_;
    std::string text = "{\"entries\": [";
    const char* separator = "\n  ";
    for (const std::string& key : order_) {
        json entry = json::array({key, encode(data_.at(key))});
        std::string line;
        // dump throws type_error on text that is not valid UTF-8. The second dump puts in
        // replacement characters, so one bad string does not keep the rest of the record from
        // being stored.
        try {
            line = entry.dump();
        } catch (const json::type_error&) {
            logLine("store " + name_ + ": key " + json(key).dump(-1, ' ', true, json::error_handler_t::replace) +
                    " holds text that is not UTF-8; stored with replacement characters");
            line = entry.dump(-1, ' ', false, json::error_handler_t::replace);
        }
        text += separator + line;
        separator = ",\n  ";
    }
    text += order_.empty() ? "]}\n" : "\n]}\n";

    const std::filesystem::path path = file();
    if (text.size() > kMostBytes) {
        logLine("store " + name_ + ": the record would be larger than " + std::to_string(kMostBytes) +
                " bytes, which no start would read; not written, the record on disk is unchanged");
        return false;
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    bool created = false;
    // The message, errno text included, is built before this runs, so the remove cannot disturb
    // it. created stays false until open succeeds, so a file this flush did not make is not
    // deleted here.
    auto fail = [&](const std::string& what) {
        logLine("store " + name_ + ": cannot " + what + "; the record on disk is unchanged");
        std::error_code ignored;
        if (created) std::filesystem::remove(temp, ignored);
        return false;
    };

    std::error_code ec;
    if (!dir_.empty()) std::filesystem::create_directories(dir_, ec);
    if (ec) return fail("create folder " + dir_.string() + ": " + ec.message());

    // Whatever lies at the temporary path (left by a flush that was killed, or planted there) goes,
    // and the file is made anew: O_EXCL and O_NOFOLLOW refuse anything put there in between, so no
    // link can lead the write elsewhere.
    std::filesystem::remove(temp, ec);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create " + temp.string() + ": " + errnoText());
    created = true;
    // The data must reach the disk before the rename, or a crash could leave the record's name on
    // incomplete contents. The && stops at the first failure, so errno belongs to it, and its text
    // is taken before close can change it.
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    std::string writeError = written ? "" : errnoText();
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errnoText();
    }
    if (!written) return fail("write " + temp.string() + ": " + writeError);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace " + path.string() + ": " + errnoText());

    // Syncing the folder makes the rename itself last through a power loss. When this fails the
    // new record is already in place, yet the result is false.
    int dirFd = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
    std::string syncError = synced ? "" : errnoText();
    if (dirFd >= 0) ::close(dirFd);
    if (!synced) {
        logLine("store " + name_ + ": " + path.string() + " written but its folder could not be synced: " + syncError);
        return false;
    }
    return true;
}

// Memory is emptied even if the file cannot be removed. Removing a file that does not exist is no
// error, and files set aside as damaged stay.
void Store::clear() {
    ++diskWrites_;
    clearInMemory();
    std::error_code ec;
    std::filesystem::remove(file(), ec);
    if (ec) logLine("store " + name_ + ": cannot remove " + file().string() + ": " + ec.message());
}

void Store::clearInMemory() {
    data_.clear();
    order_.clear();
}

void Store::logLine(const std::string& text) const {
    if (log_)
        log_->line(text);
    else
        std::cerr << text << '\n';
}

}  // namespace rt
