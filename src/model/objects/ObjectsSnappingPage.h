#pragma once

#include <QPointF>
#include <QRectF>

// The page a resize drag snaps to, as the dragged object asks it: guide lines,
// page edges and smart guides (the key points of the other objects and the
// book's guide-line stops). Coordinates are page micrometres; toH is true for a
// y coordinate. The page hands itself to the drag's operation; nothing installs it.
class ObjectsSnappingPage {
public:
    virtual ~ObjectsSnappingPage() = default;

    // The page's smart-guide switch.
    virtual bool isShowSmartGuide() const = 0;
    // Whether Option is held; kept until set again. While set, guide lines do not
    // snap (page edges still do).
    virtual void setPushAltKey(bool pushed) = 0;
    // The first guide line within reach of value on the admitted side of the
    // limit (over: above it), else, with toPageEdge, a page edge within its snap
    // distance on that side, else value.
    virtual double getAdsorbValue(double value, bool toH, bool toPageEdge, bool useLimit, double limitVal,
                                  bool underOrOver) const = 0;
    // The nearest key coordinate within reach, else value.
    virtual double getAbsorbSmartGuideValue(double value, bool toH) const = 0;
    // newPoint moved, axis by axis, so that the handle's corner (or the two
    // corners of its edge) of rect, turned by degree and placed with its handle
    // at newPoint, lands on the nearest key coordinate within reach.
    virtual QPointF getAbsorbSmartGuidePoint(const QRectF& rect, double degree, int byResizeClip,
                                             const QPointF& byNewPoint) const = 0;
};
