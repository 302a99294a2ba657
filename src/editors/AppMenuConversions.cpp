/*
 * Turns selection reports from micrometres into a display unit, and typed or shown values back
 * again. A report takes its metrics from reportMetrics and is rewritten by convertReport; typed
 * text is split into number and unit, converted and then formatted. Percent is worked out here by
 * way of pixels and a base, which is the page or, for a photo, its box. Conversion results that
 * are not finite become 0, so a missing resolution does not put NaN into a field. The functions
 * keep no state between calls.
 */
#include "editors/AppMenuConversions.h"

#include "canvas/CanvasKeys.h"
#include "editors/EditorsKeys.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"

#include <QLocale>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace editors {

namespace {

using foundation::Percent;
using foundation::Pixel;

constexpr int kIllustType = 0;
constexpr int kBoxType = 1;
constexpr int kLineType = 2;
constexpr double kMaxMagnification = 10000.0;

// Without a resolution or a page size the conversions would divide by zero:
// what cannot be worked out reads as 0.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// 250 pixels on a base of 1000 give 25. A base that is zero, negative or NaN fails the comparison
// and gives 0.
double percentOf(double pixels, double base) { return base > 0.0 ? finiteOrZero(pixels / base * 100.0) : 0.0; }

double baseOf(const PageMetrics& page, bool isHorizon)
{
    return isHorizon ? page.whiteBaseSize.width() : page.whiteBaseSize.height();
}

double toUnit(int unit, double micrometres, double dpi)
{
    return finiteOrZero(TKRUtils::convertMicroMUnitTo(unit, micrometres, dpi));
}

QPointF toUnit(int unit, const QPointF& p, double dpi) { return {toUnit(unit, p.x(), dpi), toUnit(unit, p.y(), dpi)}; }
QSizeF toUnit(int unit, const QSizeF& s, double dpi)
{
    return {toUnit(unit, s.width(), dpi), toUnit(unit, s.height(), dpi)};
}

double fromUnit(int unit, double value, double dpi)
{
    return finiteOrZero(TKRUtils::convertMicroMUnitFrom(unit, value, dpi));
}

// A value in one unit in another; percent counts as pixels here.
double convertBetween(int from, int to, double value, double dpi)
{
    const int a = from == Percent ? Pixel : from;
    const int b = to == Percent ? Pixel : to;
    // Equal units return before the resolution is needed, so pixels and percent pass through
    // unchanged even at a resolution of 0.
    if (a == b)
        return value;
    return finiteOrZero(TKRUtils::convertUnitFrom(a, b, value, dpi));
}

QPointF percentPoint(const QPointF& pixels, const QSizeF& base)
{
    return {percentOf(pixels.x(), base.width()), percentOf(pixels.y(), base.height())};
}

// Turns the vector from the centre to the top-left corner and adds it to the centre again. A box
// of 100 x 50 at (0, 0) has its centre at (50, 25); turned by 90 degrees, its corner lands on (75,
// -25), which is a clockwise turn where y grows downwards.
QPointF rotatedTopLeft(const QRectF& r, double degrees)
{
    const double theta = degrees * std::numbers::pi / 180.0;
    const double dx = -r.width() / 2.0;
    const double dy = -r.height() / 2.0;
    const QPointF c = r.center();
    return {c.x() + dx * std::cos(theta) - dy * std::sin(theta), c.y() + dx * std::sin(theta) + dy * std::cos(theta)};
}

// Splits a typed number; nullopt when the text is none.
std::optional<std::pair<double, QString>> splitInput(const QString& text, bool allowingNegative)
{
    double value = 0.0;
    QString unit;
    // A number that is infinite or NaN is refused in the same way as text that holds no number.
    if (!TKRUtils::getValueAndUnit(&value, &unit, text, allowingNegative, true, true) || !std::isfinite(value))
        return std::nullopt;
    return std::make_pair(value, unit);
}

// The localised format of the key filled in, with the locale's decimal point.
QString formatLocalized(const QString& key, const std::vector<foundation::TextFormat::Argument>& arguments)
{
    // Only the first character of the locale's decimal point is used. A format that cannot be
    // filled in gives an empty text.
    const QString point = QLocale().decimalPoint();
    return foundation::TextFormat::format(platform::LocalizedStrings::localized(key), arguments,
                                          point.isEmpty() ? QLatin1Char('.') : point.at(0))
        .value_or(QString());
}

QString formatReal(const QString& key, double value)
{
    return formatLocalized(key, {foundation::TextFormat::Argument::ofReal(value)});
}

} // namespace

PageMetrics reportMetrics(const QVariantMap& report)
{
    const QSizeF size = report.value(canvas::kAppMenuWbSize).toSizeF();
    return {finiteOrZero(foundation::doubleValue(report.value(canvas::kAppMenuDpi))),
            QSizeF(finiteOrZero(size.width()), finiteOrZero(size.height()))};
}

int tabForReportType(int type)
{
    // The report type is the index, so the order of the entries matters: the first three belong to
    // kIllustType, kBoxType and kLineType. The loop in reportTypeForTab runs over the same ten
    // types and has to change along with this table.
    static constexpr int tabs[] = {kIllustTab, kBoxTab,    kLineTab,  kRectangleTab, kEllipseTab,
                                   kTextTab,   kHeteroTab, kGroupTab, kBgColorTab,   kLupeTab};
    if (type == -1)
        return kInitialTab;
    if (type < 0 || type >= int(std::size(tabs)))
        return -1;
    return tabs[type];
}

// Tries the types one by one, starting at -1 for the initial tab. The result -1 therefore means
// either the initial tab or a tab that no type uses.
int reportTypeForTab(int tab)
{
    for (int type = -1; type < 10; ++type) {
        if (tabForReportType(type) == tab)
            return type;
    }
    return -1;
}

// Call this once per report: the values are overwritten and the unit is not recorded, so a second
// call would take converted values for micrometres.
void convertReport(QVariantMap& report, int unit)
{
    const PageMetrics page = reportMetrics(report);
    const int type = foundation::intValue(report.value(objects::kAppMenuObjType));
    const bool percent = unit == Percent;

    if (type == kLineType) {
        for (const QString& key : {canvas::kAppMenuStartPoint, canvas::kAppMenuEndPoint}) {
            // For percent, the result of toUnit is taken as pixels and becomes a share of the page
            // in the next step.
            QPointF p = toUnit(unit, report.value(key).toPointF(), page.dpi);
            if (percent)
                p = percentPoint(p, page.whiteBaseSize);
            report.insert(key, p);
        }
        return;
    }

    const QRectF box(toUnit(unit, report.value(canvas::kAppMenuRectangle).toRectF().topLeft(), page.dpi),
                     toUnit(unit, report.value(canvas::kAppMenuRectangle).toRectF().size(), page.dpi));
    // The corner is turned before the percent step. Percent scales x by the width and y by the
    // height, and a turn worked out on such values would be distorted.
    QPointF rotated = rotatedTopLeft(box, foundation::doubleValue(report.value(objects::kAppMenuAngle)));
    QRectF shown = box;
    if (percent) {
        shown = QRectF(percentPoint(box.topLeft(), page.whiteBaseSize),
                       QSizeF(percentOf(box.width(), page.whiteBaseSize.width()),
                              percentOf(box.height(), page.whiteBaseSize.height())));
        rotated = percentPoint(rotated, page.whiteBaseSize);
    }
    report.insert(canvas::kAppMenuRectangle, shown);
    report.insert(kAppMenuRotatedPoint, rotated);

    if (type != kBoxType)
        return;
    if (report.contains(canvas::kAppMenuImageLeftTopPoint)) {
        // The report gives the image's point on the page, so the box's unrotated corner is
        // subtracted. It has to be box and not shown, which may already be in percent: with a box
        // at x 100 that is 500 pixels wide, an image at x 150 has an offset of 50 pixels, or 10
        // percent.
        QPointF offset = toUnit(unit, report.value(canvas::kAppMenuImageLeftTopPoint).toPointF(), page.dpi)
                         - box.topLeft();
        if (percent)
            offset = percentPoint(offset, box.size());
        report.insert(canvas::kAppMenuImageLeftTopPoint, offset);
    }
    if (report.contains(canvas::kAppMenuImageSize)) {
        QSizeF size = toUnit(unit, report.value(canvas::kAppMenuImageSize).toSizeF(), page.dpi);
        if (percent)
            size = QSizeF(percentOf(size.width(), box.width()), percentOf(size.height(), box.height()));
        report.insert(canvas::kAppMenuImageSize, size);
    }
}

std::optional<QString> convertLengthInput(const QString& text, bool isHorizon, bool allowingNegative, int unit,
                                          const PageMetrics& page)
{
    const std::optional<double> value = lengthInputValue(text, isHorizon, allowingNegative, unit, page);
    if (!value)
        return std::nullopt;
    return TKRUtils::stringWithValue(*value, unit);
}

std::optional<double> lengthInputValue(const QString& text, bool isHorizon, bool allowingNegative, int unit,
                                       const PageMetrics& page)
{
    const auto input = splitInput(text, allowingNegative);
    if (!input)
        return std::nullopt;
    double value = input->first;
    const QString unitText = input->second.trimmed();
    // A number typed without a unit is taken in the ruler unit.
    int inputUnit = unitText.isEmpty() ? unit : TKRUtils::getUnitType(unitText);
    if (inputUnit < foundation::Millimetre || inputUnit > Percent)
        inputUnit = unit;

    const double base = baseOf(page, isHorizon);
    // Percent is exchanged with the other units through pixels. With a base of 2000 pixels at 254
    // dpi, 50 percent typed under a millimetre ruler is 1000 pixels and so 100 mm; 100 mm typed
    // under a percent ruler goes the opposite way and gives 50.
    if (unit == Percent) {
        if (inputUnit != Percent)
            value = percentOf(convertBetween(inputUnit, Pixel, value, page.dpi), base);
    } else if (inputUnit == Percent) {
        value = convertBetween(Pixel, unit, finiteOrZero(base * value / 100.0), page.dpi);
    } else {
        value = convertBetween(inputUnit, unit, value, page.dpi);
    }
    return finiteOrZero(value);
}

std::optional<QString> convertAngleInput(const QString& text)
{
    const auto input = splitInput(text, true);
    if (!input)
        return std::nullopt;
    return formatAngle(input->first);
}

QString formatAngle(double degrees) { return formatReal(QStringLiteral("STR_MENU_E_FORMAT_ANGLE"), degrees); }

std::optional<QString> convertMagnificationInput(const QString& text)
{
    const auto input = splitInput(text, false);
    if (!input)
        return std::nullopt;
    return magnificationText(input->first);
}

std::optional<QString> magnificationText(double magnification)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(magnification > 0.0) || magnification > kMaxMagnification)
        return std::nullopt;
    return formatMagnification(magnification);
}

QString formatMagnification(double magnification)
{
    return formatReal(QStringLiteral("STR_MENU_E_FORMAT_MAGNIFICATION"), magnification);
}

PageMetrics photoBoxMetrics(const QSizeF& boxSize, int unit, const PageMetrics& page)
{
    // A box shown as 50 x 25 percent on a page of 1000 x 2000 pixels measures 500 x 500 pixels.
    if (unit == Percent) {
        return {page.dpi, QSizeF(finiteOrZero(boxSize.width() * page.whiteBaseSize.width() / 100.0),
                                 finiteOrZero(boxSize.height() * page.whiteBaseSize.height() / 100.0))};
    }
    return {page.dpi, QSizeF(convertBetween(unit, Pixel, boxSize.width(), page.dpi),
                             convertBetween(unit, Pixel, boxSize.height(), page.dpi))};
}

// Passing the box in place of the page lets the page conversions work on photo values: an offset
// of 10 percent in a box 500 pixels wide becomes 50 pixels. In the other units only the resolution
// counts, and the box size has no effect.
ImageRect imageMicroMeterRect(const ImageRect& shown, const QSizeF& boxSize, int unit, const PageMetrics& page)
{
    const PageMetrics box = photoBoxMetrics(boxSize, unit, page);
    return {microMeterOrigin(shown.offset.x(), shown.offset.y(), unit, box),
            microMeterSize(shown.size.width(), shown.size.height(), unit, box)};
}

QString formatImageValue(double value, int unit)
{
    static const char* const keys[] = {"STR_MENU_E_FORMAT_MM", "STR_MENU_E_FORMAT_INCH", "STR_MENU_E_FORMAT_PIXEL",
                                       "STR_MENU_E_FORMAT_PERCENT_IMAGE"};
    if (unit < foundation::Millimetre || unit > Percent)
        return {};
    // The subtraction makes the first unit index 0, so the four units must have consecutive values
    // in the order of the keys.
    const QString format = platform::LocalizedStrings::localized(QLatin1String(keys[unit - foundation::Millimetre]));
    const auto formatted = [&](double v, QChar point) {
        return foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofReal(v)}, point)
            .value_or(QString());
    };
    // The value is formatted once as a trial, with a plain point so that reading it back does not
    // depend on the locale. Under a format with two decimals, -0.001 would come out as -0.00; it
    // reads back as zero and is replaced by +0.0, which has no sign to show.
    if (foundation::doubleValue(formatted(value, QLatin1Char('.'))) == 0.0)
        value = +0.0;
    const QString point = QLocale().decimalPoint();
    return formatted(value, point.isEmpty() ? QLatin1Char('.') : point.at(0));
}

double possibleSize(double value, int unitType, bool isHorizon, const PageMetrics& page)
{
    const double base = baseOf(page, isHorizon);
    double pixels = unitType == Percent ? value * base / 100.0 : convertBetween(unitType, Pixel, value, page.dpi);
    const double diagonal = std::hypot(page.whiteBaseSize.width(), page.whiteBaseSize.height());
    // A value within the limit is returned as it came in, which spares it the rounding of a
    // conversion to pixels and back. There is no lower limit, so negative values pass as well.
    if (pixels <= diagonal)
        return value;
    // On a page of 3000 x 4000 pixels the diagonal is 5000. A width of 200 percent would be 6000
    // pixels, so it is cut to 5000, which is about 166.7 percent.
    pixels = diagonal;
    return unitType == Percent ? percentOf(pixels, base) : convertBetween(Pixel, unitType, pixels, page.dpi);
}

QPointF microMeterOrigin(double x, double y, int unit, const PageMetrics& page)
{
    // Percent is made into pixels first, x on the width and y on the height: 50 percent of a width
    // of 2000 goes on as 1000 pixels.
    if (unit == Percent) {
        return {fromUnit(Pixel, x * page.whiteBaseSize.width() / 100.0, page.dpi),
                fromUnit(Pixel, y * page.whiteBaseSize.height() / 100.0, page.dpi)};
    }
    return {fromUnit(unit, x, page.dpi), fromUnit(unit, y, page.dpi)};
}

QSizeF microMeterSize(double width, double height, int unit, const PageMetrics& page)
{
    // The conversion only scales and adds no offset, so a size can go through it as if it were a
    // point.
    const QPointF p = microMeterOrigin(width, height, unit, page);
    return {p.x(), p.y()};
}

QString tooltipText(const QVariantMap& attributes, int unit)
{
    QVariantMap d = attributes;
    // Kept aside because the entry for a photo box is overwritten below, while the choice of the
    // text still depends on the original type.
    const int type = foundation::intValue(d.value(objects::kAppMenuObjType));
    // The photo box's image keys belong to the pane, not to the tooltip.
    if (type == kBoxType)
        d.insert(objects::kAppMenuObjType, kIllustType);
    convertReport(d, unit);

    using Arg = foundation::TextFormat::Argument;
    auto coordinates = [&](const QPointF& p) { return TKRUtils::stringWithValueX(p.x(), p.y(), unit); };

    if (type == kLineType) {
        return formatLocalized(QStringLiteral("STR_MENU_O_P_FORMAT_LINE"),
                               {Arg::ofText(coordinates(d.value(canvas::kAppMenuStartPoint).toPointF())),
                                Arg::ofText(coordinates(d.value(canvas::kAppMenuEndPoint).toPointF()))});
    }
    // The position is that of the turned corner, but the size is that of the unturned rectangle,
    // so the two do not describe one upright box once the angle is not 0.
    const QString position = coordinates(d.value(kAppMenuRotatedPoint).toPointF());
    const QSizeF size = d.value(canvas::kAppMenuRectangle).toRectF().size();
    const QString sizeText = TKRUtils::stringWithValueX(size.width(), size.height(), unit);
    const double angle = foundation::doubleValue(d.value(objects::kAppMenuAngle));
    // A picture or photo box without an image path gets the general text below.
    if ((type == kIllustType || type == kBoxType) && d.contains(kImagePath)) {
        return formatLocalized(QStringLiteral("STR_MENU_O_P_FORMAT_BOX_IMAGE"),
                               {Arg::ofText(d.value(kImagePath).toString()), Arg::ofText(position),
                                Arg::ofText(sizeText), Arg::ofReal(angle),
                                Arg::ofReal(foundation::doubleValue(d.value(kMagni)))});
    }
    return formatLocalized(QStringLiteral("STR_MENU_O_P_FORMAT_BASE"),
                           {Arg::ofText(position), Arg::ofText(sizeText), Arg::ofReal(angle)});
}

} // namespace editors
