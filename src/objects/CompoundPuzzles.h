#pragma once
// Binds the compound puzzles (the two-lock chest, the chest of drawers, the bath taps) and
// declares what they need of the content.
namespace rt {
class Runtime;
class ContentNeeds;
}  // namespace rt

void registerCompoundPuzzles(rt::Runtime& runtime);
void declareCompoundNeeds(rt::ContentNeeds& needs);
