#include "shell/Sounds.h"

#include "platform/Runtime.h"

namespace sounds {

void play(const std::string& name) {
    if (auto* s = rt::runtime().services.sound.get()) s->play(name);
}

void stopAll() {
    if (auto* s = rt::runtime().services.sound.get()) s->stopAll();
}

}  // namespace sounds
