#include "editors/ImageEffectTransformers.h"

#include <algorithm>
#include <cmath>

float AngleTransformer::transformedValue(float stored)
{
    float shown = -90.0f - stored;
    if (shown == 0.0f)
        return 0.0f;
    if (shown < -179.0f)
        shown += 360.0f;
    else if (shown > 180.0f)
        shown -= 360.0f;
    return shown;
}

float AngleTransformer::reverseTransformedValue(float shown) { return -90.0f - shown; }

float GammaTransformer::transformedValue(float gamma)
{
    // A gamma of 0 or below (never a valid one) stands at the slider's low end.
    if (!(gamma > 0.0f))
        return -1.0f;
    const float shown = std::clamp(std::log10(gamma), -1.0f, 1.0f);
    return shown == 0.0f ? 0.0f : shown;
}

float GammaTransformer::reverseTransformedValue(float shown) { return std::pow(10.0f, shown); }
