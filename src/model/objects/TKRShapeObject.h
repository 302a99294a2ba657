#pragma once

#include "foundation/ColorRGB.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/Color.h"

#include <QImage>

// A rectangle or an ellipse filled with one colour. It may carry a drop shadow,
// a key line and transparency; no tone and no overlay.
//
// The frame is the truth; the start and end points are rewritten whenever the
// shape is drawn out or resized and the frame is made from them. Moving the
// shape through setRect leaves the points alone.
class TKRShapeObject : public TKRBaseObject {
public:
    static const QString kClassName; // "TKRShapeObject"

    TKRShapeObject();
    std::shared_ptr<TKRBaseObject> copy() const override;

    int objectType() const override { return int(m_shapeType); }

    // Starts drawing out a new shape (type 3 rectangle or 4 ellipse) at a point
    // in page micrometres: the shape is selected and its frame empty.
    void createShape(int type, const QPointF& startPoint);
    // Moves the end point while the shape is drawn out; Shift keeps it square.
    void draggShapePoint(const QPointF& point, quint64 modifierFlags);

    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }

    // delta: the whole drag since it began. Corner handles keep the start
    // frame's proportions with Shift and make a square with Command alone.
    void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                      const QPointF& moveValueToCenter) override;

    // The fill colour as drawn, and as edited and stored.
    const platform::Color& shapeColor() const { return m_shapeColor; }
    ColorRGB shapeColorRGB() const { return m_shapeColorRGB; }

    // "AppMenuColorRGB" (a ColorRGB) beside the base's "AppMenuAngle".
    QVariantMap attributes() const override;
    void setAttributes(const QVariantMap& attributes) override;
    void setAttribute(const QVariant& value, const QString& forKey) override;
    QVariant attribute(const QString& key) const override;

    // The fill colour follows the book into the new space, and the stored
    // triple with it.
    void changeColorSpace(const platform::ColorSpaceRef& colorSpace) override;

    // The view transform of a draw in the view frame: translation to its centre,
    // then the rotation.
    void createTransformStruct(const QRectF& viewFrame);

    // The fill (and the key line round it) with the shared effect drawing.
    bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                    double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription) override;
    // The last full draw's images for the canvas; null when none is kept.
    const QImage& cachedDrawImage() const { return m_cachedDrawImage; }
    const QImage& cachedDropShadowImage() const { return m_cachedDropShadowImage; }

    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    void initWithCoder(const platform::ArchiveDecoder& coder) override;
    QString archiveClassName() const override { return kClassName; }

protected:
    TKRShapeObject(const TKRShapeObject& source);

private:
    void makeShapeRect();
    // Takes a colour from the property dictionary; false when the value is none.
    bool takeColor(const QVariant& value);

    qint64 m_shapeType = RectType;
    QPointF m_startPoint;
    QPointF m_endPoint;
    platform::Color m_shapeColor = platform::Color::sRGB(1, 0, 0);
    ColorRGB m_shapeColorRGB{255, 0, 0};
    // The last full draw's content and shadow; a draw after a redraw mark
    // replaces them.
    QImage m_cachedDrawImage;
    QImage m_cachedDropShadowImage;
};
