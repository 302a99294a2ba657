#pragma once

#include <QtGlobal>

// The by-value form of a colour that placed objects keep beside their drawable
// colours: each field 0-255.
struct RGBColor {
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;

    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};
