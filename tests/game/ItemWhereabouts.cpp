/*
 * Checks that a list of bar items agrees with the puzzle state in MyVar. A table ties each item to
 * the flag or counter that says it was handed out and to the conditions that say it is used up.
 * whereaboutsFault first looks at the counted items, where the batteries are balanced by number,
 * and then walks the table. It stops at the first disagreement and returns it as a sentence, or
 * nullopt if it finds none. The state is read from MyVar during the call, so the bar passed in
 * must belong to the same moment of play.
 */
#include "game/ItemWhereabouts.h"

#include <algorithm>

#include "MyVar.h"
#include "inventory/CountedItems.h"

namespace {

// The names are looked up in MyVar at run time, so the compiler does not catch a wrong one; keep
// them equal to the names there. One flag may serve two items: marker_hit ends both the clue 44
// and the marker 47. One item's end may also be another's start: soap1_taken uses up 7 and hands
// out 49.
constexpr ItemWhereabouts kItems[] = {
    {1, "wheel_taken", {"bike_taken"}},        {2, "lock1_taken", {"lock2_hit"}},
    {3, "blade_taken", {"blade_hit"}},         {4, "key_taken", {"key_hit"}},
    {5, "bowl_taken", {"inject_taken"}},       {6, "hotpot_taken", {"hotwater_hit"}},
    {7, "soap_taken", {"soap1_taken"}},        {8, "tupe_taken", {"tupes_taken"}},
    {11, "stick_taken", {"stick_hit"}},        {12, "box_taken", {"printer_hit"}},
    {13, "piece1_taken", {"piece2_hit"}},      {14, "purse_taken", {"spary_taken"}},
    {15, "blade1_taken", {"click31"}},         {16, "news_taken", {"news_hit"}},
    {17, "bag_taken", {"stone1_taken", "stone2_taken", "stone3_taken"}},
    {18, "hook_taken", {"hook_hit", "hook1_hit"}},
    {19, "lens_taken", {"lens_hit"}},          {20, "lighter_taken", {"lighter1_taken"}},
    {22, "sheet_taken", {"hint_taken"}},       {23, "piece2_taken", {"piece1_hit"}},
    {24, "green_taken", {"machine_taken"}},    {25, "lock2_taken", {"lock1_hit"}},
    {26, "net_taken", {"net_hit"}},            {27, "rope_taken", {"weights_taken"}},
    {28, "liquid_taken", {"samboo2_hit"}},     {29, "locks_taken", {"locks_hit"}},
    {30, "colorbox_taken", {"tape_taken"}},    {31, "zip_taken", {"zip_hit"}},
    {32, "mag_taken", {"weight_hit"}},         {33, "piece3_taken", {"piece4_hit"}},
    {34, "juck_taken", {"mugs_taken"}},        {35, "remote_taken", {"round1", "round2"}},
    {36, "hand_taken", {"handdone"}},          {37, "tip1_taken", {"siranj_taken"}},
    {38, "tip2_taken", {"siranj_hit"}},        {39, "pin_taken", {"pin1_taken"}},
    {40, "tap_taken", {"watertape_hit"}},      {41, "soap2_taken", {"soap2_hit"}},
    {42, "shamboo_taken", {"samboo1_hit"}},    {43, "towel_taken", {"towel1_taken"}},
    {44, "clue_taken", {"marker_hit"}},        {45, "piece4_taken", {"piece3_hit"}},
    {46, "dryer_taken", {"hairdry_hit"}},      {47, "marker_taken", {"marker_hit"}},
    {48, "mug_taken", {"pot_hit"}},            {49, "soap1_taken", {"soap1_hit"}},
    {50, "towel1_taken", {"paper_hit"}},       {51, "spary_taken", {"gum1_taken"}},
    {52, "bike_taken", {"gross_hit"}},         {53, "machine_taken", {"wheel_hit"}},
    {54, "gum1_taken", {"spary_hit"}},         {55, "lighter1_taken", {"fire_hit"}},
    {56, "stone1_taken", {"stone1_hit"}},      {57, "stone2_taken", {"stone2_hit"}},
    {58, "stone3_taken", {"stone3_hit"}},      {59, "siranj_taken", {"usi_hit"}},
    {60, "pin1_taken", {"pin_hit"}},           {61, "mugs_taken", {"mug_hit"}},
    {62, "inject_taken", {"usi1_hit"}},        {64, "symbol_taken", {"icon_hit"}},
    {65, "hint_taken", {"shape_hit"}},         {66, "tape_taken", {"symbol_taken"}},
    {67, "weights_taken", {"ropemag_hit"}},    {68, "tupes_taken", {"waters_hit"}},
    {69, "obj40Num", {"letterdone"}},          {70, "wood_taken", {"wood_hit"}},
};
constexpr int kBattery = 9;  // the one counted item handed out: the remote's two batteries

// A flag that is true, or a counter that has reached 1.
bool isSet(const char* name) {
    if (bool* b = MyVar::flag(name)) return *b;
    if (double* d = MyVar::real(name)) return *d >= 1;
    // A name that is neither a flag nor a counter counts as not set.
    return false;
}

std::string itemText(int id) { return "item " + std::to_string(id); }

// Each battery taken must be either held or placed, and 9 must be in the bar exactly while some
// are held. With both taken and one placed, 1 + 1 equals 2 and 9 must be in the bar; with both
// placed, 0 + 2 equals 2 and it must not be.
std::optional<std::string> batteryFault(bool inBar) {
    double taken = MyVar::round1 + MyVar::round2;
    double placed = double(MyVar::battery1_hit) + double(MyVar::battery2_hit);
    double held = MyVar::RoundCount;
    if (held + placed == taken && inBar == (held > 0)) return std::nullopt;
    return itemText(kBattery) + (inBar ? " in the bar" : " not in the bar") + " with " + std::to_string(int(taken)) +
           " batteries taken, " + std::to_string(int(held)) + " held and " + std::to_string(int(placed)) + " placed";
}

}  // namespace

std::span<const ItemWhereabouts> itemWhereabouts() { return kItems; }

std::optional<std::string> whereaboutsFault(const std::vector<int>& bar) {
    auto inBar = [&bar](int id) { return std::find(bar.begin(), bar.end(), id) != bar.end(); };
    // Counted items other than the battery have no flag to compare with, so their mere presence in
    // the bar is a fault.
    for (const inventory::CountedItem& counted : inventory::countedItems())
        if (counted.item != kBattery && inBar(counted.item))
            return itemText(counted.item) + " is in the bar, though nothing hands it out";
    if (auto fault = batteryFault(inBar(kBattery))) return fault;
    for (const ItemWhereabouts& w : kItems) {
        bool handedOut = isSet(w.handedOut);
        if (inBar(w.item) && !handedOut)
            return itemText(w.item) + " is in the bar while " + w.handedOut + " says it still lies in the house";
        // Starts true and is narrowed by each named condition, so all must hold. The bag 17 counts
        // as used up only after all three stones are taken; with two of them it must still be in
        // the bar. The names are collected in uses for the message.
        bool usedUp = true;
        std::string uses;
        for (const char* condition : w.usedUpWhen)
            if (condition) {
                usedUp = usedUp && isSet(condition);
                uses += std::string(uses.empty() ? "" : ", ") + condition;
            }
        // Handed out, absent from the bar and not used up means the item is nowhere. The hook 18
        // with hook_hit but without hook1_hit is such a case if the bar lacks it.
        if (handedOut && !inBar(w.item) && !usedUp)
            return itemText(w.item) + " is lost: " + w.handedOut + " says it left the house, yet it is not in the bar " +
                   "and not used up (" + uses + ")";
    }
    return std::nullopt;
}
