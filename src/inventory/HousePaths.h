#pragma once
// Where the things that items are dropped on and taken from lie in the house's display tree, as
// dotted paths from the root ("dor1.dor.m3.box"): the rules, the bar, the runner's probe and the
// tests find them here.
#include <array>
#include <string>
#include <string_view>

#include "platform/MovieClip.h"

namespace house {

// The child of an object that a dropped item must overlap.
inline constexpr const char* kDropArea = "hit";
// The object of the close-up panel, on the pages that have one.
inline constexpr const char* kPanelObject = "panel.box";
// The inventory bar, a child of the root.
inline constexpr const char* kBar = "pannals";

// The view clip in `wrapper`, the clip of the room ("dor1.dor").
std::string viewClip(std::string_view wrapper);
// Hotspot m<k> of the view clip in `wrapper` ("dor1.dor.m3"); its frame 2 shows the close-up.
std::string hotspot(std::string_view wrapper, int k);
// The object of that close-up ("dor1.dor.m3.box").
std::string closeUpObject(std::string_view wrapper, int k);
// An object lying in the room of the view clip in `wrapper` ("dor3.dor.water").
std::string roomObject(std::string_view wrapper, std::string_view name);
// Item `id`'s clip in the bar ("pannals.content.md12").
std::string barItem(int id);
// The marker of the bar's slot k, counted from 0 ("pannals.content.nn0").
std::string slotMarker(int k);
// The bar's arrows: the first moves the list up, bringing later items into view.
std::array<std::string, 2> barArrows();

// The object at `path` below `root`; null when a part of it is missing.
rt::DisplayObject* find(const rt::DisplayObject& root, std::string_view path);
template <class T = rt::MovieClip>
T* findAs(const rt::DisplayObject& root, std::string_view path) {
    return dynamic_cast<T*>(find(root, path));
}

}  // namespace house
