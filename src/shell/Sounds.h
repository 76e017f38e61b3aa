#pragma once
// The sounds the game plays, by their names in content/sounds/index.json.
#include <array>
#include <string>

namespace rt {
class Sound;
}

namespace sounds {

inline constexpr const char* kButton = "Button";
inline constexpr const char* kTap = "Tap";  // a hotspot zooms into its close-up
inline constexpr const char* kTake = "Take";  // an item taken, with its flight into the bar
inline constexpr const char* kUse = "Use";  // an item dropped where a use rule fires
inline constexpr const char* kSendBack = "SendBack";  // a drop that no rule takes
inline constexpr const char* kPanelOpen = "PanelOpen";
inline constexpr const char* kPanelClose = "PanelClose";
inline constexpr const char* kLockWheel = "LockWheel";  // a wheel or key of a lock
inline constexpr const char* kLockSolved = "LockSolved";
inline constexpr const char* kReveal = "Reveal";  // a drawer, box or door opens
inline constexpr const char* kEscape = "Escape";  // the exit door opens
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kRooms = "Rooms";  // the music under the rooms
inline constexpr const char* kEndTune = "EndTune";  // on the end page

inline constexpr std::array kAll{kButton, kTap, kTake, kUse, kSendBack, kPanelOpen, kPanelClose,
                                 kLockWheel, kLockSolved, kReveal, kEscape, kPause, kRooms, kEndTune};

// The runtime's sound service, which keeps its own mute; null without one.
rt::Sound* service();
// Through that service; nothing without one.
void play(const std::string& name);
void stopAll();

}  // namespace sounds
