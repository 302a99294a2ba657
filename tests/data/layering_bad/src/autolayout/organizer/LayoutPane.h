#pragma once

#include "autolayout/Pane.h"
#include "palettes/Grid.h"
#include "canvas/Ruler.h"
