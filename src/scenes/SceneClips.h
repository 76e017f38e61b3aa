#pragma once
// Binds the scene classes (view wrapper, view clips) and declares what they need of the content.
namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

void registerSceneClips(rt::Runtime& runtime);
void declareSceneNeeds(rt::ContentNeeds& needs);
