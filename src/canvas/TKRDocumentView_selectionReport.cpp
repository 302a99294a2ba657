/*
 * Builds the map that describes the current selection and posts it as kDocWndSelectObject.
 * sendSelectedObjectInfo first lets the shell update its buttons, then posts what
 * selectedObjectInfo returns; sendTempShapeObjectInfo does the same for the page's temporary
 * shape, without the buttons. Both builders begin with the object's own attributes and then insert
 * the shared object keys and the page keys, so a later insert replaces an attribute of the same
 * name. Positions are given relative to the page's originPoint.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "platform/NotificationKeys.h"

#include <algorithm>

namespace {

// These numbers are compared with objectType() results, so they have to agree with the model's
// type values. A reported type outside the three gets a plain rectangle in addReportedObjectKeys.
constexpr int kIllustType = 0;
constexpr int kBoxType = 1;
constexpr int kLineType = 2;

// The running type of a member selection: the last entry's type, unless an
// earlier entry is of another kind (rectangles and ellipses are one kind).
int memberSelectionType(const QList<std::shared_ptr<TKRBaseObject>>& entries, int lastType)
{
    int type = lastType;
    // The final entry is left out because its type is already the starting value. A line followed
    // by a box gives the mixed type, while a rectangle followed by an ellipse gives the ellipse's
    // type. An empty or single-entry list returns lastType unchanged.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        if (!TKRBaseObject::isEqualObjectType(entries[i]->objectType(), type))
            return canvas::kMixedSelectionType;
    }
    return type;
}

} // namespace

void TKRDocumentView::sendSelectedObjectInfo()
{
    // The shell may not exist, in which case the report still goes out.
    if (auto* shell = CanvasShellServices::instance()) {
        shell->decideToolButtonsEnabled();
        shell->decideAlignButtonsEnabled();
    }
    postReport(selectedObjectInfo());
}

void TKRDocumentView::sendTempShapeObjectInfo()
{
    postReport(tempShapeObjectInfo());
}

void TKRDocumentView::postReport(const QVariantMap& info)
{
    // The canvas is the sender, which lets an observer tell the reports of several canvases apart.
    platform::NotificationCenter::defaultCenter().post(canvas::kDocWndSelectObject, this,
                                                       {{platform::kNotificationObjectKey, info}});
}

QVariantMap TKRDocumentView::selectedObjectInfo() const
{
    QVariantMap info;
    const auto last = m_pageObject ? m_pageObject->getLastSelectObject() : nullptr;
    // Covers both a missing page and an empty selection. Beyond this point a page is certain, so
    // the code below uses it without testing.
    if (!last) {
        info.insert(objects::kAppMenuObjType, canvas::kNoSelectionType);
        addPageKeys(info);
        return info;
    }

    const auto group = m_pageObject->groupObject(last.get());
    // A group counts as entered when it has tracker objects of its own. The last selected member
    // is then reported; otherwise the group stands for its members as one object.
    const bool entered = group && !group->drawTrackerObjects().isEmpty();
    int type = 0;
    const objects::PlacedObject* reported = nullptr;
    if (!group || entered) {
        type = memberSelectionType(group ? group->drawTrackerObjects() : m_pageObject->getSelectedObjectArray(),
                                   last->objectType());
        reported = last.get();
    } else {
        type = group->objectType();
        const auto members = group->allObjects();
        // With A and B in the group and both selected, the group's own type is reported. If C
        // outside the group is selected too, the type becomes mixed, though the rectangle and
        // attributes still come from the group.
        for (const auto& selected : m_pageObject->getSelectedObjectArray()) {
            if (!members.contains(selected)) {
                type = canvas::kMixedSelectionType;
                break;
            }
        }
        reported = group.get();
    }

    QVariantMap attributes;
    // Moves the rectangle from canvas to page coordinates: with the origin at (10, 20), a left top
    // corner at (110, 70) is reported as (100, 50).
    const QRectF rect = reported->getRealRectAndAttributes(&attributes).translated(-m_pageObject->originPoint());
    info = attributes;
    addReportedObjectKeys(info, *reported, type, rect);
    // True for a member of an entered group; a group reported as a whole gives false here.
    info.insert(canvas::kAppMenuIsGrouped, entered);
    addPageKeys(info);
    return info;
}

QVariantMap TKRDocumentView::tempShapeObjectInfo() const
{
    QVariantMap info;
    const auto shape = m_pageObject ? m_pageObject->tempShapeObject() : nullptr;
    // As above, a missing page and a missing shape give the same short report.
    if (!shape) {
        info.insert(objects::kAppMenuObjType, canvas::kNoSelectionType);
        addPageKeys(info);
        return info;
    }
    QVariantMap attributes;
    const QRectF rect = shape->getRectAndAttributes(&attributes).translated(-m_pageObject->originPoint());
    info = attributes;
    addReportedObjectKeys(info, *shape, shape->objectType(), rect);
    addPageKeys(info);
    return info;
}

// Needs a page, which both callers have checked. The type is the one being reported, not
// necessarily the object's own: in a mixed selection a box or a line gets the plain rectangle and
// none of its special keys.
void TKRDocumentView::addReportedObjectKeys(QVariantMap& info, const objects::PlacedObject& object, int type,
                                            const QRectF& rect) const
{
    const QPointF origin = m_pageObject->originPoint();
    if (type == kLineType) {
        // A line is described by its two end points and gets no rectangle key.
        if (const auto* line = dynamic_cast<const TKRLineObject*>(&object)) {
            info.insert(canvas::kAppMenuStartPoint, line->getStartPoint() - origin);
            info.insert(canvas::kAppMenuEndPoint, line->getEndPoint() - origin);
        }
    } else if (const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
               box && (type == kBoxType || type == kIllustType)) {
        // A box without an image gets no image keys at all, whereas one whose image cannot be read
        // gets the placeholder values below.
        if (box->hasImage()) {
            const bool readable = box->canReadImage();
            if (type == kIllustType) {
                const auto* illust = dynamic_cast<const TKRIllustObject*>(box);
                info.insert(canvas::kAppMenuMagni,
                            readable && illust ? m_pageObject->magnificationIllust(*illust) : 100.0f);
            } else if (readable) {
                info.insert(canvas::kAppMenuMagni, m_pageObject->magnification(*box));
                info.insert(canvas::kAppMenuImageSize, box->getImageRect(false).size());
                info.insert(canvas::kAppMenuImageAngle, box->imageRotationDegreeInBox());
                info.insert(canvas::kAppMenuImageLeftTopPoint,
                            box->imageRealPointWithRotate(true, true, false).leftTop - origin);
            } else {
                // Keeps the same four keys present as for a readable image, at 100 percent and
                // with zero size, angle and position.
                info.insert(canvas::kAppMenuMagni, 100.0);
                info.insert(canvas::kAppMenuImageSize, QSizeF(0, 0));
                info.insert(canvas::kAppMenuImageAngle, 0.0);
                info.insert(canvas::kAppMenuImageLeftTopPoint, QPointF(0, 0));
            }
        }
        info.insert(objects::kAppMenuIsFixd, box->isFixed());
        info.insert(canvas::kAppMenuRectangle, rect);
    } else {
        info.insert(canvas::kAppMenuRectangle, rect);
    }
    info.insert(canvas::kAppMenuIsLocked, object.isLocked());
    info.insert(objects::kAppMenuObjType, type);
    info.insert(canvas::kAppMenuUnitType, m_pageObject->getUnitType());
}

void TKRDocumentView::addPageKeys(QVariantMap& info) const
{
    // Both keys are inserted even without a page, as zeros, so a receiver finds them in each
    // report.
    info.insert(canvas::kAppMenuDpi, m_pageObject ? m_pageObject->getDpi() : 0.0);
    info.insert(canvas::kAppMenuWbSize, m_pageObject ? QSizeF(m_pageObject->getPageWidth(),
                                                              m_pageObject->getPageHeight())
                                                     : QSizeF(0, 0));
}
