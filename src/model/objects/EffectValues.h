#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace objects {

// An effect's enable flag: 1 on, 0 off, -1 mixed (an editor's record only),
// which counts as on.
inline bool isEffectOn(qint64 enableFlag) { return enableFlag != 0; }

// A double as an int for sizes and counts: values beyond int come out at the
// nearest end and NaN as 0, so that the size checks after it refuse them.
inline int saturatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace objects
