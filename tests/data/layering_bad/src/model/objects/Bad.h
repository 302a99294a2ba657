#pragma once

#include "settings/ui/Panel.h"
#include "platform/Fine.h"
