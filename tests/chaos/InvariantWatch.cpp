/*
 * Judges a game moment by moment and words the first fault found. check() compares the puzzle
 * flags with their values at the previous call, then tests the inventory ids, then times how long
 * input has been locked without a tween. Flags and lock start carry over between calls, so one
 * watch follows one game.
 */
#include "chaos/InvariantWatch.h"

#include <algorithm>

#include "MyVar.h"

namespace {

constexpr int kFirstItem = 1;
constexpr int kLastItem = 70;

std::string listed(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return "[" + text + "]";
}

std::optional<std::string> inventoryFault(const std::vector<int>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        int id = ids[i];
        if (id < kFirstItem || id > kLastItem)
            return "item id " + std::to_string(id) + " outside 1 to 70 in the inventory " + listed(ids);
        if (std::find(ids.begin() + i + 1, ids.end(), id) != ids.end())
            return "item " + std::to_string(id) + " twice in the inventory " + listed(ids);
    }
    return std::nullopt;
}

}  // namespace

InvariantWatch::InvariantWatch() {
    for (const MyVar::Field& f : MyVar::puzzleFlags()) flags_.push_back(*f.boolean);
}

std::optional<std::string> InvariantWatch::puzzleFlagWentBack() {
    auto fields = MyVar::puzzleFlags();
    std::optional<std::string> fault;
    for (size_t i = 0; i < fields.size(); ++i) {
        bool now = *fields[i].boolean;
        if (flags_[i] && !now && !fault)
            fault = std::string("puzzle flag ") + fields[i].name + " went from true to false";
        // Updated even after a fault is found, so the same fall is not reported twice.
        flags_[i] = now;
    }
    return fault;
}

std::optional<std::string> InvariantWatch::check(const GameMoment& moment) {
    if (auto fault = puzzleFlagWentBack()) return fault;
    if (auto fault = inventoryFault(moment.inventory)) return fault;
    if (!moment.inputLocked || moment.tweenRunning) {
        quietLockSince_.reset();
        return std::nullopt;
    }
    // The count starts at the first quiet locked moment seen: from 1000, a check at 11000 gives
    // 10000 and passes, one at 11001 is reported.
    if (!quietLockSince_) quietLockSince_ = moment.now;
    double quiet = moment.now - *quietLockSince_;
    if (quiet > kQuietLockLimitMs)
        return "input locked with nothing moving for " + std::to_string(static_cast<int>(quiet)) + " ms, since " +
               std::to_string(static_cast<int>(*quietLockSince_)) + " ms";
    return std::nullopt;
}
