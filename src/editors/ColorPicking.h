#pragma once

#include "foundation/TKRUtils_system.h"
#include "platform/Color.h"

#include <algorithm>

namespace editors {

// The scale the picker views render their picks at: a requested scale, else
// the screen's (2 on any screen scaled above 1).
inline int pickRenderScale(int requested)
{
    if (requested > 0)
        return requested;
    return TKRUtils::screenScale() > 1 ? 2 : 1;
}

// The colour's first three components; 1.0 where it has fewer.
inline void firstThreeComponents(const platform::Color& color, double out[3])
{
    double all[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    if (color.numberOfComponents() <= 5)
        color.getComponents(all);
    std::copy(all, all + 3, out);
}

} // namespace editors
