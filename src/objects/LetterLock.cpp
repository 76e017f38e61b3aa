/*
 * Plays a screen that lights up, shows a message, takes a code on a keypad and then hands out a
 * printed page. The lock table supplies the frames, the code, the gates and the solved flag. Each
 * stage stops the clip, jumps ahead if its flag shows it is already done, and otherwise arms the
 * click that leads on.
 */
#include "objects/LetterLock.h"

#include <memory>
#include <string>

#include "Ads.h"
#include "MyVar.h"
#include "platform/Runtime.h"
#include "shell/InputLock.h"
#include "shell/Sounds.h"

namespace objects {

void (Ads::*const LetterLock::kOnSolve)() = &Ads::piecefun;

LetterLock::LetterLock() {
    // The entry is copied into lock_. The other handlers use it unchecked, which holds because
    // their scripts are added only when it exists.
    if (const LockEntry* lock = loadedLocks().letterLock()) lock_ = *lock;
    if (!lock_) {
        // Loading the content checks the lock has an entry; without one its screen stays dark.
        rt::log(std::string(kClassName) + ": no entry in the lock table; the screen stays dark");
        addFrameScript(1, [this] { stop(); });
        return;
    }
    addFrameScript(1, [this] { closedFrame(); });
    addFrameScript(kIntroFirst, [] { InputLock::ofGame().take(); });
    // The intro runs under the input lock up to the frame before the message, so the message can
    // be clicked as soon as it stops.
    addFrameScript(lock_->frame("message") - 1, [] { InputLock::ofGame().release(); });
    addFrameScript(lock_->frame("message"), [this] { messageFrame(); });
    addFrameScript(lock_->frame("keypad"), [this] { keypadFrame(); });
    addFrameScript(lock_->frame("accepted"), [this] { solvedFrame(); });
    addFrameScript(lock_->frame("page"), [this] { pageFrame(); });
}

void LetterLock::closedFrame() {
    stop();
    if (*kScreenLit) {
        gotoAndStop("a3");
        return;
    }
    // The screen lights up once per game.
    *kScreenLit = true;
    gotoAndPlay(kIntroFirst);
}

void LetterLock::messageFrame() {
    stop();
    if (*lock_->solved) {
        gotoAndStop("a5");
        return;
    }
    armClick("cc2", [this] { mccs(); });
}

void LetterLock::mccs() {
    sounds::play(sounds::kTap);
    gotoAndStop("a4");
}

// Entering the keypad restarts the count, so a half-typed code is not continued.
void LetterLock::keypadFrame() {
    stop();
    Count = 0;
    if (*lock_->solved) {
        gotoAndStop("a5");
        return;
    }
    ClickFun();
}

rt::MovieClip* LetterLock::cell(int k) const { return getChild<rt::MovieClip>("c" + std::to_string(k)); }

void LetterLock::ClickFun() {
    // Only the cells of the code start blank.
    for (int k = 1; k <= static_cast<int>(lock_->code.size()); ++k)
        if (auto* c = cell(k)) c->gotoAndStop(kBlankCell);
    for (int k = 1; k <= kKeys; ++k) {
        auto* key = getChild<LetterKey>("d" + std::to_string(k));
        if (!key) {
            rt::log(className + ": key d" + std::to_string(k) + " is not a LetterKey");
            continue;
        }
        // The key's number is also the frame its cell will show: key "d3" gets 3 and sends the
        // next cell to frame 3.
        key->num = k;
        rt::armButton(key, rt::EventType::Click, this, &LetterLock::fun1);
    }
    rt::armButton(getChildByName("crtbtn"), rt::EventType::Click, this, &LetterLock::mcss);
}

// Presses fill the cells from left to right. The press that overflows them resets Count to 0, so
// the one after it lands in the first cell again.
void LetterLock::fun1(rt::Event& e) {
    auto* key = dynamic_cast<LetterKey*>(e.currentTarget);
    if (!key) return;
    sounds::play(sounds::kLockWheel);
    ++Count;
    if (Count <= kCells) {
        if (auto* c = cell(Count)) c->gotoAndStop(key->num);
    } else {
        // The eighth press clears the display and shows nothing.
        Count = 0;
        for (int k = 1; k <= kCells; ++k)
            if (auto* c = cell(k)) c->gotoAndStop(kBlankCell);
    }
    CheckFun();
}

void LetterLock::mcss(rt::Event&) {
    sounds::play(sounds::kButton);
    CheckFun();
}

// This runs after every key press as well as on "crtbtn", so the right code opens the lock without
// confirming. Each cell's frame is compared with the code value at its position, and cells past
// the code's length are ignored. With a gate still false it returns quietly and leaves the display
// as typed.
void LetterLock::CheckFun() {
    for (size_t k = 0; k < lock_->code.size(); ++k) {
        auto* c = cell(static_cast<int>(k) + 1);
        if (!c || c->currentFrame() != lock_->code[k]) return;
    }
    for (const bool* gate : lock_->gates)
        if (!*gate) return;
    *lock_->solved = true;
    sounds::play(sounds::kLockSolved);
    if (auto* ads = Ads::instance()) (ads->*kOnSolve)();
    gotoAndStop("a5");
}

void LetterLock::solvedFrame() {
    stop();
    if (*kPrintPressed) {
        gotoAndStop("a6");
        return;
    }
    armClick("dds", [this] { mcss1(); });
}

void LetterLock::mcss1() {
    sounds::play(sounds::kTap);
    *kPrintPressed = true;
    gotoAndStop("a6");
}

// Once the page is taken, the frame still shows but its click is no longer armed.
void LetterLock::pageFrame() {
    stop();
    if (!*kPageTaken) armClick("dd1", [this] { mcss2(); });
}

void LetterLock::mcss2() {
    sounds::play(sounds::kButton);
    *kPageTaken = true;
    // The printer moves on even if its close-up has closed by then; a printer gone is left alone.
    std::weak_ptr<rt::DisplayObject> printer = parent() ? parent()->weak_from_this() : std::weak_ptr<rt::DisplayObject>{};
    // The weak pointer does not keep the printer alive. If it has gone, lock() gives null, the
    // cast gives null too, and nothing moves.
    rt::timers().setTimeout(kPrintDelayMs, [printer] {
        if (auto* clip = dynamic_cast<rt::MovieClip*>(printer.lock().get())) clip->gotoAndStop(kPrintedFrame);
    }, printer);
}

}  // namespace objects
