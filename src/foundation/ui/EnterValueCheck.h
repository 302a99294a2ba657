#pragma once

#include <QString>

#include <functional>

namespace foundation {

// The checks of the one-value input dialog, chosen as a bit set and run in the
// order of their bits; the first that fails stops.
//
//   kRange with 0 ... 0 passes anything; kMinusAndDigits refuses "1.5", which
//   kDecimalCharacters takes, as it takes "1-2"; both refuse a full-width "１"
//   and take "".
struct EnterValueCheck {
    enum Option : int {
        kRange = 1,             // the text's value lies within min ... max; skipped when both are 0
        kMinusAndDigits = 2,    // every character is "-" or a digit
        kDecimalCharacters = 4, // every character is a digit, "-" or "."
        kCustom = 8,            // customCheckMethod answers true; skipped when there is none
    };

    int checkOption = 0;
    double min = 0;
    double max = 0;
    std::function<bool(const QString& text)> customCheckMethod;

    // 0 when every chosen check passes, else the bit of the first that fails.
    int failedCheck(const QString& text) const;
};

} // namespace foundation
