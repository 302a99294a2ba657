/*
 * Keeps the page's stacked list of objects: puts objects in, takes them out, swaps the whole
 * content and counts what is there. The list runs from bottom to top, so an index is also a
 * stacking place. Removal walks the given objects backwards and notes each index as it goes;
 * putting back walks forwards, which replays the removal in reverse and makes those indexes fit
 * again. The undoable operations open an undo group and register their counterpart with copies of
 * the old state, so undoing one records the way forward again.
 */
#include "model/book/TKRPageObject.h"

#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <algorithm>

namespace {

bool isText(const TKRBaseObject& object) { return object.objectType() == TKRBaseObject::TextType; }
// Goes by the type value, not the class: removeObject needs both this test and a cast to
// TKRBoxObject before it treats an object as a photo box.
bool isListedPhotoBox(const TKRBaseObject& object) { return object.objectType() == TKRBaseObject::BoxType; }

} // namespace

// ---- undo ----

TKRPageObject::UndoGroup::UndoGroup(TKRUndoManager& manager)
    : m_manager(manager)
{
    // The group stays open for the lifetime of the object, so an early return still closes it.
    // Callers must give it a name; an unnamed temporary would close the group at once. Groups
    // nest, as when clearPage calls replaceObjects.
    m_manager.beginUndoGrouping();
}

TKRPageObject::UndoGroup::~UndoGroup() { m_manager.endUndoGrouping(); }

// The actions passed in capture the page as a plain pointer but the objects as shared references,
// so a removed object lives on as long as an action that can bring it back.
void TKRPageObject::registerUndo(std::function<void()> action)
{
    m_undoMan.prepareWithInvocationTarget(this, std::move(action));
}

// ---- helpers ----

qsizetype TKRPageObject::stackingIndex(const TKRBaseObject& object) const
{
    // Text goes on top of everything. Other objects go below as many top places as there are
    // texts: with five objects, two of them text, a box gets index 3.
    if (isText(object))
        return m_objectArray.size();
    return m_objectArray.size() - textObjectCount();
}

// Tests the whole batch before anything is inserted, so callers add all of it or nothing. Null
// entries and objects already on the page cost nothing, but a new object listed twice is counted
// twice.
bool TKRPageObject::fitsLimits(const ObjectList& objects) const
{
    qsizetype boxes = boxObjectCount();
    qsizetype count = m_objectArray.size();
    for (const ObjectRef& object : objects) {
        if (!object || m_objectArray.contains(object))
            continue;
        // The count goes up before the comparison, so a page may hold exactly the maximum. The box
        // count rises only for photo boxes, while the total below rises for every new object.
        if (isListedPhotoBox(*object) && ++boxes > kMaxBoxObjectCount)
            return false;
        if (++count > kMaxObjectCount)
            return false;
    }
    return true;
}

qsizetype TKRPageObject::clampedIndex(qint64 index) const
{
    // The size itself is a valid result and means the top of the list. For a list of four, 7
    // becomes 4 and -2 becomes 0.
    return qsizetype(std::clamp<qint64>(index, 0, m_objectArray.size()));
}

// Returns the place really used, which can differ from the one asked for, or -1 when the object is
// null or already listed. An object must not be in the list twice, because removal looks it up by
// its first index.
qsizetype TKRPageObject::insertAt(const ObjectRef& object, qint64 index)
{
    if (!object || m_objectArray.contains(object))
        return -1;
    const qsizetype at = clampedIndex(index);
    m_objectArray.insert(at, object);
    return at;
}

qsizetype TKRPageObject::indexOfObject(const objects::PlacedObject* object) const
{
    for (qsizetype i = 0; i < m_objectArray.size(); ++i) {
        if (m_objectArray.at(i).get() == object)
            return i;
    }
    return -1;
}

// For a group, movingObjectRange gives the group's rect with one common shift, so its members keep
// their places relative to each other.
void TKRPageObject::keepInRange(objects::PlacedObject& object) const
{
    object.setRect(movingObjectRange(object));
}

// The loop ends only when groupObject finds no group, so removeGroup has to take away the group it
// is handed.
void TKRPageObject::dissolveGroups(const objects::PlacedObject* object)
{
    // Each pass takes away the outermost group; the object's own group goes last.
    while (const GroupRef group = groupObject(object))
        removeGroup(group);
}

// ---- adding ----

bool TKRPageObject::addObject(const ObjectRef& object)
{
    if (!object || m_objectArray.contains(object))
        return false;
    // Checked before the undo group opens, so a refused object leaves neither a step nor a changed
    // rect behind.
    if (!fitsLimits({object}))
        return false;
    UndoGroup step(m_undoMan);
    const qsizetype index = stackingIndex(*object);
    keepInRange(*object);
    m_objectArray.insert(index, object);
    thumbnailRedraw();
    registerUndo([this, object] { removeObjectAbsolutely({object}); });
    return true;
}

bool TKRPageObject::addObjects(const ObjectList& objects, bool registerUndo)
{
    if (!fitsLimits(objects))
        return false;
    UndoGroup step(m_undoMan);
    ObjectList added;
    for (const ObjectRef& object : objects) {
        if (!object || m_objectArray.contains(object))
            continue;
        // Worked out anew for each object, since earlier ones shift the boundary. Adding a text
        // and then a box to a list of one box and one text puts the new text at 2 and the new box
        // at 1, below both texts.
        const qsizetype index = stackingIndex(*object);
        keepInRange(*object);
        m_objectArray.insert(index, object);
        added.append(object);
    }
    thumbnailRedraw();
    // The parameter hides the method of the same name, hence the explicit this. Only the objects
    // really added go into the step, so undo leaves alone those that were on the page before.
    if (registerUndo && !added.isEmpty())
        this->registerUndo([this, added] { removeObjectAbsolutely(added); });
    return true;
}

// The bare insertion: no limit check, no range correction, no redraw and no undo step. The caller
// has to see to these.
void TKRPageObject::addObjectNotUpdate(const ObjectRef& object)
{
    if (object)
        insertAt(object, stackingIndex(*object));
}

// Positions and indexes are matched to the objects by their place in the lists. Where a list is
// too short, the object keeps its own rect or goes on top. The old selection is dropped first, so
// that the inserted objects become the new one.
bool TKRPageObject::insertObject(const ObjectList& objects, const QList<QRectF>& atPosition,
                                 const QList<qint64>& atZOder, const GroupList& withGroupObjectArray)
{
    if (!fitsLimits(objects))
        return false;
    UndoGroup step(m_undoMan);
    resetSelectedObjects();
    ObjectList inserted;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object || m_objectArray.contains(object))
            continue;
        object->setRect(i < atPosition.size() ? atPosition.at(i) : object->getRect());
        const qsizetype index = insertAt(object, i < atZOder.size() ? atZOder.at(i) : m_objectArray.size());
        selectObject(index, true);
        inserted.append(object);
    }
    for (const GroupRef& group : withGroupObjectArray)
        addGroupWithGroupObject(group);
    // Must follow the adding of the groups. Correcting the members one by one would shift each by
    // its own amount and pull a group apart.
    for (const PlacedRef& unit : groupObjectArray(inserted))
        keepInRange(*unit);
    makeToolTipOfFolderTab();
    thumbnailRedraw();
    if (!inserted.isEmpty())
        registerUndo([this, inserted] { removeObjectAbsolutely(inserted); });
    return true;
}

// ---- removing ----

TKRPageObject::Removal TKRPageObject::removeFromList(const ObjectList& objects)
{
    Removal removal;
    // Each index is read after the later objects have gone. Taking {C, A} from A B C notes 0 for
    // A, then 1 for C; putting C back at 1 and then A at 0 gives A B C again, so the order of the
    // input does not matter. Prepending keeps the three result lists in input order.
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
        const ObjectRef& object = objects.at(i);
        const qsizetype index = object ? m_objectArray.indexOf(object) : -1;
        if (index < 0)
            continue;
        removal.objects.prepend(object);
        removal.rects.prepend(object->getRect());
        removal.indexes.prepend(index);
        object->releaseWithoutMinimumInfo();
        dissolveGroups(object.get());
        // Needs the index while it still points at this object, so it comes before the removal
        // from the list.
        resetSelectedObject(index);
        m_objectArray.removeAt(index);
    }
    return removal;
}

// Takes locked objects and fixed boxes too, unlike removeObject. Passing false for registUndo
// suits a caller that registers a step for the whole change, as pastePageObjects does.
void TKRPageObject::removeObjectAbsolutely(const ObjectList& objects, bool registUndo)
{
    UndoGroup step(m_undoMan);
    const Removal removal = removeFromList(objects);
    if (removal.objects.isEmpty())
        return;
    makeToolTipOfFolderTab();
    thumbnailRedraw();
    if (registUndo) {
        // The groups come back through their own steps.
        registerUndo([this, removal] { insertObject(removal.objects, removal.rects, removal.indexes, {}); });
    }
}

// Drops the record of what was removed, so no step to reinsert the objects is registered here, and
// neither the tool tip nor the thumbnail is refreshed.
void TKRPageObject::removeObjectAbsolutelyFromOrg(const ObjectList& objects)
{
    UndoGroup step(m_undoMan);
    removeFromList(objects);
}

// Skips locked objects and leaves one of two records for each of the others: type 2 for a photo
// taken out of its box, type 1 for an object taken off the page. A fixed box without a photo falls
// under type 1 and leaves the list.
void TKRPageObject::removeObject(const ObjectList& objects)
{
    UndoGroup step(m_undoMan);
    ObjectList recorded;
    QList<QVariantMap> records;
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
        const ObjectRef& object = objects.at(i);
        const qsizetype index = object ? m_objectArray.indexOf(object) : -1;
        if (index < 0 || object->isLocked())
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        // The information has to be read before removeImage, as it is what restores the photo. The
        // box keeps its index, groups and selection, so the record needs no index.
        if (box && isListedPhotoBox(*box) && box->isFixed() && box->hasImage()) {
            // A fixed box belongs to the layout: only its photo goes.
            QVariantMap record = box->getInsideInformation();
            record.insert(book::kRemoveType, 2);
            box->removeImage();
            box->setIsDescription(false);
            recorded.prepend(object);
            records.prepend(record);
            continue;
        }
        recorded.prepend(object);
        // No rect is recorded: the object comes back with the one it still holds.
        records.prepend({{book::kRemoveType, 1}, {book::kObjectIndex, qint64(index)}});
        object->releaseWithoutMinimumInfo();
        dissolveGroups(object.get());
        resetSelectedObject(index);
        m_objectArray.removeAt(index);
    }
    makeToolTipOfFolderTab();
    if (recorded.isEmpty())
        return;
    thumbnailRedraw();
    registerUndo([this, recorded, records] { restoreRemoveOperation(recorded, records); });
}

void TKRPageObject::restoreRemoveOperation(const ObjectList& objects, const QList<QVariantMap>& operation)
{
    UndoGroup step(m_undoMan);
    resetSelectedObjects();
    // Runs forwards because removeObject ran backwards. With B and D taken from A B C D, the
    // records say 1 and 3; B goes in at 1 first, so that 3 is right again for D.
    for (qsizetype i = 0; i < objects.size() && i < operation.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object)
            continue;
        const QVariantMap& record = operation.at(i);
        switch (record.value(book::kRemoveType).toInt()) {
        case 2:
            if (const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object)) {
                box->setInsideInformation(record);
                selectObject(m_objectArray.indexOf(object), true);
            }
            break;
        case 1: {
            const qsizetype index = insertAt(object, record.value(book::kObjectIndex).toLongLong());
            selectObject(index, true);
            makeToolTipOfFolderTab();
            break;
        }
        // A record without a type reads as 0 and ends here: the object is only selected.
        default:
            selectObject(m_objectArray.indexOf(object), true);
            break;
        }
    }
    thumbnailRedraw();
    registerUndo([this, objects] { removeObject(objects); });
}

// ---- replacing the content ----

void TKRPageObject::replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition,
                                   const QList<qint64>& atZOder)
{
    replaceObjects(objects, atPosition, atZOder, std::nullopt, QString(), false);
}

void TKRPageObject::replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition,
                                   const QList<qint64>& atZOder, const std::optional<QList<ColorRGB>>& backColor)
{
    replaceObjects(objects, atPosition, atZOder, backColor, QString(), false);
}

// Description objects stay on the page, and the new indexes count from the list they leave: with
// one of them left, index 0 puts a new object beneath it. No limit is checked. The undo step calls
// this same method with the old content, which in turn registers the redo.
void TKRPageObject::replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition,
                                   const QList<qint64>& atZOder, const std::optional<QList<ColorRGB>>& backColor,
                                   const QString& boardPath, bool isBoardTemplateImage)
{
    UndoGroup step(m_undoMan);
    resetSelectedObjects();

    // The removed objects are recorded at their places among themselves, so the
    // undo step puts them back at the bottom of the list. Groups stay as they are.
    const ObjectList old = getObjectArrayWithoutDescription();
    QList<QRectF> oldRects;
    QList<qint64> oldIndexes;
    for (qsizetype i = old.size() - 1; i >= 0; --i) {
        const ObjectRef& object = old.at(i);
        oldRects.prepend(object->getRect());
        oldIndexes.prepend(i);
        object->releaseWithoutMinimumInfo();
        const qsizetype index = m_objectArray.indexOf(object);
        resetSelectedObject(index);
        m_objectArray.removeAt(index);
    }

    for (qsizetype i = 0; i < objects.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object || m_objectArray.contains(object))
            continue;
        object->setRect(i < atPosition.size() ? atPosition.at(i) : object->getRect());
        // Comes after the new rect is set, since the correction starts from the rect the object
        // holds.
        keepInRange(*object);
        const qsizetype index = insertAt(object, i < atZOder.size() ? atZOder.at(i) : m_objectArray.size());
        selectObject(index, true);
    }

    // Stays empty when no colours were given, so the undo step leaves the background alone as
    // well.
    std::optional<QList<ColorRGB>> oldColors;
    if (backColor) {
        oldColors = m_backColorArray;
        m_backColorArray = *backColor;
    }

    const QString oldBoardPath = m_boardImagePath;
    const bool oldBoardTemplate = m_isBoardTemplateImage;
    setBoard(boardPath, boardPath, isBoardTemplateImage);

    thumbnailRedraw();
    registerUndo([this, old, oldRects, oldIndexes, oldColors, oldBoardPath, oldBoardTemplate] {
        replaceObjects(old, oldRects, oldIndexes, oldColors, oldBoardPath, oldBoardTemplate);
    });
}

// Saves the old state before the first change, because the removal and the setters below overwrite
// it. The objects are appended in the order given, without stackingIndex or a limit check.
void TKRPageObject::pastePageObjects(const ObjectList& objects, const QList<double>& guideLineV,
                                     const QList<double>& guideLineH, const QString& boardPath,
                                     const QString& originBoardPath, bool isBoardTemplateImage,
                                     const QList<ColorRGB>& backColorArry, const QPointF& originPoint,
                                     double scaleRatio, bool fitRatio, const QString& fileID,
                                     const GroupList& groupObjectArray, bool isUndo)
{
    // The page keeps its own zoom; the undo step carries the one it had.
    Q_UNUSED(scaleRatio)
    Q_UNUSED(fitRatio)
    UndoGroup step(m_undoMan);
    resetSelectedObjects();
    const QString oldBoardPath = m_boardImagePath;
    const QString oldBoardOriginalPath = m_boardOriginalPath;
    const bool oldBoardTemplate = m_isBoardTemplateImage;
    const QList<ColorRGB> oldColors = m_backColorArray;
    const ObjectList oldObjects = m_objectArray;
    const double oldScale = m_scaleRatio;
    const bool oldFit = m_isFitView;
    const QString oldFileId = m_fileId;
    const QList<double> oldGuideLineV = m_guideLineV;
    const QList<double> oldGuideLineH = m_guideLineH;

    // Passes false because the step registered at the end brings the old objects back; a second
    // step for them would insert them twice over.
    removeObjectAbsolutely(getObjectArrayWithoutDescription(), false);
    // Description objects stayed: the undo step's earlier list holds them too.
    for (const ObjectRef& object : objects) {
        if (!object || m_objectArray.contains(object))
            continue;
        keepInRange(*object);
        m_objectArray.append(object);
    }

    setGuideLineV(guideLineV);
    setGuideLineH(guideLineH);
    setBackColorArray(backColorArry);
    setBoard(boardPath, originBoardPath, isBoardTemplateImage, isUndo);
    setFileId(fileID);

    thumbnailRedraw();
    makeToolTipOfFolderTab();
    // The flag is handed on to the undo call, so that call registers a step of its own and redo
    // works.
    if (isUndo) {
        registerUndo([=, this] {
            pastePageObjects(oldObjects, oldGuideLineV, oldGuideLineH, oldBoardPath, oldBoardOriginalPath,
                             oldBoardTemplate, oldColors, originPoint, oldScale, oldFit, oldFileId,
                             groupObjectArray, isUndo);
        });
    }
}

void TKRPageObject::clearPage()
{
    UndoGroup step(m_undoMan);
    m_guideLineV.clear();
    m_guideLineH.clear();
    m_originPoint = getDefaultOriginCoordPos();
    resetSelectedObjects();
    // Keeps the number of colours: a page with two background colours gets two white ones.
    // replaceObjects saves the old ones for its undo step.
    const QList<ColorRGB> white(m_backColorArray.size(), ColorRGB::whiteColorRGB());
    replaceObjects({}, {}, {}, white);
    makeToolTipOfFolderTab();
}

// ---- lists and counts ----

TKRPageObject::ObjectRef TKRPageObject::getLastSelectObject() const
{
    return m_selectedObjectArray.isEmpty() ? nullptr : m_selectedObjectArray.last();
}

// Returns a new list in stacking order, so callers can remove from the page's list while they walk
// this one.
TKRPageObject::ObjectList TKRPageObject::getObjectArrayWithoutDescription() const
{
    ObjectList result;
    for (const ObjectRef& object : m_objectArray) {
        if (!object->isDescription())
            result.append(object);
    }
    return result;
}

// Accepts any list, so null entries are skipped. The counts below read the page's own list without
// that test, relying on the insertion methods to refuse null.
qsizetype TKRPageObject::textObjectCount(const ObjectList& objects)
{
    return std::count_if(objects.cbegin(), objects.cend(),
                         [](const ObjectRef& object) { return object && isText(*object); });
}

// Counts locked, empty and description boxes too, as fitsLimits needs every box that takes up a
// place.
qsizetype TKRPageObject::boxObjectCount() const
{
    return std::count_if(m_objectArray.cbegin(), m_objectArray.cend(),
                         [](const ObjectRef& object) { return isListedPhotoBox(*object); });
}

qsizetype TKRPageObject::illustObjectCount() const
{
    return std::count_if(m_objectArray.cbegin(), m_objectArray.cend(), [](const ObjectRef& object) {
        return object->objectType() == TKRBaseObject::IllustType;
    });
}

qsizetype TKRPageObject::objectCountCutDescription(int type) const
{
    return std::count_if(m_objectArray.cbegin(), m_objectArray.cend(), [type](const ObjectRef& object) {
        return object->objectType() == type && !object->isLocked() && !object->isDescription();
    });
}

// Stricter than objectCountCutDescription for the box type, as the box must also hold a photo. Of
// three boxes, one locked and one empty, this counts one and the other method two.
qsizetype TKRPageObject::boxObjectCountCutDescription() const
{
    return std::count_if(m_objectArray.cbegin(), m_objectArray.cend(), [](const ObjectRef& object) {
        if (!isListedPhotoBox(*object) || object->isLocked() || object->isDescription())
            return false;
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        return box && box->hasImage();
    });
}
