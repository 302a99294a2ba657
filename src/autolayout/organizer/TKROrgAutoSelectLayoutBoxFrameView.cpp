/*
 * Builds the organizer's layout-box chooser, lays out its controls and turns their use into filter
 * settings for the thumbnail list. The opener hands over catalogue, page, box area, box count and
 * remembered state first and calls initWithFlag() last, which passes the rule flags on to the
 * list. After that the category, box-count and rule controls each store their value here, bring
 * the control in line with it and have the list follow. A pick, the removal and the close button
 * all go through end(), which reports a code to the opener's action. The scroll arrows share one
 * timer, which exists only while scrolling.
 */
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"

#include "autolayout/TKRSelectLayoutBoxFrameView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingBoxView.h"
#include "palettes/DockingView.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

using Frame = TKRSelectLayoutBoxFrameView;

// The arrow width also sets the margins that placeControls() leaves on both sides of the list.
constexpr int kOrgSelectBoxArrowWidth = 24;
constexpr int kOrgSelectBoxTitleWidth = 160;

const QString kOrgImageRatio2 = QStringLiteral("main_view_btn_ratio2");
const QString kOrgImageReput = QStringLiteral("main_view_btn_reput");

} // namespace

TKROrgAutoSelectLayoutBoxFrameView::TKROrgAutoSelectLayoutBoxFrameView(QWidget* parent)
    : TKRLayoutBoxChooserFrame(new TKROrgAutoSelectLayoutBoxThumbnailView, QStringLiteral("STR_ORG_LAYOUT_STATUSBAR"),
                               parent)
{
    // The widget is still hidden, so Qt holds the resize event back until it is shown. Sent at
    // once, it would run placeControls() before the controls exist.
    resize(640, kFrameHeight);
    // The base constructor was handed a list view of exactly this type, so the scroll area's
    // widget can be cast without a check.
    m_thumbnailView = static_cast<TKROrgAutoSelectLayoutBoxThumbnailView*>(scrollView()->widget());
    m_thumbnailView->setCloseAction([this] { end(1); });

    m_titleLabel = new QLabel(platform::localized(QStringLiteral("STR_ORG_BOX_SELECT_TITLE")), this);
    DockingBoxView::initRelocationSetting();

    m_narrowBoxListPopUp =
        Frame::makeChooserPopUp(this, kCategoryWidth, QStringLiteral("STR_ORG_MENU_B_P_CATEGORY"));
    m_boxNumberListPopUp =
        Frame::makeChooserPopUp(this, kCountWidth, QStringLiteral("STR_ORG_MENU_B_P_NUM_BOX"));
    m_boxNumberListPopUp->setAccessibleName(platform::localized(QStringLiteral("STR_ORG_MENU_B_P_NUM_BOX")));
    // The activated signal fires only when the user chooses an entry, not on setCurrentIndex().
    // The handlers can therefore set the menu's index themselves without being called again.
    connect(m_narrowBoxListPopUp, &QComboBox::activated, this, [this](int index) { setNarrowBoxList(index); });
    connect(m_boxNumberListPopUp, &QComboBox::activated, this, [this](int index) { selectBoxNumber(index); });

    m_cancelBoxButton = Frame::makeChooserButton(this, kImageBoxDel, QStringLiteral("STR_ORG_MENU_B_P_CANCEL_BOX"),
                                                 QStringLiteral("\u2715"));
    m_hantenLeftRightButton =
        Frame::makeChooserButton(this, kImageTurnLR, QStringLiteral("STR_ORG_MENU_B_P_LR"), QStringLiteral("\u21C4"));
    m_hantenTopBottomButton =
        Frame::makeChooserButton(this, kImageTurnTB, QStringLiteral("STR_ORG_MENU_B_P_UD"), QStringLiteral("\u21C5"));
    m_aspectRatioButton = Frame::makeChooserButton(this, kImageRatio, QStringLiteral("STR_ORG_MENU_B_P_ASPECT_RATIO"),
                                                   QStringLiteral("R"));
    m_opacityAspectRatioButton = Frame::makeChooserButton(
        this, kOrgImageRatio2, QStringLiteral("STR_ORG_MENU_B_P_ASPECT_RATIO_AMBIGUITY"), QStringLiteral("R~"));
    m_putInSquareButton = Frame::makeChooserButton(this, kImageSquare, QStringLiteral("STR_ORG_MENU_B_P_PUT_IN_SQUARE"),
                                                   QStringLiteral("\u25A1"));
    m_reArrangeBoxButton = Frame::makeChooserButton(this, kOrgImageReput, QStringLiteral("STR_MENU_B_REPUT_NEW_BOX"),
                                                    QStringLiteral("\u21BB"));
    m_reArrangeBoxButton->setCheckable(true);
    m_endButton = Frame::makeChooserButton(this, QString(), QStringLiteral("STR_ORG_MENU_B_P_CLOSE_BOX"),
                                           QStringLiteral("\u2716"));
    for (MouseOverButton* button : {m_hantenLeftRightButton, m_hantenTopBottomButton, m_aspectRatioButton,
                                    m_opacityAspectRatioButton, m_putInSquareButton})
        button->setCheckable(true);
    connect(m_cancelBoxButton, &QAbstractButton::clicked, this, [this] { cancelBox(); });
    connect(m_hantenLeftRightButton, &QAbstractButton::clicked, this, [this] { hantenLeftRight(); });
    connect(m_hantenTopBottomButton, &QAbstractButton::clicked, this, [this] { hantenTopBottom(); });
    connect(m_aspectRatioButton, &QAbstractButton::clicked, this, [this] { aspectRatio(); });
    connect(m_opacityAspectRatioButton, &QAbstractButton::clicked, this, [this] { opacityAspectRatio(); });
    connect(m_putInSquareButton, &QAbstractButton::clicked, this, [this] { putInSquare(); });
    // A click on a checkable button flips its check mark by itself, so the button is shown anew
    // from the stored setting after the change.
    connect(m_reArrangeBoxButton, &QAbstractButton::clicked, this, [this] {
        reArrangeBox();
        showRelocationSwitch();
    });
    connect(m_endButton, &QAbstractButton::clicked, this, [this] { endButton(); });

    m_leftButton = new MouseArrowButton(this);
    m_leftButton->setIsLeftButton(true);
    m_rightButton = new MouseArrowButton(this);
    m_rightButton->setIsLeftButton(false);
    for (MouseArrowButton* arrow : {m_leftButton, m_rightButton}) {
        arrow->setFixedSize(kOrgSelectBoxArrowWidth, kStripHeight);
        // The filter lets this view see the pointer enter and leave the arrows, which starts and
        // stops the timed scrolling.
        arrow->installEventFilter(this);
    }
    connect(m_leftButton, &QAbstractButton::clicked, this, [this] { leftButton(); });
    connect(m_rightButton, &QAbstractButton::clicked, this, [this] { rightButton(); });

    // Until makeSelectBoxNumber() fills the menu it holds this one entry, index 0, which matches
    // the initial m_nBoxIndex.
    m_boxNumberListPopUp->addItem(platform::localized(QStringLiteral("STR_ORG_MENU_B_P_NUM_BOX")));
    makeNarrowBoxList();
    createStatusBar();
    placeControls();
    showRatioSwitches();
    m_observers.emplace_back(platform::NotificationCenter::defaultCenter(),
                             platform::NotificationCenter::defaultCenter().addObserver(
                                 TKROrgAutoSelectLayoutBoxThumbnailView::kSelectMessageArea, nullptr,
                                 [this](const platform::Notification&) { setSelectBoxNum(0); }));
}

TKROrgAutoSelectLayoutBoxFrameView::~TKROrgAutoSelectLayoutBoxFrameView()
{
    // The observers go first, so that no notification can call setSelectBoxNum() while the view is
    // being taken down.
    m_observers.clear();
    stopScrollingTimer();
    // The list's workers end while this view is whole.
    m_thumbnailView->setGridOwner(nullptr);
    m_thumbnailView->stopThumbnailThreads();
    m_thumbnailView->stopMakeBoxImageThread();
}

void TKROrgAutoSelectLayoutBoxFrameView::end(int code)
{
    // The timer stops before the action runs, so the list does not scroll on once the chooser has
    // ended. With no action set, this is all that happens.
    stopScrollingTimer();
    if (m_endAction)
        m_endAction(code);
}

void TKROrgAutoSelectLayoutBoxFrameView::setTrackingArea(const QRect& frame)
{
    // Only the width is taken over; the height stays as it is, and a frame without width is
    // ignored.
    if (frame.width() > 0 && frame.width() != width())
        resize(frame.width(), height());
    // Also covers an unchanged width, for which no resize event would follow.
    placeControls();
}

// ---- building ----

void TKROrgAutoSelectLayoutBoxFrameView::makeNarrowBoxList()
{
    // The returned folder paths stand in the order of the menu's entries, so one index serves
    // both; setNarrowBoxList() relies on this.
    m_narrowBoxList = Frame::fillCategoryMenu(m_narrowBoxListPopUp,
                                              platform::localized(QStringLiteral("STR_ORG_BOX_SELECT_CMB_ORIGINAL")),
                                              platform::localized(QStringLiteral("STR_ORG_BOX_SELECT_CMB_FAVORITE")));
    // A folder that is not in the list gives -1, which the next line turns into 0, the first
    // entry.
    const qsizetype shown = m_narrowBoxList.indexOf(folderPath());
    m_narrowBoxListPopUp->setCurrentIndex(int(std::max<qsizetype>(0, shown)));
}

void TKROrgAutoSelectLayoutBoxFrameView::placeControls()
{
    // Laid out from the top; the arrow strip is the bottom 10 points.
    const int w = width();
    const int h = height();
    int x = 6;
    const int top = 6;
    const auto place = [&](QWidget* control) {
        // Centres a control lower than the button row: one 4 points lower than the row starts 2
        // points below its top.
        control->move(x, top + (kButtonHeight - control->height()) / 2);
        x += control->width() + kGap;
    };
    m_titleLabel->setFixedSize(kOrgSelectBoxTitleWidth, kButtonHeight);
    place(m_titleLabel);
    place(m_narrowBoxListPopUp);
    place(m_boxNumberListPopUp);
    for (MouseOverButton* button : {m_cancelBoxButton, m_hantenLeftRightButton, m_hantenTopBottomButton,
                                    m_aspectRatioButton, m_opacityAspectRatioButton, m_putInSquareButton,
                                    m_reArrangeBoxButton})
        place(button);
    m_endButton->move(w - 8 - m_endButton->width(), top);

    const int stripTop = top + kButtonHeight + 4;
    m_leftButton->move(2, stripTop);
    m_rightButton->move(w - m_rightButton->width() - 2, stripTop);
    // The list fills the space between the arrows with a gap of 2 on each side. At a width of 640
    // and arrows of 24 it starts at 28 and is 640 - 2 * 28 = 584 wide, ending at 612; the right
    // arrow starts at 614. A very narrow panel gives width 0, not a negative one.
    scrollView()->setGeometry(m_leftButton->width() + 4, stripTop,
                              std::max(0, w - 2 * (m_leftButton->width() + 4)), kStripHeight);
    const int scroller = foundation::WindowMetrics::scrollerWidth();
    // Scroller and status label share this lower edge, just above the arrow strip; the label takes
    // the left part and the scroller the rest.
    const int bottom = h - kArrowHeight - 2;
    scrollerHorizon()->setGeometry(m_widthStatusLabel, bottom - scroller, std::max(0, w - m_widthStatusLabel - 2),
                                   scroller);
    statusLabel()->setGeometry(2, bottom - 15, m_widthStatusLabel, 15);
}

void TKROrgAutoSelectLayoutBoxFrameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// ---- what the opener hands over ----

void TKROrgAutoSelectLayoutBoxFrameView::setBoxThumbnailDict(TKROrgAutoSelectLayoutBoxThumbnailView::CatalogueRef catalogue)
{
    m_thumbnailView->setBoxThumbnailDict(std::move(catalogue));
}

void TKROrgAutoSelectLayoutBoxFrameView::setActivePageNum(qint64 page, const TKROrgPagePhotos::ItemList& photos)
{
    m_thumbnailView->setActivePageNum(page, photos);
}

void TKROrgAutoSelectLayoutBoxFrameView::makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page)
{
    // Without a page the list keeps the box area it had.
    if (page)
        m_thumbnailView->setBoxAreaDict(page->getAlBoxMountAreaDict(), 0);
}

void TKROrgAutoSelectLayoutBoxFrameView::makeSelectBoxNumber(qint64 count)
{
    // The menu is filled before its index is set, since the index must exist by then. An entry's
    // index is the box count it stands for, so a count of 3 selects entry 3.
    Frame::fillBoxCountMenu(m_boxNumberListPopUp, platform::localized(QStringLiteral("STR_ORG_BOX_NUM_CMB_NOTING")));
    // A count past the menu's last entry still filters; the menu then shows none.
    m_boxNumberListPopUp->setCurrentIndex(count < m_boxNumberListPopUp->count() ? int(count) : -1);
    m_nBoxIndex = count;
    // Only hands the filter over; unlike setSelectBoxNum(), this does not have the thumbnails made
    // anew.
    m_thumbnailView->setSelectBoxNum(count);
}

void TKROrgAutoSelectLayoutBoxFrameView::selectBoxTempateFilePath(const QString& path)
{
    m_thumbnailView->selectBoxTempateFilePath(path);
}

QVariantMap TKROrgAutoSelectLayoutBoxFrameView::selectTemplateState() const
{
    return {{kCategoryIndexKey, m_narrowBoxSelectIndex}, {kRatioButtonTypeKey, selectRatio()}};
}

void TKROrgAutoSelectLayoutBoxFrameView::setTSelectTemplateState(const QVariantMap& state)
{
    // A missing key reads as 0: the category falls back to the first entry, while the rule
    // switches stay as they are because setSelectRatio() ignores 0.
    setNarrowBoxList(state.value(kCategoryIndexKey).toInt());
    setSelectRatio(state.value(kRatioButtonTypeKey).toInt());
}

void TKROrgAutoSelectLayoutBoxFrameView::initWithFlag()
{
    // -1 means that no category has been set yet. It becomes the first entry, so
    // selectTemplateState() hands out a valid index from here on.
    if (m_narrowBoxSelectIndex == -1)
        m_narrowBoxSelectIndex = 0;
    resetMirrors();
    // setSelectRatio() only stores and shows a restored rule; the list learns of it here. The
    // state must therefore be restored before this call.
    m_thumbnailView->setAspectRatioFlag(m_isAspectRatio, m_isOpacityAspectRatio, m_isPutInSquare);
    showRatioSwitches();
    showRelocationSwitch();
}

void TKROrgAutoSelectLayoutBoxFrameView::showRelocationSwitch()
{
    Frame::showSwitch(m_reArrangeBoxButton, kOrgImageReput, isReArrangeBox());
}

// ---- category and box count ----

void TKROrgAutoSelectLayoutBoxFrameView::setNarrowBoxList(int index)
{
    // A remembered index past the menu (a folder gone since) is the box root.
    if (index < 0 || index >= m_narrowBoxList.size())
        index = 0;
    m_narrowBoxSelectIndex = index;
    // value() yields an empty path when the list has no entries, where indexing would fail.
    setFolderPath(m_narrowBoxList.value(index));
    m_narrowBoxListPopUp->setCurrentIndex(index);
    horizonScrollUpdate();
}

void TKROrgAutoSelectLayoutBoxFrameView::selectBoxNumber(int index)
{
    // A negative index stands for the entry the menu shows now. If it shows none, the index stays
    // negative and nothing changes.
    if (index < 0)
        index = m_boxNumberListPopUp->currentIndex();
    if (index >= 0)
        setSelectBoxNum(index);
}

void TKROrgAutoSelectLayoutBoxFrameView::setSelectBoxNum(qint64 count)
{
    // Choosing the same count again would only rebuild the same list. The reset to 0 by
    // notification also ends here when no count was set.
    if (count == m_nBoxIndex)
        return;
    m_nBoxIndex = count;
    m_boxNumberListPopUp->setCurrentIndex(count < m_boxNumberListPopUp->count() ? int(count) : -1);
    m_thumbnailView->setSelectBoxNum(count);
    m_thumbnailView->makeThumbnailViewArray(false, false);
}

// ---- buttons ----

void TKROrgAutoSelectLayoutBoxFrameView::cancelBox()
{
    // The removal is posted before the run is ended, and it ends with the same code as a pick.
    platform::NotificationCenter::defaultCenter().post(kDeletedBoxThumbnail, this);
    end(1);
}

void TKROrgAutoSelectLayoutBoxFrameView::aspectRatio()
{
    ratioSwitch(1);
}

void TKROrgAutoSelectLayoutBoxFrameView::opacityAspectRatio()
{
    ratioSwitch(2);
}

void TKROrgAutoSelectLayoutBoxFrameView::putInSquare()
{
    ratioSwitch(3);
}

void TKROrgAutoSelectLayoutBoxFrameView::ratioSwitch(int type)
{
    // The new state is read from the pressed switch before the flags are overwritten. With the
    // exact rule on, pressing type 2 gives on = true, so exact goes off and ambiguous on; pressing
    // type 2 again gives on = false and leaves all three off.
    const bool on = !(type == 1 ? m_isAspectRatio : type == 2 ? m_isOpacityAspectRatio : m_isPutInSquare);
    m_isAspectRatio = type == 1 && on;
    m_isOpacityAspectRatio = type == 2 && on;
    m_isPutInSquare = type == 3 && on;
    // The list must have the new flags before it is updated below, or it would still follow the
    // former rule.
    m_thumbnailView->setAspectRatioFlag(m_isAspectRatio, m_isOpacityAspectRatio, m_isPutInSquare);
    showRatioSwitches();
    updateTumbnail();
    horizonScrollUpdate();
}

void TKROrgAutoSelectLayoutBoxFrameView::showRatioSwitches()
{
    // All three are shown from the flags, because a click flips only the pressed button's own
    // check mark and not that of the switch it replaces.
    Frame::showSwitch(m_aspectRatioButton, kImageRatio, m_isAspectRatio);
    Frame::showSwitch(m_opacityAspectRatioButton, kOrgImageRatio2, m_isOpacityAspectRatio);
    Frame::showSwitch(m_putInSquareButton, kImageSquare, m_isPutInSquare);
    // The square switch means nothing under a ratio rule.
    m_putInSquareButton->setEnabled(!m_isAspectRatio && !m_isOpacityAspectRatio);
}

int TKROrgAutoSelectLayoutBoxFrameView::selectRatio() const
{
    // At most one flag is set, so the order of the tests does not matter. The result is the number
    // that setSelectRatio() takes back.
    if (m_isAspectRatio)
        return 1;
    if (m_isOpacityAspectRatio)
        return 2;
    return m_isPutInSquare ? 3 : 0;
}

void TKROrgAutoSelectLayoutBoxFrameView::setSelectRatio(int type)
{
    // 0 and unknown types leave the switches alone, so this call cannot turn a rule off.
    if (type < 1 || type > 3)
        return;
    m_isAspectRatio = type == 1;
    m_isOpacityAspectRatio = type == 2;
    m_isPutInSquare = type == 3;
    showRatioSwitches();
}

void TKROrgAutoSelectLayoutBoxFrameView::endButton()
{
    end(0);
}

void TKROrgAutoSelectLayoutBoxFrameView::leftButton()
{
    // Resting on the arrow has normally started the timer already, and startScrollingTimer() does
    // nothing while one exists. Stopping it first makes the next timed step come a full interval
    // after this click's own step, not right behind it.
    stopScrollingTimer();
    m_thumbnailView->setScrollingPosition(true);
    startScrollingTimer(true);
}

void TKROrgAutoSelectLayoutBoxFrameView::rightButton()
{
    stopScrollingTimer();
    m_thumbnailView->setScrollingPosition(false);
    startScrollingTimer(false);
}

// ---- the scroll arrows' timer ----

void TKROrgAutoSelectLayoutBoxFrameView::startScrollingTimer(bool left)
{
    // A running timer keeps its direction; to change it, stop the timer first.
    if (m_scrollingTimer)
        return;
    m_scrollingLeft = left;
    m_scrollingTimer = new QTimer(this);
    m_scrollingTimer->setInterval(kScrollingIntervalMs);
    // The direction is read at each tick, and the first tick comes only after a full interval, so
    // brushing over an arrow does not scroll.
    connect(m_scrollingTimer, &QTimer::timeout, this, [this] { m_thumbnailView->setScrollingPosition(m_scrollingLeft); });
    m_scrollingTimer->start();
}

void TKROrgAutoSelectLayoutBoxFrameView::stopScrollingTimer()
{
    delete m_scrollingTimer;
    // The null pointer is what isScrolling() and the next start go by. Deleting a null pointer
    // does nothing, so stopping twice is harmless.
    m_scrollingTimer = nullptr;
}

bool TKROrgAutoSelectLayoutBoxFrameView::eventFilter(QObject* watched, QEvent* event)
{
    // Other watched objects pass through untouched.
    if (watched == m_leftButton || watched == m_rightButton) {
        if (event->type() == QEvent::Enter)
            startScrollingTimer(watched == m_leftButton);
        else if (event->type() == QEvent::Leave)
            stopScrollingTimer();
    }
    // The base does not consume the event, so the arrows still get their own enter and leave.
    return QWidget::eventFilter(watched, event);
}
