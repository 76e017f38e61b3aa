#pragma once
// The base of every object clip in the house: click areas armed once, items offered on a
// resting frame and taken exactly once, and the input lock around animations.
#include <functional>
#include <map>
#include <string>

#include "platform/MovieClip.h"

class Ads;

namespace objects {

// One item lying in an object clip.
struct ItemOffer {
    std::string picture;                   // the child that shows it
    bool* taken = nullptr;                 // its taken flag in MyVar
    int id = 0;                            // the item id handed to subtakeInv
    void (Ads::*reaction)() = nullptr;     // pickup reaction run before subtakeInv, if any
    std::function<void()> afterTake = {};  // what the clip does once it is taken, before subtakeInv
};

class ObjectClip : public rt::MovieClip {
public:
    // Marks a child as a button out of the focus order; its next click (or press) runs `action`
    // once and disarms it.
    void armClick(const std::string& child, std::function<void()> action,
                  rt::EventType type = rt::EventType::Click);
    void disarm(const std::string& child);
    // On a resting frame: hides the picture when its item was taken, else shows and arms it.
    // Taking sets the flag, disarms and hides the picture, runs the reaction, then subtakeInv.
    void offer(const ItemOffer& item);

private:
    struct Armed {
        rt::EventType type;
        std::function<void()> action;
    };
    void childClicked(rt::Event& e);
    std::map<std::string, Armed> armed_;
};

}  // namespace objects
