/*
 * Arms named children for one click or press each and, on top of that, offers an item's picture,
 * with the taken flag deciding whether it still shows.
 */
#include "objects/ObjectClip.h"

#include "Ads.h"

namespace objects {

void ObjectClip::armClick(const std::string& childName, std::function<void()> action, rt::EventType type) {
    auto* child = getChildByName(childName);
    if (!child) return;
    // Removes an earlier listener under its own event type, before the new entry overwrites that
    // type.
    disarm(childName);
    armed_[childName] = {type, std::move(action)};
    rt::armButton(child, type, this, &ObjectClip::childClicked);
}

void ObjectClip::disarm(const std::string& childName) {
    auto it = armed_.find(childName);
    if (it == armed_.end()) return;
    rt::disarmButton(getChildByName(childName), it->second.type, this, &ObjectClip::childClicked);
    armed_.erase(it);
}

void ObjectClip::childClicked(rt::Event& e) {
    auto it = armed_.find(e.currentTarget->name);
    if (it == armed_.end() || it->second.type != e.type) return;
    // The action is moved out because disarm() erases its entry; disarming first lets the action
    // arm the same child again. `keep` holds the clip alive should the action drop it.
    auto action = std::move(it->second.action);
    disarm(e.currentTarget->name);
    auto keep = shared_from_this();
    if (action) action();
}

void ObjectClip::offer(const ItemOffer& item) {
    auto* picture = getChildByName(item.picture);
    if (!picture || !item.taken) return;
    if (*item.taken) {
        picture->setVisible(false);
        return;
    }
    picture->setVisible(true);
    // `item` is copied, as the caller's may be gone by the time of the click.
    armClick(item.picture, [this, item] {
        *item.taken = true;
        if (auto* p = getChildByName(item.picture)) p->setVisible(false);
        auto* ads = Ads::instance();
        if (!ads) return;
        if (item.reaction) (ads->*item.reaction)();
        if (item.afterTake) item.afterTake();
        ads->subtakeInv(item.id);
    });
}

}  // namespace objects
