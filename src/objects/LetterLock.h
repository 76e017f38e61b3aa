#pragma once
// The hall's printer and the letter lock on its screen: five letters typed on a keypad.
#include "objects/ObjectClip.h"

namespace objects {

// The printer: lid, cartridge, power, the letter lock (frame 4), the printed hand card (frame 5).
// Its stages open without animation and without the input lock.
class Printer : public ObjectClip {
public:
    static constexpr int kLetterLockFrame = 4;
    static constexpr int kHandCardFrame = 5;

    Printer();

private:
    void lidFrame();
    void emptyBayFrame();
    void cartridgeFrame();
    void letterLockFrame();
};

// A key of the keypad: it carries the number of its letter (A = 1).
class LetterKey : public rt::MovieClip {
public:
    LetterKey() { addFrameScript(1, [this] { stop(); }); }
    int num = 0;
};

class LetterLock : public ObjectClip {
public:
    static constexpr int kKeys = 26;
    static constexpr int kCells = 7;
    static constexpr int kBlankCell = 27;
    static constexpr int kIntroFirst = 2, kIntroLast = 39;
    // "a3" the message, "a4" the keypad, "a5" solved, "a6" the printed page.
    static constexpr int kMessageFrame = 40, kKeypadFrame = 41, kSolvedFrame = 43, kPageFrame = 44;
    static constexpr double kPrintDelayMs = 200;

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
