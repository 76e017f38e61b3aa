// Examining items: which press opens which page of the close-up panel, closing it, and the board
// whose pieces are placed on its page.
#include <algorithm>
#include <array>

#include "Ads.h"
#include "MyVar.h"
#include "inventory/BarItem.h"
#include "inventory/Panel.h"
#include "shell/Sounds.h"

namespace {

constexpr int kClosed = ItemPanel::kClosed;
constexpr int kBowlPage = 13;
constexpr int kBoardPage = ItemPanel::kBoardPage;

constexpr std::array kExaminable{
    Examinable{7, 2, {kClosed, 2}, true, false},
    Examinable{43, 3, {kClosed, 3}, true, false},
    Examinable{14, 4, {kClosed, 4}, false, false},
    Examinable{1, 5, {kClosed, 5}, true, false},
    Examinable{24, 6, {kClosed, 6}, false, false},
    Examinable{51, 7, {kClosed, 7}, true, false},
    Examinable{20, 8, {kClosed, 8}, true, false},
    Examinable{17, 9, {kClosed, 9}, true, false},
    Examinable{37, 10, {kClosed, 10}, true, false},
    Examinable{39, 11, {kClosed, 11}, true, false},
    Examinable{34, 12, {kClosed, 12}, true, false},
    Examinable{5, kBowlPage, {kClosed, kBowlPage}, true, false},
    Examinable{66, 14, {kClosed, 14}, true, false},
    Examinable{22, 15, {kClosed, 15}, true, false},
    Examinable{30, 16, {kClosed, 16}, true, false},
    Examinable{27, 17, {kClosed, 17}, true, false},
    Examinable{8, 18, {kClosed, 18}, true, false},
    // The pieces open the board only from the closed panel, so that on the board they are dragged.
    Examinable{13, kBoardPage, {kClosed}, true, true},
    Examinable{23, kBoardPage, {kClosed}, true, true},
    Examinable{33, kBoardPage, {kClosed}, true, true},
    Examinable{45, kBoardPage, {kClosed}, true, true},
    Examinable{69, kBoardPage, {kClosed, kBoardPage}, true, false},
    // Found with the bowl, so they also open over its page.
    Examinable{35, 20, {kClosed, kBowlPage, 20}, true, false},
    Examinable{36, 21, {kClosed, kBowlPage, 21}, true, false},
    Examinable{44, 22, {kClosed, kBowlPage, 22}, true, false},
};

constexpr rt::Point kOpenPlace{440, 230};
constexpr rt::Point kClosedPlace{1500, 230};
constexpr rt::Point kFlyingAside{900, 0};
constexpr int kBoardItem = ItemPanel::kBoardItem;
constexpr int kPieces = 4;

bool* pieceFlag(int k) { return MyVar::flag("piece" + std::to_string(k) + "_hit"); }

bool anyPiecePlaced() {
    for (int k = 1; k <= kPieces; ++k)
        if (bool* placed = pieceFlag(k); placed && *placed) return true;
    return false;
}

const Examinable* pageFor(int item, int panelFrame) {
    for (const Examinable& e : kExaminable) {
        if (e.item != item) continue;
        bool fromHere = std::find(e.opensFrom.begin(), e.opensFrom.end(), panelFrame) != e.opensFrom.end();
        if (fromHere && !(e.onlyOnEmptyBoard && anyPiecePlaced())) return &e;
    }
    return nullptr;
}

}  // namespace

std::span<const Examinable> examinableItems() { return kExaminable; }

void showPlacedPieces(rt::MovieClip& board) {
    for (int k = 1; k <= kPieces; ++k)
        if (auto* slot = board.getChildByName("d" + std::to_string(k))) {
            bool* placed = pieceFlag(k);
            slot->setVisible(placed && *placed);
        }
}

Timeline_252::Timeline_252() {
    addFrameScript(1, [this] {
        stop();
        showPlacedPieces(*this);
    });
}

ItemPanel::ItemPanel() {
    addFrameScript(1, [this] { stop(); });
    for (const CluePage& clue : kCluePages) addFrameScript(clue.page, [seen = clue.seen] { *seen = true; });
}

bool Ads::openPanelFor(int item) {
    auto* panel = child("panel");
    const Examinable* page = panel ? pageFor(item, panel->currentFrame()) : nullptr;
    if (!page) return false;
    sounds::play(sounds::kPanelOpen);
    DragClip = true;
    panel->setPosition(kOpenPlace.x, kOpenPlace.y);
    if (page->movesFlying)
        if (auto* flying = child("called")) flying->setPosition(kFlyingAside.x, kFlyingAside.y);
    panel->gotoAndStop(page->page);
    return true;
}

void Ads::preparePanelPageOf(int item) {
    auto* panel = child("panel");
    if (const Examinable* page = panel ? pageFor(item, panel->currentFrame()) : nullptr) panel->prepareFrame(page->page);
}

void Ads::btncloserfuns(rt::Event&) {
    auto* panel = child("panel");
    if (!panel) return;
    sounds::play(sounds::kPanelClose);
    if (panel->currentFrame() == kBoardPage) {
        if (anyPiecePlaced() && *ItemPanel::kBoardHandedOut == 0) {
            *ItemPanel::kBoardHandedOut = 1;
            subtakeInv(kBoardItem);
        }
        if (*ItemPanel::kBoardHandedOut == 1)
            if (auto* board = barItem(kBoardItem)) showPlacedPieces(*board);
    }
    DragClip = false;
    panel->setPosition(kClosedPlace.x, kClosedPlace.y);
    panel->gotoAndStop(kClosed);
}
