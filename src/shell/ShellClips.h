#pragma once
// The scripted clips of the app shell: splash, bar scrolling, exit clips, offer, break animations
// and the mute switch.
#include "platform/MovieClip.h"

namespace rt {
class Runtime;
}

// The studio splash on frame 1: holds on its first frame for 5 s, then plays out to the title.
class Symbol3copy27_1 : public rt::MovieClip {
public:
    Symbol3copy27_1();
    void skip(rt::Event&);

private:
    bool waited_ = false;
};

// The inventory bar: its content scrolls in pages of 347 pixels.
class river_161 : public rt::MovieClip {
public:
    river_161();
    void upStep(rt::Event&);
    void downStep(rt::Event&);
    // Scrolls to the page that holds the slot marker, so that what lands there is seen. It takes
    // no input lock: the pickup that asks for it holds the lock for longer.
    void showSlot(const rt::DisplayObject& slot);

private:
    void armArrows();
    void scroll(double by);
};

// The exit clip: its button saves the game and leaves the app.
class Symbol224_260 : public rt::MovieClip {
public:
    Symbol224_260();
    void exitClicked(rt::Event&);
};

// A second exit clip whose button leaves at once, without saving.
class Symbol1copy13_2 : public rt::MovieClip {
public:
    Symbol1copy13_2();
    void okClicked(rt::Event&);
};

// The pause screen `pauseBg`: its own big `pause_btn` resumes as the corner button does, and
// `quitNow` leaves without saving.
class PauseScreen : public rt::MovieClip {
public:
    PauseScreen();
};

// Takes pointer input for itself and its children.
class dhfgj_88 : public rt::MovieClip {
public:
    dhfgj_88();
};

// The walkthrough offer: yes watches a video first, no closes it.
class Symbol2copy10_263 : public rt::MovieClip {
public:
    Symbol2copy10_263();
    void yesClicked(rt::Event&);
    void noClicked(rt::Event&);
};

// The interstitial break animation: at its end the full-screen ad comes and the countdown restarts.
class Symbol69copy3_5 : public rt::MovieClip {
public:
    Symbol69copy3_5();
};

// The video break animation: shows the loaded video ad, then ends the break.
class Symbol1copy12_6 : public rt::MovieClip {
public:
    Symbol1copy12_6();
};

// The mute switch: frame 1 sound on, frame 2 muted. The same on the title page and the pause card.
class SoundSwitch : public rt::MovieClip {
public:
    SoundSwitch();
    void toggle(rt::Event&);

private:
    void showState();
};

void registerShellClips(rt::Runtime& runtime);
