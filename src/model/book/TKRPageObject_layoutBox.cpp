#include "model/book/TKRPageObject.h"

#include "foundation/BoxShape.h"
#include "foundation/GeometryText.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/TKRBoxObject.h"
#include "settings/AppDelegateState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using BoxRef = TKRPageObject::BoxRef;
using BoxList = QList<BoxRef>;

// One box of the template as it lands on this page.
struct TemplateBox {
    QRectF rect; // micrometres
    double degree = 0;
    int shape = 0;
    bool fit = false;
    bool fixed = false;
    qint64 index = 0;
};

// The page's photo boxes sorted by what they may become in the template.
struct Classified {
    BoxList selectedMatching, selectedOther, emptyFixed, freeMatching, freeOther, fixedMatching, fixedOther;

    bool contains(const BoxRef& box) const
    {
        for (const BoxList* list : {&selectedMatching, &selectedOther, &emptyFixed, &freeMatching, &freeOther,
                                    &fixedMatching, &fixedOther}) {
            if (list->contains(box))
                return true;
        }
        return false;
    }
};

// Takes the first template box of the shape and fit mode out of the list.
bool takeMatching(QList<TemplateBox>& boxes, int shape, bool fit)
{
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).shape == shape && boxes.at(i).fit == fit) {
            boxes.removeAt(i);
            return true;
        }
    }
    return false;
}

int shapeOf(const TKRBaseObject& object) { return TKRPageObject::formFromObject(object.getRect(), object.rotateDegree()); }

// Takes the first box (of the shape, when one is asked for) out of the list.
BoxRef takeFirst(BoxList& list, std::optional<int> shape = std::nullopt)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!shape || shapeOf(*list.at(i)) == *shape)
            return list.takeAt(i);
    }
    return nullptr;
}

BoxRef layoutPhotoBox(const TKRPageObject::ObjectRef& object)
{
    if (!object || object->objectType() != TKRBaseObject::BoxType)
        return nullptr;
    return std::dynamic_pointer_cast<TKRBoxObject>(object);
}

BoxList bottomFirst(const TKRPageObject& page, const BoxList& boxes)
{
    const TKRPageObject::ObjectList sorted =
        page.sortObjectByZOrder(TKRPageObject::ObjectList(boxes.begin(), boxes.end()), true);
    BoxList result;
    for (const TKRPageObject::ObjectRef& object : sorted)
        result.append(std::static_pointer_cast<TKRBoxObject>(object));
    return result;
}

QVariantMap withIndexes(QVariantMap record, int status, std::optional<qint64> index, std::optional<qint64> newIndex)
{
    record.insert(book::kLayoutStatus, status);
    if (index)
        record.insert(book::kLayoutIndex, *index);
    if (newIndex)
        record.insert(book::kLayoutNewIndex, *newIndex);
    return record;
}

enum RecordStatus { Removed = 0, Changed = 1, Created = 2 };

// The template's boxes as they land in the mount areas of this page.
QList<TemplateBox> layoutTemplateBoxes(const TKRPageObject& page, const TKRUtils::IniDocument& info,
                                       const QVariantList& mountAreas, bool isHReverse, bool isVReverse)
{
    QList<TemplateBox> templateBoxes;
    for (const QVariant& entry : TKRBoxTemplate::getBoxLocatesAllOffset(info, mountAreas, isHReverse, isVReverse)) {
        const QVariantMap placed = entry.toMap();
        TemplateBox box;
        box.rect = page.micrometresFromPixels(foundation::rectFromString(placed.value(book::kBoxRect).toString()));
        box.degree = placed.value(book::kBoxDegree).toDouble();
        box.shape = TKRPageObject::formFromObject(box.rect, box.degree);
        box.fit = placed.value(book::kBoxFit).toBool();
        box.fixed = placed.value(book::kBoxFixed).toBool();
        box.index = placed.value(book::kBoxIndex).toLongLong();
        templateBoxes.append(box);
    }
    return templateBoxes;
}

// Sorts the page's photo boxes by what they may become in the template.
Classified classifiedLayoutPhotoBoxes(const TKRPageObject& page, const QList<TemplateBox>& templateBoxes,
                                      const QVariantList& mountAreas)
{
    const bool testMode = AppDelegateState::sharedInstance().isTestMode();
    // Selected photos first: each takes the first template box of its shape and
    // fit mode. They do not depend on the mount area, so the working copy after
    // them is the same for every area.
    Classified c;
    QList<TemplateBox> afterSelected = templateBoxes;
    if (!mountAreas.isEmpty()) {
        for (const BoxRef& box : page.selectingUnlockAndHasImageBoxObject()) {
            if (c.contains(box))
                continue;
            (takeMatching(afterSelected, shapeOf(*box), box->imageAutoFit()) ? c.selectedMatching : c.selectedOther)
                .append(box);
        }
    }
    for (const QVariant& entry : mountAreas) {
        QList<TemplateBox> working = afterSelected;
        const QRectF maxArea = foundation::rectFromString(entry.toMap().value(book::kBoxMountAreaMax).toString());
        for (const TKRPageObject::ObjectRef& object :
             page.sortObjectByZOrder(page.getBoxObjectInRect(page.micrometresFromPixels(maxArea)), true)) {
            const BoxRef box = layoutPhotoBox(object);
            // A box reaching into two mount areas belongs to the first only:
            // otherwise it could be chosen for two template boxes and leave the
            // earlier one without a box.
            if (!box || box->isLocked() || (testMode && box->isDescription()) || c.contains(box))
                continue;
            const bool emptyFixed = box->isFixed() && !box->hasImage();
            if (emptyFixed)
                c.emptyFixed.append(box);
            const bool matching = takeMatching(working, shapeOf(*box), box->imageAutoFit());
            if (emptyFixed)
                continue;
            if (box->isFixed())
                (matching ? c.fixedMatching : c.fixedOther).append(box);
            else
                (matching ? c.freeMatching : c.freeOther).append(box);
        }
    }
    c.selectedMatching = bottomFirst(page, c.selectedMatching);
    return c;
}

// The photo box a template box takes: a selected one of its shape, any
// selected one; with relocation a fixed one of its shape, any fixed one, a
// free one of its shape, any free one (whose drawing data is dropped). Null
// for a new empty box.
BoxRef layoutPhotoBoxFor(Classified& c, const TemplateBox& t, bool isAuto)
{
    BoxRef box = takeFirst(c.selectedMatching, t.shape);
    if (!box)
        box = takeFirst(c.selectedOther);
    if (box || !isAuto)
        return box;
    box = takeFirst(c.fixedMatching, t.shape);
    if (!box)
        box = takeFirst(c.fixedOther);
    if (box)
        return box;
    box = takeFirst(c.freeMatching, t.shape);
    if (!box)
        box = takeFirst(c.freeOther);
    if (box)
        box->releaseWithoutMinimumInfo();
    return box;
}

// What one placing changed, newest first, for its undo.
struct LayoutRecords {
    TKRPageObject::ObjectList objects;
    QList<QVariantMap> entries;

    void add(const TKRPageObject::ObjectRef& object, const QVariantMap& entry)
    {
        objects.prepend(object);
        entries.prepend(entry);
    }
};

// The box at its place in the page takes the template box's frame.
void fitLayoutPhotoBox(TKRPageObject& page, const BoxRef& box, const TemplateBox& t, qsizetype at)
{
    const bool wasSelected = box->isSelected();
    page.resetSelectedObject(at);
    if (wasSelected)
        page.moveToSelectionEnd(box);
    // The photo keeps facing the way it did: its box's turn becomes a quarter
    // turn of the photo inside the new box.
    const double rotation = box->rotateDegree();
    if (std::fabs(rotation) > 0.001)
        box->setOffsetRotateDegree(TKRPageObject::setOffsetRotation(rotation));
    box->setLayoutBox(t.rect, t.degree);
}

// Fixed photos the template did not use stay where they are, now free.
void freeUnusedFixedPhotoBoxes(TKRPageObject& page, const Classified& c, LayoutRecords& records)
{
    for (const BoxList* list : {&c.fixedMatching, &c.fixedOther}) {
        for (const BoxRef& box : *list) {
            const qsizetype at = page.getObjectArray().indexOf(TKRPageObject::ObjectRef(box));
            if (at < 0)
                continue;
            page.resetSelectedObject(at);
            records.add(box, withIndexes(box->getInsideInformation(), Changed, at, at));
            box->setFixed(false);
        }
    }
}

} // namespace

int TKRPageObject::formFromObject(const QRectF& rect, double degree)
{
    return int(foundation::boxShape(rect, degree));
}

qint64 TKRPageObject::setOffsetRotation(double degree) { return TKRBoxObject::nearestQuarterTurn(degree); }

TKRPageObject::ObjectList TKRPageObject::sortObjectByZOrder(const ObjectList& objects, bool isAscending) const
{
    std::vector<std::pair<qsizetype, ObjectRef>> placed;
    placed.reserve(objects.size());
    for (const ObjectRef& object : objects) {
        const qsizetype position = object ? m_objectArray.indexOf(object) : -1;
        placed.emplace_back(position < 0 ? std::numeric_limits<qsizetype>::max() : position, object);
    }
    // Stable: of two at the same place, the earlier one comes first either way.
    std::stable_sort(placed.begin(), placed.end(), [isAscending](const auto& a, const auto& b) {
        return isAscending ? a.first < b.first : a.first > b.first;
    });
    ObjectList sorted;
    sorted.reserve(objects.size());
    for (const auto& entry : placed)
        sorted.append(entry.second);
    return sorted;
}

TKRPageObject::ObjectList TKRPageObject::getBoxObjectInRect(const QRectF& rect) const
{
    const double halfPixel = micrometresFromPixels(0.5);
    ObjectList inside;
    for (const ObjectRef& object : m_objectArray) {
        if (object->objectType() != TKRBaseObject::BoxType || groupObject(object.get()))
            continue;
        const QRectF frame = object->getRect();
        const double width = std::min(frame.right(), rect.right()) - std::max(frame.left(), rect.left());
        const double height = std::min(frame.bottom(), rect.bottom()) - std::max(frame.top(), rect.top());
        if (width > halfPixel && height > halfPixel)
            inside.append(object);
    }
    return inside;
}

void TKRPageObject::setLayoutBox(const TKRUtils::IniDocument& info, const QPointF& insertPoint, bool isHReverse,
                                 bool isVReverse, bool isAuto, int* objOverStatus, qint64 boxAreaIndex)
{
    UndoGroup step(m_undoMan);
    const QString boxId = info.value(book::kTemplateInformation).value(book::kTemplateBoxId);
    const QPointF point = TKRUtils::convertMicroMUnitTo(Pixel, insertPoint, m_dpi);
    const QPointF centre(getPageWidth() / 2, getPageHeight() / 2);
    const QVariantList mountAreas =
        TKRBoxTemplate::getBoxArea(m_boxAreaArray, boxId, point, isHReverse, isVReverse, centre).value_or(QVariantList());
    const QList<TemplateBox> templateBoxes = layoutTemplateBoxes(*this, info, mountAreas, isHReverse, isVReverse);
    Classified c = classifiedLayoutPhotoBoxes(*this, templateBoxes, mountAreas);

    LayoutRecords records;
    for (const BoxRef& box : std::as_const(c.emptyFixed)) {
        const qsizetype at = m_objectArray.indexOf(ObjectRef(box));
        if (at < 0)
            continue;
        box->releaseWithoutMinimumInfo();
        resetSelectedObject(at);
        m_objectArray.removeAt(at);
        records.add(box, withIndexes({}, Removed, at, std::nullopt));
    }

    qsizetype boxCount = boxObjectCount();
    qsizetype objectCount = totalObjectCount();
    int status = LayoutDone;
    for (const TemplateBox& t : templateBoxes) {
        BoxRef box = layoutPhotoBoxFor(c, t, isAuto);
        qsizetype at = -1;
        if (box) {
            const qsizetype from = m_objectArray.indexOf(ObjectRef(box));
            if (from < 0)
                continue;
            const QVariantMap before = box->getInsideInformation();
            box->setImageAutoFit(t.fit);
            box->setLocked(t.fixed);
            m_objectArray.removeAt(from);
            at = m_objectArray.size() - textObjectCount();
            m_objectArray.insert(at, box);
            box->setBoxIndex(t.index);
            box->setBoxAreaIndex(boxAreaIndex);
            records.add(box, withIndexes(before, Changed, from, at));
        } else {
            if (objectCount + 1 > kMaxObjectCount) {
                status = LayoutObjectLimit;
                break;
            }
            if (boxCount + 1 > kMaxBoxObjectCount) {
                status = LayoutBoxLimit;
                break;
            }
            ++objectCount;
            ++boxCount;
            box = std::make_shared<TKRBoxObject>(true);
            box->setImageAutoFit(t.fit);
            box->setLocked(t.fixed);
            box->setBoxIndex(t.index);
            box->setBoxAreaIndex(boxAreaIndex);
            at = m_objectArray.size() - textObjectCount();
            m_objectArray.insert(at, box);
            records.add(box, withIndexes({}, Created, std::nullopt, at));
        }
        fitLayoutPhotoBox(*this, box, t, at);
    }
    freeUnusedFixedPhotoBoxes(*this, c, records);

    registerUndo([this, objects = records.objects, entries = records.entries] {
        restoreSetLayoutBox(objects, entries);
    });
    thumbnailRedraw();
    if (objOverStatus)
        *objOverStatus = status;
}

void TKRPageObject::restoreSetLayoutBox(const ObjectList& objects, const QList<QVariantMap>& infoArray)
{
    UndoGroup step(m_undoMan);
    ObjectList redoObjects;
    QList<QVariantMap> redoRecords;
    // The object keeps its selection across the move, at the end of the order.
    const auto reselect = [this](const ObjectRef& object) {
        if (object->isSelected())
            appendToSelection(object);
        else
            m_selectedObjectArray.removeAll(object);
    };
    const qsizetype count = std::min(objects.size(), infoArray.size());
    for (qsizetype i = 0; i < count; ++i) {
        const ObjectRef& object = objects.at(i);
        if (!object || object->isLocked())
            continue;
        const QVariantMap& entry = infoArray.at(i);
        // Objects are found by identity rather than by the recorded index, so a
        // step that no longer matches the list never removes another object.
        const qsizetype current = m_objectArray.indexOf(object);
        QVariantMap redo;
        switch (entry.value(book::kLayoutStatus).toInt()) {
        case Removed: {
            const qsizetype at = insertAt(object, entry.value(book::kLayoutIndex).toLongLong());
            if (at < 0)
                continue;
            reselect(object);
            redo = withIndexes({}, Created, std::nullopt, at);
            break;
        }
        case Changed: {
            const BoxRef box = layoutPhotoBox(object);
            if (!box || current < 0)
                continue;
            redo = withIndexes(box->getInsideInformation(), Changed, entry.value(book::kLayoutNewIndex).toLongLong(),
                               entry.value(book::kLayoutIndex).toLongLong());
            box->setInsideInformation(entry);
            box->releaseWithoutMinimumInfo();
            m_objectArray.removeAt(current);
            insertAt(object, entry.value(book::kLayoutIndex).toLongLong());
            reselect(object);
            break;
        }
        case Created: {
            if (current < 0)
                continue;
            resetSelectedObject(current);
            object->releaseWithoutMinimumInfo();
            m_objectArray.removeAt(current);
            redo = withIndexes({}, Removed, current, std::nullopt);
            break;
        }
        default:
            continue;
        }
        redoObjects.prepend(object);
        redoRecords.prepend(redo);
    }
    registerUndo([this, redoObjects, redoRecords] { restoreSetLayoutBox(redoObjects, redoRecords); });
    thumbnailRedraw();
}

void TKRPageObject::removeEmptyFixedBox()
{
    UndoGroup step(m_undoMan);
    ObjectList empty;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        const BoxRef box = layoutPhotoBox(object);
        if (box && !box->isLocked() && box->isFixed() && !box->hasImage())
            empty.append(object);
    }
    const Removal removal = removeFromList(empty);
    if (removal.objects.isEmpty())
        return;
    registerUndo([this, removal] { insertObject(removal.objects, removal.rects, removal.indexes, {}); });
    thumbnailRedraw();
}
