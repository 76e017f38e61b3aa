#pragma once
// The inventory's clip classes and what its code needs of the content.
namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

void registerInventoryClips(rt::Runtime& runtime);
void declareInventoryNeeds(rt::ContentNeeds& needs);
