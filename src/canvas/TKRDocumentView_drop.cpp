/*
 * Turns files and palette items dragged onto the canvas into changes of the current page. The
 * enter event judges the payload once and stores the verdict in m_dropRefused, which the move and
 * drop events obey. Moves over a filled photo box place m_dropBox there and remember the box in
 * m_dropBoxTarget; a single photo released on it replaces that box's picture. The drop runs
 * through performDragOperation, which reads the payload by source type and passes it to the
 * matching photo, decoration, layout, guide-line or template code. m_dropBox must stay visible
 * until the target is read, since a hidden one counts as no target.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasInput.h"
#include "canvas/CanvasMaterialAlerts.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/CanvasSloppyColorSource.h"
#include "canvas/TKRDropBox.h"
#include "foundation/BaseThumbnailItem.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"
#include "settings/AppDelegateState.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The palette tab types a drop can come from.
enum DropSourceType {
    // Stands for a source that is no thumbnail grid, such as another application; the payload is
    // then read from the URLs. The other values must match the numbers a grid's type() returns,
    // because dropSourceType passes them on unchanged.
    kDropOutside = -1,
    kDropLayoutBox = 0,
    kDropStencil = 1,
    kDropSloppy = 2,
    kDropFolder = 4,
    kDropOrganizer = 9,
    kDropBoard = 11,
    kDropIllust = 12,
    kDropGuideLine = 13,
    kDropPageTemplate = 14,
    kDropPirolexFolder = 16,
};

struct DropPaletteType {
    int type;
    // Points at the shared constant instead of copying it, so building the table at start-up does
    // not depend on that string being constructed already.
    const QString* name;
};

const DropPaletteType kDropPaletteTypes[] = {
    {kDropLayoutBox, &foundation::kBoxThumbnailDragging},
    {kDropStencil, &foundation::kStencilThumbnailDragging},
    {kDropSloppy, &foundation::kSloppyThumbnailDragging},
    {kDropFolder, &foundation::kFolderThumbnailDragging},
    {kDropOrganizer, &foundation::kOrganizerThumbnailDragging},
    {kDropBoard, &foundation::kBoardThumbnailDragging},
    {kDropIllust, &foundation::kIllustThumbnailDragging},
    {kDropGuideLine, &foundation::kGuideLineThumbnailDrapping},
    {kDropPageTemplate, &foundation::kPageTemplateThumbnailDrapping},
    {kDropPirolexFolder, &foundation::kPirolexFolderThumbnailDrapping},
};

// The palette items a payload may hold; the canvas reads their fields by key.
const QString kDockingBoxItemClass = QStringLiteral("DockingBoxThumbnailItem");
const QString kDockingGuideLineItemClass = QStringLiteral("DockingGuideLineThumbnailItem");
const QString kDockingPageTemplateItemClass = QStringLiteral("DockingPageTemplateThumbnailItem");
const QString kDropItemFilePath = QStringLiteral("_filePath");
const QString kDropItemBoxInfoDic = QStringLiteral("_boxInfoDic");
const QString kDropItemHorizontalReverse = QStringLiteral("_horizontalReverse");
const QString kDropItemVerticalReverse = QStringLiteral("_verticalReverse");
const QString kDropItemDispose = QStringLiteral("_dispose");
const QString kDropItemGuideLineInfoDic = QStringLiteral("_guideLineInfoDic");
// The entries of organizer and collaboration-folder payloads.
const QString kDropEntryFilePath = QStringLiteral("filePath");
const QString kDropEntryOriginalPath = QStringLiteral("originalPath");
const QString kDropEntryRorate = QStringLiteral("rorate");

// Gives null for a type outside the table, kDropOutside included, so the pointer has to be tested
// before use.
const QString* dropPaletteTypeName(int type)
{
    for (const DropPaletteType& entry : kDropPaletteTypes)
        if (entry.type == type)
            return entry.name;
    return nullptr;
}

// Looks for any format in the table, not just the one belonging to the grid's own type;
// dropPalettePayload makes that stricter match at the drop.
bool hasDropPaletteType(const QMimeData* data)
{
    for (const DropPaletteType& entry : kDropPaletteTypes)
        if (data->hasFormat(platform::pasteboardMimeType(*entry.name)))
            return true;
    return false;
}

// Casting null gives null, so a drag without a source object and one from some other widget both
// end up as kDropOutside.
const BaseThumbnailView* dropSourceGrid(const QObject* source)
{
    return dynamic_cast<const BaseThumbnailView*>(source);
}

int dropSourceType(const QObject* source)
{
    const BaseThumbnailView* grid = dropSourceGrid(source);
    return grid ? int(grid->type()) : kDropOutside;
}

QStringList dropFilePaths(const QMimeData* data)
{
    QStringList paths;
    // A URL that is not local keeps its full text, which the existence check in dropPhotos then
    // treats as a file path.
    for (const QUrl& url : data->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    return paths;
}

// A number that is an integer, else 0.
qint64 dropIntegerValue(const QVariant& value)
{
    // Integer types alone pass: an int 90 gives 90, while the double 90.0 and the text "90" both
    // give 0, which means no rotation to replaceBoxPhoto.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return 0;
    }
}

// The item's fields the canvas reads, by their archive keys.
QVariantMap dropItemFields(const platform::ArchiveDecoder& item)
{
    QVariantMap fields;
    fields.insert(kDropItemFilePath, item.decodeString(kDropItemFilePath));
    // Fields that belong to another class are left out of the map, not filled in. A reader asking
    // for one gets an invalid QVariant, which converts to false or to an empty map.
    if (item.className() == kDockingBoxItemClass) {
        fields.insert(kDropItemBoxInfoDic, item.decodeValue(kDropItemBoxInfoDic));
        fields.insert(kDropItemHorizontalReverse, item.decodeBool(kDropItemHorizontalReverse));
        fields.insert(kDropItemVerticalReverse, item.decodeBool(kDropItemVerticalReverse));
        fields.insert(kDropItemDispose, item.decodeBool(kDropItemDispose));
    } else if (item.className() == kDockingGuideLineItemClass) {
        fields.insert(kDropItemGuideLineInfoDic, item.decodeValue(kDropItemGuideLineInfoDic));
    }
    return fields;
}

// The decoded payload of a palette drag: path strings (folder, illustrations),
// dictionaries (organizer, collaboration folder) or item fields; entries of
// the wrong kind are left out. A class off the list or a damaged archive
// gives nothing.
QVariantList dropPalettePayload(const QMimeData* data, int type)
{
    const QString* name = dropPaletteTypeName(type);
    if (!name)
        return {};
    const QString mime = platform::pasteboardMimeType(*name);
    if (!data->hasFormat(mime))
        return {};
    // A new palette item class has to be added here, and in dropItemFields if it brings fields of
    // its own; otherwise its drops reach performDragOperation with an empty payload or without
    // those fields.
    static const QSet<QString> allowed = {foundation::kThumbnailListClassName, BaseThumbnailItem::kClassName,
                                          kDockingBoxItemClass, kDockingGuideLineItemClass,
                                          kDockingPageTemplateItemClass};
    const auto list = platform::ArchiveDecoder::fromData(data->data(mime), allowed);
    // An item archived without the surrounding list is turned down too, since the code below finds
    // its entries through kThumbnailListKey.
    if (!list || list->className() != foundation::kThumbnailListClassName)
        return {};
    QVariantList payload;
    switch (type) {
    case kDropFolder:
    case kDropIllust:
        for (const QVariant& entry : list->decodeValue(foundation::kThumbnailListKey).toList())
            if (entry.typeId() == QMetaType::QString)
                payload.append(entry);
        break;
    case kDropOrganizer:
    case kDropPirolexFolder:
        for (const QVariant& entry : list->decodeValue(foundation::kThumbnailListKey).toList())
            if (entry.typeId() == QMetaType::QVariantMap)
                payload.append(entry);
        break;
    default:
        for (const platform::ArchiveDecoder& item : list->decodeObjectArray(foundation::kThumbnailListKey))
            payload.append(dropItemFields(item));
        break;
    }
    return payload;
}

// Tests the type number as well as the real class, so after a true result the same cast cannot
// give null. The lock test keeps locked boxes from becoming targets for photos.
bool isDropPhotoBox(const TKRPageObject::ObjectRef& object)
{
    return object && object->objectType() == TKRBaseObject::BoxType && !object->isLocked()
           && std::dynamic_pointer_cast<TKRBoxObject>(object);
}

} // namespace

// ---- Qt's drag events ----

const QObject* TKRDocumentView::dropSource(const QDropEvent* event) const
{
    return m_dropSourceForTesting ? m_dropSourceForTesting : event->source();
}

void TKRDocumentView::dragEnterEvent(QDragEnterEvent* event)
{
    // Palette drags of another process carry nothing the canvas may trust:
    // only their file URLs would count, and they carry none.
    const bool fromHere = m_dropSourceForTesting || BaseThumbnailView::isDropFromThisApplication(event);
    // The verdict is stored because the move and drop events consult it instead of judging the
    // data again. Passing null for a foreign drag sends draggingEntered to its URL test.
    m_dropRefused = !draggingEntered(event->mimeData(), fromHere ? dropSource(event) : nullptr);
    if (m_dropRefused) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TKRDocumentView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_dropRefused) {
        event->ignore();
        return;
    }
    draggingUpdated(event->mimeData(), dropSource(event), event->position(), canvas::modifierFlags(event->modifiers()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Hiding the drop box is enough to cancel the target: dropPhotos does not ask for m_dropBoxTarget
// while the drop box is hidden, so the reference can stay as it is.
void TKRDocumentView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Qt tells no end of a drag: leaving is the last word a canvas hears.
    m_dropBox->hide();
    event->accept();
}

void TKRDocumentView::dropEvent(QDropEvent* event)
{
    // A refused drag stops at the first operand, so its payload is never decoded. The drop box is
    // hidden only after the operation, because dropPhotos tests whether it is visible and under
    // the pointer.
    const bool done = !m_dropRefused
                      && performDragOperation(event->mimeData(), dropSource(event), event->position(),
                                              canvas::modifierFlags(event->modifiers()));
    m_dropBox->hide();
    if (!done) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// ---- acceptance and feedback ----

bool TKRDocumentView::draggingEntered(const QMimeData* data, const QObject* source) const
{
    if (!data)
        return false;
    // A palette format counts only together with a grid as the source; in other cases the URLs
    // decide.
    if (dropSourceGrid(source) && hasDropPaletteType(data))
        return true;
    // From here on it is all or nothing: two photos and a text file dragged together are refused.
    // dropPhotos is more lenient and leaves out single files that fail its own checks.
    if (!data->hasUrls())
        return false;
    // Judged from the files' headers, never by decoding them.
    for (const QString& path : dropFilePaths(data))
        if (!TKRUtils::isImageFileWithUti(path))
            return false;
    return true;
}

void TKRDocumentView::draggingUpdated(const QMimeData* data, const QObject* source, const QPointF& point,
                                      quint64 flags)
{
    if (!m_pageObject)
        return;
    if (const BaseThumbnailView* grid = dropSourceGrid(source)) {
        // A replacement takes exactly one photo, so a multiple selection gets no drop box.
        if (grid->selectCount() >= 2) {
            m_dropBox->hide();
            return;
        }
        const qint64 type = grid->type();
        // These three grid types deliver photos that can replace a picture. For the rest the drop
        // box is left untouched, and dropPhotos looks for no target when illustrations are
        // dropped.
        if (type != kDropFolder && type != kDropOrganizer && type != kDropPirolexFolder)
            return;
    } else if (data->urls().size() >= 2) {
        m_dropBox->hide();
        return;
    }

    const TKRPageObject& page = *m_pageObject;
    std::shared_ptr<TKRBoxObject> box;
    qint64 boxIndex = TKRPageObject::kNotFound;
    // Takes the first unlocked photo box in the order pointOnObjects gives, passing over locked
    // boxes and other kinds of objects on the way.
    for (const qint64 index : page.pointOnObjects(point)) {
        const TKRPageObject::ObjectRef object = page.getObjectArray().value(index);
        if (isDropPhotoBox(object)) {
            box = std::dynamic_pointer_cast<TKRBoxObject>(object);
            boxIndex = index;
            break;
        }
    }
    // Shift asks for a new object instead of a replacement. An empty box needs no drop box either,
    // because dropPhotos fills it directly, and a description box counts only while descriptions
    // are displayed.
    if (!box || (flags & objects::kShiftKeyMask)
        || (box->isDescription() && !AppDelegateState::sharedInstance().isDisplayDescription()) || !box->hasImage()) {
        m_dropBox->hide();
        return;
    }
    // Holding Command leaves position and target as they were last set, so the drop box stays put
    // while the pointer crosses other filled boxes. Without Command it follows the box under the
    // pointer: a centre at (200, 150) puts its corner at (163, 113).
    if (!(flags & objects::kCommandKeyMask)) {
        const QPointF centre = page.getViewRectFromLayerRect(box->getRect()).center();
        m_dropBox->setGeometry(int(centre.x() - 37), int(centre.y() - 37), TKRDropBox::kSize, TKRDropBox::kSize);
        m_dropBox->setBoxObjectIndex(boxIndex);
        // Held weakly, so remembering the box does not keep it alive once the page lets go of it;
        // dropBoxTarget checks it again at the drop.
        m_dropBoxTarget = box;
    }
    m_dropBox->show();
    m_dropBox->raise();
}

// ---- the drop ----

bool TKRDocumentView::performDragOperation(const QMimeData* data, const QObject* source, const QPointF& point,
                                           quint64 flags)
{
    if (!data || !m_pageObject)
        return false;
    const int type = dropSourceType(source);
    QVariantList payload;
    if (type == kDropOutside) {
        for (const QString& path : dropFilePaths(data))
            payload.append(path);
    } else {
        payload = dropPalettePayload(data, type);
    }
    // Catches a grid type missing from the table, an absent format and a damaged archive alike.
    // Past this point payload.first() has an element to return.
    if (payload.isEmpty())
        return false;

    // The materials of one item: only the first dragged item counts.
    const QVariantMap first = payload.first().toMap();
    switch (type) {
    case kDropLayoutBox: {
        TKRPageObject& page = *m_pageObject;
        int status = TKRPageObject::LayoutDone;
        page.setLayoutBox(TKRBoxTemplate::templateOfMap(first.value(kDropItemBoxInfoDic).toMap()),
                          page.getLayerPointFromViewPoint(point), first.value(kDropItemHorizontalReverse).toBool(),
                          first.value(kDropItemVerticalReverse).toBool(), first.value(kDropItemDispose).toBool(),
                          &status, 0);
        endDrop();
        // The drop counts as performed even when the layout did not fit: the user learns of it
        // from the alert, not from a refused drag. The object limit selects alert 0, any other
        // failure alert 1.
        if (status != TKRPageObject::LayoutDone)
            showObjectMaxAlert(status == TKRPageObject::LayoutObjectLimit ? 0 : 1);
        return true;
    }
    case kDropStencil:
    case kDropSloppy:
    case kDropBoard:
        return dropDecoration(type, first, point, source);
    case kDropGuideLine:
        // An item without this dictionary yields an empty map, which setGuideLineData turns into
        // two empty position lists.
        setGuideLineData(first.value(kDropItemGuideLineInfoDic).toMap());
        endDrop();
        return true;
    case kDropPageTemplate:
        return dropPageTemplate(first);
    case kDropFolder:
    case kDropOrganizer:
    case kDropIllust:
    case kDropPirolexFolder:
    case kDropOutside:
        return dropPhotos(type, payload, point, flags);
    default:
        return false;
    }
}

// A board belongs to the page and needs no object under the pointer, so it is settled before the
// hit test. Stencils and borders go to boxes, and the drop fails when the pointer meets nothing or
// a single object that is no box.
bool TKRDocumentView::dropDecoration(int sourceType, const QVariantMap& item, const QPointF& point,
                                     const QObject* source)
{
    TKRPageObject& page = *m_pageObject;
    QString path = item.value(kDropItemFilePath).toString();
    if (sourceType == kDropSloppy) {
        // The border is shown by its preview image beside it.
        const QFileInfo info(path);
        // Replaces the last suffix only: "frames/a.b.png" becomes "frames/a.b.jpg". Both the
        // existence test and the border call below use the new path.
        path = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".jpg");
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        canvas::warnMissingMaterialFile(path);
        return false;
    }
    if (sourceType == kDropBoard) {
        page.setBoard(path);
        endDrop();
        return true;
    }

    const qint64 index = page.pointOnObject(point);
    if (index == TKRPageObject::kNotFound)
        return false;
    const TKRPageObject::ObjectRef hit = page.getObjectArray().value(index);
    const TKRPageObject::GroupRef group = page.groupObject(hit.get());
    TKRPageObject::ObjectList targets;
    // A group whose drawTrackerObjects() is empty is treated as a whole, and each box in it gets
    // the decoration. Otherwise just the object under the pointer does, even if it sits in a
    // group.
    if (!group || !group->drawTrackerObjects().isEmpty()) {
        if (hit->objectType() != TKRBaseObject::BoxType)
            return false;
        targets.append(hit);
    } else {
        for (const auto& member : group->allObjects())
            if (member->objectType() == TKRBaseObject::BoxType)
                targets.append(member);
    }
    // The colour comes from the widget the drag started in, if it offers one; with any other
    // source the border is black.
    const auto* sloppySource = dynamic_cast<const CanvasSloppyColorSource*>(source);
    const ColorRGB colour = sloppySource ? sloppySource->sloppyColor() : ColorRGB::blackColorRGB();
    // One drop, one undo step, whatever the number of boxes.
    page.undoManager().beginUndoGrouping();
    for (const TKRPageObject::ObjectRef& target : targets) {
        if (sourceType == kDropStencil) {
            page.setStencil({target}, {path});
            page.changeStencilTemplateImageFlag({target}, {false});
        } else {
            page.setSloppyBorder({target}, {path}, {colour});
            page.changeSloppyTemplateImageFlag({target}, {false});
        }
    }
    page.undoManager().endUndoGrouping();
    endDrop();
    return true;
}

bool TKRDocumentView::dropPageTemplate(const QVariantMap& item)
{
    return applyPageTemplate(item.value(kDropItemFilePath).toString());
}

std::shared_ptr<TKRBoxObject> TKRDocumentView::dropBoxTarget() const
{
    // Only the box the drop box was shown for, while it is still on this page.
    const TKRPageObject::ObjectRef object = m_dropBoxTarget.lock();
    if (!object || m_pageObject->indexOfObject(object.get()) < 0)
        return nullptr;
    auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
    // isDropPhotoBox has to be tested first: its true result proves that the cast above succeeded,
    // so box is not null when hasImage() is called.
    return isDropPhotoBox(object) && box->hasImage() ? box : nullptr;
}

bool TKRDocumentView::dropPhotos(int sourceType, const QVariantList& payload, const QPointF& point, quint64 flags)
{
    TKRPageObject& page = *m_pageObject;
    const bool dictionaries = sourceType == kDropOrganizer || sourceType == kDropPirolexFolder;
    QVariantList kept;
    // Unusable entries are left out one by one, with a warning except for files that are no image.
    // The whole entry is kept, not just its path, because an organizer map also holds the original
    // path and rotation read further down.
    for (const QVariant& entry : payload) {
        const QString path = dictionaries ? entry.toMap().value(kDropEntryFilePath).toString() : entry.toString();
        if (!QFileInfo::exists(path)) {
            canvas::warnMissingMaterialFile(path);
            continue;
        }
        if (!TKRUtils::isRgbColorModel(path)) {
            canvas::warnFileFormat(path);
            continue;
        }
        if (!TKRUtils::isImageFileWithUti(path))
            continue;
        // A photo whose picture cannot be read would become an empty box.
        if (!TKRUtils::isReadableImage(path)) {
            canvas::warnUnreadableFile(path);
            continue;
        }
        kept.append(entry);
    }
    // Leaves before the selection is reset, so a drop without a single usable file keeps the
    // page's selection as it was.
    if (kept.isEmpty())
        return false;

    page.resetSelectedObjects();
    int status = TKRPageObject::LayoutDone;
    std::shared_ptr<TKRBoxObject> target;
    if (sourceType == kDropIllust) {
        page.DropIllustImageForThumbnail(kept, point, &status);
    } else if (kept.size() == 1) {
        const bool shift = flags & objects::kShiftKeyMask;
        // A release on the visible drop box goes to the box remembered in m_dropBoxTarget,
        // whatever other objects lie under the pointer.
        if (!m_dropBox->isHidden() && m_dropBox->containsPoint(point))
            target = dropBoxTarget();
        // Filling an empty box takes a drag of exactly one entry. If three photos were dragged and
        // two were left out, kept.size() is 1 but payload.size() is 3, so the remaining photo goes
        // to DropImageForThumbnail instead.
        if (!target && !shift && payload.size() == 1) {
            // Locked objects are looked through, an illustration stops the search, and the first
            // unlocked photo box ends it whether empty or not. A filled box therefore gives no
            // target here; its picture is replaced only through the drop box.
            for (const qint64 index : page.pointOnObjects(point)) {
                const TKRPageObject::ObjectRef object = page.getObjectArray().value(index);
                if (object->isLocked())
                    continue;
                if (object->objectType() == TKRBaseObject::IllustType)
                    break;
                if (isDropPhotoBox(object)) {
                    auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
                    if (!box->hasImage())
                        target = box;
                    break;
                }
            }
        }
    }
    if (target) {
        const QVariant entry = kept.first();
        QString path = dictionaries ? entry.toMap().value(kDropEntryFilePath).toString() : entry.toString();
        qint64 rotation = 0;
        // An organizer entry names the original file and its rotation under separate keys, and
        // both are used here. Other sources give the path checked above and a rotation of 0.
        if (sourceType == kDropOrganizer) {
            path = entry.toMap().value(kDropEntryOriginalPath).toString();
            rotation = dropIntegerValue(entry.toMap().value(kDropEntryRorate));
        }
        replaceBoxPhoto(target, path, rotation);
    } else if (sourceType != kDropIllust) {
        page.DropImageForThumbnail(kept, point, sourceType, &status);
    }
    m_dropBox->hide();
    // Replacing a photo leaves status at LayoutDone, so this alert can only concern objects being
    // added.
    if (status != TKRPageObject::LayoutDone)
        showObjectMaxAlert(status == TKRPageObject::LayoutObjectLimit ? 0 : 1);
    endDrop();
    return true;
}

void TKRDocumentView::replaceBoxPhoto(const std::shared_ptr<TKRBoxObject>& box, const QString& path, qint64 rotation)
{
    TKRPageObject& page = *m_pageObject;
    // Starts from the box's present entries, so keys not overwritten below keep their values.
    // Angle, offset and scale belonged to the previous picture and return to neutral.
    QVariantMap info = box->getInsideInformation();
    // The dropped file is the photo's original, as for a photo dropped as a
    // new object: the saved book, the use badges and the book's photo list
    // name it, not the photo the box showed before.
    info.insert(objects::kInsidePath, path);
    info.insert(objects::kInsideOriginalPath, path);
    info.insert(objects::kInsideImageDegree, 0.0);
    info.insert(objects::kImageOffset, QPointF());
    info.insert(objects::kImageScale, 1.0);
    // The rotation delivered with the photo is stored apart from the angle reset above: an
    // organizer value of 90 gives an image degree of 0.0 and an offset degree of 90.
    info.insert(objects::kInsideOffsetDegree, rotation);
    page.undoManager().beginUndoGrouping();
    // The box stops being a template's first: the palettes, told of the new
    // photo by the change below, count the box by its original then.
    page.changeObjectTemplateImageFlag(box, false);
    page.changeObjectInsideInfo(box, info, true);
    page.undoManager().endUndoGrouping();
    // Called once the undo group is closed, so it stands outside the step that undoes the photo
    // change.
    page.checkImageSize(path);
}

// Needs a page, which performDragOperation has tested before any of its branches get here. Without
// a shell the page selection is skipped, but the redraw and the selection info still go ahead.
void TKRDocumentView::endDrop()
{
    if (CanvasShellServices* shell = CanvasShellServices::instance())
        shell->selectPage(m_pageObject->getPageNum());
    update();
    sendSelectedObjectInfo();
}
