/*
 * The common part of the palette panes: a toolbar with category list, size and menu buttons, a
 * grid in a scroll area, a status line and a horizontal scroller, plus the factory that picks a
 * pane by type. Until setThumbnailGrid has attached a grid, most methods just store values or do
 * nothing. The type should be set before the folder path, which starts the listing; the grid
 * reports back through the owner methods. The area's hidden horizontal bar holds the real position
 * and the pane's scroller mirrors it. Size changes end in updateWindowSize, category choices in
 * setFolderPath.
 */
#include "palettes/DockingView.h"

#include "canvas/TKRSliderWindowController.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRUtils_reveal.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/UiPictures.h"
#include "palettes/DockingBoardView.h"
#include "palettes/DockingBoxView.h"
#include "palettes/DockingFolderView.h"
#include "palettes/DockingGuideLineView.h"
#include "palettes/DockingIllustView.h"
#include "palettes/DockingKatanukiView.h"
#include "palettes/DockingOrgView.h"
#include "palettes/DockingPageTemplateView.h"
#include "palettes/DockingPageView.h"
#include "palettes/DockingPirolexFolderView.h"
#include "palettes/DockingSloppyBorderView.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabArrayController.h"
#include "palettes/DockingThumbnailView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PaletteTabTypes.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"

#include <QAction>
#include <QFileInfo>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The material root of each tab type and the title of its "all" entry.
struct DockingCategoryRoot {
    QString path;
    // A key for the localized strings, translated in makeCategory, and not the text shown.
    const char* title = nullptr;
};

std::optional<DockingCategoryRoot> dockingCategoryRoot(int type)
{
    switch (type) {
    case 0: return DockingCategoryRoot{TKRUtils::boxRootFolderPath(), "STR_PAIN_BOX_ALL"};
    case 1: return DockingCategoryRoot{TKRUtils::katanukiRootFolderPath(), "STR_PAIN_STENCIL_ALL"};
    case 2: return DockingCategoryRoot{TKRUtils::sloppyBorderRootFolderPath(), "STR_PAIN_SLOPY_ALL"};
    case 11: return DockingCategoryRoot{TKRUtils::boardRootFolderPath(), "STR_PAIN_MOUNT_ALL"};
    case 12: return DockingCategoryRoot{TKRUtils::illustRootFolderPath(), "STR_PAIN_ILLUST_ALL"};
    case 13: return DockingCategoryRoot{TKRUtils::guideLineRootFolderPath(), "STR_PAIN_GUIDE_LINE_ALL"};
    case 14: return DockingCategoryRoot{TKRUtils::pageTemplateRootFolderPath(), "STR_PAIN_PAGE_TEMPLATE_ALL"};
    // The other types have no material root; makeCategory then stops with an empty list.
    default: return std::nullopt;
    }
}

bool dockingTypeRebuildsCategories(int type)
{
    // Boxes are left out on purpose of the callers: updateFolder and updateThumbnailFolder test
    // kTabBox themselves.
    return type == 1 || type == 2 || type == 11 || type == 12 || type == 13 || type == 14;
}

} // namespace

DockingView::DockingView(QWidget* parent)
    : QWidget(parent)
    , m_toolView(new QWidget(this))
    , m_categoryListPopUp(new QComboBox(m_toolView))
    , m_thumbnailSliderBtn(new QToolButton(m_toolView))
    , m_menuButton(new QToolButton(m_toolView))
    , m_myMenu(new QMenu(this))
{
    m_toolView->setGeometry(0, 0, width(), kToolbarH);
    m_categoryListPopUp->setGeometry(4, 4, 150, 22);
    m_categoryListPopUp->hide(); // shown by panes with categories
    // The texts are a fallback: setToolButtonPictures switches to icon-only when the picture
    // exists and otherwise leaves the button alone.
    m_thumbnailSliderBtn->setText(QStringLiteral("\u25A3"));
    m_menuButton->setText(QStringLiteral("\u2630"));
    // Every pane's size and menu buttons.
    setToolButtonPictures(m_thumbnailSliderBtn, QStringLiteral("main_view_btn_magnifier"),
                          QStringLiteral("main_view_btn_magnifier_hov"), QStringLiteral("main_view_btn_magnifier_dis"));
    setToolButtonPictures(m_menuButton, QStringLiteral("menu"), QStringLiteral("menu_on"));
    // activated comes from the user's choice and not from setCurrentIndex, so the category methods
    // can set the shown entry without starting a listing.
    connect(m_categoryListPopUp, &QComboBox::activated, this, [this](int index) { selectCategory(index); });
    connect(m_thumbnailSliderBtn, &QToolButton::clicked, this, [this] { openThumbnailSliderWnd(); });
    connect(m_menuButton, &QToolButton::clicked, this, [this] { showMenu(); });

    auto& center = platform::NotificationCenter::defaultCenter();
    // No window number is checked here: a tab change in another window also refreshes this pane's
    // scroller, which does no more than repeat the current state.
    m_observers.push_back(platform::ObserverGuard(
        center, center.addObserver(palettes::kDockingTabChanged, nullptr, [this](const platform::Notification&) {
            platform::runOnMainThread([this] { handleDockingTabChanged(); }, true);
        })));
    m_observers.push_back(platform::ObserverGuard(
        center, center.addObserver(foundation::kChangeScrollDirection, nullptr, [this](const platform::Notification& n) {
            // The note names a palette type, and panes of other types ignore it.
            if (n.userInfo.value(platform::kNotificationObjectKey).toLongLong() != m_viewType)
                return;
            platform::runOnMainThread([this] { horizonScrollUpdate(); }, true);
        })));
}

DockingView::~DockingView()
{
    // The callbacks capture this, so they end before the pane comes apart.
    m_observers.clear();
    m_folderObserver = {};
    // The grid outlives this part of the pane (it is deleted with the pane's
    // children) and its workers tell the pane what they do: from now on they
    // find none.
    if (m_thumbnailView)
        m_thumbnailView->setPane(nullptr);
}

void DockingView::setThumbnailGrid(DockingThumbnailView* grid)
{
    // The grid must not be null. A type set before this call is handed on below; a folder path set
    // earlier is not listed here.
    m_thumbnailView = grid;
    grid->setPane(this);
    m_scrollView = BaseThumbnailView::makeScrollArea(grid, this);
    // The pane's own scroller replaces the area's horizontal one.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setType(m_viewType);
    // The bar is hidden but still works and sends signals, so scrolling, a new listing or a resize
    // reaches the pane's scroller through it.
    QScrollBar* hidden = m_scrollView->horizontalScrollBar();
    connect(hidden, &QScrollBar::valueChanged, this, [this] { followScrollArea(); });
    connect(hidden, &QScrollBar::rangeChanged, this, [this] { followScrollArea(); });
    setToolBarFrame();
}

void DockingView::followScrollArea()
{
    // The flag is set while the pane's own scroller moves the area. Without this check that move
    // would come straight back and set the scroller again in the middle of its change.
    if (!m_followingScroll)
        horizonScrollUpdate();
}

BaseThumbnailView* DockingView::thumbnailView() const
{
    return m_thumbnailView;
}

void DockingView::setViewType(int type)
{
    // Kept even without a grid, since setThumbnailGrid passes it on later.
    m_viewType = type;
    if (m_thumbnailView)
        m_thumbnailView->setType(type);
}

void DockingView::setFolderPath(const QString& path)
{
    // The same path does not list again; updateFolder calls the grid directly for that reason.
    if (path == m_folderPath)
        return;
    m_folderPath = path;
    if (m_thumbnailView)
        m_thumbnailView->makeBackgroundImageArray(path, true);
}

// ---- thumbnail size ----

double DockingView::thumbRate() const
{
    // The grid's rate wins; the stored one stands in while there is no grid.
    return m_thumbnailView ? m_thumbnailView->thumbnailSizeRate() : m_thumbRate;
}

void DockingView::setThumbRate(double rate)
{
    m_thumbRate = rate;
    if (!m_thumbnailView)
        return;
    // The rate goes in before the layout is refreshed, and updateWindowSize comes last because it
    // ends by measuring the grid for the scroller.
    m_thumbnailView->setThumbnailSizeRate(rate);
    m_thumbnailView->setRelatedDispArg(true);
    updateWindowSize();
}

void DockingView::setThumbSize(qint64 index)
{
    // The index is stored apart from the rate: widthOfMinSize and heightOfMinSize go by the index,
    // the grid's cells by the rate derived from it.
    if (m_thumbnailView)
        m_thumbnailView->setThumbnailSizeIndex(index);
    changeThumbnailSize(index);
}

void DockingView::changeThumbnailSize(qint64 index)
{
    setThumbRate(palettes::thumbRateFromSizeCode(index));
}

double DockingView::getThumbnailSizeRate() const
{
    const qint64 index = m_thumbnailView ? m_thumbnailView->thumbnailSizeIndex() : 0;
    // Index 0 and unknown values give 0.8.
    return index == 1 ? 1.0 : index == 2 ? 1.2 : 0.8;
}

// The cast cuts off the fraction: index 0 gives 0.8 * 108 = 86.4, so 86, and index 2 gives 129.6,
// so 129.
int DockingView::widthOfMinSize() const { return int(getThumbnailSizeRate() * 108); }
int DockingView::heightOfMinSize() const { return int(getThumbnailSizeRate() * 142); }
int DockingView::widthOfMinSizeMax() { return int(getThumbnailSizeRateMax() * 108); }
int DockingView::heightOfMinSizeMax() { return int(getThumbnailSizeRateMax() * 142); }

double DockingView::thumbnailRateOfSliderValue(double value)
{
    // Maps 0 to 100 onto about 0.3 to 2.0; the middle, 50, gives 0.85 + 0.3 = 1.15.
    return value * 1.7f / 100 + 0.3f;
}

double DockingView::sliderValueOfThumbRate(double rate) const
{
    return canvas::thumbnailRateSliderPosition(rate);
}

QSizeF DockingView::getThumbnaiSize() const
{
    if (!m_thumbnailView)
        return {};
    // Without a grid the result above is a default QSizeF, which is invalid (-1 x -1) and not
    // zero.
    return QSizeF(widthOfMinSize(), heightOfMinSize());
}

QSizeF DockingView::getMarginSize() const
{
    if (!m_thumbnailView)
        return {};
    // The first toolbar line is part of kHeightMargin; further lines add their height. With three
    // lines of 30 that is 60 more.
    return QSizeF(foundation::WindowMetrics::scrollerWidth() + 5,
                  (m_lineCount - 1) * m_toolView->height() + kHeightMargin);
}

// ---- tabs ----

void DockingView::addedTabView()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The pane follows folder updates while it sits in a tab. Assigning the guard replaces an
    // earlier registration, so a pane moved to another window does not react twice.
    m_folderObserver = platform::ObserverGuard(
        center, center.addObserver(foundation::kUpdateThumbnailFolderNotification, nullptr,
                                   [this](const platform::Notification& n) { updateThumbnailFolder(n.sender); }));
}

void DockingView::removedTabView()
{
    m_folderObserver = {};
}

void DockingView::adjustThumbnaiView()
{
    if (!m_thumbnailView)
        return;
    // The same steps as setThumbRate with the rate left as it is, for a pane that has just come to
    // the front.
    m_thumbnailView->setRelatedDispArg(true);
    updateWindowSize();
}

void DockingView::handleDockingTabChanged()
{
    if (!m_scrollView)
        return;
    if (m_scrollerHorizon)
        m_scrollerHorizon->setSingleStep(kScrollLineStep);
    horizonScrollUpdate();
}

void DockingView::handleFrameChangeSize()
{
    // The grid is laid out anew before the scroller is updated, as the scroller's range is taken
    // from the grid's width.
    if (m_thumbnailView)
        m_thumbnailView->setRelatedDispArg(true);
    horizonScrollUpdate();
    setToolBarFrame();
}

void DockingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scrollerHorizon) {
        const int extent = foundation::WindowMetrics::scrollerWidth();
        // The scroller starts to the right of the status label; a pane narrower than the label
        // gives it width 0 and not a negative one.
        m_scrollerHorizon->setGeometry(kWidthStatusLabel, height() - extent, std::max(0, width() - kWidthStatusLabel),
                                       extent);
    }
    if (m_statusLabel)
        m_statusLabel->setGeometry(2, height() - kStatusLabelHeight, kWidthStatusLabel, kStatusLabelHeight);
    m_toolView->setGeometry(0, 0, width(), kToolbarH);
    // Comes last, because setToolBarFrame reads the scroller's height to find the bottom of the
    // grid.
    handleFrameChangeSize();
}

// ---- status bar ----

void DockingView::createStatusBar()
{
    // The widgets are made once; a later call just places them again and refreshes the text.
    if (!m_scrollerHorizon) {
        m_scrollerHorizon = new QScrollBar(Qt::Horizontal, this);
        m_scrollerHorizon->setSingleStep(kScrollLineStep);
        m_scrollerHorizon->setRange(0, 0);
        // Qt sends actionTriggered after moving the slider position but before changing the value,
        // so horizontalScroll can still put its own page step in place.
        connect(m_scrollerHorizon, &QScrollBar::actionTriggered, this, [this](int action) { horizontalScroll(action); });
        connect(m_scrollerHorizon, &QScrollBar::valueChanged, this, [this](int value) {
            if (!m_scrollView)
                return;
            // Marks the move as the pane's own, so that followScrollArea does not answer it.
            m_followingScroll = true;
            m_scrollView->horizontalScrollBar()->setValue(value);
            m_followingScroll = false;
        });
    }
    if (!m_statusLabel) {
        m_statusLabel = new QLabel(this);
        m_statusLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    const int extent = foundation::WindowMetrics::scrollerWidth();
    m_scrollerHorizon->setGeometry(kWidthStatusLabel, height() - extent, std::max(0, width() - kWidthStatusLabel),
                                   extent);
    m_statusLabel->setGeometry(2, height() - kStatusLabelHeight, kWidthStatusLabel, kStatusLabelHeight);
    // Shows a count at once, without waiting for a listing.
    updateTumbnail();
}

void DockingView::updateTumbnail()
{
    m_isUpdateNow = false;
    if (!m_statusLabel)
        return;
    // Counts the items shown, which can be fewer than the folder holds.
    const qsizetype count = m_thumbnailView ? m_thumbnailView->viewArray().size() : 0;
    // The page palette counts pages, the others the files they show.
    const QString format = platform::localized(viewType() == palettes::kTabPage
                                                   ? QStringLiteral("STR_PAIN_PAGE_STATUS_BAR_PAGE_COUNT")
                                                   : QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_FILE_COUNT"));
    // If the localized format cannot be filled in, the bare number is shown.
    QString text = foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofInteger(count)})
                       .value_or(QString::number(count));
    // Files the grid did not offer are counted too, and named in the tip, so
    // that no photo of the folder goes missing without a word.
    const QStringList leftOut = m_thumbnailView ? m_thumbnailView->leftOutFiles() : QStringList();
    // Stays empty when nothing was left out, and setting it below then removes the tip of an
    // earlier listing.
    QString tip;
    if (!leftOut.isEmpty()) {
        const QString more = platform::localized(QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_LEFT_OUT"));
        text += QLatin1Char(' ')
            + foundation::TextFormat::format(more, {foundation::TextFormat::Argument::ofInteger(leftOut.size())})
                  .value_or(QString::number(leftOut.size()));
        QStringList names;
        for (const QString& path : leftOut)
            names.append(QFileInfo(path).fileName());
        tip = platform::localized(QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_LEFT_OUT_TIP")) + QLatin1Char('\n')
            + names.join(QLatin1Char('\n'));
    }
    m_statusLabel->setText(text);
    m_statusLabel->setToolTip(tip);
}

void DockingView::waitTumbnail()
{
    // Stays set until updateTumbnail ends the listing, also in a pane without a status line.
    m_isUpdateNow = true;
    if (m_statusLabel)
        m_statusLabel->setText(platform::localized(QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_UPDATING")));
}

// ---- the pane's scroller ----

void DockingView::updateGridScroller(QScrollBar* scroller, const QScrollArea* area, const BaseThumbnailView* grid)
{
    if (!scroller || !area || !grid)
        return;
    const QRectF visible = grid->visibleRect();
    const double gridWidth = grid->width();
    if (visible.width() < gridWidth) {
        // The hidden part of the grid is the range: 1000 wide with 300 visible gives 0 to 700 and
        // a page step of 300.
        const int range = int(std::lround(gridWidth - visible.width()));
        // Without the blocker, setRange and setValue would send valueChanged, and an intermediate
        // value could scroll the area.
        const QSignalBlocker block(scroller);
        scroller->setRange(0, range);
        // The knob shows the visible part of the grid; paging goes by its own step.
        scroller->setPageStep(std::max(1, int(visible.width())));
        // The area's bar is the source of the position, and the range has to be set first or the
        // value would be cut to the old one.
        scroller->setValue(area->horizontalScrollBar()->value());
        scroller->show();
    } else {
        // Hiding has a second effect: scrollByKey does nothing in the one-row layout while the
        // scroller is hidden.
        scroller->hide();
    }
}

double DockingView::gridScrollerValue(const QScrollBar* scroller)
{
    // Also keeps the division below from meeting zero. A value of 350 in a range up to 700 gives
    // 0.5.
    if (!scroller || scroller->maximum() <= 0)
        return 0;
    return double(scroller->value()) / scroller->maximum();
}

void DockingView::scrollGridTo(QScrollArea* area, const BaseThumbnailView* grid, double x)
{
    if (!area || !grid)
        return;
    // With a grid 1000 wide and 300 visible, a request for 900 stops at 700 and one for -20 at 0.
    const double maxX = std::max(0.0, grid->width() - grid->visibleRect().width());
    area->horizontalScrollBar()->setValue(int(std::lround(std::clamp(x, 0.0, maxX))));
}

void DockingView::gridScrollerAction(QScrollBar* scroller, const QScrollArea* area, int action, int pageStep)
{
    if (!scroller || !area)
        return;
    const int clipX = area->horizontalScrollBar()->value();
    // Line steps and dragging keep the position Qt has already worked out; the two page actions
    // are worked out anew from the area's position. With the area at 100 and a pageStep of 80,
    // they give 20 and 180.
    int x = scroller->sliderPosition();
    if (action == QAbstractSlider::SliderPageStepSub)
        x = clipX - pageStep;
    else if (action == QAbstractSlider::SliderPageStepAdd)
        x = clipX + pageStep;
    // Changing the position here decides the value Qt applies after the signal; the clamp keeps a
    // page step within the range.
    scroller->setSliderPosition(std::clamp(x, 0, scroller->maximum()));
}

void DockingView::horizonScrollUpdate()
{
    if (!m_scrollerHorizon || !m_scrollView || !m_thumbnailView)
        return;
    updateGridScroller(m_scrollerHorizon, m_scrollView, m_thumbnailView);
    update();
}

bool DockingView::isHorizontalScrollerHidden() const
{
    // isHidden looks at the scroller's own state, so a pane whose tab is in the background does
    // not count as hidden for that. A pane without a scroller does.
    return !m_scrollerHorizon || m_scrollerHorizon->isHidden();
}

double DockingView::horizontalScrollerValue() const
{
    return gridScrollerValue(m_scrollerHorizon);
}

void DockingView::scrollHorizontallyTo(double x)
{
    if (!m_scrollView || !m_thumbnailView)
        return;
    scrollGridTo(m_scrollView, m_thumbnailView, x);
    // A moved bar has already caused an update through followScrollArea; this call covers the case
    // where the value did not change.
    horizonScrollUpdate();
}

void DockingView::horizontalScroll(int action)
{
    gridScrollerAction(m_scrollerHorizon, m_scrollView, action, kScrollPageStep);
}

// ---- window size ----

void DockingView::layoutToolbarLines(const std::vector<std::vector<QWidget*>>& lines)
{
    for (size_t r = 0; r < lines.size(); ++r) {
        int x = 0;
        for (QWidget* control : lines[r]) {
            // Controls stand side by side from the left and are centred in their line: with a line
            // height of 30, a control 22 high in the second line sits at 30 + 4 = 34.
            control->move(x, int(r) * kToolbarH + (kToolbarH - control->height()) / 2);
            control->raise();
            x += control->width();
        }
    }
    // The menu button is centred in the right margin of the first line; in a very narrow pane it
    // stops at the left edge.
    menuButton()->move(std::max(0, width() - kMarginR + (kMarginR - menuButton()->width()) / 2),
                       (kToolbarH - menuButton()->height()) / 2);
    menuButton()->raise();
    // Set before the frame is laid out, since the line count decides where the grid begins.
    setLineCount(int(lines.size()));
    // The qualified name picks this class's own version, so a subclass version that lays out its
    // lines here is not called again.
    DockingView::setToolBarFrame();
}

void DockingView::setToolButtonPictures(QToolButton* button, const QString& normal, const QString& hover,
                                        const QString& disabled)
{
    const QPixmap picture = foundation::uiPixmap(normal);
    // A missing picture leaves the button as it was, with its text.
    if (picture.isNull())
        return;
    QIcon icon(picture);
    icon.addPixmap(foundation::uiPixmap(hover), QIcon::Active);
    // Without a picture for it, QIcon derives the disabled look from the normal one.
    if (!disabled.isEmpty())
        icon.addPixmap(foundation::uiPixmap(disabled), QIcon::Disabled);
    button->setIcon(icon);
    // The size in device-independent pixels: a picture of 44 pixels with ratio 2 shows at 22.
    button->setIconSize(picture.deviceIndependentSize().toSize());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
}

void DockingView::showSortOrder(MouseOverButton* button, QMenu* orderMenu, bool ascending)
{
    // The number goes into the three picture names, so ascending order uses "imgwin_btn_03" and
    // its "_pus" and "_hov" forms.
    const QString number = ascending ? QStringLiteral("03") : QStringLiteral("04");
    const QPixmap normal = foundation::uiPixmap(QStringLiteral("imgwin_btn_%1").arg(number));
    button->setNormalImage(normal);
    button->setImage(normal);
    button->setAlternateImage(foundation::uiPixmap(QStringLiteral("imgwin_btn_%1_pus").arg(number)));
    button->setMouseOverImage(foundation::uiPixmap(QStringLiteral("imgwin_btn_%1_hov").arg(number)));
    // The arrow stands in when the picture is missing.
    if (normal.isNull())
        button->setTitle(ascending ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
    const QList<QAction*> orders = orderMenu->actions();
    // Relies on the menu's order: its first action means ascending, its second descending; further
    // ones are unchecked.
    for (qsizetype i = 0; i < orders.size(); ++i)
        orders[i]->setChecked(i == (ascending ? 0 : 1));
}

void DockingView::setToolBarFrame()
{
    // Room is kept at the bottom even before the scroller exists, so the grid does not jump when
    // createStatusBar adds it.
    const int extent = m_scrollerHorizon ? m_scrollerHorizon->height() : foundation::WindowMetrics::scrollerWidth();
    const int top = m_lineCount * kToolbarH;
    if (m_scrollView)
        m_scrollView->setGeometry(0, top, width(), std::max(0, height() - extent - top));
    // A pane without cells (a placeholder) leaves the window's size alone.
    if (QWidget* window = this->window(); m_thumbnailView && window && window != this) {
        // Leaves room for one cell of the largest minimum size under the toolbar lines.
        const int minimumHeight = kHeightMargin + heightOfMinSizeMax() + (m_lineCount - 1) * kToolbarH;
        window->setMinimumHeight(minimumHeight);
    }
    update();
}

void DockingView::updateWindowSize()
{
    QWidget* window = this->window();
    // A pane that is not in a window yet is its own window() and is left alone, as is a pane
    // without a grid.
    if (m_thumbnailView && window && window != this) {
        const int minimumWidth = widthOfMinSizeMax() + foundation::WindowMetrics::scrollerWidth() + 5;
        const int minimumHeight = kHeightMargin + heightOfMinSizeMax() + (m_lineCount - 1) * m_toolView->height();
        if (auto* controller = qobject_cast<DockingWindowController*>(window)) {
            QRectF frame = controller->frame();
            const QRectF before = frame;
            if (frame.width() < minimumWidth)
                frame.setWidth(minimumWidth);
            if (frame.height() < minimumHeight) {
                // y up: the origin moves down by the growth, the top edge stays.
                const double growth = minimumHeight - frame.height();
                // With y at 100, a height of 200 and a minimum of 260, the growth is 60: y becomes
                // 40 and the top edge stays at 300.
                frame = QRectF(frame.x(), std::trunc(frame.y() - growth), frame.width(), minimumHeight);
            }
            // The window is touched only when it was too small; a larger one keeps its frame.
            if (frame != before)
                controller->setFrame(frame);
        }
        // Comes after the frame, because setMinimumSize enlarges a smaller window by itself and
        // the growth above would then no longer be worked out.
        window->setMinimumSize(minimumWidth, minimumHeight);
    }
    if (m_thumbnailView)
        m_thumbnailView->update();
    horizonScrollUpdate();
}

// ---- categories ----

void DockingView::makeCategory()
{
    // The path list and the popup are parallel: selectCategory uses the popup's index to find the
    // path, so both have to change together.
    m_categoryList.clear();
    m_categoryListPopUp->clear();
    const std::optional<DockingCategoryRoot> root = dockingCategoryRoot(m_viewType);
    if (!root)
        return;
    // Entry 0 is the root itself, shown under the localized "all" title; its subfolders follow by
    // name without regard to case.
    m_categoryList.append(root->path);
    m_categoryListPopUp->addItem(platform::localized(QString::fromLatin1(root->title)));
    QDir folder(root->path);
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        m_categoryList.append(entry.absoluteFilePath());
        m_categoryListPopUp->addItem(entry.fileName());
    }
    // A folder that is not among the entries shows entry 0. The folder path itself does not
    // change.
    const qsizetype shown = m_categoryList.indexOf(m_folderPath);
    m_categoryListPopUp->setCurrentIndex(int(shown < 0 ? 0 : shown));
    m_categoryListPopUp->show();
}

void DockingView::setCategories(const QStringList& paths, const QStringList& titles)
{
    m_categoryList = paths;
    m_categoryListPopUp->clear();
    for (qsizetype i = 0; i < paths.size(); ++i)
        m_categoryListPopUp->addItem(titles.value(i));
    const qsizetype shown = m_categoryList.indexOf(m_folderPath);
    m_categoryListPopUp->setCurrentIndex(int(shown < 0 ? 0 : shown));
    m_categoryListPopUp->show();
}

void DockingView::selectCategory(int index)
{
    if (index < 0 || index >= m_categoryList.size())
        return;
    // Choosing the category already shown does not list its folder again.
    if (index != m_categoryList.indexOf(m_folderPath))
        setFolderPath(m_categoryList.at(index));
    // Needed for calls from code; after a user's choice the popup already shows this entry.
    m_categoryListPopUp->setCurrentIndex(index);
    horizonScrollUpdate();
}

void DockingView::updateFolder()
{
    willListFolderAgain();
    // Goes to the grid directly, because setFolderPath ignores an unchanged path.
    if (m_thumbnailView)
        m_thumbnailView->makeBackgroundImageArray(m_folderPath, true);
    // Subfolders may have come or gone, so the list built from them is made again as well.
    if (m_viewType == palettes::kTabBox || dockingTypeRebuildsCategories(m_viewType))
        makeCategory();
    else if (m_viewType == palettes::kTabFolder)
        makeChildFolder();
}

void DockingView::updateThumbnailFolder(const void* sender)
{
    // Just this pane's own grid counts. The casts matter: with several base classes the address
    // can differ by base, so the sender has to be compared as the BaseThumbnailView part.
    if (!m_thumbnailView || sender != static_cast<const void*>(static_cast<BaseThumbnailView*>(m_thumbnailView)))
        return;
    if (m_viewType == palettes::kTabBox) {
        // The layout-box cache is rebuilt before the post returns.
        platform::NotificationCenter::defaultCenter().post(palettes::kRebuildCacheOfBoxData);
        // Runs after the post, so the boxes are listed with the cache already rebuilt.
        updateFolder();
        return;
    }
    willListFolderAgain();
    m_thumbnailView->makeBackgroundImageArray(m_folderPath, true);
    if (dockingTypeRebuildsCategories(m_viewType))
        makeCategory();
    else if (m_viewType == palettes::kTabFolder)
        makeChildFolder();
}

// ---- size slider ----

void DockingView::openThumbnailSliderWnd()
{
    auto& slider = TKRSliderWindowController::sharedInstance();
    // One slider window serves the panes in turn, so the pane that opens it becomes its delegate
    // each time.
    slider.setDelegate(this);
    slider.setBackgroundColor();
    // The bottom middle of the button, y up: the slider opens below it.
    const QPoint bottom =
        m_thumbnailSliderBtn->mapToGlobal(QPoint(m_thumbnailSliderBtn->width() / 2, m_thumbnailSliderBtn->height()));
    const QPointF anchor = foundation::WindowMetrics::flippedScreenRect(QRectF(QPointF(bottom), QSizeF())).topLeft();
    slider.setPosition(anchor, true);
    // Starts the slider at the grid's present rate.
    slider.setSliderPosition(sliderValueOfThumbRate(thumbRate()));
    slider.showWindow();
}

void DockingView::movedThumbnailSlider(QSlider* slider)
{
    if (slider)
        selectThumbnailRate(slider->value());
}

void DockingView::selectThumbnailRate(double value)
{
    const double rate = sliderThumbRate(value);
    // The tab's record gets the same rate as the grid, so a pane made again from that entry comes
    // up at this size.
    replaceOwnTabRecord(rate);
    setThumbRate(rate);
}

void DockingView::selectThumbnailSize()
{
    // Size code 1 is used for the record and for the grid, so the two agree; changing one means
    // changing the other.
    replaceOwnTabRecord(palettes::thumbRateFromSizeCode(1));
    changeThumbnailSize(1);
}

void DockingView::replaceOwnTabRecord(double rate)
{
    if (m_tabArrayController) {
        // The record replaced is that of the selected tab, so this has to be called on the pane
        // that is showing. With no valid selection nothing is recorded.
        const qsizetype index = m_tabArrayController->selectionIndex();
        if (index >= 0 && index < m_tabArrayController->count()) {
            // The whole entry is replaced, so type and path are written along with the rate.
            m_tabArrayController->replaceEntry(index, DockingTabEntry{m_viewType, m_folderPath, rate});
            if (auto* controller = qobject_cast<DockingWindowController*>(window())) {
                controller->updateTabArrayController(index);
                // The tab bar is refreshed last, once the window has the new list.
                if (controller->dockingTab())
                    controller->dockingTab()->dockingTabUpdate();
            }
        }
    }
}

// ---- menu ----

void DockingView::showMenu()
{
    m_myMenu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

QAction* DockingView::menuAction(const QString& titleKey) const
{
    // A std::function, since the search calls itself for submenus. It goes depth first: an item's
    // own key is tested before its submenu, and the first match wins.
    const std::function<QAction*(const QMenu*)> find = [&](const QMenu* menu) -> QAction* {
        for (QAction* item : menu->actions()) {
            if (item->data().toString() == titleKey)
                return item;
            if (item->menu())
                if (QAction* found = find(item->menu()))
                    return found;
        }
        return nullptr;
    };
    return find(m_myMenu);
}

void DockingView::enableAllMenuItems(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        item->setEnabled(true);
        // Goes down into submenus; clearSubMenuItem below stays on one level.
        if (item->menu())
            enableAllMenuItems(item->menu());
    }
}

void DockingView::deleteSelectedFile()
{
    if (m_thumbnailView)
        m_thumbnailView->deleteSelectedFile();
}

void DockingView::openReferenceFolder()
{
    if (m_folderPath.isEmpty())
        return;
    // The folder is made before it is shown, for a path that does not exist on disk yet.
    TKRUtils::makeDirectory(m_folderPath);
    TKRUtils::revealFolder(m_folderPath);
}

void DockingView::openOtherApplication(const QAction* item)
{
    if (m_thumbnailView)
        m_thumbnailView->openOtherApplication(item);
}

void DockingView::openProperty()
{
    if (m_thumbnailView)
        m_thumbnailView->openProperty();
    // Takes back the button's pressed look, with or without a grid.
    m_menuButton->setDown(false);
}

void DockingView::clearSubMenuItem(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        action->setChecked(false);
}

PlaceholderDockingView::PlaceholderDockingView(QWidget* parent)
    : DockingView(parent)
    , m_title(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(m_title);
    // With no grid there is nothing to size or choose, so the toolbar goes and the title fills the
    // pane.
    toolView()->hide();
}

void PlaceholderDockingView::setViewType(int type)
{
    DockingView::setViewType(type);
    // A type without a title leaves the label empty.
    m_title->setText(palettes::tabTitle(type, folderPath()).value_or(QString()));
}

namespace palettes {

DockingView* makeDockingView(int type)
{
    // Null tells the caller that the type is refused; DockingTabView::makePane then puts in a
    // placeholder.
    if (!isAllowedTabType(type))
        return nullptr;
    // The hook comes after the check, so it is not asked about refused types, and its result is
    // returned as it is, null included.
    if (const DockingViewMaker& maker = DockingViewMakerHook::instance())
        return maker(type);
    switch (type) {
    case kTabFolder:
        return new DockingFolderView;
    case kTabBox:
        return new DockingBoxView;
    case kTabPage:
        return new DockingPageView;
    case kTabOrganizer:
        return new DockingOrgView;
    case kTabStencil:
        return new DockingKatanukiView;
    case kTabSloppyBorder:
        return new DockingSloppyBorderView;
    case kTabBoard:
        return new DockingBoardView;
    case kTabIllust:
        return new DockingIllustView;
    case kTabGuideLine:
        return new DockingGuideLineView;
    case kTabPageTemplate:
        return new DockingPageTemplateView;
    case kTabPirolexFolder:
        return new DockingPirolexFolderView;
    default:
        // For types that pass the check but have no pane class in this switch.
        return new PlaceholderDockingView;
    }
}

} // namespace palettes
