#pragma once
// The outside services as the desktop gives them.
#include "platform/Services.h"

namespace rt {
class Runtime;
}

namespace rt::desktop {

Services makeServices(Runtime& runtime);

}  // namespace rt::desktop
