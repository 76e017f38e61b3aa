#pragma once
// Identifiers of the outside services and the maker's addresses, fixed at build time.
namespace settings {

inline constexpr const char* bta = "house-banner-unit";
inline constexpr const char* ita = "house-interstitial-unit";
inline constexpr const char* android_app_id = "house-video-app";
inline constexpr const char* android_video_zone = "house-video-zone";
inline constexpr const char* my_VIDEO_ID = "https://littlelanterngames.example/walkthrough/escape-house.html";
inline constexpr const char* makerSite = "https://littlelanterngames.example";
inline constexpr const char* excludedTitle = "Escape House";
inline constexpr const char* developerPage = "https://store.example/developer/little-lantern-games";
inline constexpr const char* storeDetailsPattern = "https://store.example/details?id=";
inline constexpr const char* moreGames[4] = {"com.littlelantern.escapeboat", "com.littlelantern.escapecastle",
                                              "com.littlelantern.escapegarden", "com.littlelantern.escapetower"};
inline constexpr const char* ratingsPage = "https://store.example/details?id=com.littlelantern.escapehouse";
inline constexpr const char* PUSH_APP_ID = "house-push-app";
inline constexpr const char* GCM_PROJECT_NUMBER = "000000000000";

}  // namespace settings
