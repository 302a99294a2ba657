/*
 * Turns a placed object into a keyed archive and back. Saving starts at archive(), which labels
 * the encoder with the object's class name and lets the virtual encodeWithCoder fill it; loading
 * starts at objectWithCoder, which picks the kind from that label and lets initWithCoder read the
 * values. Both directions share the same key strings, so a key changed on one side only would lose
 * its value on loading. The effect record travels as a nested archive with its own class name.
 */
#include "foundation/ColorRGB.h"
#include "model/objects/ObjectsArchive.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"

namespace {
// The order is that of the matrix arrays in encodeWithCoder and initWithCoder, which pair with
// these keys by index.
const QString kTransformKeys[] = {QStringLiteral("_tATS.m11"), QStringLiteral("_tATS.m12"),
                                  QStringLiteral("_tATS.m21"), QStringLiteral("_tATS.m22"),
                                  QStringLiteral("_tATS.tX"),  QStringLiteral("_tATS.tY")};

// Gives "_trackerPaths0" for index 0 up to "_trackerPaths12" for the last of the thirteen handles.
QString trackerPathKey(int index) { return QStringLiteral("_trackerPaths%1").arg(index); }
} // namespace

platform::ArchiveEncoder TKRBaseObject::archive() const
{
    // Both calls are virtual, so a base pointer still yields the name and keys of the actual kind.
    platform::ArchiveEncoder coder(archiveClassName());
    encodeWithCoder(coder);
    return coder;
}

// The book colour space, the group flags and the preview flags get no key here, so initWithCoder
// leaves them as the object has them.
void TKRBaseObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    coder.encodeBool(QStringLiteral("_selected"), m_selected);
    coder.encodeBool(QStringLiteral("_isThumbnailDraw"), m_isThumbnailDraw);
    coder.encodeBool(QStringLiteral("_isExportDraw"), m_isExportDraw);
    objects::encodeRect(coder, QStringLiteral("_Rect"), m_Rect);
    objects::encodeRect(coder, QStringLiteral("_RectResizeStart"), m_RectResizeStart);
    coder.encodeDouble(QStringLiteral("_RotationDegree"), m_RotationDegree);
    coder.encodeDouble(QStringLiteral("_RotationDegreeStart"), m_RotationDegreeStart);
    // Six values suffice because the view transform is a translation and a rotation; the third
    // matrix column stays 0, 0, 1.
    const double matrix[] = {m_tATS.m11(), m_tATS.m12(), m_tATS.m21(), m_tATS.m22(), m_tATS.dx(), m_tATS.dy()};
    for (int i = 0; i < 6; ++i)
        coder.encodeDouble(kTransformKeys[i], matrix[i]);
    objects::encodePoint(coder, QStringLiteral("_pntTranslate"), m_pntTranslate);
    for (int i = 0; i < kTrackerCount; ++i)
        objects::encodePath(coder, trackerPathKey(i), m_trackerPaths[i]);
    coder.encodeInt64(QStringLiteral("_handringTrackerNumber"), m_handringTrackerNumber);
    // m_imageEffect must not be null here, as it is dereferenced at once.
    platform::ArchiveEncoder effect(ImageEffect::kClassName);
    m_imageEffect->encodeWithCoder(effect);
    coder.encodeObject(QStringLiteral("_imageEffect"), effect);
    coder.encodeInt64(QStringLiteral("_readImageSizeVal"), m_readImageSizeVal);
    coder.encodeBool(QStringLiteral("_isLocked"), m_isLocked);
    coder.encodeBool(QStringLiteral("_isDescription"), m_isDescription);
}

void TKRBaseObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    // "_selected" is not read: a decoded object is never selected.
    m_isThumbnailDraw = coder.decodeBool(QStringLiteral("_isThumbnailDraw"));
    m_isExportDraw = coder.decodeBool(QStringLiteral("_isExportDraw"));
    m_Rect = objects::decodeRect(coder, QStringLiteral("_Rect"));
    m_RectResizeStart = objects::decodeRect(coder, QStringLiteral("_RectResizeStart"));
    // Brings an archived angle outside the range back into [0, 360), for example 450 to 90.
    m_RotationDegree = normalizedDegree(coder.decodeFloat(QStringLiteral("_RotationDegree")));
    m_RotationDegreeStart = normalizedDegree(coder.decodeFloat(QStringLiteral("_RotationDegreeStart")));
    double matrix[6];
    for (int i = 0; i < 6; ++i)
        matrix[i] = coder.decodeFloat(kTransformKeys[i]);
    m_tATS = QTransform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    m_pntTranslate = objects::decodePoint(coder, QStringLiteral("_pntTranslate"));
    for (int i = 0; i < kTrackerCount; ++i)
        m_trackerPaths[i] = objects::decodePath(coder, trackerPathKey(i));
    // Keeps the low 32 bits of the stored number; -1, meaning no handle, stays -1.
    m_handringTrackerNumber = qint32(coder.decodeInt64(QStringLiteral("_handringTrackerNumber")));
    // Without an archived record the object keeps its fresh one.
    if (const auto effect = coder.decodeObject(QStringLiteral("_imageEffect"));
        effect && effect->className() == ImageEffect::kClassName)
        m_imageEffect = std::make_shared<ImageEffect>(ImageEffect::initWithCoder(*effect));
    m_readImageSizeVal = qint32(coder.decodeInt64(QStringLiteral("_readImageSizeVal")));
    m_isLocked = coder.decodeBool(QStringLiteral("_isLocked"));
    m_isDescription = coder.decodeBool(QStringLiteral("_isDescription"));
    // The point list is not archived, so points from before decoding would not match the new
    // frame; makeTrackerPaths fills it again.
    m_trackerPointArray.clear();
    markRedraw();
}

// Names are compared exactly, and the object is built before its values are read, because
// initWithCoder is virtual and must run on the finished kind. Callers have to expect null.
std::shared_ptr<TKRBaseObject> TKRBaseObject::objectWithCoder(const platform::ArchiveDecoder& coder)
{
    std::shared_ptr<TKRBaseObject> object;
    if (coder.className() == kClassName)
        object = std::make_shared<TKRBaseObject>();
    else if (coder.className() == TKRShapeObject::kClassName)
        object = std::make_shared<TKRShapeObject>();
    else if (coder.className() == TKRTextObject::kClassName)
        object = std::make_shared<TKRTextObject>();
    else if (coder.className() == TKRBoxObject::kClassName)
        object = std::make_shared<TKRBoxObject>();
    else if (coder.className() == TKRIllustObject::kClassName)
        object = std::make_shared<TKRIllustObject>();
    else if (coder.className() == TKRLineObject::kClassName)
        object = std::make_shared<TKRLineObject>();
    if (object)
        object->initWithCoder(coder);
    return object;
}

QSet<QString> TKRBaseObject::archiveClasses()
{
    // Besides the kinds that objectWithCoder can build, the set names the classes of nested
    // records. A new kind needs both a branch there and an entry here.
    return {kClassName,
            TKRShapeObject::kClassName,
            TKRTextObject::kClassName,
            TKRBoxObject::kClassName,
            TKRIllustObject::kClassName,
            TKRLineObject::kClassName,
            ImageEffect::kClassName,
            Channelmixer::kClassName,
            ColorRGB::archiveClassName(),
            objects::kColorClassName};
}
