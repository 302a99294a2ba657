/*
 * Converts lengths between micrometres and display units, reads typed lengths and writes readouts.
 * A conversion between two display units goes through micrometres, and the point, size and
 * rectangle versions apply the number versions to each part. Typed text passes through
 * getValueAndUnit for the number and then getUnitType for the unit. Reading and writing share
 * decimalSeparator, so a readout uses the separator an entry accepts. Unit names and formats are
 * localized and an empty unit means the ruler setting, so the same entry can read differently
 * under another language or setting.
 */
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"

#include <QLocale>

namespace {

using foundation::Millimetre;
using foundation::Inch;
using foundation::Pixel;
using foundation::Percent;

// Accepts ASCII digits only, whereas QChar::isDigit also takes those of other scripts. Full-width
// digits are already ASCII when they get here.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The entry reader compares single characters, so only the first one of the locale's decimal point
// is used.
QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// Null for any other unit; both readout functions test for that before they call formatReals.
const char* formatKey(int unit, bool position)
{
    switch (unit) {
    case Millimetre:
        return position ? "STR_MENU_O_P_FORMAT_MM" : "STR_MENU_E_FORMAT_MM";
    case Inch:
        return position ? "STR_MENU_O_P_FORMAT_INCH" : "STR_MENU_E_FORMAT_INCH";
    case Pixel:
        return position ? "STR_MENU_O_P_FORMAT_PIXEL" : "STR_MENU_E_FORMAT_PIXEL";
    case Percent:
        return position ? "STR_MENU_O_P_FORMAT_PERCENT" : "STR_MENU_E_FORMAT_PERCENT";
    default:
        return nullptr;
    }
}

// Gives a null text when the localized format does not fit the values.
QString formatReals(const char* key, std::vector<foundation::TextFormat::Argument> values, QChar decimalPoint)
{
    const QString format = platform::LocalizedStrings::localized(QLatin1String(key));
    return foundation::TextFormat::format(format, values, decimalPoint).value_or(QString());
}

} // namespace

// The single-precision steps are part of the stored values: every length that
// reaches a file went through exactly these roundings.
double TKRUtils::convertMicroMUnitFrom(int unit, double from, double byDpi)
{
    switch (unit) {
    case Millimetre:
        return float(float(from) * 1000.0f);
    case Inch: {
        // One inch becomes 25.4 and then 25400.
        const double t = double(float(from)) * 25.4;
        return float(float(t) * 1000.0f);
    }
    case Pixel:
    case Percent: {
        // Divides in double and rounds afterwards; rounding the input first, as the inch case
        // does, could change the last bits of a stored length. At 72 dpi, 36 pixels are 0.5 inch,
        // 12.7 mm and so 12700. byDpi must not be zero here; the other units never read it.
        const double q = from / byDpi;
        const double t = double(float(q)) * 25.4;
        return float(float(t) * 1000.0f);
    }
    default:
        // An unknown unit skips the rounding to single precision as well.
        return from;
    }
}

// Only the step to millimetres is rounded to single precision; the rest stays in double. For
// pixels at 72 dpi, 12700 becomes 12.7, then 0.5 inch, then 36.
double TKRUtils::convertMicroMUnitTo(int unit, double from, double byDpi)
{
    const double c = float(float(from) / 1000.0f);
    switch (unit) {
    case Millimetre:
        return c;
    case Inch:
        return c / 25.4;
    case Pixel:
    case Percent:
        return c / 25.4 * byDpi;
    default:
        return from;
    }
}

QPointF TKRUtils::convertMicroMUnitFrom(int unit, const QPointF& p, double dpi)
{
    return {convertMicroMUnitFrom(unit, p.x(), dpi), convertMicroMUnitFrom(unit, p.y(), dpi)};
}

QSizeF TKRUtils::convertMicroMUnitFrom(int unit, const QSizeF& s, double dpi)
{
    return {convertMicroMUnitFrom(unit, s.width(), dpi), convertMicroMUnitFrom(unit, s.height(), dpi)};
}

QRectF TKRUtils::convertMicroMUnitFrom(int unit, const QRectF& r, double dpi)
{
    // Origin and size are rounded separately, so the far corner, being their sum, can differ in
    // its last bits from that corner converted as a point.
    return {convertMicroMUnitFrom(unit, r.topLeft(), dpi), convertMicroMUnitFrom(unit, r.size(), dpi)};
}

QPointF TKRUtils::convertMicroMUnitTo(int unit, const QPointF& p, double dpi)
{
    return {convertMicroMUnitTo(unit, p.x(), dpi), convertMicroMUnitTo(unit, p.y(), dpi)};
}

QSizeF TKRUtils::convertMicroMUnitTo(int unit, const QSizeF& s, double dpi)
{
    return {convertMicroMUnitTo(unit, s.width(), dpi), convertMicroMUnitTo(unit, s.height(), dpi)};
}

QRectF TKRUtils::convertMicroMUnitTo(int unit, const QRectF& r, double dpi)
{
    return {convertMicroMUnitTo(unit, r.topLeft(), dpi), convertMicroMUnitTo(unit, r.size(), dpi)};
}

// One dpi serves both halves, so this cannot change resolution; convertValueByDpi does that. A
// unit outside the enum leaves its half unchanged and thus stands for micrometres.
double TKRUtils::convertUnitFrom(int from, int to, double value, double byDpi)
{
    return convertMicroMUnitTo(to, convertMicroMUnitFrom(from, value, byDpi), byDpi);
}

void TKRUtils::convertUnitPointFrom(int from, int to, QPointF& point, double byDpi)
{
    point = {convertUnitFrom(from, to, point.x(), byDpi), convertUnitFrom(from, to, point.y(), byDpi)};
}

// Stays in double and never passes through micrometres: 100 at 72 dpi becomes 200 at 144.
// sourceDpi must not be zero.
double TKRUtils::convertValueByDpi(double value, double sourceDpi, double destDpi)
{
    return value / sourceDpi * destDpi;
}

QPointF TKRUtils::convertPointByDpi(const QPointF& p, double sourceDpi, double destDpi)
{
    return {convertValueByDpi(p.x(), sourceDpi, destDpi), convertValueByDpi(p.y(), sourceDpi, destDpi)};
}

QSizeF TKRUtils::convertSizeByDpi(const QSizeF& s, double sourceDpi, double destDpi)
{
    return {convertValueByDpi(s.width(), sourceDpi, destDpi), convertValueByDpi(s.height(), sourceDpi, destDpi)};
}

QRectF TKRUtils::convertRectByDpi(const QRectF& r, double sourceDpi, double destDpi)
{
    return {convertPointByDpi(r.topLeft(), sourceDpi, destDpi), convertSizeByDpi(r.size(), sourceDpi, destDpi)};
}

// The stored number is handed on without a range check.
int TKRUtils::getSettingUnitType()
{
    const QVariantMap setting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
    return foundation::intValue(setting.value(foundation::kDocumentWindowRulerUnit));
}

int TKRUtils::getUnitType(const QString& unit)
{
    // Null and empty differ here: null is refused, while empty selects the ruler unit.
    if (unit.isNull())
        return -1;
    const QString text = convertToNormalSize(unit);
    if (text.isEmpty())
        return getSettingUnitType();
    const struct {
        const char* key;
        int type;
    } names[] = {{"STR_MENU_O_RULER_INCH", Inch},
                 {"STR_MENU_O_RULER_MM", Millimetre},
                 {"STR_MENU_O_RULER_PIXEL", Pixel},
                 {"STR_MENU_O_RULER_PERCENT", Percent}};
    for (const auto& name : names) {
        // The whole text must equal the localized name, apart from case; no abbreviation or part
        // of a name is matched.
        if (text.compare(platform::LocalizedStrings::localized(QLatin1String(name.key)), Qt::CaseInsensitive) == 0)
            return name.type;
    }
    return -1;
}

// Walks an index over optional spaces, a minus sign, digits and a decimal part; what remains is
// the unit. With a comma as separator, "12,5 mm" stops at index 4 and gives 12.5 and "mm". Either
// output may be null. An empty input leaves the outputs untouched, but any later failure has
// already set them to 0 and an empty text.
bool TKRUtils::getValueAndUnit(double* value, QString* andUnit, const QString& fromUserInput, bool allowingNegative,
                               bool andDecimal, bool andPreZero)
{
    if (fromUserInput.isEmpty())
        return false;
    if (value)
        *value = 0;
    // Must be non-null, because the early return for a lone zero leaves it as it is and
    // getUnitType would refuse a null unit.
    if (andUnit)
        *andUnit = QString(QLatin1String(""));

    const QString s = convertToNormalSize(fromUserInput);
    // The end of the text reads as a terminating zero, which no rule accepts.
    const auto at = [&s](qsizetype i) { return i < s.size() ? s.at(i) : QChar(); };
    qsizetype i = 0;
    while (at(i) == QLatin1Char(' '))
        ++i;
    // No space may follow the sign: "- 5" fails at the test of the first character.
    if (at(i) == QLatin1Char('-')) {
        if (!allowingNegative)
            return false;
        ++i;
    }
    // A lone "0" or "-0" passes here even without andPreZero, which would otherwise refuse a
    // leading zero.
    if (at(i) == QLatin1Char('0') && i == s.size() - 1)
        return true;

    const QChar separator = decimalSeparator();
    const QChar first = at(i);
    const bool startsWithSeparator = andDecimal && first == separator;
    // Without andPreZero both "05" and "0.5" are refused, since only the first character is
    // judged.
    const bool digitAllowed = andPreZero ? isDigit(first) : (isDigit(first) && first != QLatin1Char('0'));
    if (!startsWithSeparator && !digitAllowed)
        return false;
    ++i;
    while (isDigit(at(i)))
        ++i;
    // An entry that began with the separator has used it up, so ".5.2" fails here. Digits after
    // the separator are optional: "12." is accepted.
    if (at(i) == separator) {
        if (!andDecimal || startsWithSeparator)
            return false;
        ++i;
        if (isDigit(at(i))) {
            while (isDigit(at(i)))
                ++i;
            if (at(i) == separator)
                return false;
        }
    }

    // The cut includes the minus sign, so floatValue sees it. A local separator is turned into a
    // point before the number is read, and the result has single precision.
    QString number = s.left(i).trimmed();
    if (separator != QLatin1Char('.'))
        number.replace(separator, QLatin1Char('.'));
    if (value)
        *value = double(foundation::floatValue(number));
    if (andUnit)
        *andUnit = s.mid(i).trimmed();
    return true;
}

bool TKRUtils::getValueAndUnitType(double* value, int* andUnitType, const QString& fromUserInput,
                                   bool allowingNegative, bool andDecimal, bool andPreZero)
{
    QString unit;
    if (!getValueAndUnit(value, &unit, fromUserInput, allowingNegative, andDecimal, andPreZero))
        return false;
    // The unit is checked even when the caller does not ask for it. With an unknown unit the value
    // has already been written and the type becomes -1, so callers must go by the return value.
    const int type = getUnitType(unit);
    if (andUnitType)
        *andUnitType = type;
    return type != -1;
}

bool TKRUtils::checkValue(const QString& text)
{
    // Null outputs make this a pure check of the number; any unit text passes.
    return getValueAndUnit(nullptr, nullptr, text, true, true, true);
}

bool TKRUtils::checkValueAndUnitType(const QString& text)
{
    return getValueAndUnitType(nullptr, nullptr, text, true, true, true);
}

QString TKRUtils::stringWithValue(double value, int withUnit)
{
    // The value is formatted twice: first with a point, so that the rounded readout can be read
    // back as a number, then with the local separator. With two decimals, -0.001 would show as
    // "-0.00"; it reads back as zero and is replaced by +0.0.
    const char* key = formatKey(withUnit, false);
    if (!key)
        return {};
    // A readout that rounds to zero never shows a minus sign.
    if (foundation::doubleValue(formatReals(key, {foundation::TextFormat::Argument::ofReal(value)}, QLatin1Char('.'))) == 0.0)
        value = +0.0;
    // Readouts use the separator that typed entries accept.
    return formatReals(key, {foundation::TextFormat::Argument::ofReal(value)}, decimalSeparator());
}

QString TKRUtils::stringWithValueX(double x, double y, int withUnit)
{
    const char* key = formatKey(withUnit, true);
    if (!key)
        return {};
    // The localized position format receives x first, then y.
    return formatReals(key, {foundation::TextFormat::Argument::ofReal(x), foundation::TextFormat::Argument::ofReal(y)}, decimalSeparator());
}
