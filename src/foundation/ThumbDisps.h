#pragma once

#include <QRectF>

// Where a thumbnail item sits in its grid, in the grid's coordinates (top-left
// origin, y down). Both rectangles start empty.
struct ThumbDisps {
    QRectF thumbRect; // where the item's image is drawn
    QRectF backRect;  // the whole cell: hit tests, selection backgrounds, drawing

    friend bool operator==(const ThumbDisps&, const ThumbDisps&) = default;
};
