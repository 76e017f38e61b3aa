#pragma once
// Events and the dispatcher that delivers them to listeners identified by receiver and member.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rt {

class DisplayObject;

enum class EventType {
    PointerDown,
    PointerUp,
    Click,
    KeyDown,
    Activate,
    Deactivate,
    Invoke,
    NetworkChange,
    Exiting,  // the window is closing or the process is ending normally
};

const char* eventTypeName(EventType type);

// Keys the runtime reports; Back is the device's back key.
enum class Key { Other, Back, Escape, Left, Right, Up };

struct Event {
    EventType type;
    DisplayObject* target = nullptr;         // where the event started (for pointer events)
    DisplayObject* currentTarget = nullptr;  // whose listener is running
    double stageX = 0, stageY = 0;
    Key key = Key::Other;
    bool propagationStopped = false;

    void stopPropagation() { propagationStopped = true; }
};

// A listener is known by (receiver, member function): adding the same pair twice keeps one listener.
class EventDispatcher {
public:
    virtual ~EventDispatcher() = default;

    template <class T>
    void addEventListener(EventType type, T* receiver, void (T::*method)(Event&)) {
        Listener l{type, receiver, keyOf(method), {}, false, {}, false};
        if constexpr (std::is_base_of_v<DisplayObject, T>) {
            l.alive = weakOf(receiver);
            l.owned = !l.alive.expired();
        }
        l.call = [receiver, method](Event& e) { (receiver->*method)(e); };
        add(std::move(l));
    }
    template <class T>
    void removeEventListener(EventType type, T* receiver, void (T::*method)(Event&)) {
        remove(type, receiver, keyOf(method));
    }
    template <class T>
    bool hasEventListener(EventType type, T* receiver, void (T::*method)(Event&)) const {
        return has(type, receiver, keyOf(method));
    }
    bool hasEventListener(EventType type) const;
    void removeAllListeners();

    // Calls this object's listeners of e.type in the order they were added.
    void dispatchHere(Event& e);

private:
    using MethodKey = std::string;  // the member pointer's bytes
    template <class M>
    static MethodKey keyOf(M method) {
        MethodKey k(sizeof(M), '\0');
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    static std::weak_ptr<const void> weakOf(const DisplayObject* receiver);

    struct Listener {
        EventType type;
        const void* receiver;
        MethodKey method;
        std::weak_ptr<const void> alive;  // set when the receiver is a display object
        bool owned = false;
        std::function<void(Event&)> call;
        bool removed = false;
    };
    void add(Listener l);
    void remove(EventType type, const void* receiver, const MethodKey& method);
    bool has(EventType type, const void* receiver, const MethodKey& method) const;

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace rt
