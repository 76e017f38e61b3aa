#pragma once
// The items that come in numbers, one bar entry with a count: the one list of them. Each is an item
// id and a name; its counter is MyVar::<name>Count, and the root controller's <name>textFun,
// <name>CountFun1 (a unit taken by a drag), <name>CountFun2 (a unit given back) and
// <name>StartFun1 (a further unit taken) act on it. tools/content/make_bar_items.py reads this
// list too, for the bar clips that show the count.
#include <span>

#define COUNTED_ITEMS(X) \
    X(9, Round)          \
    X(10, Symbol)        \
    X(21, Stick)         \
    X(63, Nail)

namespace inventory {

struct CountedItem {
    int item;
    double* count;
};
std::span<const CountedItem> countedItems();
// The counter of a counted item; null for any other item.
double* countOf(int id);

}  // namespace inventory
