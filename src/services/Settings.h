#pragma once
// Identifiers of the outside services and the maker's addresses, fixed at build time.
namespace settings {

// Banner-ad service: banner and interstitial ad units.
inline constexpr const char* bta = "house-banner-unit";
inline constexpr const char* ita = "house-interstitial-unit";
// Video-ad service: app and zone.
inline constexpr const char* android_app_id = "house-video-app";
inline constexpr const char* android_video_zone = "house-video-zone";
// This game's walkthrough page, shipped in the content folder (made by tools/walkthrough/make_page.py).
inline constexpr const char* my_VIDEO_ID = "walkthrough/index.html";

// The maker's web site: the promotion endpoint, the game pages and the privacy page are under it.
inline constexpr const char* makerSite = "https://littlelanterngames.example";
// This game's own title as the promotion endpoint spells it; it is never promoted here.
inline constexpr const char* excludedTitle = "Escape House";

// The app store: the maker's page, a game's details page (a store identifier is appended), the
// four games of the more-games panel in the order of its buttons, and this app's ratings page.
inline constexpr const char* developerPage = "https://store.example/developer/little-lantern-games";
inline constexpr const char* storeDetailsPattern = "https://store.example/details?id=";
inline constexpr const char* moreGames[4] = {"com.littlelantern.bluedoorroom", "com.littlelantern.lighthouse",
                                              "com.littlelantern.treehouse", "com.littlelantern.snowcabin"};
inline constexpr const char* ratingsPage = "https://store.example/details?id=com.littlelantern.escapehouse";

// Push service: app identifier and sender project number.
inline constexpr const char* PUSH_APP_ID = "house-push-app";
inline constexpr const char* GCM_PROJECT_NUMBER = "000000000000";

}  // namespace settings
