#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRTextObject.h"

#include <QHash>

#include <cmath>

namespace {

// Where a rectangle of the source page's finish area S lands in the target's D.
struct Scaling {
    QRectF S;
    QRectF D;
    double k = 1;
    double ox = 0;
    double oy = 0;

    Scaling(const QRectF& source, const QRectF& target)
        : S(source)
        , D(target)
    {
        // A finish area without size gives no ratio: content keeps its scale
        // rather than going to infinity or collapsing.
        if (!(S.width() > 0 && S.height() > 0 && D.width() > 0 && D.height() > 0))
            return;
        const double rx = D.width() / S.width();
        const double ry = D.height() / S.height();
        if (rx <= ry) {
            k = rx;
            oy = S.height() * (ry - rx) / 2;
        } else {
            k = ry;
            ox = S.width() * (rx - ry) / 2;
        }
    }

    QRectF map(const QRectF& R) const
    {
        return QRectF(D.x() + (R.x() - S.x()) * k + ox, D.y() + (R.y() - S.y()) * k + oy, R.width() * k,
                      R.height() * k);
    }
};

QRectF finishAreaMicrometres(const TKRPageObject& page)
{
    return TKRUtils::convertMicroMUnitFrom(foundation::Pixel, page.getFinishAreaRect(), page.getDpi());
}

using SourceCopies = QHash<const TKRBaseObject*, TKRPageObject::ObjectRef>;

// A new flat group of the copies of the group's leaves; null when none of
// them was copied.
TKRPageObject::GroupRef flatGroupOfCopies(const TKRGroupObject& group, const SourceCopies& copies)
{
    TKRGroupObject::MemberList members;
    for (const std::shared_ptr<TKRBaseObject>& leaf : group.allObjects()) {
        if (const TKRPageObject::ObjectRef copy = copies.value(leaf.get()))
            members.append(copy);
    }
    if (members.isEmpty())
        return nullptr;
    auto flat = TKRGroupObject::initWithObjectArray(members);
    if (flat)
        flat->setRotateDegree(group.rotateDegree());
    return flat;
}

// Whether the group is a direct member of another group of the list.
bool isNestedGroup(const TKRGroupObject& group, const TKRPageObject::GroupList& groups)
{
    for (const TKRPageObject::GroupRef& other : groups) {
        if (other.get() != &group && other->isContainGroup(&group, false))
            return true;
    }
    return false;
}

// One source object as it comes to this page.
TKRPageObject::ObjectRef convertedCopy(const TKRPageObject& page, const TKRBaseObject& source,
                                              const Scaling& scaling, const platform::ColorSpaceRef& colorSpace)
{
    TKRPageObject::ObjectRef copy = source.copy();
    const QRectF rect = scaling.map(source.getRect());
    if (copy->objectType() == TKRBaseObject::TextType)
        static_cast<TKRTextObject&>(*copy).setRectWithChangingFontSize(rect);
    else
        copy->setRect(rect);
    if (copy->objectType() == TKRBaseObject::BoxType) {
        auto& box = static_cast<TKRBoxObject&>(*copy);
        box.setImageOffsetInBox(box.imageOffsetInBox() * scaling.k);
    }
    copy->setRect(page.movingObjectRange(*copy));
    if (colorSpace)
        copy->changeColorSpace(colorSpace);
    // The source's selection stays with the source page.
    copy->setSelected(false);
    return copy;
}

// The copies of the sources in their order, bySource telling which is whose.
TKRPageObject::ObjectList convertedCopies(const TKRPageObject& page, const TKRPageObject::ObjectList& sources,
                                          const Scaling& scaling, SourceCopies& bySource)
{
    const platform::ColorSpaceRef colorSpace = TKRUtils::copyCurrentBookColorSpace();
    TKRPageObject::ObjectList copies;
    for (const TKRPageObject::ObjectRef& object : sources) {
        TKRPageObject::ObjectRef copy = convertedCopy(page, *object, scaling, colorSpace);
        bySource.insert(object.get(), copy);
        copies.append(copy);
    }
    return copies;
}

} // namespace

void TKRPageObject::convPageObject(const TKRPageObject& source)
{
    setFileId(source.getFileId());
    const Scaling scaling(finishAreaMicrometres(source), finishAreaMicrometres(*this));
    SourceCopies bySource;
    addObjects(convertedCopies(*this, source.getObjectArrayWithoutDescription(), scaling, bySource), false);

    for (const GroupRef& group : source.groupObjects()) {
        if (isNestedGroup(*group, source.groupObjects()))
            continue;
        if (GroupRef flat = flatGroupOfCopies(*group, bySource))
            addGroupObject(flat);
    }
    resetSelectedObjects();
    setBackColorArray(source.getBackColorArray());
    setThumbnailData();
    setBoard(source.getBoardImagePath(), source.getBoardOriginalPath(), source.isBoardTemplateImage(), false);
}

void TKRPageObject::convPageObjectForUndo(const TKRPageObject& loaded, const QString& loadDir, bool doLink,
                                          bool isUndo)
{
    UndoGroup step(m_undoMan);
    const Scaling scaling(finishAreaMicrometres(loaded), finishAreaMicrometres(*this));
    SourceCopies bySource;
    const ObjectList copies = convertedCopies(*this, loaded.getObjectArray(), scaling, bySource);

    GroupList newGroups;
    for (const GroupRef& group : loaded.groupObjects()) {
        if (GroupRef flat = flatGroupOfCopies(*group, bySource)) {
            addGroupObject(flat);
            newGroups.append(flat);
        }
    }

    // The paste takes the file id itself, so that its undo step gives back
    // the one this page had.
    pastePageObjects(copies, loaded.getGuideLineV(), loaded.getGuideLineH(), loaded.getBoardImagePath(),
                     loaded.getBoardOriginalPath(), loaded.isBoardTemplateImage(), loaded.getBackColorArray(),
                     loaded.originPoint(), loaded.getScaleRatio(), loaded.isFitRatio(), loaded.getFileId(), newGroups,
                     isUndo);
    if (isUndo) {
        // The paste leaves description objects where they are, also on undo:
        // the ones the loaded page brought must leave with the rest.
        ObjectList descriptions;
        for (const ObjectRef& copy : std::as_const(copies)) {
            if (copy->isDescription() && m_objectArray.contains(copy))
                descriptions.append(copy);
        }
        if (!descriptions.isEmpty())
            registerUndo([this, descriptions] { removeObjectAbsolutely(descriptions); });
    }
    resetSelectedObjects();
    if (doLink)
        moveToPackageFormatForAllImageFile(loadDir, true);
    thumbnailRedraw();
}

double TKRPageObject::getPageResolution(double pixels) const
{
    if (!(m_dpi > 0))
        return 0;
    const float micrometres = float(float(float(pixels / m_dpi) * 25.4f) * 1000.0f);
    return double(micrometres) * m_paperRatio * m_scaleRatio;
}

QStringList TKRPageObject::usingTextFont() const
{
    QStringList families;
    for (const ObjectRef& object : m_objectArray) {
        if (object->objectType() == TKRBaseObject::TextType)
            families.append(object->attribute(objects::kAppMenuFontFamily).toString());
    }
    return families;
}

QStringList TKRPageObject::usingImagePath() const
{
    QStringList paths;
    for (const ObjectRef& object : m_objectArray) {
        if (object->objectType() != TKRBaseObject::BoxType)
            continue;
        const auto& box = static_cast<const TKRBoxObject&>(*object);
        if (box.hasImage())
            paths.append(box.isTemplateImage() ? box.imagePath() : box.imageOriginalPath());
    }
    return paths;
}
