#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the property window does with numbers, free of any window: the
// selection report turned from micrometres into the ruler unit, typed lengths,
// angles and magnifications read back, sizes clamped to the page and values
// turned into micrometres again. The percent unit is based on the page's
// white-base size in pixels: its width for X and W, its height for Y and H.
// Before the first report (resolution or page size 0) every percent value is 0.
namespace editors {

// The page a conversion is based on: resolution and white-base size in pixels.
struct PageMetrics {
    double dpi = 0.0;
    QSizeF whiteBaseSize;
};

// The metrics a report or an object's attributes carry ("AppMenuDpi",
// "AppMenuWbSize"); missing ones read as zero.
PageMetrics reportMetrics(const QVariantMap& report);

// The pane tab that shows a report type; -1 for a type no pane shows.
int tabForReportType(int type);
// The report type a pane shows (the inverse of tabForReportType).
int reportTypeForTab(int tab);

// Converts a selection report in place from micrometres into the unit, with
// its own metrics: a line's end points, every other object's rectangle and its
// rotated top-left corner, and a photo box's image offset (relative to the box)
// and image size. In percent, the image's are percentages of the box.
void convertReport(QVariantMap& report, int unit);

// A typed length in the ruler unit, formatted in it; nullopt when the text is
// no number. A unit text that names no unit reads as the ruler unit.
std::optional<QString> convertLengthInput(const QString& text, bool isHorizon, bool allowingNegative, int unit,
                                          const PageMetrics& page);
// The same length as a number in the ruler unit.
std::optional<double> lengthInputValue(const QString& text, bool isHorizon, bool allowingNegative, int unit,
                                       const PageMetrics& page);
// A typed angle in its display format (any unit text ignored, no range).
std::optional<QString> convertAngleInput(const QString& text);
// An angle in its display format.
QString formatAngle(double degrees);
// A typed magnification in its display format; refused unless 0 < m <= 10000.
std::optional<QString> convertMagnificationInput(const QString& text);
// A magnification in its display format, under the same range.
std::optional<QString> magnificationText(double magnification);
// A magnification in its display format, whatever its value.
QString formatMagnification(double magnification);

// A photo box's photo, as the photo fields show it: its offset from the box's
// unrotated top-left corner and its size, in the unit; in percent, shares of
// the box's width (x, width) and height (y, height).
struct ImageRect {
    QPointF offset;
    QSizeF size;
};
// The box as the page the photo fields' percentages are based on: the box's
// size (in the unit, as the box fields show it) in pixels, the page's resolution.
PageMetrics photoBoxMetrics(const QSizeF& boxSize, int unit, const PageMetrics& page);
// The photo fields' values in micrometres: the inverse of what convertReport
// does to a photo box's image offset and size.
ImageRect imageMicroMeterRect(const ImageRect& shown, const QSizeF& boxSize, int unit, const PageMetrics& page);
// A photo field's value in the unit's format (its own for percent); a value
// that formats as zero shows as 0, never -0. No text for an unknown unit.
QString formatImageValue(double value, int unit);

// A width (or height) in the unit, limited from above to the page diagonal.
double possibleSize(double value, int unitType, bool isHorizon, const PageMetrics& page);

// Values in the ruler unit turned into micrometres.
QPointF microMeterOrigin(double x, double y, int unit, const PageMetrics& page);
QSizeF microMeterSize(double width, double height, int unit, const PageMetrics& page);

// The canvas's tooltip text for an object's attributes, in the unit, with the
// attributes' own metrics.
QString tooltipText(const QVariantMap& attributes, int unit);

} // namespace editors
