#pragma once

#include "foundation/ColorRGB.h"

#include <QList>
#include <QRectF>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class ImageEffect;
class TKRBaseObject;
class TKRGroupObject;

// The copy dictionary of a selection: what a page copies, the album keeps as
// the book's copy buffer and any page pastes. It travels as a QVariantMap
// (the user info of "CopyModeNotification") whose keys are in BookKeys.h:
// objects and groups as std::shared_ptr<TKRBaseObject> and
// std::shared_ptr<TKRGroupObject>, frames as QRectF in pixels of the source
// page, list indexes as unsigned integers, the effect as
// std::shared_ptr<ImageEffect>.
namespace book {

// One copied object, its unrotated frame in pixels and its index in the source
// page's object list.
struct CopiedObject {
    std::shared_ptr<TKRBaseObject> object;
    QRectF pixelRect;
    qint64 zorder = 0;
};

// The seven lists of a copy dictionary.
struct CopyContents {
    QList<CopiedObject> objects;                   // objects in no group
    QList<std::shared_ptr<TKRGroupObject>> groups; // copies of whole outermost groups
    QList<CopiedObject> members;                   // the copied leaves, taken from those copies

    bool isEmpty() const { return objects.isEmpty() && groups.isEmpty(); }
};

// The lists as far as they are complete: a value of the wrong type counts as
// missing, and an entry missing from one of its parallel lists is left out.
CopyContents readCopyContents(const QVariantMap& dictionary);
// Stores the seven lists in the dictionary.
void writeCopyContents(const CopyContents& contents, QVariantMap& dictionary);

// A fresh copy of the copied effect (a record or a shared record); null when
// the value holds none.
std::shared_ptr<ImageEffect> copiedImageEffect(const QVariant& value);

// The decoration of one copied photo: its effect, and "" (black) for what the
// photo did not have.
struct CopiedDecoration {
    std::shared_ptr<ImageEffect> effect;
    QString sloppyPath;
    QString sloppyOriginalPath;
    ColorRGB sloppyColor = ColorRGB::blackColorRGB();
    QString stencilPath;
    QString stencilOriginalPath;
};
// The copied decoration; nullopt without a copied effect.
std::optional<CopiedDecoration> readCopiedDecoration(const QVariantMap& dictionary);
// Stores the decoration of the one copied object: a photo box's effect,
// sloppy border and stencil, an illustration's effect; nothing for other kinds.
void writeCopiedDecoration(const TKRBaseObject& object, QVariantMap& dictionary);

// A frame in micrometres as pixels at the dpi, the way copies store them:
// x·dpi in single precision, divided by 1000 in single precision, then by 25.4.
QRectF copyPixelRect(const QRectF& micrometres, double dpi);

} // namespace book
