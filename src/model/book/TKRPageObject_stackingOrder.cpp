// The stacking order: bringing objects forward or backward within their
// class (texts, or the others beneath them), and its repair.

#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"

#include <algorithm>

namespace {

enum class Stacking { Front, Back, FrontEnd, BackEnd };

// One offset per object for a stacking command, from the indexes before any
// move. Each class has a top and a bottom that fill up as objects reach them.
QList<qint64> stackingOffsets(const TKRPageObject::ObjectList& page, const TKRPageObject::ObjectList& objects,
                              Stacking command)
{
    const qint64 n = page.size();
    const qint64 t = TKRPageObject::textObjectCount(page);
    // Index 0: the non-texts, 1: the texts.
    qint64 top[2] = {n - t - 1, n - 1};
    // Non-texts fill the low indexes and texts the high ones. With 5 objects of which 2 are texts,
    // the non-texts span 0 to 2 and the texts 3 to 4.
    qint64 bottom[2] = {0, n - t};
    QList<qint64> offsets;
    for (const TKRPageObject::ObjectRef& object : objects) {
        // A null object or one not on the page still gets an offset of 0, which keeps offsets and
        // objects aligned by index.
        const qint64 i = object ? page.indexOf(object) : -1;
        if (i < 0) {
            offsets.append(0);
            continue;
        }
        const int c = object->objectType() == TKRBaseObject::TextType ? 1 : 0;
        qint64 offset = 0;
        switch (command) {
        case Stacking::Front:
            // An object already at the top stays and lowers the top for the next one. For a, b, c
            // with c then b given, c stays at 2 and b stays at 1 instead of jumping over c.
            offset = i == top[c] ? 0 : 1;
            if (offset == 0)
                --top[c];
            break;
        case Stacking::Back:
            offset = i == bottom[c] ? 0 : -1;
            if (offset == 0)
                ++bottom[c];
            break;
        case Stacking::FrontEnd:
            // The first object given takes the top place, the next the one below. For a, b, c with
            // b then a given, both offsets are 1 and the order becomes c, a, b.
            offset = top[c]-- - i;
            break;
        case Stacking::BackEnd:
            offset = bottom[c]++ - i;
            break;
        }
        offsets.append(offset);
    }
    return offsets;
}

} // namespace

// Applies the offsets one after another, looking up each index afresh because earlier moves shift
// it. Classes are not checked here: keeping texts above the others is up to the offsets passed in.
void TKRPageObject::moveObjectZOrder(const ObjectList& objects, const QList<qint64>& toMove)
{
    // The undo step applies the reverse moves in reverse order.
    ObjectList undoObjects;
    QList<qint64> undoMoves;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const ObjectRef& object = objects.at(i);
        const qsizetype j = object ? m_objectArray.indexOf(object) : -1;
        if (j < 0)
            continue;
        const qint64 offset = i < toMove.size() ? toMove.at(i) : 0;
        object->releaseWithoutMinimumInfo();
        m_objectArray.removeAt(j);
        const qint64 limit = m_objectArray.size();
        // The inner clamp keeps the sum from overflowing, the outer one keeps it a valid insert
        // position. With 3 objects, index 1 and offset 9, limit is 2 and the object lands at 2.
        const qsizetype to = qsizetype(std::clamp<qint64>(j + std::clamp<qint64>(offset, -limit, limit), 0, limit));
        m_objectArray.insert(to, object);
        undoObjects.prepend(object);
        // Records the distance really moved after clamping, here -1 for a move from 1 to 2, not
        // the offset asked for.
        undoMoves.prepend(qint64(j) - qint64(to));
    }
    thumbnailRedraw();
    // Undoing runs this same method, which registers the opposite step in turn and so provides
    // redo.
    registerUndo([this, undoObjects, undoMoves] { moveObjectZOrder(undoObjects, undoMoves); });
}

void TKRPageObject::moveObjectToFront(const ObjectList& objects)
{
    moveObjectZOrder(objects, stackingOffsets(m_objectArray, objects, Stacking::Front));
}

void TKRPageObject::moveObjectToBack(const ObjectList& objects)
{
    moveObjectZOrder(objects, stackingOffsets(m_objectArray, objects, Stacking::Back));
}

void TKRPageObject::moveObjectToFrontEnd(const ObjectList& objects)
{
    moveObjectZOrder(objects, stackingOffsets(m_objectArray, objects, Stacking::FrontEnd));
}

void TKRPageObject::moveObjectToBackEnd(const ObjectList& objects)
{
    moveObjectZOrder(objects, stackingOffsets(m_objectArray, objects, Stacking::BackEnd));
}

void TKRPageObject::moveObjectToFrontEnd()
{
    if (m_objectArray.isEmpty())
        return;
    ObjectList ordered;
    // Two passes put non-texts before texts and keep the existing order within each class.
    for (const bool texts : {false, true}) {
        for (const ObjectRef& object : std::as_const(m_objectArray)) {
            if ((object->objectType() == TKRBaseObject::TextType) == texts)
                ordered.append(object);
        }
    }
    m_objectArray.clear();
    for (const ObjectRef& object : std::as_const(ordered))
        addObject(object);
}
