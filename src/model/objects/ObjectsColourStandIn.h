#pragma once

#include <QtGlobal>

// Stand-in until the foundation's colour value lands: the by-value colour record.
struct RGBColor {
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
};
