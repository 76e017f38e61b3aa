#include "inventory/HousePaths.h"

namespace house {

namespace {

std::string inBar(std::string_view name) { return std::string(kBar).append(".").append(name); }
}  // namespace

std::string hotspot(std::string_view wrapper, int k) { return roomObject(wrapper, "m" + std::to_string(k)); }

std::string closeUpObject(std::string_view wrapper, int k) { return hotspot(wrapper, k) + ".box"; }

std::string viewClip(std::string_view wrapper) { return std::string(wrapper).append(".dor"); }

std::string roomObject(std::string_view wrapper, std::string_view name) {
    return viewClip(wrapper).append(".").append(name);
}

std::string barItem(int id) { return inBar("content.md" + std::to_string(id)); }

std::string slotMarker(int k) { return inBar("content.nn" + std::to_string(k)); }

std::array<std::string, 2> barArrows() { return {inBar("Up_Arr"), inBar("Down_Arr")}; }

rt::DisplayObject* find(const rt::DisplayObject& root, std::string_view path) {
    auto* at = const_cast<rt::DisplayObject*>(&root);
    while (at && !path.empty()) {
        size_t dot = path.find('.');
        at = at->getChildByName(std::string(path.substr(0, dot)));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

}  // namespace house
