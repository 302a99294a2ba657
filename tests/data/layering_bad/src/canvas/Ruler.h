#pragma once

#include "editors/ColorWell.h"
