#pragma once

#include "platform/Fine.h"
#include "foundation/Utils.h"
