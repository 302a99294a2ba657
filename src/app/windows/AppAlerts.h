#pragma once

#include "platform/UiServices.h"

namespace app {

// The shell's commands ask through the platform's alert of button keys.
using platform::alertWithButtonKeys;

} // namespace app
