/*
 * Forwards sound requests to the runtime's service, fetched anew on each call and never cached.
 */
#include "shell/Sounds.h"

#include "platform/Runtime.h"

namespace sounds {

rt::Sound* service() { return rt::runtime().services.sound.get(); }

void play(const std::string& name) {
    if (auto* s = service()) s->play(name);
}

void stopAll() {
    if (auto* s = service()) s->stopAll();
}

}  // namespace sounds
