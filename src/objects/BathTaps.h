#pragma once
// The bathtub: both taps turned on fill it, four soaps used on it one by one make foam, and
// the last one whips the foam up until it shows the number lock's code.
#include <array>

#include "objects/ObjectClip.h"

namespace objects {

// Frames: 1 taps off, 2 to 74 the tub filling under the input lock, 75 ("a3") waiting for the
// soaps, one segment per soap, "end" (123 to 190) the foam showing the code.
class BathTaps : public ObjectClip {
public:
    static constexpr const char* kClassName = "cSymbol76_451";
    static constexpr int kFillingFirst = 2, kFillingLast = 74;
    static constexpr int kEndFirst = 123, kEndLast = 190;

    // The animation of one soap going in; its last frame goes back to "a3".
    struct Segment {
        const char* label;
        int first, last;
        bool* used;          // set by the soap's drop
        const char* foam;    // its heap of foam on "a3", shown once it is in
    };
    static const std::array<Segment, 4>& segments();

    // A tap: the click area that turns it on, the tap clip, and the flag that says it is on.
    struct Tap {
        const char* area;
        const char* clip;
        bool* on;
    };
    static const std::array<Tap, 2>& taps();
    // Set once all four soaps are in: the foam shows the code.
    static bool& allSoapsFlag();

    BathTaps();

    void clickfun1();
    void cc_fun1();
    void clickfun11();
    void cc_fun11();
    void checkfun();

private:
    void closedFrame();
    void waitingFrame();
    void segmentDone();
    void turnOn(const Tap& tap);
    bool allSoapsIn() const;
};

}  // namespace objects
