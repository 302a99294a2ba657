#pragma once

#include "foundation/ColorRGB.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/Color.h"

// A straight line. Its truth is its two end points; the frame is always their
// bounding rectangle, and which diagonal of the frame the line follows, and in
// which direction, is read from the points whenever a frame is given back to
// it. A line is never kept rotated: a rotation given to it is turned into new
// end points at once and the rotation returns to 0. It has no image effects.
//
// Which diagonal (the orientation), for a frame (x, y, w, h):
//   0  (x, y)         -> (x + w, y + h)
//   1  (x + w, y)     -> (x, y + h)
//   2  (x + w, y + h) -> (x, y)
//   3  (x, y + h)     -> (x + w, y)
class TKRLineObject : public TKRBaseObject {
public:
    static const QString kClassName; // "TKRLineObject"
    // Clicks this close to the line (view units) hit it.
    static constexpr double kHitDistance = 3;

    TKRLineObject();
    std::shared_ptr<TKRBaseObject> copy() const override;

    int objectType() const override { return LineType; }
    bool canRotate() const override { return false; }
    bool canReverse() const override { return false; }

    // ---- drawing out a new line ----
    // Starts at a page point: selected, both ends there.
    void createLineShape(const QPointF& point);
    // Moves the end point; Shift snaps the direction to 15 degrees, keeping the
    // distance from the start.
    void draggShapePoint(const QPointF& point, quint64 modifierFlags);

    // ---- end points ----
    void setStartPoint(const QPointF& startPoint, const QPointF& endPoint);
    // Restores a move; the dictionary is not applied.
    void setStartPoint(const QPointF& startPoint, const QPointF& endPoint, const QVariantMap& withAttributes);
    QPointF getStartPoint() const { return m_startPoint; }
    QPointF getEndPoint() const { return m_endPoint; }
    QPointF getStartPointResizeStart() const { return m_startPointResizeStart; }
    QPointF getEndPointResizeStart() const { return m_endPointResizeStart; }
    // The orientation read from the points, and the start and end it gives in
    // frame. Any output may be null.
    void getPointFromRect(const QRectF& frame, QPointF* start, QPointF* end, int* type) const;
    static int orientation(const QPointF& start, const QPointF& end);
    static void pointsInRect(const QRectF& frame, int orientation, QPointF* start, QPointF* end);
    // Folds the stored rotation into the points.
    void calcPointByResetDegree();

    // ---- geometry ----
    // Places the points by the orientation in rect; the frame is stored as given.
    void setRect(const QRectF& rect) override;
    // The frame, then the attributes.
    void setRect(const QRectF& rect, const QVariantMap& withAttributes) override;
    // The direction from the drawn start to the drawn end.
    double rotateDegree() const override;
    // Turns the points about their midpoint; the rotation stays 0.
    void setRotateDegree(double degree) override;
    // Never swapped: a line is never rotated.
    QSizeF realObjectSize() const override { return m_Rect.size(); }
    void setRealObjectSize(const QSizeF& size) override;

    // ---- drawing, trackers and hit test ----
    // The view transform of a draw (with the rotation folded first).
    void createTransformStruct(const QRectF& viewFrame);
    // A stroke from start to end, flat caps, at least one view unit wide.
    bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                    double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription) override;
    // The width of the stroke in view units.
    double strokeWidth(double displayRatio, double paperDPI) const;
    // Handles only at the ends: squares 4 (start) and 5 (end), and the rotation
    // areas 9 and 10 reaching outwards beyond them.
    void makeTrackerPaths(const QRectF& viewFrame) override;
    void drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                     bool isDrawTracker) override;
    // An end point answers the corner handle of the frame where it lies; near
    // the segment answers the body.
    int hitTest(const QPointF& viewPoint) const override;
    double getTrackerCorrectionAngle(int handle) const override { return handle == 10 ? 0 : 180; }
    QPointF trackerStart() const { return m_trackerStart; }
    QPointF trackerEnd() const { return m_trackerEnd; }

    // ---- handle drags ----
    // Also lays the line flat for a rotation drag.
    void startHandringTracekrWith(int handle) override;
    void endHandringTracker() override;
    void cancelHandringTracker() override;
    // The rectangle's edge rules; a proportional corner drag of a frame without
    // width (or height) follows the other direction, and one without either
    // changes nothing.
    void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                      const QPointF& moveValueToCenter) override;
    // Turns the line about its midpoint from its direction when the drag began.
    void rotateObject(double delta, quint64 modifyFlags) override;

    // ---- no image effects ----
    std::shared_ptr<ImageEffect> imageEffect() const override { return std::make_shared<ImageEffect>(); }
    void setImageEffect(std::shared_ptr<ImageEffect>) override {}
    void setImageEffectParts(const ImageEffect&) override {}

    // ---- colour and width ----
    const platform::Color& lineColor() const { return m_lineColor; }
    ColorRGB lineColorRGB() const { return m_lineColorRGB; }
    double lineWidth() const { return m_lineWidth; }

    // "AppMenuAngle" (the stored rotation), "AppMenuLineWidth" (pixels at the
    // page's resolution, 1 to 100) and "AppMenuColorRGB" (a ColorRGB).
    QVariantMap attributes() const override;
    void setAttributes(const QVariantMap& attributes) override;
    void setAttribute(const QVariant& value, const QString& forKey) override;
    QVariant attribute(const QString& key) const override;

    // The colour follows the book into the new space, and the stored triple with it.
    void changeColorSpace(const platform::ColorSpaceRef& colorSpace) override;

    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    void initWithCoder(const platform::ArchiveDecoder& coder) override;
    QString archiveClassName() const override { return kClassName; }

protected:
    TKRLineObject(const TKRLineObject& source);

private:
    void makeShapeRect();
    // Takes a width or colour from the property dictionary; false when the
    // value is none.
    bool takeWidth(const QVariant& value);
    bool takeColor(const QVariant& value);

    QPointF m_startPoint;
    QPointF m_endPoint;
    QPointF m_startPointResizeStart;
    QPointF m_endPointResizeStart;
    double m_degreeFlat = 0;
    QPointF m_startPointFlat;
    QPointF m_endPointFlat;
    platform::Color m_lineColor = platform::Color::sRGB(0, 0, 0);
    ColorRGB m_lineColorRGB{0, 0, 0};
    // 0 until the page sets it; drawn one view unit wide.
    double m_lineWidth = 0;
    QPointF m_trackerStart;
    QPointF m_trackerEnd;
};
