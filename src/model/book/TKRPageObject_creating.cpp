/*
 * Makes new boxes, shapes and texts for a page in two ways. The createBack methods build an object
 * from given values and add it at once through addObjectNotUpdate. The drawing and text tools keep
 * a single unfinished object in m_tempShapeObject or m_tempTextObject, outside the page's list,
 * until a set or add method moves it in or a clear method drops it. Points arrive in view
 * coordinates and are converted to layer coordinates on the way.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TextValues.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"

#include <cmath>

namespace {

constexpr double kDefaultFontSize = 14;

// A line, rectangle or ellipse of the attributes' "AppMenuObjType", started
// at the page point, having taken the attributes; null for any other type.
std::shared_ptr<TKRBaseObject> newShape(const QVariantMap& attributes, const QPointF& layerPoint)
{
    const int type = foundation::intValue(attributes.value(objects::kAppMenuObjType));
    if (type == TKRBaseObject::RectType || type == TKRBaseObject::EllipseType) {
        // The attributes go in first, so createShape starts from an object that already has them;
        // the line below follows the same order.
        auto shape = std::make_shared<TKRShapeObject>();
        shape->setAttributes(attributes);
        shape->createShape(type, layerPoint);
        return shape;
    }
    if (type == TKRBaseObject::LineType) {
        auto line = std::make_shared<TKRLineObject>();
        line->setAttributes(attributes);
        line->createLineShape(layerPoint);
        return line;
    }
    return nullptr;
}

} // namespace

// ---- objects re-created while loading ----

namespace {

// An empty box of the kind on the page, given its image unless both paths are empty.
template <class Box>
std::shared_ptr<Box> createBackBox(TKRPageObject& page, const QString& path, const QString& originalPath,
                                   const QSizeF& imageSize, bool isEncoding, bool isLink)
{
    // With both paths empty the size and the two flags are not used. The box has its image before
    // the page gets it.
    auto box = std::make_shared<Box>();
    if (!path.isEmpty() || !originalPath.isEmpty())
        box->setImagePath(path, originalPath, imageSize, isEncoding, isLink);
    page.addObjectNotUpdate(box);
    return box;
}

} // namespace

std::shared_ptr<TKRBoxObject> TKRPageObject::createBackImageForThumbnail(const QString& path,
                                                                         const QString& originalPath,
                                                                         const QSizeF& imageSize, bool isEncoding,
                                                                         bool isLink)
{
    return createBackBox<TKRBoxObject>(*this, path, originalPath, imageSize, isEncoding, isLink);
}

std::shared_ptr<TKRIllustObject> TKRPageObject::createBackIllustForThumbnail(const QString& path,
                                                                             const QString& originalPath,
                                                                             const QSizeF& imageSize, bool isEncoding,
                                                                             bool isLink)
{
    return createBackBox<TKRIllustObject>(*this, path, originalPath, imageSize, isEncoding, isLink);
}

TKRPageObject::ObjectRef TKRPageObject::createBackShapeObject(const QPointF& point, const QVariantMap& withAttributes)
{
    // Kept in view coordinates, and set even when the type turns out to be unknown and null is
    // returned.
    m_shapeStartpoint = point;
    ObjectRef shape = newShape(withAttributes, getLayerPointFromViewPoint(point));
    if (!shape)
        return nullptr;
    shape->setSelected(false);
    addObjectNotUpdate(shape);
    return shape;
}

void TKRPageObject::setNewTextSizes(TKRTextObject& text, const QVariantMap& attributes) const
{
    double size = kDefaultFontSize;
    // A size that is missing, not finite, zero or negative falls back to the default.
    if (const QVariant value = attributes.value(objects::kAppMenuFontSize); value.isValid()) {
        const double given = foundation::doubleValue(value);
        if (std::isfinite(given) && given > 0)
            size = given;
    }
    // The 800-dpi size keeps the single-precision steps stored texts were made with.
    double for800Dpi = 0;
    // Stays 0 without a paper ratio, as there is nothing to divide by. For size 14 and ratio 2,
    // 800 * 14 / 2 = 5600, a thousandth of it is 5.6, and 5.6 / 25.4 is about 0.2205.
    if (m_paperRatio > 0) {
        const float scaled = float(800.0 * size / m_paperRatio);
        for800Dpi = double(scaled / 1000.0f) / 25.4;
    }
    text.setFontPointSizeFor1stEdit(m_scaleRatio * size, size, for800Dpi);
}

std::shared_ptr<TKRTextObject> TKRPageObject::createBackTextObjectAt(const QRectF& rect,
                                                                     const QVariantMap& withAttributes,
                                                                     const QString& txtData)
{
    auto text = std::make_shared<TKRTextObject>();
    // Sizes, text and attributes all precede the frame, because its range depends on the text's
    // rotation, which is read after the attributes are in.
    setNewTextSizes(*text, withAttributes);
    text->setText(txtData);
    text->setAttributes(withAttributes);
    // Only the corner is converted from view coordinates; the size goes in as given.
    const QRectF frame(getLayerPointFromViewPoint(rect.topLeft()), rect.size());
    text->setRectWithChangingFontSize(movingObjectRange(frame, text->rotateDegree()));
    addObjectNotUpdate(text);
    return text;
}

std::shared_ptr<TKRTextObject> TKRPageObject::createBackTextObjectAt(const QVariantMap& withAttributes,
                                                                     const QString& txtData)
{
    auto text = std::make_shared<TKRTextObject>();
    setNewTextSizes(*text, withAttributes);
    text->setText(txtData);
    text->setAttributes(withAttributes);
    // The frame the text reports is already in page micrometres.
    text->setRectWithChangingFontSize(movingObjectRange(text->getRect(), text->rotateDegree()));
    addObjectNotUpdate(text);
    return text;
}

// ---- the shape a drawing tool draws out ----

void TKRPageObject::createShapeObject(const QPointF& point, const QVariantMap& withAttributes)
{
    // The former shape goes in any case. An unknown type leaves none in its place, and dragging,
    // drawing and setting then do nothing.
    m_tempShapeObject.reset();
    m_shapeStartpoint = point;
    m_tempShapeObject = newShape(withAttributes, getLayerPointFromViewPoint(point));
}

void TKRPageObject::draggShapeObject(const QPointF& point, quint64 modifierFlags)
{
    if (!m_tempShapeObject)
        return;
    const QPointF layerPoint = getLayerPointFromViewPoint(point);
    if (auto* shape = dynamic_cast<TKRShapeObject*>(m_tempShapeObject.get()))
        shape->draggShapePoint(layerPoint, modifierFlags);
    else if (auto* line = dynamic_cast<TKRLineObject*>(m_tempShapeObject.get()))
        line->draggShapePoint(layerPoint, modifierFlags);
}

void TKRPageObject::setShapeObject()
{
    if (!m_tempShapeObject)
        return;
    // Moved out first, so the page holds no unfinished shape any more, whether addObject accepts
    // it or not; a refused shape takes no part in the selection.
    const ObjectRef shape = std::move(m_tempShapeObject);
    m_tempShapeObject.reset();
    shape->setSelected(false);
    // The index exists only once the shape is in the list, hence the lookup after adding.
    if (addObject(shape))
        selectObject(indexOfObject(shape.get()), false);
}

// The unfinished shape is not in the page's list yet, so there is nothing to undo.
void TKRPageObject::clearShapeObject() { m_tempShapeObject.reset(); }

void TKRPageObject::shapeDrawingDraw(QPainter& painter, const QRectF& dirtyRect)
{
    if (!m_tempShapeObject)
        return;
    m_tempShapeObject->drawObject(painter, getViewRectFromLayerRect(m_tempShapeObject->getRect()), dirtyRect,
                                  m_paperRatio * m_scaleRatio, m_scaleRatio, m_dpi, false, m_isDrawDescription);
}

// ---- the text the text tool or a caption starts ----

void TKRPageObject::createTextObjectAt(const QPointF& point, const QVariantMap& withAttributes)
{
    auto text = std::make_shared<TKRTextObject>();
    setNewTextSizes(*text, withAttributes);
    // The starting frame is a square whose side is the editing font size, so setNewTextSizes has
    // to come before it.
    const double side = text->fontPointSizeForEdit();
    const QRectF frame = getLayerRectFromViewRect(QRectF(point, QSizeF(side, side)));
    // The angle is 0 because the attributes, and with them any rotation, are not in yet.
    text->setRect(movingObjectRange(frame, 0));
    text->setText(QString());
    text->setAttributes(withAttributes);
    m_tempTextObject = std::move(text);
}

void TKRPageObject::setTextObject()
{
    if (!m_tempTextObject)
        return;
    const std::shared_ptr<TKRTextObject> text = std::move(m_tempTextObject);
    m_tempTextObject.reset();
    text->setSelected(false);
    if (addObject(text))
        selectObject(indexOfObject(text.get()), false);
}

void TKRPageObject::addTextObjectNotSelect()
{
    // On a full page the unfinished text stays in m_tempTextObject, to be set later or cleared.
    if (!m_tempTextObject || m_objectArray.size() >= kMaxObjectCount)
        return;
    const std::shared_ptr<TKRTextObject> text = std::move(m_tempTextObject);
    m_tempTextObject.reset();
    UndoGroup step(m_undoMan);
    text->setRect(movingObjectRange(*text));
    // Appended straight to the end of the list without addObject; this method therefore asks for
    // the redraw and registers the undo itself. The undo holds the text by shared pointer, which
    // keeps it alive after its removal.
    m_objectArray.append(text);
    thumbnailRedraw();
    registerUndo([this, text] { removeObjectAbsolutely({text}); });
}

void TKRPageObject::clearTextObject() { m_tempTextObject.reset(); }
