#include "PointerArbiter.h"

namespace rt::desktop {

bool PointerArbiter::press(PointerSource source) {
    // The owner pressing again lost its release somewhere; it still owns the pointer.
    if (owner_ && *owner_ != source) return false;
    owner_ = source;
    return true;
}

bool PointerArbiter::release(PointerSource source) {
    if (owner_ != source) return false;
    owner_.reset();
    return true;
}

bool PointerArbiter::motion(PointerSource source) const {
    if (owner_) return *owner_ == source;
    return source.kind == PointerSource::Kind::Mouse;
}

}  // namespace rt::desktop
