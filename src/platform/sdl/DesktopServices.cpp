#include "DesktopServices.h"

#include "Device.h"
#include "WebService.h"
#include "platform/HouseServices.h"
#include "platform/Runtime.h"

namespace rt::desktop {

Services makeServices(Runtime& runtime, std::unique_ptr<AudioOutput> audio,
                      std::vector<std::filesystem::path> shippedPages) {
    // The desktop has no ad network: the game shows the maker's own advertisements.
    return houseServices(runtime, HouseFill::Fill, std::make_shared<WebService>(runtime, std::move(shippedPages)),
                         std::make_shared<Device>(runtime), std::move(audio));
}

}  // namespace rt::desktop
