// The game clock: seconds of real play, 7 points each, and the pause toggle.
#include "Ads.h"
#include "MyVar.h"
#include "shell/Sounds.h"

// Pads each half to two digits: 125 seconds give "02:05". Minutes do not roll over into hours, so
// 6000 seconds give "100:00".
std::string Ads::clockText(int seconds) {
    auto twoDigits = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

// Cutting at the colon leaves both halves already padded for timer_txt.
void Ads::setClockTexts() {
    std::string text = clockText(timerunss);
    min = text.substr(0, text.find(':'));
    sec = text.substr(text.find(':') + 1);
}

// Runs on each one-second tick, which goes on during pauses; a tick that does not count adds
// neither time nor points. Reaching kMostSeconds therefore ends the scoring too.
void Ads::gametimer() {
    bool counts = gametimeStart && !timedeactive && !gametimePause && !MyVar::monVal && !MyVar::Hint_clicked &&
                  !inAdBreak();
    if (!counts || timerunss >= kMostSeconds) return;
    ++timerunss;
    setClockTexts();
    score += kPointsPerSecond;
    if (auto* t = child<rt::TextField>("timer_txt")) t->setText(min + ":" + sec);
}

void Ads::pauseGame(rt::Event&) {
    sounds::play(sounds::kPause);
    auto* button = child("pause_btn");
    if (!gametimePause) {
        setChildVisible("pauseBg", true);
        gametimePause = true;
        if (button) button->gotoAndStop(2);
    } else {
        gametimePause = false;
        if (button) button->gotoAndStop(1);
        setChildVisible("pauseBg", false);
    }
}
