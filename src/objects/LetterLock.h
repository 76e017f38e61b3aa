#pragma once
// The letter lock on the screen of the hall's printer: five letters typed on a keypad.
#include <array>

#include "MyVar.h"
#include "objects/ObjectClip.h"

namespace objects {

// A key of the keypad: it carries the number of its letter (A = 1).
class LetterKey : public rt::MovieClip {
public:
    LetterKey() { addFrameScript(1, [this] { stop(); }); }
    int num = 0;
};

class LetterLock : public ObjectClip {
public:
    static constexpr const char* kClassName = "fg_430";
    static constexpr int kKeys = 26;
    static constexpr int kCells = 7;
    static constexpr int kBlankCell = 27;
    static constexpr int kIntroFirst = 2, kIntroLast = 39;
    // "a3" the message, "a4" the keypad, "a5" solved, "a6" the printed page.
    static constexpr int kMessageFrame = 40, kKeypadFrame = 41, kSolvedFrame = 43, kPageFrame = 44;
    static constexpr double kPrintDelayMs = 200;
    // The printer (a reveal clip) shows the lock on its frame 4 and the printed hand card on 5.
    static constexpr int kPrinterFrame = 4, kPrintedFrame = 5;

    // The letters D, I, A, Y, S in the first five cells; the last two cells are not read.
    static constexpr std::array<int, 5> kCode = {4, 9, 1, 25, 19};
    // It opens only once the picture board is complete.
    static constexpr const bool* kGate = &MyVar::piece_hit;
    // What it keeps in the puzzle state, in the order a game sets it: the screen has lit up, the
    // code is solved, PRINT is pressed, the page is taken.
    static constexpr bool* kScreenLit = &MyVar::reach1;
    static constexpr bool* kSolved = &MyVar::letterdone;
    static constexpr bool* kPrintPressed = &MyVar::click17;
    static constexpr bool* kPageTaken = &MyVar::click18;
    // The pickup reaction of the solve: the board is used up.
    static void (Ads::*const kOnSolve)();

    LetterLock();

    void mccs();
    void ClickFun();
    void fun1(rt::Event& e);
    void CheckFun();
    void mcss(rt::Event& e);
    void mcss1();
    void mcss2();

    // Keys pressed since the keypad was shown or last cleared.
    int Count = 0;

private:
    void closedFrame();
    void messageFrame();
    void keypadFrame();
    void solvedFrame();
    void pageFrame();
    rt::MovieClip* cell(int k) const;  // c<k>, 1-based
};

}  // namespace objects
