#pragma once
// The letter lock on the screen of the hall's printer: five letters typed on a keypad.
#include <optional>

#include "MyVar.h"
#include "objects/LockTable.h"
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
    static constexpr int kIntroFirst = 2;
    static constexpr double kPrintDelayMs = 200;
    // The printer (a reveal clip) shows the lock on its frame 4 and the printed hand card on 5.
    static constexpr int kPrinterFrame = 4, kPrintedFrame = 5;

    // Its code (the letters' numbers in the first cells; the cells past it are not read), gate,
    // solved flag and resting frames are its entry in content/locks.json. The resting frames:
    // "message" ("a3", after the screen lit up from kIntroFirst), "keypad" ("a4"), "accepted"
    // ("a5") and "page" ("a6", the printed page).
    // What it keeps in the puzzle state besides its solved flag, in the order a game sets it: the
    // screen has lit up, PRINT is pressed, the page is taken.
    static constexpr bool* kScreenLit = &MyVar::reach1;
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

    std::optional<LockEntry> lock_;  // none when the loaded table lacks it
};

}  // namespace objects
