/*
 * Carries selected objects from one page to another through a dictionary. Copying splits the
 * selection into loose objects, group members and the groups themselves, and stores each object's
 * frame in pixels together with its index in the page's list. Pasting reads these back, checks the
 * page's limits before anything changes, copies objects and groups again, works out positions and
 * frames in a temporary list and hands everything to insertObject in one call.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/book/CopyDictionary.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "settings/AppDelegateState.h"

#include <algorithm>

namespace {

// One object on its way onto the page.
struct Pasted {
    TKRPageObject::ObjectRef object; // the fresh copy
    QRectF rect;                     // its frame on this page
    // The zorder read from the dictionary, an index in the source page's list; here it serves only
    // to order the entries against each other.
    qint64 sourceIndex = 0;
    bool member = false;
    qint64 position = 0; // its index in the page's list once all are in
};

// Each pasted object's place: texts on top of the page, everything else just
// below the page's texts, both in their source order.
void assignPositions(QList<Pasted>& pasted, qsizetype pageCount, qsizetype pageTexts)
{
    QList<Pasted*> fromTop;
    for (Pasted& entry : pasted)
        fromTop.append(&entry);
    // From the highest source index down; a group member goes first on a tie.
    std::stable_sort(fromTop.begin(), fromTop.end(), [](const Pasted* a, const Pasted* b) {
        if (a->sourceIndex != b->sourceIndex)
            return a->sourceIndex > b->sourceIndex;
        return a->member && !b->member;
    });
    bool belowTexts = false;
    qint64 k = fromTop.size() - 1;
    // belowTexts stays on from the first object that is not a text, so a text lying under such an
    // object goes below the page's texts too and the positions fall strictly. With 10 objects on
    // the page, 3 of them texts, a pasted text above a box gets 10 + 1 = 11 and the box 7 + 0 = 7.
    for (Pasted* entry : fromTop) {
        belowTexts = belowTexts || entry->object->objectType() != TKRBaseObject::TextType;
        entry->position = (belowTexts ? pageCount - pageTexts : pageCount) + k;
        --k;
    }
}

// Moves a set of frames: by the point with the menu flag, else so that the
// set's enclosing corner lands on it.
void place(QList<Pasted*>& set, const QPointF& point, bool menuFlag)
{
    TKRPageObject::ObjectList objects;
    QList<QRectF> rects;
    for (const Pasted* entry : set) {
        objects.append(entry->object);
        rects.append(entry->rect);
    }
    // The corner belongs to the turned frames, while the frames moved below are unturned. With the
    // corner at (20, 10) and the point at (100, 50), a frame at (30, 40) goes to (110, 80), or to
    // (130, 90) with the menu flag.
    const QPointF corner = TKRPageObject::getArrayRect(objects, rects).topLeft();
    for (Pasted* entry : set) {
        const QPointF origin = entry->rect.topLeft();
        entry->rect.moveTopLeft(menuFlag ? origin + point : origin - corner + point);
    }
}

} // namespace

QVariantMap TKRPageObject::getSelectedSortObjectDict(bool withoutLocked) const
{
    const bool testMode = AppDelegateState::sharedInstance().isTestMode();
    const auto qualifies = [&](const TKRBaseObject& object) {
        if (withoutLocked && object.isLocked())
            return false;
        return testMode || !object.isDescription();
    };

    const ObjectList selection = selectedObjectAndGroupArray();
    book::CopyContents contents;
    QList<const TKRGroupObject*> met;
    // Walked backwards with prepend, so the lists come out in selection order before they are
    // sorted by index.
    for (qsizetype i = selection.size() - 1; i >= 0; --i) {
        const ObjectRef& entry = selection.at(i);
        const GroupRef group = groupObject(entry.get());
        if (!group) {
            const qsizetype index = indexOfObject(entry.get());
            if (index >= 0 && qualifies(*entry))
                contents.objects.prepend({entry->copy(), book::copyPixelRect(entry->getRect(), m_dpi), index});
            continue;
        }
        // Several members of one group can be selected; the first one met stands for the whole
        // group.
        if (met.contains(group.get()))
            continue;
        met.append(group.get());
        // The members are taken from the group's copy, so that a paste can
        // find them in it.
        const GroupRef copy = group->copy();
        const TKRGroupObject::LeafList leaves = group->allObjects();
        const TKRGroupObject::LeafList copiedLeaves = copy->allObjects();
        // Original and copied leaves are paired by their place in the two lists. Index and frame
        // are asked of the original, which is the one in the page's list, while the copy goes into
        // the dictionary.
        for (qsizetype j = std::min(leaves.size(), copiedLeaves.size()) - 1; j >= 0; --j) {
            const std::shared_ptr<TKRBaseObject>& leaf = leaves.at(j);
            const qsizetype index = indexOfObject(leaf.get());
            if (index >= 0 && qualifies(*leaf))
                contents.members.prepend({copiedLeaves.at(j), book::copyPixelRect(leaf->getRect(), m_dpi), index});
        }
        // The group goes in even when none of its members qualified; pasteObjects passes over a
        // group without a listed member.
        contents.groups.prepend(copy);
    }
    const auto byIndex = [](const book::CopiedObject& a, const book::CopiedObject& b) { return a.zorder < b.zorder; };
    std::stable_sort(contents.objects.begin(), contents.objects.end(), byIndex);
    std::stable_sort(contents.members.begin(), contents.members.end(), byIndex);

    QVariantMap dictionary;
    // A single selected object also leaves its decoration, which pasteCopyInfoDic can put on other
    // objects without pasting anything.
    if (selection.size() == 1 && !m_selectedObjectArray.isEmpty() && qualifies(*m_selectedObjectArray.first()))
        book::writeCopiedDecoration(*m_selectedObjectArray.first(), dictionary);
    if (!contents.isEmpty())
        book::writeCopyContents(contents, dictionary);
    return dictionary;
}

// Encloses the frames as they stand once turned; surplus entries of the longer list are ignored
// and a null object counts as unturned. Frames (10, 10, 20, 20) and (50, 0, 10, 10), both
// unturned, give (10, 0, 50, 30).
QRectF TKRPageObject::getArrayRect(const ObjectList& objects, const QList<QRectF>& rectArray)
{
    QRectF enclosing;
    bool first = true;
    for (qsizetype i = 0; i < objects.size() && i < rectArray.size(); ++i) {
        const double degree = objects.at(i) ? objects.at(i)->rotateDegree() : 0;
        const QRectF turned = TKRUtils::circumscribedRect(rectArray.at(i), degree);
        // The first frame has to replace the default rectangle, which would otherwise pull the
        // origin into the result.
        if (first) {
            enclosing = turned;
            first = false;
            continue;
        }
        const double left = std::min(enclosing.left(), turned.left());
        const double top = std::min(enclosing.top(), turned.top());
        const double right = std::max(enclosing.right(), turned.right());
        const double bottom = std::max(enclosing.bottom(), turned.bottom());
        enclosing = QRectF(left, top, right - left, bottom - top);
    }
    return enclosing;
}

TKRPageObject::ObjOverStatus TKRPageObject::pasteObjects(const QVariantMap& copyDict, const QPointF& mousePoint,
                                                         const QRectF& visibleRect, bool menuFlag)
{
    Q_UNUSED(visibleRect)
    const book::CopyContents contents = book::readCopyContents(copyDict);

    // A member counts only inside one of the copied groups, once.
    QList<book::CopiedObject> members;
    for (const book::CopiedObject& member : contents.members) {
        const bool listed = std::any_of(contents.groups.cbegin(), contents.groups.cend(), [&](const GroupRef& group) {
            return group->isContainGroup(member.object.get(), true);
        });
        // Compared by pointer: two objects that look alike are still two members.
        const bool twice = std::any_of(members.cbegin(), members.cend(), [&](const book::CopiedObject& taken) {
            return taken.object == member.object;
        });
        if (listed && !twice)
            members.append(member);
    }

    const auto photoBoxes = [](const QList<book::CopiedObject>& list) {
        return std::count_if(list.cbegin(), list.cend(), [](const book::CopiedObject& entry) {
            return entry.object->objectType() == TKRBaseObject::BoxType;
        });
    };
    const qsizetype boxes = boxObjectCount() + photoBoxes(contents.objects) + photoBoxes(members);
    // Reaching a limit exactly is allowed, and the object limit is reported when both are
    // exceeded.
    if (m_objectArray.size() + contents.objects.size() + members.size() > kMaxObjectCount)
        return ObjOverObjectLimit;
    if (boxes > kMaxBoxObjectCount)
        return ObjOverBoxLimit;

    QList<Pasted> pasted;
    for (const book::CopiedObject& entry : contents.objects) {
        ObjectRef fresh = entry.object->copy();
        // What was locked or fixed on its page arrives free.
        fresh->setLocked(false);
        if (const auto box = std::dynamic_pointer_cast<TKRBoxObject>(fresh);
            box && box->objectType() == TKRBaseObject::BoxType)
            box->setFixed(false);
        pasted.append({fresh, micrometresFromPixels(entry.pixelRect), entry.zorder, false, 0});
    }
    // Members enter with the dictionary's own object for now; the loop below swaps it for the leaf
    // of a fresh group copy.
    for (const book::CopiedObject& entry : members)
        pasted.append({entry.object, micrometresFromPixels(entry.pixelRect), entry.zorder, true, 0});
    assignPositions(pasted, m_objectArray.size(), textObjectCount());

    // Each copied group that holds a listed member is copied afresh, and its
    // members take the places of the dictionary's.
    GroupList groups;
    QList<bool> handled(contents.groups.size(), false);
    QList<bool> taken(pasted.size(), false);
    for (qsizetype m = pasted.size() - 1; m >= 0; --m) {
        if (!pasted.at(m).member || taken.at(m))
            continue;
        for (qsizetype g = 0; g < contents.groups.size(); ++g) {
            const GroupRef& group = contents.groups.at(g);
            if (handled.at(g) || !group->isContainGroup(pasted.at(m).object.get(), true))
                continue;
            handled[g] = true;
            const GroupRef fresh = group->copy();
            groups.append(fresh);
            groups.append(fresh->involveObjectArray());
            const TKRGroupObject::LeafList leaves = group->allObjects();
            const TKRGroupObject::LeafList freshLeaves = fresh->allObjects();
            for (qsizetype e = 0; e < pasted.size(); ++e) {
                // A leaf's place in the dictionary's group finds its counterpart: the third leaf,
                // at 2, becomes freshLeaves.at(2). An entry outside this group gives -1 and is
                // left as it is.
                const qsizetype at = leaves.indexOf(pasted.at(e).object);
                if (!pasted.at(e).member || taken.at(e) || at < 0 || at >= freshLeaves.size())
                    continue;
                pasted[e].object = freshLeaves.at(at);
                taken[e] = true;
            }
        }
    }

    // These point into pasted, so both sets have to be placed before the sort below moves its
    // entries.
    QList<Pasted*> loose;
    QList<Pasted*> grouped;
    for (Pasted& entry : pasted)
        (entry.member ? grouped : loose).append(&entry);
    place(loose, mousePoint, menuFlag);
    place(grouped, mousePoint, menuFlag);

    // In rising order each position is already the final index once the entries below it are in
    // the list.
    std::stable_sort(pasted.begin(), pasted.end(),
                     [](const Pasted& a, const Pasted& b) { return a.position < b.position; });
    ObjectList objects;
    QList<QRectF> rects;
    QList<qint64> positions;
    for (const Pasted& entry : std::as_const(pasted)) {
        objects.append(entry.object);
        rects.append(entry.rect);
        positions.append(entry.position);
    }
    insertObject(objects, rects, positions, groups);
    return ObjOverNone;
}
