#pragma once
// The close-up panel: one page per examinable item, opened from the bar and closed by its `btn`.
#include <array>
#include <span>

#include "MyVar.h"
#include "platform/MovieClip.h"

class ItemPanel : public rt::MovieClip {
public:
    static constexpr int kClosed = 1;
    // The board's page: its first closing with a piece on it hands out the board item.
    static constexpr int kBoardPage = 19;
    static constexpr int kBoardItem = 69;
    static constexpr double* kBoardHandedOut = &MyVar::obj40Num;

    // A page that shows a clue: showing it records that the clue was seen.
    struct CluePage {
        int page;
        bool* seen;
    };
    static constexpr std::array<CluePage, 2> kCluePages{{{21, &MyVar::hint4}, {22, &MyVar::hint5}}};

    ItemPanel();
};

// An item a press in the bar examines on a page of the panel.
struct Examinable {
    int item;
    int page;
    std::array<int, 3> opensFrom;  // the panel frames a press may find it on; 0 pads
    bool movesFlying;              // the flying item is parked beside the stage
    bool onlyOnEmptyBoard;         // while no piece is placed yet
};
// In the order a press tests them.
std::span<const Examinable> examinableItems();
