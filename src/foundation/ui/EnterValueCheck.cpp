/*
 * Tests entered text against the chosen checks and reports the first that fails, so a caller
 * learns one reason at a time.
 */
#include "foundation/ui/EnterValueCheck.h"

#include "foundation/TextValues.h"

namespace foundation {

namespace {

// Characters are taken one by one as ASCII; one without an ASCII form fails.
bool onlyCharacters(const QString& text, QLatin1String allowed)
{
    for (const QChar c : text) {
        const bool digit = c.unicode() >= '0' && c.unicode() <= '9';
        // The test for 0x80 comes before the cast to char: U+012D cut to one byte would be 0x2D, a
        // "-", and pass.
        if (!digit && (c.unicode() >= 0x80 || !allowed.contains(QLatin1Char(char(c.unicode())))))
            return false;
    }
    return true;
}

} // namespace

int EnterValueCheck::failedCheck(const QString& text) const
{
    if ((checkOption & kRange) && !(min == 0 && max == 0)) {
        const double value = doubleValue(text);
        // Written as a negated "inside" test so that a NaN fails too.
        if (!(value >= min && value <= max))
            return kRange;
    }
    if ((checkOption & kMinusAndDigits) && !onlyCharacters(text, QLatin1String("-")))
        return kMinusAndDigits;
    if ((checkOption & kDecimalCharacters) && !onlyCharacters(text, QLatin1String("-.")))
        return kDecimalCharacters;
    if ((checkOption & kCustom) && customCheckMethod && !customCheckMethod(text))
        return kCustom;
    return 0;
}

} // namespace foundation
