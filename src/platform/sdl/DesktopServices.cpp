#include "DesktopServices.h"

#include "Device.h"
#include "UnsupportedPush.h"
#include "WebService.h"
#include "platform/HouseAds.h"
#include "platform/HouseRating.h"

namespace rt::desktop {

Services makeServices(Runtime& runtime, std::vector<std::filesystem::path> shippedPages) {
    Services s;
    // The desktop has no ad network: the game shows the maker's own advertisements.
    s.ads = std::make_shared<HouseAds>(runtime, HouseFill::Fill);
    s.video = std::make_shared<HouseVideoAds>(runtime, HouseFill::Fill);
    s.push = std::make_shared<UnsupportedPush>();
    s.rating = std::make_shared<HouseRating>(runtime);
    s.web = std::make_shared<WebService>(runtime, std::move(shippedPages));
    s.device = std::make_shared<Device>(runtime);
    return s;
}

}  // namespace rt::desktop
