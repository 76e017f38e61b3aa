#pragma once
// Binds the code locks of the house (wheel locks, the printer and its letter lock), reads their
// table with the content and declares what they need of it.
namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

void registerLockClips(rt::Runtime& runtime);
void declareLockNeeds(rt::ContentNeeds& needs);
