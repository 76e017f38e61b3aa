#pragma once
// The outside services where no ad network, push service or store prompt reaches the game: the
// maker's own advertisements and rating prompt, no push; the backend brings its web, device and
// sound output.
#include <memory>

#include "HouseAds.h"
#include "Services.h"
#include "SoundPlayer.h"

namespace rt {

Services houseServices(Runtime& runtime, HouseFill fill, std::shared_ptr<WebService> web,
                       std::shared_ptr<Device> device, std::unique_ptr<SoundOutput> sound);

}  // namespace rt
