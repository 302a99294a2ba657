/*
 * Builds the autolayout window and ties its photo pane, page pane, banners and buttons together
 * for one book. Book data and photos come in through the setters and are handed on to the two pane
 * controllers, which also hold the edit state that decides whether cancelling asks a question.
 * Finishing, cancelling and the close box each do their asking and stop the panes' thumbnail work
 * before the window goes. A completed close ends in windowWillClose, which stores the layout and
 * posts m_retCode; its receiver may destroy this controller, so nothing may touch members after
 * that. Most placement is worked out y up and flipped into widget coordinates.
 */
#include "autolayout/TKRAutolayoutWindowController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/TKRAutolayoutContentView.h"
#include "autolayout/TKRAutolayoutImageView.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "autolayout/TKRAutolayoutSplitView.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "catalogue/TKRAutoLayoutBookSpecUtilty.h"
#include "foundation/FoundationKeys.h"
#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PaneHolder.h"
#include "model/book/BookAlerts.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredRecords.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kAutolayoutBannerTop = 6;
constexpr int kAutolayoutBannerHeight = 30;
constexpr int kAutolayoutBookBannerWidth = 360;
constexpr int kAutolayoutLayoutSetBannerWidth = 300;
// Room for an arrow at either side of the page pane: the left arrow starts 22 before the pane, so
// a pane inset by 28 puts it at x = 6 in the holder.
constexpr int kAutolayoutArrowMargin = 28;
constexpr int kAutolayoutBottomButtonWidth = 110;
// The least height of the photos' area above the pages.
constexpr double kAutolayoutUpperAreaHeight = 300;
const QColor kAutolayoutTextGrey = QColor::fromRgbF(0.2f, 0.2f, 0.2f);

// A stored number; anything else counts as missing.
std::optional<double> autolayoutStoredNumber(const QVariantMap& stored, int key)
{
    // A missing number stays distinct from a stored 0, which is a valid x or y.
    return settings::numberValue(stored, TKRConfigurationData::keyString(key, TKRConfigurationData::kAutolayoutInfo));
}

// Used both when the window frame is stored and when it is read back, so the two flips cancel out
// as long as the primary screen keeps its height. Without a screen the height is 0.
double autolayoutScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// A rectangle given y up in a parent of that height, as the parent's widget coordinates.
QRect autolayoutWidgetRect(const QRectF& yUp, double parentHeight)
{
    // Example: y 10 and height 30 in a parent 100 high give a top of 100 - 10 - 30 = 60. toRect
    // rounds fractions to whole pixels.
    return QRectF(yUp.x(), parentHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height()).toRect();
}

// The same flip the other way; the formula is its own inverse, so a top of 60 with height 30 in a
// parent of 100 gives y 10 again.
QRectF autolayoutYUpRect(const QRect& rect, double parentHeight)
{
    return QRectF(rect.x(), parentHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

MouseOverButton* autolayoutPictureButton(QWidget* parent, const QString& stem, const char* tipKey)
{
    auto* button = new MouseOverButton(parent);
    button->setStatePictures(stem);
    const QString tip = platform::localized(tipKey);
    // Without a picture the button would be blank, so the tip's text stands in as its title.
    if (button->image().isNull())
        button->setTitle(tip);
    button->setToolTip(tip);
    return button;
}

QPushButton* autolayoutBarButton(QWidget* parent, const char* titleKey)
{
    auto* button = new QPushButton(parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kAutolayoutTextGrey);
    button->setPalette(palette);
    const QString title = platform::localized(titleKey);
    // The tip holds the whole title because the text below may be shortened to the 110 - 16 = 94
    // pixels left for it.
    button->setToolTip(title);
    // Centred, shortened in the middle when it does not fit.
    button->setText(button->fontMetrics().elidedText(title, Qt::ElideMiddle, kAutolayoutBottomButtonWidth - 16));
    return button;
}

} // namespace

TKRAutolayoutWindowController::TKRAutolayoutWindowController()
    : m_thumbCacheManager(std::make_unique<TKRAutoLayoutThumbnailCache>())
{
    // Comes first, since every later step uses the widgets and pane controllers made here. The
    // thumbnail cache already exists by then, as the photo pane is given a plain pointer to it.
    buildWindow();
    m_retCode = 0;
    m_bookchangeImageView->updateAlbumInfo(QString());
    m_layoutsetImageView->updateLayoutSetInfo(QString());
    // The flag is read once, here, and set back to false in windowWillClose, so it doesn't carry
    // over to a window built after that.
    setHiddenControl(AppDelegateState::sharedInstance().isMoveAutolayoutFromTemplate());
    makeMenus();
    m_thumbViewCtrl->setUpDragOperation();
    observeNotifications();
    setAutolayoutDictionary(platform::UserDefaults::standard().value(
        TKRConfigurationData::categoryString(TKRConfigurationData::kAutolayoutInfo)));
}

TKRAutolayoutWindowController::~TKRAutolayoutWindowController()
{
    // The callbacks capture this and use the panes, so they are dropped before the panes are.
    m_observers.clear();
    // The window is made by the constructor and ended only here. The panes
    // wait for their workers while serving the event loop: they go while the
    // window is whole. The window itself may be in its own close.
    m_window->setChooserOpenQuery({});
    m_window->setShouldClose({});
    m_window->setWillClose({});
    m_thumbViewCtrl.reset();
    m_pageViewCtrl.reset();
    m_window->hide();
    // Deleted later, not at once: this destructor can run from the window's own closeEvent, and
    // closeWithoutQuestion still writes a member of the window after close() returns.
    m_window->deleteLater();
}

void TKRAutolayoutWindowController::buildWindow()
{
    m_window = new TKRAutolayoutWindow;
    m_window->setWindowTitle(platform::localized("STR_AUTO_WINDOWTITLE"));
    m_window->setMinimumSize(kMinimumWidth, kMinimumHeight);
    m_window->resize(kMinimumWidth + 240, kMinimumHeight + 160);
    QPalette background = m_window->palette();
    background.setColor(QPalette::Window, QColor(238, 238, 238));
    m_window->setPalette(background);
    auto* content = new TKRAutolayoutContentView(m_window);
    m_window->setCentralWidget(content);

    m_verticalSplitView = new TKRAutolayoutSplitView(Qt::Vertical, content);
    // Has no parent yet; adding it to the vertical splitter below gives it one.
    m_horizontalSplitView = new TKRAutolayoutSplitView(Qt::Horizontal);
    // The panes sit inside their places: the information pane moved by (3, 2)
    // and 3 narrower, 5 lower (y up), the photo pane by (0, 2) likewise, the
    // page area between its arrows.
    auto* imageInfoView = new PaneHolder(QMargins(3, 3, 0, 2));
    auto* thumbView = new PaneHolder(QMargins(0, 3, 3, 2));
    auto* pageView = new PaneHolder(QMargins(kAutolayoutArrowMargin, 0, kAutolayoutArrowMargin, 0));
    m_imageInfoView = imageInfoView;
    m_thumbView = thumbView;
    m_pageView = pageView;

    // The panes' factories are optional: without the first the information holder stays empty, and
    // without the other the photo pane is given a null expand view.
    const Panes& panes = PanesHook::instance();
    if (panes.imageInfoPane) {
        m_imageInfoCtrl = panes.imageInfoPane();
        imageInfoView->setPane(m_imageInfoCtrl);
    }
    m_thumbViewCtrl = std::make_unique<TKRAutolayoutThumbnailViewController>(
        panes.expandModeView ? panes.expandModeView() : nullptr);
    m_thumbViewCtrl->setThumbCacheManager(m_thumbCacheManager.get());
    thumbView->setPane(m_thumbViewCtrl.get());
    m_pageViewCtrl = std::make_unique<TKRAutolayoutPageViewController>();
    pageView->setPane(m_pageViewCtrl.get());
    // The page pane reports its page count as a step code, which only changes the book banner.
    m_pageViewCtrl->thumbView()->setPageCountListener(
        [this](const QString& stepCode) { updateAlbumInfoFromPageStr(stepCode); });

    // The order of adding is the order on screen: information left of the photos, and both above
    // the pages.
    m_horizontalSplitView->addWidget(imageInfoView);
    m_horizontalSplitView->addWidget(thumbView);
    m_verticalSplitView->addWidget(m_horizontalSplitView);
    m_verticalSplitView->addWidget(pageView);
    // QSplitter scales these to the width it has, so they act as a starting ratio of 240 to 1000,
    // kept when no horizontal divider was stored.
    m_horizontalSplitView->setSizes({240, 1000});
    // Both splitters share one constraint, which tells them apart by isVertical.
    for (TKRAutolayoutSplitView* split : {m_verticalSplitView, m_horizontalSplitView}) {
        split->setPositionConstraint(
            [this](const TKROrgSplitView& s, double proposed, int) { return constrainSplitPosition(s, proposed); });
        // Dragging a divider can change the page pane's height without resizing the window, so the
        // arrows have to follow here too.
        connect(split, &QSplitter::splitterMoved, this, [this] { setPositionOfArrowBtn(); });
    }

    auto makeArrow = [this, pageView](bool left, void (TKRAutolayoutWindowController::*action)()) {
        auto* arrow = new MouseArrowButton(pageView);
        arrow->setIsLeftButton(left);
        connect(arrow, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
        return arrow;
    };
    m_thumbLeftBtn = makeArrow(true, &TKRAutolayoutWindowController::thumbLeftBtn);
    m_thumbRightBtn = makeArrow(false, &TKRAutolayoutWindowController::thumbRightBtn);
    pageView->onResized = [this] { setPositionOfArrowBtn(); };

    m_bookchangeImageView = new TKRAutolayoutImageView(content);
    m_layoutsetImageView = new TKRAutolayoutImageView(content);
    // A child of the layout-set banner, not of the content: it is placed in the banner's
    // coordinates and disappears with it in setHiddenControl.
    m_layoutSetSelectButton =
        autolayoutPictureButton(m_layoutsetImageView, QStringLiteral("bookchange"), "STR_AUTO_SELECT_LAYOUT");
    m_setOptionButton = autolayoutPictureButton(content, QStringLiteral("auto_setting"), "STR_AUTO_SET_OPTION");
    m_customLayoutSaveButton =
        autolayoutPictureButton(content, QStringLiteral("auto_save"), "STR_AUTO_SAVE_CUSTOM_LAYOUT");
    connect(m_layoutSetSelectButton, &QAbstractButton::clicked, this, [this] { selectLayoutSet(); });
    connect(m_setOptionButton, &QAbstractButton::clicked, this, [this] { setOption(); });
    connect(m_customLayoutSaveButton, &QAbstractButton::clicked, this, [this] { saveCustomLayout(); });
    // The choice windows come from their own code; without them there is nothing to choose in.
    m_layoutSetSelectButton->setEnabled(TKRAutolayoutChoiceWindows::isInstalled());
    m_setOptionButton->setEnabled(TKRAutolayoutChoiceWindows::isInstalled());

    m_nextButton = autolayoutBarButton(content, "STR_AUTO_NEXT_BTN");
    m_cancelButton = autolayoutBarButton(content, "STR_AUTO_CANCEL_BTN");
    connect(m_nextButton, &QAbstractButton::clicked, this, [this] { finishAutolayout(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelAutolayout(); });

    // The window asks this for input events, so it has to cope with the page pane being gone.
    m_window->setChooserOpenQuery([this] { return m_pageViewCtrl && m_pageViewCtrl->isVisibleSelectBoxWndCtrlFlag(); });
    m_window->setShouldClose([this] { return windowShouldClose(); });
    m_window->setWillClose([this] { windowWillClose(); });
    // Nothing but the content's resize event, caught in eventFilter, keeps the hand-placed widgets
    // in step with the window; the direct call below gives them their first places.
    content->installEventFilter(this);
    layoutContent();
}

void TKRAutolayoutWindowController::layoutContent()
{
    const QWidget* content = m_window->centralWidget();
    const int w = content->width();
    const int h = content->height();
    const QRect book(8, kAutolayoutBannerTop, kAutolayoutBookBannerWidth, kAutolayoutBannerHeight);
    m_bookchangeImageView->setGeometry(book);

    // The layout-set banner at the right, its buttons placed by the rules
    // given y up: the option button left of it, the save button right of it,
    // the choice button inside its right end.
    const QSize option = m_setOptionButton->sizeHint();
    const QSize save = m_customLayoutSaveButton->sizeHint();
    // Worked out from the right edge: with a content width of 1200 and a save button 30 wide, x is
    // 1200 - 8 - 30 - 4 - 300 = 858. The banner ends at 1158, and the save button runs from 1162
    // to 1192, 8 short of the edge.
    const QRect set(w - 8 - save.width() - 4 - kAutolayoutLayoutSetBannerWidth, kAutolayoutBannerTop,
                    kAutolayoutLayoutSetBannerWidth, kAutolayoutBannerHeight);
    m_layoutsetImageView->setGeometry(set);
    const QRectF setUp = autolayoutYUpRect(set, h);
    // In y up terms setUp.y() is the banner's lower edge, so adding 2 lifts the button's bottom 2
    // above it. The save button follows the same rule.
    m_setOptionButton->setGeometry(autolayoutWidgetRect(
        QRectF(setUp.x() - option.width() - 4, setUp.y() + 2, option.width(), option.height()), h));
    m_customLayoutSaveButton->setGeometry(autolayoutWidgetRect(
        QRectF(setUp.x() + setUp.width() + 4, setUp.y() + 2, save.width(), save.height()), h));
    const QSize choice = m_layoutSetSelectButton->sizeHint();
    // The same margin above and below centres the button; the right side gets 2 more. A button 20
    // high in the banner of 30 has 5 above and below and 7 at the right.
    const double m = (set.height() - choice.height()) / 2.0;
    m_layoutSetSelectButton->setGeometry(autolayoutWidgetRect(
        QRectF(set.width() - choice.width() - m - 2, m, choice.width(), choice.height()), set.height()));

    // QRect::bottom() is the last row inside, one less than top plus height: 6 + 30 - 1 = 35, so
    // the splitter starts at 41.
    const int splitTop = book.bottom() + 6;
    // A content too low for banner and bottom bar gives the splitter height 0 instead of a
    // negative one.
    m_verticalSplitView->setGeometry(0, splitTop, w,
                                     std::max(0, h - TKRAutolayoutContentView::kBottomBarHeight - splitTop));
    const int buttonHeight = m_nextButton->sizeHint().height();
    const int buttonY = h - TKRAutolayoutContentView::kBottomBarHeight
                        + (TKRAutolayoutContentView::kBottomBarHeight - buttonHeight) / 2;
    // Placed from the right edge: this button starts at w - 126 and the cancel button, 8 to its
    // left, at w - 244.
    m_nextButton->setGeometry(w - kAutolayoutBottomButtonWidth - 16, buttonY, kAutolayoutBottomButtonWidth,
                              buttonHeight);
    m_cancelButton->setGeometry(m_nextButton->x() - kAutolayoutBottomButtonWidth - 8, buttonY,
                                kAutolayoutBottomButtonWidth, buttonHeight);
    setPositionOfArrowBtn();
}

bool TKRAutolayoutWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Only reacts and never consumes the event, so the content still handles its own resize.
    if (m_window && watched == m_window->centralWidget() && event->type() == QEvent::Resize)
        layoutContent();
    return QObject::eventFilter(watched, event);
}

void TKRAutolayoutWindowController::setPositionOfArrowBtn()
{
    // The destructor drops the page pane before the window goes; a resize after that leaves the
    // arrows where they are.
    if (!m_pageViewCtrl)
        return;
    // Given y up; the arrows are as tall as the page area less 5 at either end.
    const QRect area = m_pageViewCtrl->geometry();
    const double holderHeight = m_pageView->height();
    const QRectF up = autolayoutYUpRect(area, holderHeight);
    // A pane 200 high gets arrows 190 high; one lower than 10 gets height 0, not a negative one.
    const double height = std::max(0.0, up.height() - 10);
    m_thumbLeftBtn->setGeometry(autolayoutWidgetRect(
        QRectF(up.x() - 22, up.y() + 5, m_thumbLeftBtn->sizeHint().width(), height), holderHeight));
    m_thumbRightBtn->setGeometry(autolayoutWidgetRect(
        QRectF(up.x() + up.width() + 3, up.y() + 5, m_thumbRightBtn->sizeHint().width(), height), holderHeight));
}

double TKRAutolayoutWindowController::constrainSplitPosition(const TKROrgSplitView& split, double proposed) const
{
    // Side by side the photos keep 800 points; stacked the upper area keeps 300.
    if (split.isVertical())
        return std::min(proposed, double(m_window->width() - 800));
    // Only a lower bound: a drag to 250 ends at 300. Side by side the bound is an upper one, so a
    // window 1300 wide stops the divider at 500.
    return std::max(proposed, kAutolayoutUpperAreaHeight);
}

void TKRAutolayoutWindowController::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, platform::NotificationCenter::Callback callback) {
        // The callback captures this, so the registration is kept in m_observers, which the
        // destructor empties first.
        m_observers.emplace_back(center, center.addObserver(name, nullptr, std::move(callback)));
    };
    observe(project::kCreateNewAlbum, [this](const platform::Notification&) {
        // Clears the edit state that confirmCancel looks at in both panes.
        cancelEdited();
        m_isOtherAlbumOpen = true;
    });
    observe(autolayout::kAutoReplacePageNotification, [this](const platform::Notification& note) {
        QList<qint64> order;
        for (const QVariant& index : note.userInfo.value(autolayout::kPageIndexArrayKey).toList())
            order.append(index.toLongLong());
        // The sender may pack the indexes as a list of variants or as a QList of qint64. The
        // second form is tried only when the first gave nothing; if both are empty, the book is
        // left alone.
        if (order.isEmpty())
            order = note.userInfo.value(autolayout::kPageIndexArrayKey).value<QList<qint64>>();
        if (!order.isEmpty() && m_albumObj)
            m_albumObj->replacePageOfAutolayout(order);
    });
}

void TKRAutolayoutWindowController::showWindow()
{
    // Has to be read before show(), after which it would be false. It is true again whenever the
    // window is shown after being hidden.
    const bool first = !m_window->isVisible();
    m_window->show();
    // Until it is shown the window's panes have not taken its size.
    if (first)
        applyStoredDividers();
    m_window->raise();
    m_window->activateWindow();
}

void TKRAutolayoutWindowController::close()
{
    // Skips windowShouldClose, so a caller must have asked its questions and stopped the thumbnail
    // work already. The close can end with this controller destroyed, so the call belongs last in
    // a method.
    if (m_window && !m_isClosed)
        m_window->closeWithoutQuestion();
}

// ---- the book ----

void TKRAutolayoutWindowController::updateAlbumInfo()
{
    if (!m_albumObj)
        return;
    m_bookchangeImageView->updateAlbumInfo(
        TKROrgWindowController::bannerText(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes)));
    m_thumbViewCtrl->setInitialOrgData(*m_albumObj);
    // The flag is true for an organizer as well as for a template book.
    m_pageViewCtrl->setInitialOrgData(m_albumObj, m_isOrganizer || m_isTemplate);
    // Comes after both panes are filled, so that whatever the loading marked as edited doesn't
    // bring up the cancel question.
    m_thumbViewCtrl->cancelEdited();
    m_pageViewCtrl->cancelEdited();
}

void TKRAutolayoutWindowController::updateAlbumInfoFromPageStr(const QString& stepCode)
{
    if (!m_albumObj)
        return;
    // A copy: the page value put in below reaches the banner only and is not written back to the
    // stored attributes.
    QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    if (!m_bookSpecUtilty)
        m_bookSpecUtilty = std::make_unique<TKRAutoLayoutBookSpecUtilty>();
    // A step code without a known page value leaves the stored one in the banner.
    if (const std::optional<QString> pageRaw = m_bookSpecUtilty->getBookPageRaw(stepCode))
        attributes.insert(settings::kPageValue, *pageRaw);
    m_bookchangeImageView->updateAlbumInfo(TKROrgWindowController::bannerText(attributes));
}

void TKRAutolayoutWindowController::setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes)
{
    m_thumbViewCtrl->setThumbnailsOfDocWnd(boxes);
}

void TKRAutolayoutWindowController::setThumbnailsOfOrganizer(const QList<QList<TKRAutolayoutOrganizerPhoto>>& pages)
{
    QList<QStringList> allotment;
    // The pages take only file paths, while the photo pane gets the full records. A page without
    // photos still adds an empty list, so the list's positions keep matching the pages.
    for (const auto& page : pages) {
        QStringList photos;
        for (const TKRAutolayoutOrganizerPhoto& photo : page)
            photos.append(photo.filePath);
        allotment.append(photos);
    }
    m_pageViewCtrl->setBoxOfOrganizer(allotment);
    m_thumbViewCtrl->setThumbnailsOfOrganizer(pages);
}

void TKRAutolayoutWindowController::collaborateWithPirolex()
{
    // The selection is queued behind what the list holds and read at once.
    m_thumbViewCtrl->cancelOperateThumbnailItemThread();
    m_thumbViewCtrl->addImageFromPirolex();
    m_thumbViewCtrl->pathQueue().operateThumbnailItem(true);
}

void TKRAutolayoutWindowController::setHiddenControl(bool hidden)
{
    // Remembered beyond hiding the controls: it makes confirmCancel ask even when nothing was
    // edited, and updateAlbumInfo passes it on to the page pane.
    m_isTemplate = hidden;
    for (QWidget* control : {static_cast<QWidget*>(m_setOptionButton), static_cast<QWidget*>(m_layoutsetImageView),
                             static_cast<QWidget*>(m_customLayoutSaveButton)})
        control->setVisible(!hidden);
    m_window->centralWidget()->update();
}

TKRAutolayoutWindowController::RecordList TKRAutolayoutWindowController::currentThumbnailInfo() const
{
    return m_thumbViewCtrl->currentThumbnailInfo();
}

QString TKRAutolayoutWindowController::getSelectXmlPageSet() const
{
    return m_pageViewCtrl->selectedXmlpageset();
}

bool TKRAutolayoutWindowController::isEdited() const
{
    // An edit in either pane is enough to make confirmCancel ask about losing changes.
    return m_thumbViewCtrl->isEdited() || m_pageViewCtrl->isEdited();
}

void TKRAutolayoutWindowController::cancelEdited()
{
    m_thumbViewCtrl->cancelEdited();
    m_pageViewCtrl->cancelEdited();
}

void TKRAutolayoutWindowController::setEditedWithPageViewCtrl()
{
    m_pageViewCtrl->setEdited();
}

bool TKRAutolayoutWindowController::isEditedBoxLayoutSet() const
{
    return m_pageViewCtrl->isEditedBoxLayoutSet();
}

bool TKRAutolayoutWindowController::isCanOperateThumbnail() const
{
    // Finishing, cancelling, the option button and the close box all do nothing while this is
    // false.
    return m_thumbViewCtrl->isCanOperateThumbnail();
}

void TKRAutolayoutWindowController::cancelOperateThumbnailItemThread()
{
    m_pageViewCtrl->cancelOperateThumbnailItemThread();
    m_thumbViewCtrl->cancelOperateThumbnailItemThread();
}

// ---- finishing and cancelling ----

void TKRAutolayoutWindowController::finishAutolayout()
{
    // Checked before any question, so the user is not asked about something that can't be carried
    // out yet.
    if (!isCanOperateThumbnail())
        return;
    const TKRAutolayoutThumbnailModeView* view = m_thumbViewCtrl->selectedThumbnailModeView();
    // Without a selected view the photos count as 0. With 12 photos and 10 boxes the text is the
    // surplus one, with 8 photos the not-enough one; each of the three texts still lets the user
    // go on.
    const qsizetype photos = view ? view->allFilePathArray().size() : 0;
    const qsizetype boxes = m_pageViewCtrl->allPageThumbnailBoxObject().size();
    const char* text = photos == boxes ? "STR_AUTO_WARNING_IMAGE_JUST_GOOD"
                       : photos > boxes ? "STR_AUTO_WARNING_IMAGE_SURPLUS"
                                        : "STR_AUTO_WARNING_IMAGE_NOT_ENOUGH";
    // askUser answers with the index of the button, so 0 is OK and anything else leaves the window
    // open with nothing changed.
    if (book::askUser(QStringLiteral("STR_COMMON_CONFIRMATION"), platform::localized(text),
                      {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")})
        != 0)
        return;
    // Set before the close, as windowWillClose posts this value as the result.
    m_retCode = 1;
    showAutolayoutLayoutSaveBoxMessage();
    m_thumbViewCtrl->setEnableWatcher(false);
    // The result has to be gathered before close(), which may release this controller. An
    // organizer's photos and page allotment go straight into the book object; otherwise only the
    // chosen page set is kept.
    if (m_isOrganizer) {
        if (m_albumObj) {
            QVariantList photoRecords;
            for (const auto& record : currentThumbnailInfo())
                photoRecords.append(QVariant::fromValue(record));
            m_albumObj->setOrganizerThumbnailDatas(photoRecords);
            m_albumObj->setOrganizerDatas(m_pageViewCtrl->sortedThumbnailsAtOrganizerData());
        }
    } else {
        m_convertedPageCodeKey = getSelectXmlPageSet();
    }
    cancelOperateThumbnailItemThread();
    close();
}

bool TKRAutolayoutWindowController::confirmCancel()
{
    // Yes is button 0, so any other answer refuses the cancel. Edits take precedence over the
    // question for a new or template book, so at most one is asked; an unedited book that is
    // neither passes without one.
    const QStringList yesNo{QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")};
    if (isEdited()) {
        if (book::askUser(QStringLiteral("STR_AUTO_CLOSE_WITH_EDITED_TITLE"),
                          platform::localized("STR_AUTO_CANCEL_WARNING"), yesNo)
            != 0)
            return false;
        m_retCode = 0;
    } else if (m_newAutolayout || m_isTemplate) {
        if (book::askUser(QStringLiteral("STR_COMMON_CONFIRMATION"), platform::localized("STR_ORG_CANCEL_WARNING"),
                          yesNo)
            != 0)
            return false;
        m_retCode = 0;
    }
    return true;
}

void TKRAutolayoutWindowController::cancelAutolayout()
{
    if (!isCanOperateThumbnail() || !confirmCancel())
        return;
    // Set only once the cancel is confirmed, and before the close, so that it already holds when
    // the closing notification goes out.
    m_isRestoreAlbum = true;
    showAutolayoutLayoutSaveBoxMessage();
    cancelOperateThumbnailItemThread();
    close();
}

bool TKRAutolayoutWindowController::windowShouldClose()
{
    if (!isCanOperateThumbnail())
        return false;
    // The close box counts as a cancel unless finishing has already set the code to 1. A refused
    // question returns before the thumbnail work is stopped, so the window goes on as before.
    if (m_retCode == 0) {
        if (!confirmCancel())
            return false;
        m_isRestoreAlbum = true;
        showAutolayoutLayoutSaveBoxMessage();
    }
    cancelOperateThumbnailItemThread();
    return true;
}

void TKRAutolayoutWindowController::showAutolayoutLayoutSaveBoxMessage()
{
    if (!isEditedBoxLayoutSet())
        return;
    // The answer only decides about saving: with either one the caller carries on with closing.
    if (book::askUser(QStringLiteral("STR_COMMON_CONFIRMATION"), platform::localized("STR_AUTO_WARNING_LAYOUT_SAVE"),
                      {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")})
        == 0)
        saveCustomLayout();
}

void TKRAutolayoutWindowController::windowWillClose()
{
    if (m_isClosed)
        return;
    // Set before the notification, so a receiver that calls close() finds the controller closed
    // and doesn't start a second close.
    m_isClosed = true;
    using Key = TKRConfigurationData::AutolayoutInfoKey;
    constexpr int category = TKRConfigurationData::kAutolayoutInfo;
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    store.setConfigurationIntData(m_thumbViewCtrl->selectedThumbnailViewMode(), category, Key::view);
    // Read while the window and its panes are still whole; setAutolayoutDictionary takes these
    // same keys back for the next window.
    store.setConfigurationFloatData(m_verticalSplitView->dividerPosition(), category, Key::verticalDivider);
    store.setConfigurationFloatData(m_horizontalSplitView->dividerPosition(), category, Key::horizontalDivider);
    store.setConfigurationWindowFrame(yUpFrame(), category);
    store.setConfigurationFloatData(m_thumbViewCtrl->thumbnailRate(), category, Key::thumbnailRate);
    AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
    // Last: whoever handles it may release this controller.
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutolayoutCloseAutolayoutWindow, this,
                                                       {{project::kRetCode, m_retCode}});
}

// ---- the other actions ----

void TKRAutolayoutWindowController::postThumbnailsToPages()
{
    TKRAutolayoutThumbnailModeView* view = m_thumbViewCtrl->selectedThumbnailModeView();
    TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    QVariantMap userInfo;
    // The array is copied into the notification. Without a view, grid or array it is still posted,
    // just without this key.
    if (grid && grid->thumbArray())
        userInfo.insert(autolayout::kThumbArrayKey, QVariant::fromValue(*grid->thumbArray()));
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoSetThumbnailsNotification, this, userInfo);
}

void TKRAutolayoutWindowController::setOption()
{
    if (!isCanOperateThumbnail())
        return;
    const std::unique_ptr<TKRAutolayoutChoiceWindows> windows = TKRAutolayoutChoiceWindows::make();
    // Only a result of 1 applies the options; any other leaves the pages as they are.
    if (!windows || windows->runOptionWindow(m_window) != 1)
        return;
    // Goes before the post, so that whoever handles the thumbnails finds the flag set.
    m_pageViewCtrl->setApplyOptionSettingsFlag(true);
    postThumbnailsToPages();
}

void TKRAutolayoutWindowController::thumbLeftBtn()
{
    // The arrows turn no page themselves; they post a notification and leave the turning to
    // whoever observes it.
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoLeftThumbnailPage, this);
}

void TKRAutolayoutWindowController::thumbRightBtn()
{
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoRightThumbnailPage, this);
}

void TKRAutolayoutWindowController::changeThumbnailView()
{
    m_thumbViewCtrl->changeThumbnailView();
    // The menu items are brought up to date after the switch, since they depend on the mode now in
    // force.
    validateViewModeItems();
}

void TKRAutolayoutWindowController::changeExpandView()
{
    m_thumbViewCtrl->changeExpandView();
    validateViewModeItems();
}

// ---- the window's layout ----

void TKRAutolayoutWindowController::setAutolayoutDictionary(const QVariant& stored)
{
    using Key = TKRConfigurationData::AutolayoutInfoKey;
    // Anything but a dictionary counts as nothing stored.
    const QVariantMap info = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    if (const auto view = autolayoutStoredNumber(info, Key::view)) {
        const double mode = *view;
        // Modes 0 to 3 are taken with any fraction cut off, so 2.7 becomes 2; 4 or -1 falls back
        // to 0. With no stored mode the pane keeps the one it has.
        m_thumbViewCtrl->changeViewMode(mode >= 0 && mode <= 3 ? int(mode) : 0);
    }
    // A missing or too small size is raised to the window's minimum.
    const double width = std::max(autolayoutStoredNumber(info, Key::width).value_or(0), double(kMinimumWidth));
    const double height = std::max(autolayoutStoredNumber(info, Key::height).value_or(0), double(kMinimumHeight));
    const auto x = autolayoutStoredNumber(info, Key::x);
    const auto y = autolayoutStoredNumber(info, Key::y);
    if (x && y) {
        // The stored y is the bottom edge measured up from the screen's bottom: with y 100, height
        // 700 and a screen 1000 high, the top is at 200. Both x and y are needed; with only one
        // the window is centred.
        m_window->setGeometry(autolayoutWidgetRect(QRectF(*x, *y, width, height), autolayoutScreenHeight()));
    } else {
        QRect frame(0, 0, int(width), int(height));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->availableGeometry().center());
        m_window->setGeometry(frame);
    }
    layoutContent();
    // Kept in members because showWindow applies them again once the panes have their real size.
    m_storedVerticalDivider = autolayoutStoredNumber(info, Key::verticalDivider);
    m_storedHorizontalDivider = autolayoutStoredNumber(info, Key::horizontalDivider);
    applyStoredDividers();
    if (const auto rate = autolayoutStoredNumber(info, Key::thumbnailRate))
        m_thumbViewCtrl->setThumbnailRate(*rate);
}

void TKRAutolayoutWindowController::applyStoredDividers()
{
    // Without a stored divider the photos get the upper area's least height,
    // as a drag leaves it; the splitter alone would give the pages nearly all.
    m_verticalSplitView->setDividerPosition(m_storedVerticalDivider.value_or(kAutolayoutUpperAreaHeight));
    // Without a stored value the ratio set in buildWindow stays.
    if (m_storedHorizontalDivider)
        m_horizontalSplitView->setDividerPosition(*m_storedHorizontalDivider);
}

QRectF TKRAutolayoutWindowController::yUpFrame() const
{
    // geometry() leaves out the title bar, and the frame is restored with setGeometry, which does
    // too, so the window doesn't creep by the bar's height from one run to the next.
    return autolayoutYUpRect(m_window->geometry(), autolayoutScreenHeight());
}
