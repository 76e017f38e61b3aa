/*
 * Assembles the services for a backend, taking over its web, device and sound output. The house
 * services are made with make_shared because their weak_from_this calls need a shared owner.
 */
#include "HouseServices.h"

#include "HouseRating.h"
#include "UnsupportedPush.h"

namespace rt {

Services houseServices(Runtime& runtime, HouseFill fill, std::shared_ptr<WebService> web,
                       std::shared_ptr<Device> device, std::unique_ptr<SoundOutput> sound) {
    Services s;
    s.ads = std::make_shared<HouseAds>(runtime, fill);
    s.video = std::make_shared<HouseVideoAds>(runtime, fill);
    s.push = std::make_shared<UnsupportedPush>();
    s.rating = std::make_shared<HouseRating>(runtime);
    s.web = std::move(web);
    s.device = std::move(device);
    s.sound = std::make_shared<SoundPlayer>(runtime, std::move(sound));
    return s;
}

}  // namespace rt
