/*
 * Carries out the context menu's commands: guide lines, locking, turning, stacking, groups, image
 * effects, flips, image resets and the change between photo and illustration. The handlers mostly
 * gather the objects concerned from the selection, build a list of new values in the same order
 * and pass both to the page in one call. Thin handlers that differ only in an angle, a number or a
 * flag share one worker method. The effect window is the exception to the single call, since its
 * live preview alters the objects and has to be taken back before the result is applied.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasDialogs.h"
#include "canvas/CanvasEditorsServices.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/ui/InputSource.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ImageEffectSettings.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "platform/LocalizedStrings.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace {

// The position dialog's checks: the range, then the canvas's own value check.
constexpr int kGuideLinePositionCheck = 9;

// Filled by menuGuideLineOf and meaningful only when that returned true; on failure the fields may
// be partly written.
struct MenuGuideLine {
    bool isH = false;
    qint64 index = -1;
};

// The guide line a menu item names; false when the item carries none.
bool menuGuideLineOf(const QVariantMap& item, const TKRPageObject& page, MenuGuideLine* line)
{
    const QString isHKey = QStringLiteral("GuideLineIsH");
    const QString indexKey = QStringLiteral("GuideLineIndex");
    if (!item.contains(isHKey) || !item.contains(indexKey))
        return false;
    line->isH = item.value(isHKey).toBool();
    bool ok = false;
    line->index = item.value(indexKey).toLongLong(&ok);
    // The direction has to be known first, because each has its own count. With three horizontal
    // lines the indexes 0 to 2 pass, and 3 or a value that is not a number fails.
    const qsizetype count = line->isH ? page.guideLineHCount() : page.guideLineVCount();
    return ok && line->index >= 0 && line->index < count;
}

} // namespace

// Lets the user type a new place for one guide line. The stored position is turned into a distance
// from the page's origin in the page's unit, shown in a modal dialog, and the answer is converted
// back the opposite way before the line is moved.
void TKRDocumentView::handleMenuLocation(const QVariantMap& guideLine)
{
    MenuGuideLine line;
    if (!m_pageObject || !menuGuideLineOf(guideLine, *m_pageObject, &line))
        return;
    TKRPageObject& page = *m_pageObject;
    const double position = line.isH ? page.guideLineHAt(line.index) : page.guideLineVAt(line.index);
    const QString label =
        platform::LocalizedStrings::localized(line.isH ? QStringLiteral("STR_POS_Y") : QStringLiteral("STR_POS_X"));
    const int pageUnit = page.getUnitType();
    const double origin = line.isH ? page.originPoint().y() : page.originPoint().x();
    const double dpi = page.getDpi();
    // Percent is of the finish area's side along the line's axis; a zero side
    // gives 0 rather than a value that is no number.
    const double finishSide = line.isH ? page.getFinishAreaHeight() : page.getFinishAreaWidth();
    // The side is in pixels, so the distance is too before the division: 300 pixels from the
    // origin on a side of 1200 show as 25 percent.
    double shown = 0;
    if (pageUnit == foundation::Percent) {
        if (finishSide != 0)
            shown = TKRUtils::convertMicroMUnitTo(foundation::Pixel, position - origin, dpi) / finishSide * 100.0;
    } else {
        shown = TKRUtils::convertMicroMUnitTo(pageUnit, position - origin, dpi);
    }
    if (!std::isfinite(shown))
        shown = 0;

    auto dialog = canvas::makeEnterWindow(1, this);
    if (!dialog)
        return;
    dialog->setInputSourceRef(foundation::InputSource::AsciiCapable);
    dialog->setCheckOption(kGuideLinePositionCheck);
    // The range is as wide as a float allows, which leaves the real judgement of the typed text to
    // checkValue.
    dialog->setRangeMin(-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()));
    dialog->setCustomCheckMethod([this](const QString& text) { return checkValue(text); });
    // Only a result of 1 goes on; with any other the line stays where it is.
    if (dialog->doModal(platform::LocalizedStrings::localized(QStringLiteral("STR_POS_TITLE")), label,
                        TKRUtils::stringWithValue(shown, pageUnit))
        != 1)
        return;

    const QString text = dialog->stringValue();
    double value = 0;
    int unit = -1;
    // A text without a unit reads in the settings' unit; one that names
    // something else than a unit moves nothing.
    bool read = TKRUtils::getValueAndUnitType(&value, &unit, text, true, true, true);
    // The first reading wants a number with a known unit. When that fails, the second accepts a
    // bare number such as 12, while 12 followed by an unknown word leaves that word in unitText
    // and is turned down.
    if (!read) {
        QString unitText;
        read = TKRUtils::getValueAndUnit(&value, &unitText, text, true, true, true) && unitText.trimmed().isEmpty();
        unit = TKRUtils::getSettingUnitType();
    }
    if (!read || !std::isfinite(value))
        return;
    // The reverse of the conversion above: 25 percent of a 1200 pixel side is 300 pixels, which
    // then become micrometres.
    double distance = 0;
    if (unit == foundation::Percent)
        distance = TKRUtils::convertMicroMUnitFrom(foundation::Pixel, finishSide * value / 100.0, dpi);
    else
        distance = TKRUtils::convertMicroMUnitFrom(unit, value, dpi);
    // A finite number can still overflow in the conversion, so the result is checked again before
    // it reaches the page.
    if (!std::isfinite(distance))
        return;
    // The typed value counts from the origin, so the origin is added back to get a page position.
    const double newPosition = origin + distance;
    if (line.isH)
        page.modGuideLineH(line.index, position, newPosition);
    else
        page.modGuideLineV(line.index, position, newPosition);
    rulerViewSetNeedDisplay();
}

void TKRDocumentView::handleMenuDeleteGuideLine(const QVariantMap& guideLine)
{
    MenuGuideLine line;
    if (!m_pageObject || !menuGuideLineOf(guideLine, *m_pageObject, &line))
        return;
    TKRPageObject& page = *m_pageObject;
    // The page is given the position along with the index, so it is read before the line is
    // removed.
    if (line.isH)
        page.removeGuideLineH(line.index, page.guideLineHAt(line.index));
    else
        page.removeGuideLineV(line.index, page.guideLineVAt(line.index));
    rulerViewSetNeedDisplay();
}

// The argument is the item's present tick, so the new status is its opposite: a ticked item
// unlocks. Members of groups are left out and keep their status.
void TKRDocumentView::handleMenuLockedObject(bool checked)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    TKRPageObject::ObjectList objects;
    for (const TKRPageObject::ObjectRef& object : page.getSelectedObjectArray()) {
        if (!page.groupObject(object.get()))
            objects.append(object);
    }
    // The page takes one status per object, in the same order; three loose objects under a ticked
    // item give three times false.
    page.setObjectLockedStatus(objects, QList<bool>(objects.size(), !checked));
    sendSelectedObjectInfo();
    update();
}

// Positive degrees are the ones the right turn passes, negative ones the left turn.
void TKRDocumentView::rotateSelectionByMenu(double degrees)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    m_pageObject->rotateObjectConsideringReverse(m_pageObject->selectedGroupObjectArray(), degrees);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleMenuRight90Rotate() { rotateSelectionByMenu(90); }

void TKRDocumentView::handleMenuLeft90Rotate() { rotateSelectionByMenu(-90); }

void TKRDocumentView::handleMenu180Rotate() { rotateSelectionByMenu(180); }

// Takes 0 for the very front, 1 for one step forward and 2 for one step back; any other number
// sends the selection to the very back.
void TKRDocumentView::handleMenuOrder(int order)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    const TKRPageObject::ObjectList selection = page.getSelectedObjectArray();
    switch (order) {
    case 0:
        page.moveObjectToFrontEnd(selection);
        break;
    case 1:
        page.moveObjectToFront(selection);
        break;
    case 2:
        page.moveObjectToBack(selection);
        break;
    default:
        page.moveObjectToBackEnd(selection);
        break;
    }
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleMenuTopMost() { handleMenuOrder(0); }

void TKRDocumentView::handleMenuTop() { handleMenuOrder(1); }

void TKRDocumentView::handleMenuBottom() { handleMenuOrder(2); }

void TKRDocumentView::handleMenuBottomMost() { handleMenuOrder(3); }

void TKRDocumentView::handleRemoveGroup()
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    // Two selected members of one group name it twice; it is dissolved once.
    QList<TKRPageObject::GroupRef> groups;
    for (const TKRPageObject::ObjectRef& object : page.getSelectedObjectArray()) {
        TKRPageObject::GroupRef group = page.groupObject(object.get());
        if (!group)
            continue;
        // Goes up to the outermost group, so members of different inner groups under one outer
        // group lead to a single entry.
        group = page.upperGroupObject(group);
        if (group && !groups.contains(group)) {
            group->setSelected(true);
            groups.append(group);
        }
    }
    // A separate loop, because dissolving a group changes the membership that groupObject answers
    // from while the list is being built.
    for (const TKRPageObject::GroupRef& group : groups)
        page.removeGroup(group);
    sendSelectedObjectInfo();
    update();
}

// ---- image effects ----

namespace {

// The effect an object has now, or the plain one.
ImageEffect contextMenuEffectOf(const TKRBaseObject& object)
{
    // Handed back as a copy, so callers can alter it freely; the object changes only when the page
    // is given the result.
    const std::shared_ptr<ImageEffect> effect = object.imageEffect();
    return effect ? *effect : ImageEffect();
}

// Writes nothing but the enable flag of the effect with this number, from 0 to 4, and ignores
// other numbers.
void switchContextMenuEffectOff(ImageEffect& effect, int effectType)
{
    switch (effectType) {
    case 0:
        effect.setIsEnableDropShadow(0);
        break;
    case 1:
        effect.setIsEnableKeyLine(0);
        break;
    case 2:
        effect.setIsEnableTone(0);
        break;
    case 3:
        effect.setIsEnableOverlay(0);
        break;
    case 4:
        effect.setIsEnableInvisible(0);
        break;
    default:
        break;
    }
}

} // namespace

// Switches the given effects off on the selected objects. Each object's own effect is copied,
// altered and put at the same place in the list, so the other effects survive and the page gets
// the whole change in one call.
void TKRDocumentView::cancelEffectByMenu(const QList<int>& effectTypes)
{
    if (!m_pageObject)
        return;
    const TKRPageObject::ObjectList selection = m_pageObject->getSelectedObjectArray();
    QList<ImageEffect> effects;
    for (const TKRPageObject::ObjectRef& object : selection) {
        ImageEffect effect = contextMenuEffectOf(*object);
        for (const int type : effectTypes)
            switchContextMenuEffectOff(effect, type);
        effects.append(effect);
    }
    m_pageObject->setImageEffect(selection, effects);
    update();
}

// The list has to name each case of switchContextMenuEffectOff; an effect added there but not here
// would outlast this command.
void TKRDocumentView::handleMenuCancelEffect() { cancelEffectByMenu({0, 1, 2, 3, 4}); }

void TKRDocumentView::handleCancelEffectType(int effectType) { cancelEffectByMenu({effectType}); }

void TKRDocumentView::handleSetSavedEffect(const QVariantMap& savedSetting, int effectType)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // A saved setting comes from a file the user may have edited: each value
    // is brought into range before it reaches a photo.
    const TKRPageObject::ObjectList selection = m_pageObject->getSelectedObjectArray();
    QList<ImageEffect> effects;
    for (const TKRPageObject::ObjectRef& object : selection) {
        ImageEffect effect = contextMenuEffectOf(*object);
        // Laid over the object's present effect rather than a blank one, so what the entry does
        // not set stays as it was.
        objects::setEffectFromSettingsEntry(effect, savedSetting, effectType);
        effects.append(effect);
    }
    m_pageObject->setImageEffect(selection, effects);
    update();
    sendSelectedObjectInfo();
}

// The effect's number doubles as the tab to open.
void TKRDocumentView::handleOpenEffect(int effectType) { openImageEffectWindow(effectType, true); }

// Edits the selection's effects in a window with live preview. It records the state of each
// selected object, runs the window, puts the recorded state back whatever the outcome, and only
// then applies the result through the page.
void TKRDocumentView::openImageEffectWindow(int tabIndex, bool tabCheckOnState)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    // The last selected object stands for the selection: it supplies the values the window starts
    // with, and if it is locked the window does not open.
    const TKRPageObject::ObjectRef last = page.getLastSelectObject();
    if (!last || last->isLocked())
        return;
    // The live preview may take a box's mask or sloppy border away; the
    // snapshots put everything back before the result is applied.
    const TKRPageObject::ObjectList selection = page.getSelectedObjectArray();
    // One entry per selected object in the same order; the loop after the window pairs them by
    // index.
    QVariantList snapshots;
    for (const TKRPageObject::ObjectRef& object : selection) {
        QVariantMap snapshot{{objects::kInsideImageEffect, QVariant::fromValue(contextMenuEffectOf(*object))}};
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        // The cast alone would let illustrations through, since they are box objects as well; the
        // type number keeps masks and borders to photo boxes.
        if (box && object->objectType() == TKRBaseObject::BoxType) {
            if (box->isAppliedSloppyBorder()) {
                snapshot.insert(QStringLiteral("sloppyFilePath"), box->sloppyImagePath());
                snapshot.insert(QStringLiteral("sloppyColor"), QVariant::fromValue(box->sloppyColor()));
            }
            if (box->isAppliedStencil())
                snapshot.insert(QStringLiteral("stencilFilePath"), box->stencilImagePath());
        }
        snapshots.append(snapshot);
    }
    ImageEffect effect = contextMenuEffectOf(*last);
    if (!effect.canSetImageEffect())
        return;
    CanvasEditorsServices* editors = CanvasEditorsServices::instance();
    if (!editors)
        return;
    const int result = editors->runImageEffectWindow(effect, snapshots, tabIndex, tabCheckOnState);

    // Back to the state before the window, without an undo step, so that
    // OK's one step leads from there to the new effect.
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const TKRPageObject::ObjectRef& object = selection.at(i);
        const QVariantMap snapshot = snapshots.at(i).toMap();
        // A new effect for each object, so that no two of them share one and change together.
        object->setImageEffect(
            std::make_shared<ImageEffect>(snapshot.value(objects::kInsideImageEffect).value<ImageEffect>()));
        auto* box = dynamic_cast<TKRBoxObject*>(object.get());
        if (!box || object->objectType() != TKRBaseObject::BoxType)
            continue;
        // The key is there only if the box had a mask before the window, so a box without one is
        // not given any.
        if (snapshot.contains(QStringLiteral("stencilFilePath")))
            box->setStencil(snapshot.value(QStringLiteral("stencilFilePath")).toString());
        if (snapshot.contains(QStringLiteral("sloppyFilePath"))) {
            box->setSloppyBorder(TKRUtils::sloppyBorderBaseImagePath(),
                                 snapshot.value(QStringLiteral("sloppyFilePath")).toString(),
                                 snapshot.value(QStringLiteral("sloppyColor")).value<ColorRGB>());
        }
    }
    // Any result other than 128 ends with the restored state. With 128 the one effect goes to the
    // whole selection, so three objects get three equal copies.
    if (result == 128)
        page.setImageEffect(selection, QList<ImageEffect>(selection.size(), effect));
    update();
    sendSelectedObjectInfo();
}

// ---- object flags and page operations ----

void TKRDocumentView::handleMenuDescription(bool checked)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    TKRPageObject::ObjectList objects;
    // Loops over a copy of the selection, because removeGroup in the body may change the list it
    // came from.
    for (const TKRPageObject::ObjectRef& object : TKRPageObject::ObjectList(page.getSelectedObjectArray())) {
        // A description object stands on its own: its group goes first.
        if (const TKRPageObject::GroupRef group = page.groupObject(object.get()))
            page.removeGroup(group);
        const int type = object->objectType();
        if (type == TKRBaseObject::BoxType || type == TKRBaseObject::TextType)
            objects.append(object);
    }
    // As with locking, the tick is the present state and the objects get the opposite.
    page.setObjectDescriptionStatus(objects, QList<bool>(objects.size(), !checked));
    sendSelectedObjectInfo();
    update();
}

// Takes the state wanted, not the state shown. Boxes inside a group are left as they are.
void TKRDocumentView::fixedBox(bool fixed)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    TKRPageObject::ObjectList boxes;
    for (const TKRPageObject::ObjectRef& object : page.selectingObjectWithType(TKRBaseObject::BoxType)) {
        if (!page.groupObject(object.get()))
            boxes.append(object);
    }
    page.setBoxObjectFixedStatus(boxes, QList<bool>(boxes.size(), fixed));
    sendSelectedObjectInfo();
    update();
}

// The menu passes its tick, which has to be inverted; the shortcut below already passes the wanted
// state.
void TKRDocumentView::handleMenuFixedBox(bool checked) { fixedBox(!checked); }

void TKRDocumentView::shortCutFixedBox(bool fixed) { fixedBox(fixed); }

void TKRDocumentView::handleMenuCancelStencil()
{
    // The check asks about photo boxes, yet the list passed on is the whole selection, whatever
    // types it holds.
    if (!m_pageObject || !m_pageObject->objectSelectingWithType(TKRBaseObject::BoxType))
        return;
    m_pageObject->cancelStencil(m_pageObject->getSelectedObjectArray());
    update();
}

void TKRDocumentView::handleMenuCancelSloppyBorder()
{
    if (!m_pageObject || !m_pageObject->objectSelectingWithType(TKRBaseObject::BoxType))
        return;
    m_pageObject->cancelSloppyBorder(m_pageObject->getSelectedObjectArray());
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleMenuUpdateLatest()
{
    if (!m_pageObject)
        return;
    // Dropping the drawing data makes the next drawing read the files again.
    for (const TKRPageObject::ObjectRef& object : m_pageObject->getSelectedObjectArray())
        object->releaseWithoutMinimumInfo();
    m_pageObject->thumbnailRedraw();
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::reverseByMenu(bool horizontal)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    const TKRPageObject::PlacedList selection = TKRPageObject::asPlaced(m_pageObject->getSelectedObjectArray());
    horizontal ? m_pageObject->horzReverceObject(selection) : m_pageObject->vertReverceObject(selection);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleReverseHorz() { reverseByMenu(true); }

void TKRDocumentView::handleReverseVert() { reverseByMenu(false); }

void TKRDocumentView::handleRasterizeText()
{
    if (!m_pageObject)
        return;
    // In stacking order, so the renderings stack as the texts did.
    TKRPageObject::ObjectList texts;
    // Walks the page's array and not the selection's, whose order may be another.
    for (const TKRPageObject::ObjectRef& object : m_pageObject->getObjectArray()) {
        if (object->isSelected() && object->objectType() == TKRBaseObject::TextType)
            texts.append(object);
    }
    m_pageObject->rasterizeText(texts);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleAddGroup()
{
    if (!m_pageObject)
        return;
    m_pageObject->addGroupWithObjectArray(m_pageObject->getSelectedObjectArray());
    sendSelectedObjectInfo();
    update();
}

// Flips what lies in the named area, regardless of the selection. The same rectangle picks the
// objects and is handed over as the area of the flip. The kind is 1 for horizontal and 2 for
// vertical.
void TKRDocumentView::flipByMenu(int flipKind, const QString& areaTitle)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    const QRectF area = page.getFlipAreaRectFromName(areaTitle);
    page.flipObjects(flipKind, area, page.getObjectArrayInFlipRect(area));
    sendSelectedObjectInfo();
    update();
}

// Uses the whole page as the area and passes the page's objects by way of groupObjectArray, with
// no test of where they lie.
void TKRDocumentView::flipAllByMenu(int flipKind)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    page.flipObjects(flipKind, QRectF(0, 0, page.getPageWidth(), page.getPageHeight()),
                     page.groupObjectArray(page.getObjectArray()));
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleFlipVertical(const QString& areaTitle) { flipByMenu(2, areaTitle); }

void TKRDocumentView::handleFlipHorizontal(const QString& areaTitle) { flipByMenu(1, areaTitle); }

void TKRDocumentView::handleFlipVerticalAll() { flipAllByMenu(2); }

void TKRDocumentView::handleFlipHorizontalAll() { flipAllByMenu(1); }

// Brings photos back to an unturned, unscaled and centred state. The new values are collected in
// copies of each box's information, and the boxes themselves are left alone until the page gets
// both lists at the end. Locked boxes and members of groups are skipped.
void TKRDocumentView::handleMenuImageReset()
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    QList<std::shared_ptr<TKRBoxObject>> boxes;
    QList<QVariantMap> infos;
    for (const TKRPageObject::ObjectRef& object : page.getSelectedObjectArray()) {
        const int type = object->objectType();
        if (type != TKRBaseObject::BoxType && type != TKRBaseObject::IllustType)
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        if (!box || box->isLocked() || page.groupObject(box.get()))
            continue;
        QVariantMap info = box->getInsideInformation();
        info.insert(objects::kInsideImageDegree, 0.0);
        info.insert(objects::kInsideOffsetDegree, 0.0);
        // A free box closes round its photo, where the photo now sits; a
        // fixed box keeps its frame.
        if (!box->isFixed()) {
            // With a sloppy border the frame has to hold the border too, so its larger or smaller
            // rectangle replaces the bare image's.
            QRectF imageRect = box->getImageRect(false);
            if (box->isAppliedSloppyBorder())
                imageRect = box->sloppyRect(imageRect);
            const QPointF offset = box->imageOffsetInBox();
            const double angle = qDegreesToRadians(box->getDegree());
            // The offset runs along the box's own axes, whereas the frame's centre is in page
            // coordinates, so it is turned by the box's angle. An offset of (100, 0) in a box at
            // 90 degrees becomes (0, 100), and a centre at (500, 500) moves to (500, 600).
            const QPointF turned(offset.x() * std::cos(angle) - offset.y() * std::sin(angle),
                                 offset.x() * std::sin(angle) + offset.y() * std::cos(angle));
            QRectF frame(QPointF(), imageRect.size());
            frame.moveCenter(box->getRect().center() + turned);
            info.insert(objects::kInsideRect, frame);
        }
        // For a free box the new frame has already taken over the photo's size and shift, so
        // keeping the old scale or offset would count them twice.
        info.insert(objects::kImageScale, 1.0);
        info.insert(objects::kImageOffset, QPointF());
        boxes.append(box);
        infos.append(info);
    }
    page.imageResetOfBoxObject(boxes, infos);
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleMenuOpenApplications(const QVariantMap& application)
{
    if (!m_pageObject)
        return;
    AppDelegateServices* delegate = AppDelegateServices::instance();
    // An item without a program does nothing.
    const QString program = application.value(QStringLiteral("url")).toString();
    if (!delegate || program.isEmpty())
        return;
    QStringList files;
    for (const std::shared_ptr<TKRBoxObject>& box : m_pageObject->selectingHasImageBoxObject())
        files.append(box->imagePath());
    delegate->openFilesAtProgram(program, files, false);
}

// A ticked item turns the selection into photo boxes, an unticked one into illustrations. New
// objects are built from the original image path and the old inside information, then exchanged
// for the old ones in one page call. Both types pass the filter, so an object already of the
// wanted type is rebuilt too.
void TKRDocumentView::handleMenuIllust(bool checked)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    TKRPageObject::ObjectList made;
    TKRPageObject::ObjectList replaced;
    for (const TKRPageObject::ObjectRef& object : page.getSelectedObjectArray()) {
        const int type = object->objectType();
        if (object->isLocked() || (type != TKRBaseObject::BoxType && type != TKRBaseObject::IllustType))
            continue;
        const auto old = std::dynamic_pointer_cast<TKRBoxObject>(object);
        // Both kinds are rebuilt from the original path, so an object without one stays as it is.
        if (!old || old->imageOriginalPath().isEmpty())
            continue;
        const QVariantMap inside = old->getInsideInformation();
        std::shared_ptr<TKRBoxObject> converted;
        if (checked) {
            converted = std::make_shared<TKRBoxObject>(old->imageOriginalPath(), false);
            converted->setInsideInformation(inside);
        } else {
            // Only the way to an illustration asks for an image; a photo box is made from the path
            // alone.
            if (!old->hasImage())
                continue;
            auto illust = std::make_shared<TKRIllustObject>();
            illust->setImagePath(old->imageOriginalPath());
            // Has to come before the resets below, since it carries over the old object's settings
            // and would undo them if called later.
            illust->setInsideInformation(inside);
            // An illustration is drawn as it is: no frame, mask or border of a photo box.
            illust->setFixed(false);
            illust->cancelStencil();
            illust->cancelSloppyBorder();
            illust->setIsDescription(false);
            converted = illust;
        }
        // The two lists grow together, so each new object stands at the index of the one it
        // replaces.
        made.append(converted);
        replaced.append(object);
    }
    // With nothing converted the page is not called and the view is not refreshed.
    if (made.isEmpty())
        return;
    page.changeBetweenIllustAndImage(made, replaced);
    sendSelectedObjectInfo();
    update();
}
