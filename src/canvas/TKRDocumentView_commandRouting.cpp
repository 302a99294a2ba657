/*
 * Turns notifications from the palettes and panes into changes on the page's selection. A handler
 * typically checks that something is selected, reads its value from the notification, asks the
 * page to apply it, then redraws and sends the selection's values back. Several geometry handlers
 * first compare the wanted value with the present one and stop if nothing would change. The three
 * shape colour handlers share m_tempAttributes, which holds the colours from before a preview
 * until a reset or a final choice. Simple attributes go through one helper, setSelectionAttribute.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasDialogs.h"
#include "canvas/CanvasKeys.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/InputSource.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRLineObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

// How the active canvas answers the tool, align and property-pane commands:
// each guarded, handed to the page (which keeps the undo steps), redrawn and
// reported back.

namespace {

constexpr int kRangeAndCustomCheck = 9;
// These say which pane field was edited. handleChangeObjectRect compares only that field and hands
// the same number on to moveObject, so the values cannot be renumbered here alone.
constexpr int kParamX = 0;
constexpr int kParamEndX = 1;
constexpr int kParamY = 2;
constexpr int kParamEndY = 3;
constexpr int kParamWidth = 4;
constexpr int kParamHeight = 5;

// A missing key gives an invalid QVariant, which callers pass on or convert as it is.
QVariant objectOf(const platform::Notification& notification)
{
    return notification.userInfo.value(platform::kNotificationObjectKey);
}

// The pane's values travel as the notification's object (a dictionary) or as
// the user info itself.
QVariantMap valuesOf(const platform::Notification& notification)
{
    // An empty dictionary counts as none, so the user info is used then as well.
    const QVariant object = objectOf(notification);
    return object.canConvert<QVariantMap>() && !object.toMap().isEmpty() ? object.toMap() : notification.userInfo;
}

// Values are narrowed to float here, and the handlers widen that float again both for comparing
// and for passing on. Comparing against the unrounded double instead could report a change where
// the float is the same.
float singleOf(const QVariant& value) { return foundation::floatValue(value); }

// The page takes one value per object, by position; this gives every object the same one.
template <class T>
QList<double> repeated(T value, qsizetype count)
{
    return QList<double>(count, double(value));
}

} // namespace

// ---- tools ----

void TKRDocumentView::handleRotateR(const Notification&)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // The right turn is +90 and handleRotateL makes the same call with -90. The redraw and the
    // report come after it so that both see the new angle.
    m_pageObject->rotateObjectConsideringReverse(m_pageObject->selectedGroupObjectArray(), 90);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleRotateL(const Notification&)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    m_pageObject->rotateObjectConsideringReverse(m_pageObject->selectedGroupObjectArray(), -90);
    update();
    sendSelectedObjectInfo();
}

// ---- align palette ----

void TKRDocumentView::handlePullObjects(const Notification& notification)
{
    // No selection check is made here; the page gets the command as it comes. The report and
    // redraw run even without a page, unlike in the rotate handlers.
    if (m_pageObject)
        m_pageObject->pullObjects(foundation::intValue(notification.userInfo.value(QStringLiteral("pullType"))));
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleFitObjects(const Notification& notification)
{
    if (m_pageObject)
        m_pageObject->fitSelectedObjects(foundation::intValue(notification.userInfo.value(QStringLiteral("fitType"))));
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleEqualizeObjects(const Notification& notification)
{
    // Same pattern as pulling and fitting: only the key read from the user info and the page
    // method differ.
    if (m_pageObject) {
        m_pageObject->equalizeSelectedObjects(
            foundation::intValue(notification.userInfo.value(QStringLiteral("equalizeType"))));
    }
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::handleAlignObjects(const Notification& notification)
{
    // Without a page there is no unit to show, so no dialog opens, but the palette still gets its
    // report.
    if (!m_pageObject) {
        sendSelectedObjectInfo();
        update();
        return;
    }
    const int alignType = foundation::intValue(notification.userInfo.value(QStringLiteral("alignType")));
    const int pageUnit = m_pageObject->getUnitType();
    auto dialog = canvas::makeEnterWindow(1, this);
    // Stays 0 when no dialog could be made, so the code below, which uses the dialog again, runs
    // only for a dialog that exists and was answered with 1.
    int answer = 0;
    if (dialog) {
        dialog->setInputSourceRef(foundation::InputSource::AsciiCapable);
        dialog->setCheckOption(kRangeAndCustomCheck);
        // The lower bound is the negated maximum because numeric_limits<float>::min() is the
        // smallest positive normal value, not the most negative one. The range only keeps the
        // number within float; the text itself is judged by checkValue.
        dialog->setRangeMin(-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()));
        dialog->setCustomCheckMethod([this](const QString& text) { return checkValue(text); });
        answer = dialog->doModal(platform::LocalizedStrings::localized(QStringLiteral("STR_INTERVAL_TITLE")),
                                 platform::LocalizedStrings::localized(QStringLiteral("STR_INTERVAL_LBL")),
                                 TKRUtils::stringWithValue(0, pageUnit));
    }
    if (answer == 1) {
        double value = 0;
        int unit = -1;
        const QString text = dialog->stringValue();
        // A text that names no unit reads in the page's unit; one that names
        // something else than a unit is no spacing at all.
        bool read = TKRUtils::getValueAndUnitType(&value, &unit, text, true, true, true);
        if (!read) {
            QString unitText;
            // Second try for a text the first call could not read. If it yields 12 with a blank
            // unit, 12 is taken in the page's unit; if any unit text is left over, read stays
            // false and nothing is aligned.
            read = TKRUtils::getValueAndUnit(&value, &unitText, text, true, true, true) && unitText.trimmed().isEmpty();
            unit = pageUnit;
        }
        if (read && std::isfinite(value)) {
            // A percentage refers to the page width for align type 1 and to the height otherwise.
            // 5 % of a page 2000 wide gives 100, which then goes through the conversion as pixels.
            if (unit == foundation::Percent) {
                const double base = alignType == 1 ? m_pageObject->getPageWidth() : m_pageObject->getPageHeight();
                value = value * base / 100.0;
                unit = foundation::Pixel;
            }
            // Everything ends up in one unit before the page sees it; the page's resolution is
            // needed to turn pixels into a length. The result is tested again because the
            // conversion itself may leave the finite range.
            const double distance = TKRUtils::convertMicroMUnitFrom(unit, value, m_pageObject->getDpi());
            if (std::isfinite(distance))
                m_pageObject->alignSelectedObjects(alignType, distance);
        }
    }
    sendSelectedObjectInfo();
    update();
}

// ---- colours ----

void TKRDocumentView::handleTempShapeColor(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    const auto selection = TKRPageObject::asPlaced(m_pageObject->getSelectedObjectArray());
    // Only the first preview records the colours. If a red shape is previewed in blue and then
    // green, the saved colour is still red; recording on each call would save blue and a reset
    // could no longer reach red.
    if (m_tempAttributes.isEmpty())
        m_tempAttributes = TKRPageObject::objectAttributes(selection, objects::kAppMenuColorRGB);
    m_pageObject->setAttribute(selection, objectOf(notification), objects::kAppMenuColorRGB, false);
    update();
}

void TKRDocumentView::handleResetShapeColor(const Notification&)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // With nothing saved there was no preview to undo, and only a redraw follows. The saved
    // colours go to the present selection, so it has to be the one the preview started with.
    // Clearing them lets the next preview record afresh.
    if (!m_tempAttributes.isEmpty()) {
        m_pageObject->setAttribute(TKRPageObject::asPlaced(m_pageObject->getSelectedObjectArray()), m_tempAttributes,
                                   {}, objects::kAppMenuColorRGB, false);
        m_tempAttributes.clear();
    }
    update();
}

void TKRDocumentView::handleShapeColor(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // The choice is final, so the saved colours are dropped and a later reset finds nothing to
    // restore. Unlike preview and reset, the call below leaves setAttribute's last argument at its
    // default.
    m_tempAttributes.clear();
    m_pageObject->setAttribute(TKRPageObject::asPlaced(m_pageObject->getSelectedObjectArray()),
                               objectOf(notification), objects::kAppMenuColorRGB);
    update();
}

// ---- attributes ----

namespace {

// What the selection must consist of before an attribute is applied: anything at all, lines only,
// or texts only.
enum class Guard { Selection, AllLines, AllTexts };

} // namespace

// Common path of the attribute handlers: check the selection, write the notification's object
// under the given key, redraw, and report back if asked. A refused selection leaves the page
// untouched and sends no report.
static void setSelectionAttribute(TKRDocumentView& view, const TKRDocumentView::PageRef& page,
                                  const platform::Notification& notification, const QString& key, Guard guard,
                                  bool report)
{
    if (!page || !page->objectSelecting())
        return;
    // The type guards compare counts. With three objects selected, two of them lines, 2 differs
    // from 3 and the line width is applied to none of them.
    const qsizetype count = page->getSelectedObjectArray().size();
    if (guard == Guard::AllLines && page->selectingObjectWithType(TKRBaseObject::LineType).size() != count)
        return;
    if (guard == Guard::AllTexts && page->selectingObjectWithType(TKRBaseObject::TextType).size() != count)
        return;
    page->setAttribute(TKRPageObject::asPlaced(page->getSelectedObjectArray()), objectOf(notification), key);
    view.update();
    if (report)
        view.sendSelectedObjectInfo();
}

void TKRDocumentView::handleShapeLineSize(const Notification& n)
{
    // The only attribute handler here that does not report the selection back after the change.
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuLineWidth, Guard::AllLines, false);
}

void TKRDocumentView::handleTextFontFamily(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuFontFamily, Guard::AllTexts, true);
}

void TKRDocumentView::handleTextFontSize(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuFontSize, Guard::AllTexts, true);
}

void TKRDocumentView::handleTextKerning(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuUnderKerning, Guard::AllTexts, true);
}

// From here on the guard is Selection, so texts mixed with other objects reach the page. Font
// family, size and kerning are refused for the same mix.
void TKRDocumentView::handleTextVertical(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuVerticalText, Guard::Selection, true);
}

void TKRDocumentView::handleTextBold(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuBoldText, Guard::Selection, true);
}

void TKRDocumentView::handleTextItalic(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuItalicText, Guard::Selection, true);
}

void TKRDocumentView::handleTextUnderLine(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuUnderLineText, Guard::Selection, true);
}

void TKRDocumentView::handleTextAlign(const Notification& n)
{
    setSelectionAttribute(*this, m_pageObject, n, objects::kAppMenuTextAlign, Guard::Selection, true);
}

// ---- geometry ----

void TKRDocumentView::handleChangeObjectRect(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // While a text is being edited the object keeps its rectangle. The report is still sent, so
    // that the pane can go back to the real values instead of the typed ones.
    if (textEditing()) {
        sendSelectedObjectInfo();
        return;
    }
    const QVariantMap values = valuesOf(notification);
    const QPointF origin = m_pageObject->originPoint();
    // An absent type or kind becomes -1, which keeps it apart from a real 0 such as kParamX.
    const QVariant typeValue = values.value(objects::kAppMenuObjType);
    const int type = typeValue.isValid() ? foundation::intValue(typeValue) : -1;
    const QVariant kindValue = values.value(canvas::kAppMenuParamKind);
    const int kind = kindValue.isValid() ? foundation::intValue(kindValue) : -1;
    const QSizeF size = values.value(canvas::kAppMenuSize).toSizeF();
    // The pane's positions are relative to the page's origin, the reverse of what
    // tooltipDictionary does, so the origin is added: with an origin of (10, 20), a typed x of 5
    // becomes 15. Type 2 brings its point under the start point key.
    const QPointF point = (type == 2 ? values.value(canvas::kAppMenuStartPoint).toPointF()
                                     : values.value(canvas::kAppMenuPoint).toPointF())
                          + origin;
    const QPointF end = values.value(canvas::kAppMenuEndPoint).toPointF() + origin;

    const auto entries = m_pageObject->selectedGroupObjectArray();
    if (entries.isEmpty())
        return;
    // One object that differs in the edited field is enough. With objects at x 15 and 40 and a
    // wanted x of 15, the second differs and the move is made. End points count only for lines,
    // and an unknown or absent kind never counts as a change.
    bool changes = false;
    for (const auto& entry : entries) {
        const QRectF rect = entry->getRect();
        const auto* line = dynamic_cast<const TKRLineObject*>(entry.get());
        switch (kind) {
        case kParamX: changes = changes || point.x() != rect.x(); break;
        case kParamY: changes = changes || point.y() != rect.y(); break;
        case kParamEndX: changes = changes || (line && end.x() != line->getEndPoint().x()); break;
        case kParamEndY: changes = changes || (line && end.y() != line->getEndPoint().y()); break;
        case kParamWidth: changes = changes || size.width() != rect.width(); break;
        case kParamHeight: changes = changes || size.height() != rect.height(); break;
        default: break;
        }
    }
    if (!changes)
        return;
    // All entries are passed on, including those already in place; the kind tells the page which
    // of point, end and size was edited.
    m_pageObject->moveObject(entries, point, end, size, kind, type == canvas::kMixedSelectionType);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectAngle(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    if (textEditing()) {
        sendSelectedObjectInfo();
        return;
    }
    const float angle = singleOf(valuesOf(notification).value(objects::kAppMenuAngle));
    const auto entries = m_pageObject->selectedGroupObjectArray();
    // The test is exact, without tolerance, and asks whether at least one entry has another angle.
    // If all have it already, the page is not called at all.
    const bool changes = std::any_of(entries.begin(), entries.end(),
                                     [angle](const auto& entry) { return entry->rotateDegree() != double(angle); });
    if (!changes)
        return;
    m_pageObject->rotateObjectDirect(entries, repeated(angle, entries.size()));
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectMagni(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    if (textEditing()) {
        sendSelectedObjectInfo();
        return;
    }
    const float magni = singleOf(valuesOf(notification).value(canvas::kAppMenuMagni));
    // Works on the members without their groups, and that list can be tested only after it is
    // built, hence a second check for emptiness. There is no comparison with the present
    // magnification here.
    const auto members = TKRPageObject::asPlaced(m_pageObject->selectedObjectArrayWithoutGroup());
    if (members.isEmpty())
        return;
    m_pageObject->changeBoxObjectMagnification(members, repeated(magni, members.size()));
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectRectInBox(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    const QVariantMap values = valuesOf(notification);
    // The point goes on as received, without the page origin that handleChangeObjectRect adds. No
    // comparison comes first, so each notification reaches the page.
    m_pageObject->moveObjectInBox(TKRPageObject::asPlaced(m_pageObject->getSelectedObjectArray()),
                                  values.value(canvas::kAppMenuPoint).toPointF(),
                                  values.value(canvas::kAppMenuSize).toSizeF(),
                                  foundation::intValue(values.value(canvas::kAppMenuParamKind)));
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectAngleInBox(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    const float angle = singleOf(valuesOf(notification).value(canvas::kAppMenuImageAngle));
    const auto& selection = m_pageObject->getSelectedObjectArray();
    // Only photo boxes can count as a change; a selection without one ends here.
    const bool changes = std::any_of(selection.begin(), selection.end(), [angle](const auto& object) {
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        return box && object->objectType() == TKRBaseObject::BoxType && box->imageRotationDegreeInBox() != double(angle);
    });
    if (!changes)
        return;
    // The list of angles is as long as the whole selection, not just its photo boxes, because the
    // two lists are matched by position.
    m_pageObject->changeRotateInBox(TKRPageObject::asPlaced(selection), repeated(angle, selection.size()));
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleChangeObjectMagniInBox(const Notification& notification)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // The pane gives the magnification as displayed, while the box stores a zoom factor. The new
    // zoom is scaled in proportion: a zoom of 1.5 displayed at 75 with 50 wanted becomes 1.5 * 50
    // / 75 = 1.0.
    const float wanted = singleOf(valuesOf(notification).value(canvas::kAppMenuImageMagni));
    const auto& selection = m_pageObject->getSelectedObjectArray();
    QList<double> zooms;
    bool changes = false;
    for (const auto& object : selection) {
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        if (!box || object->objectType() != TKRBaseObject::BoxType) {
            // A filler that keeps zooms aligned with the selection; without it, later boxes would
            // get their neighbour's value.
            zooms.append(0);
            continue;
        }
        // Used as a divisor below. The check is written as !(current > 0) so that NaN is caught
        // along with zero and negative values; isfinite covers infinity.
        const double current = m_pageObject->magnification(*box);
        // A photo the page cannot read shows at 0 %: its zoom cannot be
        // worked out from that and stays as it is.
        if (!(current > 0) || !std::isfinite(current)) {
            zooms.append(box->imageZoomingInBox());
            continue;
        }
        zooms.append(float(box->imageZoomingInBox() * wanted / current));
        // Boxes skipped above never set this, so a selection holding only such boxes leaves the
        // page uncalled.
        changes = changes || current != double(wanted);
    }
    if (!changes)
        return;
    m_pageObject->changeMagniInBox(TKRPageObject::asPlaced(selection), zooms);
    update();
    sendSelectedObjectInfo();
}

// ---- photo box pane, effects ----

void TKRDocumentView::handleEffect(const Notification&) { openImageEffectWindow(); }

void TKRDocumentView::handleMagni(const Notification&)
{
    if (!m_pageObject || !m_pageObject->objectSelecting())
        return;
    // Each reset selects its box: the list is taken before the first.
    const TKRPageObject::ObjectList selection = m_pageObject->getSelectedObjectArray();
    for (const auto& object : selection) {
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        if (!box || object->objectType() != TKRBaseObject::BoxType)
            continue;
        // Starts from the box's present inside information, so entries other than rotation and
        // scale are handed back unchanged.
        QVariantMap info = box->getInsideInformation();
        info.insert(objects::kInsideImageDegree, 0.0);
        info.insert(objects::kImageScale, 1.0);
        m_pageObject->changeObjectInsideInfo(box, info, true);
    }
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleImageEffect(const Notification& notification)
{
    if (!m_pageObject)
        return;
    // An effect that is absent or of another type ends the call before any object is touched.
    const QVariant effectValue = notification.userInfo.value(objects::kInsideImageEffect);
    if (!effectValue.canConvert<ImageEffect>())
        return;
    const ImageEffect effect = effectValue.value<ImageEffect>();
    // One entry per selected object, by position. Locked objects are skipped but still use up
    // their index, so the sender has to leave them a slot. A list that is too short gives empty
    // maps: border and mask are left alone, yet the effect is still set.
    const QVariantList entries = objectOf(notification).toList();
    const auto& selection = m_pageObject->getSelectedObjectArray();
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const auto& object = selection[i];
        if (object->isLocked())
            continue;
        // A preview without shadow or key line shows the box's own border and mask again.
        const QVariantMap entry = entries.value(i).toMap();
        auto* box = dynamic_cast<TKRBoxObject*>(object.get());
        if (box && object->objectType() == TKRBaseObject::BoxType && !effect.isEnableDropShadow()) {
            const QVariant sloppyColor = entry.value(QStringLiteral("sloppyColor"));
            // The border is set only when both the path and a usable colour are there. The mask
            // below has its own condition: the key line must be off as well as the shadow.
            if (entry.contains(QStringLiteral("sloppyFilePath")) && sloppyColor.canConvert<ColorRGB>()) {
                box->setSloppyBorder(TKRUtils::sloppyBorderBaseImagePath(),
                                     entry.value(QStringLiteral("sloppyFilePath")).toString(),
                                     sloppyColor.value<ColorRGB>());
            }
            if (!effect.isEnableKeyLine() && entry.contains(QStringLiteral("stencilFilePath")))
                box->setStencil(entry.value(QStringLiteral("stencilFilePath")).toString());
        }
        // Reaches all unlocked objects, not only photo boxes. It is set on the object directly
        // rather than through a page call, and no report follows.
        object->setImageEffectParts(effect);
    }
    update();
}

// ---- zoom pane ----

namespace {

// The middle of the visible part of the canvas.
QPointF centerPointView(const TKRDocumentView& view) { return view.visibleRect().center(); }

} // namespace

void TKRDocumentView::handleLupeExpand(const Notification&)
{
    sendSelectedObjectInfo();
    // The command carries no pointer position, so the middle of the visible part is given as the
    // point. The last argument selects the direction: 1 here, 2 in handleLupeReduction. The
    // selection is reported both before and after the change.
    changeScaleRatio(false, centerPointView(*this), 1);
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::handleLupeReduction(const Notification&)
{
    sendSelectedObjectInfo();
    changeScaleRatio(false, centerPointView(*this), 2);
    update();
    sendSelectedObjectInfo();
}
