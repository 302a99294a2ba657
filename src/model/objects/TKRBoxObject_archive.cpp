/*
 * Writes a photo box to a keyed archive and reads it back. The two methods are a pair: each lets
 * the base class handle its own part first, and the keys written by one are read under the same
 * spelling by the other. Writing stores this class's members as they stand, while reading repairs
 * what cannot be used: a size, a zoom, a colour, or two decorations at once. Reading ends by
 * dropping the pictures the box held before and asking for a redraw.
 */
#include "model/objects/TKRBoxObject.h"

#include "model/objects/ObjectsArchive.h"

#include <cmath>

// The archive holds paths and placement only: previews, decoration images and
// caches are built again when the box is next drawn.

namespace {

// A size is archived like a point, [width, height].
void encodeSize(platform::ArchiveEncoder& coder, const QString& key, const QSizeF& size)
{
    objects::encodePoint(coder, key, QPointF(size.width(), size.height()));
}

// Both sides must be above zero or neither is kept: 640 by 0 comes back as 0 by 0, so no
// half-known size gets through.
QSizeF decodeSize(const platform::ArchiveDecoder& coder, const QString& key)
{
    const QPointF p = objects::decodePoint(coder, key);
    // Only a real pixel size counts; anything else is the size of an unread photo.
    return p.x() > 0 && p.y() > 0 ? QSizeF(p.x(), p.y()) : QSizeF(0, 0);
}

} // namespace

void TKRBoxObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    TKRBaseObject::encodeWithCoder(coder);
    coder.encodeBool(QStringLiteral("_isFixedBox"), m_isFixedBox);
    coder.encodeString(QStringLiteral("_imageFilePath"), m_imageFilePath);
    coder.encodeString(QStringLiteral("_imageOriginalPath"), m_imageOriginalPath);
    encodeSize(coder, QStringLiteral("_imageSizeReal"), m_imageSizeReal);
    coder.encodeBool(QStringLiteral("_showDropPointer"), m_showDropPointer);
    coder.encodeBool(QStringLiteral("_showOperationPointer"), m_showOperationPointer);
    objects::encodePoint(coder, QStringLiteral("_imageOffsetInBox"), m_imageOffsetInBox);
    coder.encodeDouble(QStringLiteral("_imageRotationDegreeInBox"), m_imageRotationDegreeInBox);
    coder.encodeDouble(QStringLiteral("_imageZoomingInBox"), m_imageZoomingInBox);
    // The colour is an archive of its own, nested under one key and labelled with its class name.
    // initWithCoder compares that label before it reads the colour, so both sides must use
    // archiveClassName().
    platform::ArchiveEncoder color(ColorRGB::archiveClassName());
    m_sloppyColor.encodeWithCoder(color);
    coder.encodeObject(QStringLiteral("_sloppyColor"), color);
    coder.encodeString(QStringLiteral("_sloppyPath"), m_sloppyPath);
    coder.encodeString(QStringLiteral("_sloppyOriginalPath"), m_sloppyOriginalPath);
    coder.encodeBool(QStringLiteral("_isSloppyTemplateImage"), m_isSloppyTemplateImage);
    coder.encodeString(QStringLiteral("_stencilPath"), m_stencilPath);
    coder.encodeString(QStringLiteral("_stencilOriginalPath"), m_stencilOriginalPath);
    coder.encodeBool(QStringLiteral("_isStencilTemplateImage"), m_isStencilTemplateImage);
    // The capital S is part of the key. Reading spells it the same way, so changing one side alone
    // would lose the value.
    coder.encodeInt64(QStringLiteral("_StartDraggFit"), m_startDraggFit);
    coder.encodeInt64(QStringLiteral("_offsetRotateDegree"), m_offsetRotateDegree);
    coder.encodeBool(QStringLiteral("_isEncodingBase64"), m_isEncodingBase64);
    coder.encodeBool(QStringLiteral("_isTemplateImage"), m_isTemplateImage);
    coder.encodeInt64(QStringLiteral("_boxAreaIndex"), m_boxAreaIndex);
    coder.encodeInt64(QStringLiteral("_boxIndex"), m_boxIndex);
}

void TKRBoxObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    TKRBaseObject::initWithCoder(coder);
    m_isFixedBox = coder.decodeBool(QStringLiteral("_isFixedBox"));
    m_imageFilePath = coder.decodeString(QStringLiteral("_imageFilePath"));
    m_imageOriginalPath = coder.decodeString(QStringLiteral("_imageOriginalPath"));
    m_imageSizeReal = decodeSize(coder, QStringLiteral("_imageSizeReal"));
    m_showDropPointer = coder.decodeBool(QStringLiteral("_showDropPointer"));
    m_showOperationPointer = coder.decodeBool(QStringLiteral("_showOperationPointer"));
    m_imageOffsetInBox = objects::decodePoint(coder, QStringLiteral("_imageOffsetInBox"));
    m_imageRotationDegreeInBox = normalizedDegree(coder.decodeFloat(QStringLiteral("_imageRotationDegreeInBox")));
    // A damaged or missing zoom (read as 0) is the zoom of a new box.
    const double zoom = coder.decodeFloat(QStringLiteral("_imageZoomingInBox"));
    // Negative numbers and NaN fail this test too: -0.5 gives 1.0, while 0.25 stays 0.25.
    m_imageZoomingInBox = zoom > 0 ? zoom : 1.0;
    const auto color = coder.decodeObject(QStringLiteral("_sloppyColor"));
    // The null test comes first, so a missing colour is not dereferenced. A missing colour and an
    // object of another class both end as the default colour.
    m_sloppyColor = color && color->className() == ColorRGB::archiveClassName() ? ColorRGB(*color) : ColorRGB();
    m_sloppyPath = coder.decodeString(QStringLiteral("_sloppyPath"));
    m_sloppyOriginalPath = coder.decodeString(QStringLiteral("_sloppyOriginalPath"));
    m_isSloppyTemplateImage = coder.decodeBool(QStringLiteral("_isSloppyTemplateImage"));
    m_stencilPath = coder.decodeString(QStringLiteral("_stencilPath"));
    m_stencilOriginalPath = coder.decodeString(QStringLiteral("_stencilOriginalPath"));
    m_isStencilTemplateImage = coder.decodeBool(QStringLiteral("_isStencilTemplateImage"));
    m_startDraggFit = qint32(coder.decodeInt64(QStringLiteral("_StartDraggFit")));
    m_offsetRotateDegree = qint32(coder.decodeInt64(QStringLiteral("_offsetRotateDegree")));
    m_isEncodingBase64 = coder.decodeBool(QStringLiteral("_isEncodingBase64"));
    m_isTemplateImage = coder.decodeBool(QStringLiteral("_isTemplateImage"));
    m_boxAreaIndex = qint32(coder.decodeInt64(QStringLiteral("_boxAreaIndex")));
    m_boxIndex = qint32(coder.decodeInt64(QStringLiteral("_boxIndex")));
    // A box never holds both decorations; an archive that says so keeps the border.
    if (isAppliedSloppyBorder() && isAppliedStencil()) {
        // Emptying the paths is enough here, as the stencil's picture is dropped with the others
        // just below.
        m_stencilPath.clear();
        m_stencilOriginalPath.clear();
    }
    // The box may have been drawn before. Drawing goes on using decoration pictures that are not
    // null, so without this the old ones would show under the new paths.
    m_drawPreviewImage = QImage();
    m_originalPreviewImage = QImage();
    m_sloppyImage = QImage();
    m_sloppyMaskImage = QImage();
    m_stencilImage = QImage();
    m_oldDisplayRatio = -1;
    m_oldScaleRatio = -1;
    markRedraw();
}
