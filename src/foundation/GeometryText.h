#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Rectangles, sizes and points as text, in the form the book definitions and
// the project files keep them:
//   rect  "{{x, y}, {w, h}}"     stringFromRect(QRectF(1, 2.5, 30, 40)) == "{{1, 2.5}, {30, 40}}"
//   size  "{w, h}"               stringFromSize(QSizeF(800, 600)) == "{800, 600}"
//   point "{x, y}"               stringFromPoint(QPointF(-3, 0)) == "{-3, 0}"
// Numbers are written in their shortest form that reads back as the same double.
//
// Reading takes the numbers in order wherever they stand, skipping any other
// character, so "{1,2}" and " { 1 , 2 } " read alike; a missing number reads as
// 0, and so does one that is not finite ("{1e999, 2}" gives {0, 2}). Never
// depends on the C library's locale.
namespace foundation {

QString stringFromRect(const QRectF& rect);
QString stringFromSize(const QSizeF& size);
QString stringFromPoint(const QPointF& point);

QRectF rectFromString(const QString& text);
QSizeF sizeFromString(const QString& text);
QPointF pointFromString(const QString& text);

} // namespace foundation
