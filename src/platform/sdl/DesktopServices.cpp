#include "DesktopServices.h"

#include "AudioOutput.h"
#include "Device.h"
#include "platform/UnsupportedPush.h"
#include "WebService.h"
#include "platform/HouseAds.h"
#include "platform/HouseRating.h"
#include "platform/Runtime.h"

namespace rt::desktop {

Services makeServices(Runtime& runtime) {
    Services s;
    // The desktop has no ad network: the game shows the maker's own advertisements.
    s.ads = std::make_shared<HouseAds>(runtime, HouseFill::Fill);
    s.video = std::make_shared<HouseVideoAds>(runtime, HouseFill::Fill);
    s.push = std::make_shared<UnsupportedPush>();
    s.rating = std::make_shared<HouseRating>(runtime);
    s.web = std::make_shared<WebService>(runtime);
    s.device = std::make_shared<Device>(runtime);
    s.sound = std::make_shared<SoundPlayer>(runtime, std::make_unique<AudioOutput>(runtime.log));
    return s;
}

}  // namespace rt::desktop
