#pragma once

#include <QRectF>

// The shape a photo or a layout box counts as when layouts are matched to
// photos. Layout-box templates and the layout choice share these two rules.
//
//   foundation::isSquare({0, 0, 100, 91})                    ->  true
//   foundation::isVerticalImageOrBox({0, 0, 200, 100}, 90)   ->  true
namespace foundation {

enum class BoxShape { Square, Vertical, Horizontal };

// Equal sides, or the shorter side more than 0.9 times the longer one. Only the
// size counts.
bool isSquare(const QRectF& rect);
// Portrait at that rotation: a landscape rectangle turned by a quarter (an angle
// in [45, 135) or [225, 315) after bringing it into [0, 360)), any other one not
// turned. A rotation that is no number counts as 0.
bool isVerticalImageOrBox(const QRectF& rect, double degree);
// Square first, then vertical, else horizontal.
BoxShape boxShape(const QRectF& rect, double degree);

} // namespace foundation
