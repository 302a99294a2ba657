/*
 * Lays out one page's canvas above a status bar and keeps both in step with application
 * notifications. A zoom choice, from the field or the pop-up slider, is not applied directly: it
 * is posted as a notification, and the view whose page was last announced as active picks it up,
 * rescales the canvas and then rewrites the status bar. Display switches arrive as notifications
 * too, and their values are read from the stored configuration. The free functions at the end do
 * the counting and arithmetic without touching a widget.
 */
#include "app/windows/TKRMainView.h"

#include "app/windows/PageZoom.h"
#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/TKRSliderWindowController.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using platform::LocalizedStrings;
using Arg = foundation::TextFormat::Argument;
using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;

QPixmap image(const char* name)
{
    return foundation::uiPixmap(QLatin1String(name));
}

// Reads the stored value at the moment of the call, so a switch has to be saved before its toggle
// notification is posted; otherwise the views would apply the old state.
bool windowFlag(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kDocumentWindowSetting,
                                                                        key);
}

// Callers write to their widget only when there is a result, so a failed format leaves the
// previous text standing.
std::optional<QString> localizedFormat(const QString& key, const std::vector<Arg>& arguments)
{
    return foundation::TextFormat::format(LocalizedStrings::localized(key), arguments);
}

} // namespace

// The page source is kept and called again for every count, the first time already in this
// constructor, so it has to be usable as soon as it is passed in.
TKRMainView::TKRMainView(BookPages bookPages, QWidget* parent)
    : QWidget(parent)
    , m_bookPages(std::move(bookPages))
{
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    m_scrollView = new CanvasScrollView(this);
    m_documentView = new TKRDocumentView;
    m_scrollView->setDocumentView(m_documentView);
    // A page set before the view was laid out was fitted into a placeholder
    // size; it fits again once the visible area takes its real size.
    m_scrollView->viewport()->installEventFilter(this);
    m_horizontalScroller = m_scrollView->horizontalScrollBar();
    m_verticalScroller = m_scrollView->verticalScrollBar();
    for (QScrollBar* scroller : {m_horizontalScroller, m_verticalScroller})
        connect(scroller, &QScrollBar::actionTriggered, this,
                [this, scroller](int action) { scrollDocumentWnd(scroller, action); });

    m_statusBar = new QWidget(this);
    m_statusBar->setFocusPolicy(Qt::NoFocus);
    m_bookInfoText = new QLabel(m_statusBar);
    // The product line gives way to the fields on its right; it may be cut.
    m_bookInfoText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pageSizeText = new QLabel(m_statusBar);
    m_scaleCombo = new QComboBox(m_statusBar);
    m_scaleCombo->setEditable(true);
    // Without this, confirming a typed zoom would add it to the list of levels.
    m_scaleCombo->setInsertPolicy(QComboBox::NoInsert);
    m_scaleCombo->setFocusPolicy(Qt::ClickFocus);
    m_scaleCombo->setMinimumContentsLength(6);
    m_scaleSliderBtn = new MouseOverButton(m_statusBar);
    m_scaleSliderBtn->setFocusPolicy(Qt::NoFocus);
    m_imageCntText = new QLabel(m_statusBar);

    auto* bar = new QHBoxLayout(m_statusBar);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->setSpacing(6);
    bar->addWidget(m_bookInfoText, 1);
    // The product line ends 10 points before the page size, whatever the width.
    bar->addSpacing(10 - bar->spacing());
    bar->addWidget(m_pageSizeText);
    bar->addWidget(m_scaleCombo);
    bar->addWidget(m_scaleSliderBtn);
    bar->addWidget(m_imageCntText);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_scrollView, 1);
    column->addWidget(m_statusBar);

    fillScaleCombo();
    fillBookInfo();
    updateImageCntlbl();
    m_scaleSliderBtn->setNormalImage(image("docwindow_btn_magnifier"));
    m_scaleSliderBtn->setMouseOverImage(image("docwindow_btn_magnifier_hov"));
    m_scaleSliderBtn->setAlternateImage(image("docwindow_btn_magnifier_pus"));
    m_scaleSliderBtn->setDisabledImage(image("docwindow_btn_magnifier_dis"));
    m_scaleSliderBtn->setImage(m_scaleSliderBtn->normalImage());

    // A pick from the list, or a typed text confirmed. The field sees one
    // Return twice (itself and through the combo): only a text the user
    // changed since it was last taken counts.
    connect(m_scaleCombo, &QComboBox::activated, this, [this] { editScaleComboBox(); });
    connect(m_scaleCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // QLineEdit clears its modified flag when text is set from code, so neither a list pick
        // nor the zoom written by updateStatusBar is mistaken for typing. Clearing it by hand
        // below makes the second signal of the same Return fall through.
        QLineEdit* field = m_scaleCombo->lineEdit();
        if (!field->isModified())
            return;
        field->setModified(false);
        editScaleComboBox();
    });
    connect(m_scaleSliderBtn, &QAbstractButton::clicked, this, [this] { openScaleSliderWnd(); });

    // The callbacks capture this, so their registrations are held in guards that belong to the
    // view.
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [this, &center](const QString& name, std::function<void(const platform::Notification&)> fn) {
        m_observers.emplace_back(center, center.addObserver(name, nullptr, std::move(fn)));
    };
    observe(canvas::kToggleRuler, [this](const auto&) { toggleRuler(); });
    observe(canvas::kToggleGuideLine, [this](const auto&) { toggleGuideLine(); });
    observe(canvas::kToggleAbsorbGuide, [this](const auto&) { toggleAbsorbGuide(); });
    observe(canvas::kToggleSmartbGuide, [this](const auto&) { toggleSmartGuide(); });
    observe(canvas::kActiveDocumentWindow, [this](const auto& n) { activeDocumentWindow(n); });
    // A book being read is built on its task's worker, and widgets belong to
    // the main thread: the count is then updated from the event loop.
    observe(objects::kObjectsChangeNotification, [this](const auto&) {
        if (QThread::currentThread() == thread())
            updateImageCntlbl();
        else
            platform::queueOnMainThread(this, [this] { updateImageCntlbl(); });
    });
}

TKRMainView::~TKRMainView() = default;

// The fit entry has to stay first: editScaleComboBox recognises it by index 0.
void TKRMainView::fillScaleCombo()
{
    m_scaleCombo->clear();
    m_scaleCombo->addItem(LocalizedStrings::localized(QStringLiteral("STR_MENU_M_RATE_FIT")));
    m_scaleCombo->addItems(app::zoomLevelTitles(TKRSystemSettings::sharedInstance()));
}

// Called once, from the constructor, so the line shows the book attributes as they were stored
// when the view was made.
void TKRMainView::fillBookInfo()
{
    m_bookInfoText->setText(
        app::productLine(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes)));
}

// The canvas gets the page before it is sized, so that the size is worked out for the new page.
// The size and zoom texts are not written here; that is left to updateStatusBar.
void TKRMainView::setPageObject(const PageRef& page)
{
    m_pageObject = page;
    m_documentView->setPageObject(page);
    m_documentView->calcViewSize(getDocViewSize(), true);
}

QRectF TKRMainView::getDocViewSize() const
{
    // The rulers sit in the viewport's margins and the scroll bars beside it,
    // so the viewport alone is the visible area, rulers or not.
    const QWidget* content = m_scrollView->viewport();
    // With rulers passed as false the offset and the two zero widths play no part: a viewport of
    // 800 by 600 gives the rectangle 0, 0, 800, 600.
    return app::visibleDocumentArea(QSizeF(content->size()), QPointF(content->geometry().topLeft()), 0, 0, false);
}

// Refits the canvas as well as writing the texts, which is why a resize of the viewport and a
// change of the rulers both come through here. Without a page it does nothing.
void TKRMainView::updateStatusBar()
{
    if (!m_pageObject)
        return;
    m_documentView->calcViewSize(getDocViewSize(), false);
    const int unit = m_pageObject->getUnitType();
    static const char* const sizeFormats[] = {"STR_DOCUMENT_SIZE_FORMAT_MM", "STR_DOCUMENT_SIZE_FORMAT_INCH",
                                              "STR_DOCUMENT_SIZE_FORMAT_PIXEL", "STR_DOCUMENT_SIZE_FORMAT_PERCENT"};
    // The format table has one entry per unit, in the order of the unit values and one place
    // lower. A unit outside it ends the update here, with the canvas refitted but the size, zoom
    // and count texts left as they were.
    if (unit < foundation::Millimetre || unit > foundation::Percent)
        return;
    const double dpi = m_pageObject->getDpi();
    // The page is measured in pixels, and its own resolution gives the physical size: 3000 pixels
    // at 300 dpi show as 10 inches or 254 millimetres.
    const double width = TKRUtils::convertUnitFrom(foundation::Pixel, unit, m_pageObject->getPageWidth(), dpi);
    const double height = TKRUtils::convertUnitFrom(foundation::Pixel, unit, m_pageObject->getPageHeight(), dpi);
    if (const auto text = localizedFormat(QLatin1String(sizeFormats[unit - 1]), {Arg::ofReal(width), Arg::ofReal(height)}))
        m_pageSizeText->setText(*text);
    // The ratio is a plain factor, so 0.5 is shown as 50. Setting the edit text leaves the combo's
    // current index alone, which editScaleComboBox has to allow for.
    const QString percent = LocalizedStrings::localized(QStringLiteral("STR_DOCUMENT_UNIT_PERCENT"));
    if (const auto text = localizedFormat(QStringLiteral("STR_DOCUMENT_FORMAT_SCALE"),
                                          {Arg::ofText(percent), Arg::ofReal(m_pageObject->getScaleRatio() * 100)}))
        m_scaleCombo->setEditText(*text);
    updateImageCntlbl();
}

bool TKRMainView::eventFilter(QObject* watched, QEvent* event)
{
    // The canvas's own new size can bring scrollers in or out, which resizes
    // the area again; a few rounds settle it.
    if (event->type() == QEvent::Resize && watched == m_scrollView->viewport() && m_refitDepth < 3) {
        // A resize caused by the refit arrives while updateStatusBar is still running, so the
        // depth counts nested calls. Depths 0, 1 and 2 refit; a fourth nested resize passes
        // without one, which ends a loop of scrollers appearing and disappearing.
        ++m_refitDepth;
        updateStatusBar();
        --m_refitDepth;
    }
    return QWidget::eventFilter(watched, event);
}

// Without a page source the list is empty and the count shown is zero.
void TKRMainView::updateImageCntlbl()
{
    const qint64 count = app::photoCount(m_bookPages ? m_bookPages() : QList<PageRef>());
    if (const auto text = localizedFormat(QStringLiteral("STR_DOCUMENT_FORMAT_IMAGECOUNT"), {Arg::ofInteger(count)}))
        m_imageCntText->setText(*text);
}

void TKRMainView::editScaleComboBox()
{
    const QString text = m_scaleCombo->currentText();
    // The index alone is not enough: after a fit it stays 0 while the field shows the resulting
    // percentage, and a zoom typed over that would be taken for another fit. The value -1 is the
    // request for fit.
    if (m_scaleCombo->currentIndex() == 0 && text == m_scaleCombo->itemText(0)) {
        postZoom(-1);
        return;
    }
    if (const auto request = app::zoomRequestFromText(text)) {
        postZoom(*request);
        return;
    }
    // The text gave no zoom, so the field is put back to the current one.
    updateStatusBar();
}

// Reaches this view again only through its scale observer, which it holds while its page is
// active. The observer is registered for any sender, so a request posted elsewhere is applied in
// the same way.
void TKRMainView::postZoom(double zoom)
{
    platform::NotificationCenter::defaultCenter().post(canvas::kChangeScaleDocumentWindow, this,
                                                       {{platform::kNotificationObjectKey, zoom}});
}

void TKRMainView::openScaleSliderWnd()
{
    auto& slider = TKRSliderWindowController::sharedInstance();
    // One slider serves all views, so each opening claims it; otherwise its moves would still go
    // to the view that opened it before.
    slider.setDelegate(this);
    slider.setBackgroundColor();
    // The top middle of the button, y up: the slider opens upward from there.
    const QPoint top = m_scaleSliderBtn->mapToGlobal(QPoint(m_scaleSliderBtn->width() / 2, 0));
    const QPointF anchor = foundation::WindowMetrics::flippedScreenRect(QRectF(QPointF(top), QSizeF())).topLeft();
    slider.setPosition(anchor, false);
    slider.setSliderPosition(canvas::zoomSliderPosition(m_documentView->getScaleRatio()));
    slider.showWindow();
}

void TKRMainView::movedThumbnailSlider(QSlider* slider)
{
    if (slider)
        postZoom(canvas::zoomFromSliderValue(slider->value()));
}

// Qt emits the action after moving the slider position but before changing the value, so value()
// still tells where the scroller stood. With a range of 0 to 1000 and the value at 500, a page
// step forward asks for 0.7 and goes to 700; from 900 it asks for 1.1 and is held at 1000.
void TKRMainView::scrollDocumentWnd(QScrollBar* scroller, int action)
{
    if (!scroller)
        return;
    const int range = scroller->maximum() - scroller->minimum();
    // A scroller with nothing to scroll has a range of zero, which must not become a divisor.
    const double fraction = range > 0 ? double(scroller->value() - scroller->minimum()) / range : 0;
    const auto request = app::scrollerRequest(action, fraction);
    // The knob already places the canvas where it stands; the arrows keep
    // their usual line steps.
    if (!request || action == QAbstractSlider::SliderMove)
        return;
    // Set as the slider position so the action's own step does not follow;
    // the scroller keeps it within its range.
    const double target = scroller->minimum() + range * *request;
    scroller->setSliderPosition(int(std::lround(std::clamp(target, double(scroller->minimum()),
                                                           double(scroller->maximum())))));
    update();
    m_documentView->rulerViewSetNeedDisplay();
}

void TKRMainView::activeDocumentWindow(const platform::Notification& notification)
{
    // Dropped before any test, so that a view stops following zoom requests as soon as another
    // page is announced. If page 3 becomes active, the view of page 2 ends here without an
    // observer and the view of page 3 registers a new one.
    m_scaleObserver.reset();
    const QVariant number = notification.userInfo.value(platform::kNotificationObjectKey);
    if (!m_pageObject || !number.isValid() || number.toLongLong() != m_pageObject->getPageNum())
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    m_scaleObserver = platform::ObserverGuard(
        center, center.addObserver(canvas::kChangeScaleDocumentWindow, nullptr,
                                   [this](const platform::Notification& n) { changeScaleDocumentWindow(n); }));
}

// The new ratio is set before the canvas is sized, and scrolling comes last, when the scrollers
// and the visible area have settled. A centre point is optional; requests from postZoom carry
// none.
void TKRMainView::changeScaleDocumentWindow(const platform::Notification& notification)
{
    const float zoom = app::clampZoomRequest(notification.userInfo.value(platform::kNotificationObjectKey).toDouble());
    m_documentView->setScaleRatio(zoom);
    m_documentView->calcViewSize(getDocViewSize(), true);
    updateStatusBar();
    const QVariant center = notification.userInfo.value(canvas::kCenterPoint);
    if (m_pageObject && center.isValid()) {
        const QPointF v = m_pageObject->getViewPointFromLayerPoint(center.toPointF());
        const QRectF visible = getDocViewSize();
        // Half the visible area is taken off to bring the point to the middle, but not beyond the
        // top or left edge: a point at 1000, 300 in an area of 800 by 800 scrolls to 600, 0.
        m_documentView->scrollPoint(
            QPointF(std::max(0.0, v.x() - visible.width() / 2), std::max(0.0, v.y() - visible.height() / 2)));
    }
    update();
    m_documentView->rulerViewSetNeedDisplay();
}

void TKRMainView::toggleRuler()
{
    const int unit = TKRConfigurationData::sharedInstance().configurationIntData(
        TKRConfigurationData::kDocumentWindowSetting, WindowKey::DocumentWindowRulerUnit);
    m_documentView->setShowRulerSwitch(windowFlag(WindowKey::DocumentWindowVisibleRuler), unit);
    // The rulers take room from the viewport, so the canvas has to be fitted again.
    updateStatusBar();
}

void TKRMainView::toggleGuideLine()
{
    m_documentView->setShowGuideLineSwitch(windowFlag(WindowKey::DocumentWindowVisibleGuide));
}

void TKRMainView::toggleAbsorbGuide()
{
    m_documentView->setAdsorbToGuideLine(windowFlag(WindowKey::DocumentWindowAbsorbGuide));
}

// One notification covers two separate settings, the guide and the pointer.
void TKRMainView::toggleSmartGuide()
{
    m_documentView->setShowSmartGuideSwitch(windowFlag(WindowKey::DocumentWindowVisibleSmartGuide));
    m_documentView->setShowSmartPointerSwitch(windowFlag(WindowKey::DocumentWindowVisibleSmartPointer));
}

namespace app {

qint64 photoCount(const QList<std::shared_ptr<TKRPageObject>>& pages)
{
    qint64 count = 0;
    for (const auto& page : pages) {
        if (!page)
            continue;
        for (const auto& object : page->getObjectArray()) {
            // The cast drops objects that are not boxes, and the type test drops classes derived
            // from the box that report another type. A photo placed twice counts twice.
            const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
            if (box && box->objectType() == TKRBaseObject::BoxType && box->hasImage() && !box->isRasterization())
                ++count;
        }
    }
    return count;
}

// The result may leave the range of 0 to 1, as with 0.9 becoming 1.1; the caller has to clamp it.
// Jumps to either end give no request, like the arrows.
std::optional<double> scrollerRequest(int action, double fraction)
{
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        return fraction - 0.2;
    case QAbstractSlider::SliderPageStepAdd:
        return fraction + 0.2;
    case QAbstractSlider::SliderMove:
        return fraction;
    default:
        return std::nullopt;
    }
}

QRectF visibleDocumentArea(const QSizeF& content, const QPointF& contentOffset, double verticalScrollerWidth,
                           double horizontalScrollerHeight, bool rulers)
{
    double width = content.width();
    double height = content.height();
    if (rulers) {
        // With a content width of 800, a scroller of 16 and an offset of 6, the remaining 10 are
        // taken off and 790 is left.
        width -= verticalScrollerWidth - contentOffset.x();
        height -= horizontalScrollerHeight - contentOffset.y();
    }
    return QRectF(0, 0, width, height);
}

QString productLine(const QVariantMap& bookAttributes)
{
    QStringList parts;
    for (const QString& key : {settings::kBookTypeValue, settings::kSizeValue, settings::kPageValue,
                               settings::kFinishValue, settings::kColorSpaceValue}) {
        const QString value = bookAttributes.value(key).toString();
        if (!value.isEmpty())
            parts.append(value);
    }
    // Empty values were skipped above, so the filled ones close up and the gaps move to the end:
    // with no size stored, the page text comes second. Padding keeps the line at five parts and
    // four separating spaces.
    while (parts.size() < 5)
        parts.append(QString());
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (QString& part : parts)
        part = values.stringFromCharset(part);
    return parts.join(QLatin1Char(' '));
}

} // namespace app
