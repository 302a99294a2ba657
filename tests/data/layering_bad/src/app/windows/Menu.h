// Planted: a window includes the wiring above it.
#pragma once
#include "app/ApplicationServices.h"
#include "app/services/AppMenuServices.h"
