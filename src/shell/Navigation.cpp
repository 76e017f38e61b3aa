// Moving between the seven views with the arrows.
#include <array>
#include <string_view>

#include "Ads.h"
#include "shell/InputLock.h"
#include "shell/Navigation.h"
#include "shell/Sounds.h"

namespace {

using Move = ArrowMove;

// Left does not simply undo Right: Right leads from f2 to f3, but Left from f3 goes to main. An
// arrow and view without a row make move() do nothing, not even play a sound.
constexpr std::array kMoves{
    Move{"Right_btn", "main", "f1"}, Move{"Right_btn", "f1", "f2"}, Move{"Right_btn", "f2", "f3"},
    Move{"Right_btn", "f3", "f4"},   Move{"Right_btn", "f4", "f5"}, Move{"Right_btn", "f5", "f6"},
    Move{"Left_btn", "f1", "main"},  Move{"Left_btn", "f2", "f1"},  Move{"Left_btn", "f3", "main"},
    Move{"Left_btn", "f4", "f3"},    Move{"Left_btn", "f5", "f4"},  Move{"Left_btn", "f6", "f5"},
    Move{"Up_btn", "f1", "f3"},      Move{"Up_btn", "f3", "f4"},
};

constexpr std::array kViewsWithUp{std::string_view("main"), std::string_view("f1"), std::string_view("f2")};

}  // namespace

std::span<const ArrowMove> arrowMoves() { return kMoves; }
std::span<const std::string_view> viewsWithUpArrow() { return kViewsWithUp; }

void Ads::Right_btnFun(rt::Event&) { move("Right_btn"); }
void Ads::Left_btnFun(rt::Event&) { move("Left_btn"); }
void Ads::Up_btnFun(rt::Event&) { move("Up_btn"); }

void Ads::move(const std::string& arrow) {
    std::string from = currentLabel();
    for (const Move& m : kMoves) {
        if (m.arrow != arrow || m.from != from) continue;
        sounds::play(sounds::kButton);
        // Input stays locked until the delayed jump, so a second tap cannot queue another move
        // from the same view.
        InputLock(*this).take();
        std::string to(m.to);
        later(10, [this, to] {
            // Released before the jump, so the new view starts with input open.
            InputLock(*this).release();
            if (auto* fade = child("BlackTween")) fade->gotoAndPlay(2);
            gotoAndStop(to);
        });
        return;
    }
}

// Sets all four arrows outright, because the clips keep the visibility the previous view left them
// with.
void Ads::setArrowsForView() {
    std::string view = currentLabel();
    bool up = false;
    for (auto v : kViewsWithUp) up = up || v == view;
    setChildVisible("Right_btn", true);
    setChildVisible("Left_btn", true);
    setChildVisible("Up_btn", up);
    setChildVisible("Down_btn", false);
}
