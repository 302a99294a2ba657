/*
 * Swaps objects on a page for others, pair by pair, and undoes each swap by the same call with its
 * two lists exchanged. Texts are turned into PNG pictures held by boxes and go through
 * replaceObjectsForRasterizeText, which keeps to the page's object limits;
 * changeBetweenIllustAndImage swaps without such a check. Both filter their lists through
 * replacementPairs, which matches them by index, and leave groups, stacking and selection to
 * replaceObjectPairs.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookKeys.h"
#include "model/book/BookShellServices.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"

#include <QSet>

#include <algorithm>

namespace {

bool isPageOpen(qint64 pageNum)
{
    const BookShellServices* shell = BookShellServices::instance();
    return shell && shell->isOpendWindowControllersWithPage(pageNum);
}

void showRasterizeWarning()
{
    book::askUser(book::kStrCommonWarningTitle, platform::LocalizedStrings::localized(book::kStrWarningFailRasterize),
                  {book::kStrCommonOkBtn});
}

bool isRasterPhotoBox(const TKRBaseObject& object) { return object.objectType() == TKRBaseObject::BoxType; }

// The new objects and the old ones of the pairs, for the inverse step.
std::pair<TKRPageObject::ObjectList, TKRPageObject::ObjectList>
unzipped(const QList<std::pair<TKRPageObject::ObjectRef, TKRPageObject::ObjectRef>>& pairs)
{
    std::pair<TKRPageObject::ObjectList, TKRPageObject::ObjectList> lists;
    for (const auto& [n, o] : pairs) {
        lists.first.append(n);
        lists.second.append(o);
    }
    return lists;
}

} // namespace

void TKRPageObject::rasterizeText(const ObjectList& texts)
{
    if (texts.isEmpty())
        return;
    const QString folder = TKRUtils::appUserRootFolderPath() + QLatin1Char('/') + book::kRasterizeCacheFolder;
    TKRUtils::makeDirectory(folder);

    ObjectList newObjects;
    ObjectList oldObjects;
    for (const ObjectRef& object : texts) {
        const auto text = std::dynamic_pointer_cast<TKRTextObject>(object);
        if (!text)
            continue;
        const QRectF rect = text->getRect();
        const double angle = text->getDegree();
        const bool locked = text->isLocked();

        // The picture is made upright; the box takes the turn, about the same centre.
        text->setRotateDegree(0);
        const QString path = folder + QLatin1Char('/') + TKRUtils::stringWithUUID() + QStringLiteral(".png");
        exportPNG(*text, path);
        auto box = std::make_shared<TKRBoxObject>(path, false);

        QSizeF size = micrometresFromPixels(box->imageSizeReal());
        // A picture without a usable size gets a square of half the page's shorter side: a page of
        // 200 by 100 gives a side of 50. The negated test also catches a size that is not a
        // number.
        if (!(size.width() > 0 && size.height() > 0)) {
            const double side = std::min(m_basePaperRect.width(), m_basePaperRect.height()) / 2;
            size = QSizeF(side, side);
        }
        const QRectF boxRect(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                             size.width(), size.height());
        box->setRect(movingObjectRange(boxRect, 0));
        box->setLocked(locked);
        box->setRotateDegree(angle);
        box->setTemplateImage(true);
        box->setRasterization(true);
        // The text needs its angle back because undo puts this same object on the page again.
        text->setRotateDegree(angle);

        newObjects.append(box);
        oldObjects.append(text);
    }
    if (!replaceObjectsForRasterizeText(newObjects, oldObjects))
        showRasterizeWarning();
}

QList<std::pair<TKRPageObject::ObjectRef, TKRPageObject::ObjectRef>>
TKRPageObject::replacementPairs(const ObjectList& newObjects, const ObjectList& delObjects) const
{
    QList<std::pair<ObjectRef, ObjectRef>> pairs;
    const qsizetype count = std::min(newObjects.size(), delObjects.size());
    for (qsizetype i = 0; i < count; ++i) {
        const ObjectRef& n = newObjects.at(i);
        const ObjectRef& o = delObjects.at(i);
        // A pair is dropped when either object is null or both are the same, when the old one is
        // no longer on the page, or when the new one already is. This keeps an object from being
        // entered twice.
        if (n && o && n != o && m_objectArray.contains(o) && !m_objectArray.contains(n))
            pairs.append({n, o});
    }
    return pairs;
}

void TKRPageObject::replaceObjectPairs(const QList<std::pair<ObjectRef, ObjectRef>>& pairs, bool atOldIndex,
                                       bool select)
{
    QSet<const TKRGroupObject*> selectedGroups;
    for (const auto& [n, o] : pairs) {
        // The group takes the new object before the page does, so that the group can be found
        // through the new object below.
        const GroupRef group = groupObjectOfObject(o.get());
        if (group)
            group->replaceObjectInGroup(o.get(), n);
        const GroupRef outer = group ? groupObject(n.get()) : nullptr;

        qsizetype index = atOldIndex ? m_objectArray.indexOf(o) : stackingIndex(*n);
        if (!atOldIndex)
            n->setRect(movingObjectRange(*n));
        index = insertAt(n, index);

        // A group is selected once, through its first replaced member; later members find it in
        // selectedGroups. A negative index from insertAt selects nothing.
        if (select && index >= 0 && (!outer || !selectedGroups.contains(outer.get()))) {
            if (outer)
                selectedGroups.insert(outer.get());
            selectObject(index, true);
        }

        o->releaseWithoutMinimumInfo();
        // The old index is looked up again because the insertion may have shifted it: with the old
        // object at 3 and the new one put there, the old one now stands at 4.
        const qsizetype oldIndex = m_objectArray.indexOf(o);
        if (oldIndex < 0)
            continue;
        resetSelectedObject(oldIndex);
        m_objectArray.removeAt(oldIndex);
    }
}

bool TKRPageObject::replaceObjectsForRasterizeText(const ObjectList& newObjects, const ObjectList& delObjects)
{
    const auto pairs = replacementPairs(newObjects, delObjects);
    resetSelectedObjects();
    const bool open = isPageOpen(m_pageNum);

    qsizetype boxes = boxObjectCount();
    // The count is worked out before anything changes: with 10 boxes on the page, two texts turned
    // into boxes give 12, and undoing that gives 10 again.
    for (const auto& [n, o] : pairs)
        boxes += (isRasterPhotoBox(*n) ? 1 : 0) - (isRasterPhotoBox(*o) ? 1 : 0);
    // A swap keeps the number of objects; only an over-full page refuses it.
    if (boxes > kMaxBoxObjectCount || totalObjectCount() > kMaxObjectCount)
        return false;
    // Having nothing to swap counts as success and leaves no undo step, so rasterizeText shows no
    // warning for it.
    if (pairs.isEmpty())
        return true;

    UndoGroup step(m_undoMan);
    replaceObjectPairs(pairs, false, open);
    thumbnailRedraw();
    const auto [n, o] = unzipped(pairs);
    registerUndo([this, n, o] { replaceObjectsForRasterizeText(o, n); });
    return true;
}

void TKRPageObject::changeBetweenIllustAndImage(const ObjectList& newObjects, const ObjectList& delObjects)
{
    const auto pairs = replacementPairs(newObjects, delObjects);
    resetSelectedObjects();
    if (pairs.isEmpty())
        return;
    UndoGroup step(m_undoMan);
    // The new object takes the old one's stacking index with its rect as given, and is selected
    // whether or not the page is open in a window.
    replaceObjectPairs(pairs, true, true);
    thumbnailRedraw();
    const auto [n, o] = unzipped(pairs);
    registerUndo([this, n, o] { changeBetweenIllustAndImage(o, n); });
}
