/*
 * Keeps listeners identified by type, receiver and method, and calls those that match an event in
 * the order they were added. A dispatch walks its own copy of the list, so entries are shared and
 * carry a removed mark that it checks before each call.
 */
#include "Events.h"

#include <algorithm>

#include "DisplayObject.h"

namespace rt {

const char* eventTypeName(EventType type) {
    switch (type) {
        case EventType::PointerDown: return "pointerDown";
        case EventType::PointerUp: return "pointerUp";
        case EventType::Click: return "click";
        case EventType::KeyDown: return "keyDown";
        case EventType::Activate: return "activate";
        case EventType::Deactivate: return "deactivate";
        case EventType::Invoke: return "invoke";
        case EventType::NetworkChange: return "networkChange";
        case EventType::Exiting: return "exiting";
    }
    return "?";
}

// Gives an empty pointer, not an exception, for an object that no shared_ptr owns.
std::weak_ptr<const void> EventDispatcher::weakOf(const DisplayObject* receiver) {
    return receiver->weak_from_this();
}

// A repeated registration is dropped and the first keeps its place, so one event calls it once and
// one removal is enough.
void EventDispatcher::add(Listener l) {
    if (has(l.type, l.receiver, l.method)) return;
    listeners_.push_back(std::make_shared<Listener>(std::move(l)));
}

void EventDispatcher::remove(EventType type, const void* receiver, const MethodKey& method) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return l->type == type && l->receiver == receiver && l->method == method;
    });
    if (it == listeners_.end()) return;
    (*it)->removed = true;  // a dispatch in progress must not call it any more
    listeners_.erase(it);
}

bool EventDispatcher::has(EventType type, const void* receiver, const MethodKey& method) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return l->type == type && l->receiver == receiver && l->method == method;
    });
}

bool EventDispatcher::hasEventListener(EventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l->type == type; });
}

void EventDispatcher::removeAllListeners() {
    // Marked before the list is cleared, as a running dispatch still holds these entries.
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
}

void EventDispatcher::dispatchHere(Event& e) {
    // Listeners added during the dispatch are not in the copy and wait for the next event.
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (auto& l : listeners_)
        if (l->type == e.type) snapshot.push_back(l);
    for (auto& l : snapshot) {
        if (l->removed) continue;
        // A display object receiver that is gone is skipped; the snapshot keeps the listener alive.
        std::shared_ptr<const void> keep = l->alive.lock();
        // An entry without the owned flag gets no lifetime check, so its receiver must unregister
        // before it is destroyed.
        if (l->owned && !keep) continue;
        l->call(e);
    }
}

}  // namespace rt
