#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Lengths and display units. Lengths are micrometres, rounded to single
// precision on the way in; a display unit turns them into the numbers a
// person reads and types:
//
//   TKRUtils::convertMicroMUnitTo(1, 12500, 72)  ->  12.5   (millimetres)
//   TKRUtils::stringWithValue(12.5, 1)            ->  "12.50 mm"
namespace foundation {

// The display units, numbered as the ruler unit setting ("DocumentWindowRulerUnit")
// stores them. Percent converts like pixel.
enum Unit { Millimetre = 1, Inch = 2, Pixel = 3, Percent = 4 };

} // namespace foundation

namespace TKRUtils {

// unit is a foundation::Unit; any other number leaves a value unchanged.
double convertMicroMUnitFrom(int unit, double from, double byDpi);
QPointF convertMicroMUnitFrom(int unit, const QPointF& fromPoint, double byDpi);
QSizeF convertMicroMUnitFrom(int unit, const QSizeF& fromSize, double byDpi);
QRectF convertMicroMUnitFrom(int unit, const QRectF& fromRect, double byDpi);
double convertMicroMUnitTo(int unit, double from, double byDpi);
QPointF convertMicroMUnitTo(int unit, const QPointF& fromPoint, double byDpi);
QSizeF convertMicroMUnitTo(int unit, const QSizeF& fromSize, double byDpi);
QRectF convertMicroMUnitTo(int unit, const QRectF& fromRect, double byDpi);
double convertUnitFrom(int from, int to, double value, double byDpi);
void convertUnitPointFrom(int from, int to, QPointF& point, double byDpi);
double convertValueByDpi(double value, double sourceDpi, double destDpi);
QPointF convertPointByDpi(const QPointF& point, double sourceDpi, double destDpi);
QSizeF convertSizeByDpi(const QSizeF& size, double sourceDpi, double destDpi);
QRectF convertRectByDpi(const QRectF& rect, double sourceDpi, double destDpi);

// The ruler unit of every readout ("DocumentWindowRulerUnit"); 0 when unset.
int getSettingUnitType();
// -1 for a null or unknown unit text; an empty one is the ruler unit.
int getUnitType(const QString& unit);
// Reads a typed length ("12.5 mm", full-width allowed: convertToNormalSize). The unit is whatever
// follows the number, trimmed; getValueAndUnitType also requires a known unit.
bool getValueAndUnit(double* value, QString* andUnit, const QString& fromUserInput, bool allowingNegative,
                     bool andDecimal, bool andPreZero);
bool getValueAndUnitType(double* value, int* andUnitType, const QString& fromUserInput, bool allowingNegative,
                         bool andDecimal, bool andPreZero);
bool checkValue(const QString& text);
bool checkValueAndUnitType(const QString& text);
// The readout of a length or a position in a unit; a null text outside 1-4.
QString stringWithValue(double value, int withUnit);
QString stringWithValueX(double x, double y, int withUnit);

} // namespace TKRUtils
