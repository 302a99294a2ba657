/*
 * Finds what to say about the object under the pointer and where to say it. Caution and
 * description icons are tested live: the objects are walked from last to first, the pointer is
 * turned back into the object's frame, and a hit puts its text in the shared readout window, which
 * is hidden when nothing matches. Tooltips are prepared ahead: makeTooltip fills two lists with an
 * area and a text per object, and toolTipAt only looks them up when event passes on a request. The
 * lists are snapshots, so they hold only until objects or view change.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/ui/ToolTipRequest.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace {

// How far below an icon its message window starts, in screen points.
constexpr double kCautionMessageDrop = 10;

} // namespace

// ---- caution and description icons ----

void TKRDocumentView::decideShowCautionMessage(const QPointF& point)
{
    if (!m_pageObject)
        return;
    const TKRPageObject& page = *m_pageObject;
    const bool displayDescription = AppDelegateState::sharedInstance().isDisplayDescription();
    const QString descriptionText = platform::localized("STR_MENU_O_P_FORMAT_DESCRIPTION");
    // Raised only by show() below. If no icon answers, or the pointer is over no object, it stays
    // false and the readout is hidden at the end.
    bool shown = false;
    // Icons of objects whose body lies under no part of the pointer say nothing.
    const bool overObject = page.objectHitTest(point) != nullptr;
    const TKRPageObject::ObjectList& objects = page.getObjectArray();
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
        const TKRBaseObject& object = *objects.at(i);
        if (object.isDescription() && !displayDescription)
            continue;
        // Fetched anew for each object and not const, because the box branch slides it along past
        // the caution icons.
        QRectF description = page.calcDescriptionIconRect(object);
        // One pivot serves both directions: the pointer is turned by -degree for the hit test, the
        // icon's centre by +degree to place the window. For an object turned 180 degrees about
        // (100, 100), an icon laid out at (120, 100) is seen at (80, 100), and a pointer there
        // turns back to (120, 100).
        const QPointF centre = page.getViewRectFromLayerRect(object.getRealRect()).center();
        const double degree = object.getDegree();
        // The icons turn with their object; the pointer is turned back into
        // the object's own frame.
        const QPointF turned = TKRUtils::rotatePoint(point, -degree, centre);
        // The icon arrives in the object's unturned frame, so its centre must be turned before
        // mapToGlobal; otherwise the message of a rotated object would open away from the icon.
        auto show = [&](const QString& text, const QRectF& icon) {
            if (!overObject)
                return;
            const QPointF at = TKRUtils::rotatePoint(icon.center(), degree, centre);
            const QPointF global = mapToGlobal(at) + QPointF(0, kCautionMessageDrop);
            TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
            readout.drawRectData(text);
            readout.setFrameTopLeftPoint(
                foundation::WindowMetrics::flippedScreenRect(QRectF(global, QSizeF())).topLeft());
            readout.showWindow();
            shown = true;
        };
        const int type = object.objectType();
        const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
        if (type == TKRBaseObject::BoxType && box && box->canReadImage()) {
            QStringList messages;
            // The messages run parallel to the icons by index; value(k) yields an empty text
            // should one be missing.
            const QList<QRectF> icons = page.calcCautionIconRect(*box, true, &messages);
            for (qsizetype k = 0; k < icons.size(); ++k) {
                const QRectF& icon = icons.at(k);
                if (icon.isEmpty() && description.isEmpty())
                    continue;
                if (icon.contains(turned)) {
                    show(messages.value(k), icon);
                    break;
                }
                // The shift adds up from icon to icon. Past one icon of 20 by 20, a description
                // icon of 16 by 12 has moved 19.5 right and 4 down; an empty icon moves it by half
                // its own size instead.
                if (!icon.isEmpty())
                    description.translate(icon.width() - 0.5, icon.height() / 2 - description.height() / 2);
                else
                    description.translate(description.width() / 2, description.height() / 2);
                if (description.contains(turned)) {
                    show(descriptionText, description);
                    break;
                }
            }
        } else if (type == TKRBaseObject::IllustType && box && box->canReadImage()) {
            // A failed cast leaves the list empty, so the loop below does nothing.
            const auto* illust = dynamic_cast<const TKRIllustObject*>(box);
            QStringList messages;
            const QList<QRectF> icons = illust ? page.calcCautionIconRectIllust(*illust, true, &messages) : QList<QRectF>();
            for (qsizetype k = 0; k < icons.size(); ++k) {
                if (!icons.at(k).isEmpty() && icons.at(k).contains(turned)) {
                    show(messages.value(k), icons.at(k));
                    break;
                }
            }
        } else if (type == TKRBaseObject::TextType && !description.isEmpty() && description.contains(turned)) {
            // No caution icons are worked out for a text, so its description icon is tested
            // exactly where the page puts it.
            show(descriptionText, description);
            break;
        }
    }
    if (!shown)
        TKRCoordPosWindowController::sharedInstance().orderOut();
}

// ---- tooltips ----

void TKRDocumentView::makeTooltip()
{
    // Both lists are cleared before the page check, so a canvas without a page answers no
    // tooltips. They are then filled in step: entry i of each belongs to object i.
    m_tooltipArray.clear();
    m_tooltipRects.clear();
    if (!m_pageObject)
        return;
    const TKRPageObject::ObjectList& objects = m_pageObject->getObjectArray();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const TKRBaseObject& object = *objects.at(i);
        const QRectF view = m_pageObject->getViewRectFromLayerRect(object.getRect());
        // The area is the upright box around the turned object: 100 by 50 at 90 degrees becomes 50
        // by 100. At slanted angles its corners also answer outside the object's outline.
        m_tooltipRects.append(TKRUtils::circumscribedRect(view, object.getDegree()));
        m_tooltipArray.append(getTooltipString(i));
    }
}

// Gathers the facts a tooltip is written from. The object's own attributes go in first, so a key
// inserted later replaces one of the same name. Without a page, or with an index out of range, the
// map is empty.
QVariantMap TKRDocumentView::tooltipDictionary(qsizetype index) const
{
    if (!m_pageObject || index < 0 || index >= m_pageObject->getObjectArray().size())
        return {};
    const TKRPageObject& page = *m_pageObject;
    const TKRBaseObject& object = *page.getObjectArray().at(index);
    // Positions are given relative to the page's origin: with the origin at (10, 20), a line
    // starting at (15, 50) reports (5, 30).
    const QPointF origin = page.originPoint();
    QVariantMap info;
    const QRectF rect = object.getRealRectAndAttributes(&info);
    const int type = object.objectType();
    if (const auto* line = dynamic_cast<const TKRLineObject*>(&object); line && type == TKRBaseObject::LineType) {
        info.insert(canvas::kAppMenuStartPoint, line->getStartPoint() - origin);
        info.insert(canvas::kAppMenuEndPoint, line->getEndPoint() - origin);
    } else {
        info.insert(canvas::kAppMenuRectangle, rect.translated(-origin));
    }
    const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
    if (box && (type == TKRBaseObject::BoxType || type == TKRBaseObject::IllustType) && box->hasImage()) {
        // Only the name is shown, not the folder. For photo.final.jpg the setting chooses between
        // the full name and photo.final, as completeBaseName drops just the last suffix.
        const QFileInfo file(box->imageOriginalPath());
        const bool withExtension = TKRConfigurationData::sharedInstance().configurationBoolData(
            TKRConfigurationData::kThumbnailsInfo, TKRConfigurationData::ThumbnailsInfoKey::FileExtension);
        info.insert(canvas::kTooltipImagePath, withExtension ? file.fileName() : file.completeBaseName());
        // Stays at 100 when the image cannot be read; the page is asked only for readable ones.
        double magnification = 100;
        if (box->canReadImage()) {
            const auto* illust = dynamic_cast<const TKRIllustObject*>(box);
            magnification = type == TKRBaseObject::IllustType && illust ? double(page.magnificationIllust(*illust))
                                                                        : page.magnification(*box);
        }
        info.insert(canvas::kTooltipMagni, magnification);
    }
    info.insert(objects::kAppMenuObjType, type);
    info.insert(canvas::kAppMenuUnitType, page.getUnitType());
    info.insert(canvas::kAppMenuDpi, page.getDpi());
    info.insert(canvas::kAppMenuWbSize, QSizeF(page.getPageWidth(), page.getPageHeight()));
    return info;
}

// Without the editors service the text is empty, but makeTooltip still appends it, which keeps the
// two lists aligned.
QString TKRDocumentView::getTooltipString(qsizetype index) const
{
    const CanvasEditorsServices* editors = CanvasEditorsServices::instance();
    return editors ? editors->Tooltips(tooltipDictionary(index)) : QString();
}

QString TKRDocumentView::toolTipAt(const QPointF& point) const
{
    // The last area is the topmost object's.
    for (qsizetype i = m_tooltipRects.size() - 1; i >= 0; --i) {
        // The first hit ends the search even if its text is empty; objects beneath are not asked.
        if (m_tooltipRects.at(i).contains(point))
            return m_tooltipArray.value(i).toString();
    }
    return {};
}

bool TKRDocumentView::event(QEvent* event)
{
    if (foundation::answerToolTipRequest(this, event, [this](QPoint point) { return toolTipAt(point); }, true))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+Tab and Ctrl+Shift+Tab choose the page tab whatever a menu
        // shortcut says; every other key is left to the menus first.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, hence both keys. Accepting a ShortcutOverride makes
        // Qt deliver the key as an ordinary press instead of firing a shortcut.
        if ((key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// The stored tooltip areas are in view coordinates, so they are measured again once the base class
// has handled the new size.
void TKRDocumentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    makeTooltip();
}
