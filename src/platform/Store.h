#pragma once
// A local key-value store opened by name, kept in one JSON file that is replaced atomically.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class Log;

struct Value;
using ValueList = std::vector<Value>;
struct Value {
    std::variant<std::monostate, bool, int32_t, double, std::string, ValueList> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int32_t i) : v(i) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(ValueList l) : v(std::move(l)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    bool operator==(const Value& o) const { return v == o.v; }
    // Lenient readers: a value of another kind reads as the fallback.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0) const;  // ints and reals
    // A finite number held to [lo, hi]; the fallback for anything else, NaN and infinities too.
    double asNumberWithin(double lo, double hi, double fallback) const;
    std::string asText(const std::string& fallback = "") const;
    const ValueList* asList() const { return std::get_if<ValueList>(&v); }
};

class Store {
public:
    // Far beyond any record a game writes: a larger file is set aside unread, and never written.
    static constexpr size_t kMostBytes = 1 << 20;

    // Opens <dir>/<name>.json. A file that cannot be read as a record, or is larger than
    // kMostBytes, is moved aside (to <name>.json.damaged-N), logged, and the store opens empty.
    Store(std::filesystem::path dir, std::string name, Log* log = nullptr);

    const std::string& name() const { return name_; }
    std::optional<Value> read(const std::string& key) const;
    void write(const std::string& key, Value value);
    bool has(const std::string& key) const { return data_.count(key) != 0; }
    size_t size() const { return data_.size(); }
    // Keys in the order they were first written.
    const std::vector<std::string>& keys() const { return order_; }
    // Writes the record to disk atomically. False (and logged) when it could not; the file on disk
    // is then the one before.
    bool flush();
    // Deletes the record, in memory and on disk.
    void clear();
    // Empties the record in memory only, so that it can be written anew in a new key order; the
    // file keeps the last flushed record until the next flush replaces it whole.
    void clearInMemory();
    std::filesystem::path file() const { return dir_ / (name_ + ".json"); }
    // Counts the flushes, clears and damaged records set aside of every store: a backend whose folder is only a copy of the
    // real storage (a browser's) copies it out when this moves.
    static uint64_t diskWrites() { return diskWrites_; }

    // A record file read as it is, changing nothing on disk: its entries in order, or what is
    // damaged in it.
    struct Reading {
        bool absent = false;
        std::string damage;  // empty when the file reads as a record
        std::vector<std::pair<std::string, Value>> entries;
    };
    static Reading readFile(const std::filesystem::path& path);

private:
    void loadFile();
    void logLine(const std::string& text) const;

    std::filesystem::path dir_;
    std::string name_;
    Log* log_;
    std::map<std::string, Value> data_;
    std::vector<std::string> order_;
    static inline uint64_t diskWrites_ = 0;
};

}  // namespace rt
