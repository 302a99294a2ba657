#pragma once

// The value transformers of the effect window's controls, in single precision.
// Angles are shown turned a quarter round and mirrored (shown = -90 - stored);
// the gamma slider works on the decimal logarithm of the gamma.
struct AngleTransformer {
    // -90 minus the stored angle, wrapped into -179..180; 0 stays 0.
    static float transformedValue(float stored);
    // -90 minus the shown angle, not wrapped: the effect's validation does that.
    static float reverseTransformedValue(float shown);
};

struct GammaTransformer {
    // log10 of the gamma, clamped to -1..1.
    static float transformedValue(float gamma);
    // 10 to the power of the shown value.
    static float reverseTransformedValue(float shown);
};
