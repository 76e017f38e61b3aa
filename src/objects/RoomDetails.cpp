/*
 * Frame scripts that hold two clips still on entry, one of them setting a child's visibility from
 * the game's flags.
 */
#include "objects/RoomDetails.h"

#include "MyVar.h"

namespace objects {

Symbol36_318::Symbol36_318() {
    addFrameScript(1, [this] {
        stop();
        if (auto* mug = getChildByName("mug")) mug->setVisible(MyVar::mug_hit && !MyVar::mug_taken);
    });
}

Symbol10_85::Symbol10_85() {
    addFrameScript(1, [this] {
        mouseEnabled = false;
        mouseChildren = false;
        stop();
    });
    // Ends a play that ran on from frame 1.
    addFrameScript(12, [this] { stop(); });
}

}  // namespace objects
