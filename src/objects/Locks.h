#pragma once
// Binds the code locks of the house (wheel locks, the printer and its letter lock) and declares
// what they need of the content.
namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

void registerLockClips(rt::Runtime& runtime);
void declareLockNeeds(rt::ContentNeeds& needs);
