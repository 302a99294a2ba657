#pragma once

#include "foundation/ColorRGB.h"

// The colour the sloppy-border palette paints its borders in. The palette's
// grid implements it; a sloppy border dragged onto the canvas takes that
// colour (black when its source does not tell).
class CanvasSloppyColorSource {
public:
    virtual ~CanvasSloppyColorSource() = default;
    virtual ColorRGB sloppyColor() const = 0;
};
