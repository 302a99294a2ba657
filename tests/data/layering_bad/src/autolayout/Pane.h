#pragma once

#include "autolayout/organizer/LayoutPane.h"
#include "organizer/PhotoList.h"
