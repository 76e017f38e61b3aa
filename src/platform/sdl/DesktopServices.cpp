#include "DesktopServices.h"

#include "Device.h"
#include "UnsupportedAds.h"
#include "UnsupportedPush.h"
#include "UnsupportedRating.h"
#include "UnsupportedVideoAds.h"
#include "WebService.h"

namespace rt::desktop {

Services makeServices(Runtime& runtime) {
    Services s;
    s.ads = std::make_shared<UnsupportedAds>();
    s.video = std::make_shared<UnsupportedVideoAds>();
    s.push = std::make_shared<UnsupportedPush>();
    s.rating = std::make_shared<UnsupportedRating>();
    s.web = std::make_shared<WebService>(runtime);
    s.device = std::make_shared<Device>(runtime);
    return s;
}

}  // namespace rt::desktop
