#pragma once

#include "model/objects/ImageEffect.h"
#include "platform/ColorSpace.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

#include <memory>

class ObjectsSnappingPage;
class QPainter;

namespace objects {

// What the page, the canvas and the property window ask of anything placed on a
// page: a single object (TKRBaseObject and its kinds) or a group of them
// (TKRGroupObject), which holds no frame, flags or effect record of its own and
// answers from its members. A selection holds both as this type.
//
// Geometry is in page micrometres (origin top left, y down), trackers and hit
// tests in view coordinates, angles in degrees in [0, 360).
class PlacedObject {
public:
    virtual ~PlacedObject() = default;

    // A copy of the same kind; a group's copy holds copies of its members.
    virtual std::shared_ptr<PlacedObject> copyObject() const = 0;

    // ---- kind and capabilities ----
    virtual int objectType() const = 0;
    virtual bool canMove() const = 0;
    virtual bool canResize() const = 0;
    virtual bool canRotate() const = 0;
    virtual bool canReverse() const = 0;

    // ---- geometry ----
    // The unrotated frame, centred where the object's centre lies on the page.
    virtual QRectF getRect() const = 0;
    virtual void setRect(const QRectF& rect) = 0;
    // Restores a saved frame and property dictionary.
    virtual void setRect(const QRectF& rect, const QVariantMap& withAttributes) = 0;
    // The frame that results on the page, also during a resize drag.
    virtual QRectF getRealRect() const = 0;
    virtual QRectF getRectResizeStart() const = 0;
    virtual QRectF getRectAndAttributes(QVariantMap* attributes) const = 0;
    virtual QRectF getRealRectAndAttributes(QVariantMap* attributes) const = 0;
    virtual double rotateDegree() const = 0;
    virtual void setRotateDegree(double degree) = 0;
    // The size as seen on the page.
    virtual QSizeF realObjectSize() const = 0;
    virtual void setRealObjectSize(const QSizeF& size) = 0;

    // ---- flags ----
    virtual bool isLocked() const = 0;
    virtual void setLocked(bool locked) = 0;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool isDescription() const = 0;
    virtual void setIsDescription(bool description) = 0;
    virtual void setGroupResize(bool groupResize) = 0;
    virtual void drawSelect(bool select, bool preview, bool previewSmallThumbnail, bool exportDraw, bool draggingObj,
                            bool autolayout) = 0;
    virtual void reverceHorz() = 0;
    virtual void reverceVert() = 0;
    virtual bool isHReverse() const = 0;
    virtual bool isVReverse() const = 0;

    // ---- drawing, trackers and hit test ----
    virtual bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                            double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription) = 0;
    virtual void drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                             bool isDrawTracker) = 0;
    // -1 none, 0 body, 1 to 8 resize handles, 9 to 12 rotation handles.
    virtual int hitTest(const QPointF& viewPoint) const = 0;
    virtual const QList<QPointF>& getTrackerPointArray() const = 0;
    virtual double getTrackerCorrectionAngle(int handle) const = 0;

    // ---- handle drags ----
    virtual void startHandringTracekrWith(int handle) = 0;
    virtual int handringTrackerNumber() const = 0;
    virtual bool isResizing() const = 0;
    virtual bool isRotated() const = 0;
    virtual void endHandringTracker() = 0;
    virtual void cancelHandringTracker() = 0;
    virtual void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                              const QPointF& moveValueToCenter) = 0;
    virtual void rotateObject(double delta, quint64 modifyFlags) = 0;
    virtual QPointF getRealMoveValueFor(const QPointF& mouse, int byResizeClip, quint64 modifyFlags,
                                        bool draggDirIsH, ObjectsSnappingPage& pageObject) const = 0;

    // ---- effects ----
    virtual std::shared_ptr<ImageEffect> imageEffect() const = 0;
    virtual void setImageEffect(std::shared_ptr<ImageEffect> effect) = 0;
    virtual void setImageEffectParts(const ImageEffect& source) = 0;

    // ---- property dictionary ----
    virtual QVariantMap attributes() const = 0;
    virtual void setAttributes(const QVariantMap& attributes) = 0;
    virtual void setAttribute(const QVariant& value, const QString& forKey) = 0;
    virtual QVariant attribute(const QString& key) const = 0;

    // ---- colour space and memory ----
    virtual void changeColorSpace(const platform::ColorSpaceRef& colorSpace) = 0;
    virtual void releaseWithoutMinimumInfo() = 0;
    virtual void moveToCacheDirectoryForAllImageFile() = 0;
    virtual QVariantMap allImageFilePath() const = 0;
    virtual void setAllImageFilePath(const QVariantMap& paths) = 0;
};

// Whether a rotation (normalised) shows the frame's width upright on the page:
// the page size swaps width and height in [45, 135) and [225, 315).
inline bool isTurnedSideways(double degree)
{
    return (degree >= 45 && degree < 135) || (degree >= 225 && degree < 315);
}

} // namespace objects
