/*
 * Runs the preview dialog: four stacked views of one album, one per mode, under two floating bars
 * of buttons. The constructor builds the widgets, and windowDidLoad() then fills them from the
 * album, so the album and docking manager have to be set before it. The thumbnail grid owns the
 * page selection; the other modes follow a copy of its index and render page images on demand,
 * keeping them in a file cache. A watcher thread counts idle time and hands the showing and hiding
 * of the bars to the main thread, and closing stops that thread before the dialog ends.
 */
#include "output/PreviewWindowController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/FullScreenPreviewWindow.h"
#include "output/PreviewImageCache.h"
#include "output/PreviewOverlappingView.h"
#include "output/PreviewThumbnailView.h"
#include "output/PreviewViews.h"
#include "palettes/DockingManager.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr double kPreviewIdleSeconds = 3.0;
// Has to agree with the 100 ms sleep in watchMouseEvent(), since each round adds this much to the
// idle time.
constexpr double kPreviewTickSeconds = 0.1;
constexpr int kPreviewBarMargin = 5;
constexpr int kPreviewListMargin = 30;
constexpr int kPreviewPageNameWidth = 260;

QPixmap previewButtonImage(const QString& name) { return foundation::uiPixmap(name); }

MouseOverButton* makePreviewPageButton(QWidget* parent, const QString& image, const char* toolTipKey,
                                       const QString& fallbackTitle)
{
    auto* button = new MouseOverButton(parent);
    button->setNormalImage(previewButtonImage(image));
    // The plain picture is set twice, as the normal one and as the one on show; pageStep() later
    // copies the normal one back over the shown one.
    button->setImage(previewButtonImage(image));
    button->setMouseOverImage(previewButtonImage(image + QStringLiteral("_hov")));
    button->setAlternateImage(previewButtonImage(image + QStringLiteral("_pus")));
    button->setDisabledImage(previewButtonImage(image + QStringLiteral("_dis")));
    button->setToolTip(platform::localized(QString::fromLatin1(toolTipKey)));
    if (button->image().isNull()) {
        // The bundle's images are not shipped: a titled button stands in.
        button->setTitle(fallbackTitle);
        button->setFixedSize(36, 28);
        QPalette colours = button->palette();
        colours.setColor(QPalette::ButtonText, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::white);
        button->setPalette(colours);
    }
    // Without focus of its own a clicked button leaves the keyboard with the view behind it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PreviewMouseOverButton* makePreviewModeButton(QWidget* parent, const char* titleKey)
{
    auto* button = new PreviewMouseOverButton(parent);
    button->setText(platform::localized(QString::fromLatin1(titleKey)));
    button->setFocusPolicy(Qt::NoFocus);
    // Fixed only after setText(), because the hint is measured from the title.
    button->setFixedSize(button->sizeHint());
    return button;
}

double previewDisplayDpi()
{
    const double dpi =
        TKRSystemSettings::sharedInstance().systemSettingTKRDic().value(settings::kDisplayDpiEntry).toDouble();
    // A missing or non-numeric entry reads as 0 and falls back to 72, which keeps the image sizes
    // computed from it above zero.
    return dpi > 0 ? dpi : 72.0;
}

} // namespace

PreviewWindowController::PreviewWindowController(QWidget* parent)
    : QDialog(parent)
{
    output::makeFullScreenPreviewWindow(*this, QStringLiteral("PreviewWindow"));
    buildViews();
}

PreviewWindowController::~PreviewWindowController()
{
    // The flag has to fall before the join, or the watcher's loop would go on and the join would
    // not return. The thread ends first of all because it works on this object's members.
    m_isLoop = false;
    m_watchThread.join();
    // The observer's callback reads the thumbnail view, so it goes before that view is deleted.
    m_selectThumbnailObserver.reset();
    // Deleted here first: its destructor still lays out against the album.
    delete m_previewThumbnailView;
    m_previewThumbnailView = nullptr;
    output::PreviewImageCache::removeFolder();
}

void PreviewWindowController::buildViews()
{
    // The views are added in the order of the mode numbers, because showTab() passes the mode
    // straight to setCurrentIndex(). A view inserted in between would shift the later modes.
    m_previewTabView = new QStackedWidget(this);

    m_previewImageView = new PreviewImageView;
    m_previewTabView->addWidget(m_previewImageView);

    auto* listPage = new QWidget;
    m_previewThumbnailView = new PreviewThumbnailView(listPage);
    m_previewTabView->addWidget(listPage);

    m_previewScrollView = new QScrollArea;
    m_previewScrollView->setFrameShape(QFrame::NoFrame);
    // The scroll area must not resize its content: setRealImage() gives the view the image's pixel
    // size, and the scroll ranges come from that.
    m_previewScrollView->setWidgetResizable(false);
    m_previewRealSizeView = new PreviewRealSizeView;
    m_previewScrollView->setWidget(m_previewRealSizeView);
    m_previewRealSizeView->setScrollArea(m_previewScrollView);
    // The hooks are filled by position. The first two both take a bool, so swapping them would
    // still compile but would pause where it should hide.
    m_previewRealSizeView->setHooks({[this](bool pause) { setIsPause(pause); },
                                     [this](bool hidden) { setHiddenChangeView(hidden); },
                                     [this] { hideControlButtonView(); }});
    // actionTriggered comes from user actions on the bars and not from setValue(), so dragging the
    // page with the hand does not pass through scrollRealSizeView().
    for (QScrollBar* bar : {m_previewScrollView->horizontalScrollBar(), m_previewScrollView->verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { scrollRealSizeView(bar, action); });
    m_previewTabView->addWidget(m_previewScrollView);

    m_previewOverlappingView = new PreviewOverlappingView;
    m_previewOverlappingView->setHooks(
        {[this](qint64 pageIndex, const QString& areaId) { return previewOverlappingImage(pageIndex, areaId); },
         [this](const QString& name) { setPageName(name); }, [this] { return heightOfPageChangeView(); }});
    m_previewTabView->addWidget(m_previewOverlappingView);

    // Both bars are children of the dialog and not of the stack, so they float over whichever view
    // is in front and outlast a change of mode.
    m_modeChangeView = new PreviewModeChangeView(this);
    auto* modeRow = new QHBoxLayout(m_modeChangeView);
    modeRow->setContentsMargins(10, 6, 10, 6);
    modeRow->setSpacing(6);
    m_finishImageButton = makePreviewModeButton(m_modeChangeView, "STR_PREVIEW_ONE_PAGE_BTN");
    m_pageListButton = makePreviewModeButton(m_modeChangeView, "STR_PREVIEW_ALL_PAGE_BTN");
    m_realSizeButton = makePreviewModeButton(m_modeChangeView, "STR_PREVIEW_SCALE_BTN");
    m_overlappingButton = makePreviewModeButton(m_modeChangeView, "STR_PREVIEW_OVERLAP_BTN");
    m_closeButton = makePreviewModeButton(m_modeChangeView, "STR_PREVIEW_CLOSE_BTN");
    for (QWidget* button : {static_cast<QWidget*>(m_finishImageButton), static_cast<QWidget*>(m_pageListButton),
                            static_cast<QWidget*>(m_realSizeButton), static_cast<QWidget*>(m_overlappingButton),
                            static_cast<QWidget*>(m_closeButton)})
        modeRow->addWidget(button);
    connect(m_finishImageButton, &QAbstractButton::clicked, this, [this] { finishImageMode(); });
    connect(m_pageListButton, &QAbstractButton::clicked, this, [this] { pageListMode(); });
    connect(m_realSizeButton, &QAbstractButton::clicked, this, [this] { realSizeMode(); });
    connect(m_overlappingButton, &QAbstractButton::clicked, this, [this] { overlappingMode(); });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closePreview(); });
    // No layout of the dialog manages the bars, so they take their size here; placeBars() relies
    // on it.
    m_modeChangeView->adjustSize();

    m_pageChangeView = new PreviewControlView(this);
    auto* pageRow = new QHBoxLayout(m_pageChangeView);
    pageRow->setContentsMargins(12, 6, 12, 6);
    pageRow->setSpacing(6);
    // The picture names are offset from the actions: "prev" belongs to the first-page button and
    // "backward" to the single step back, just as "next" goes with the last page and "forward"
    // with the single step ahead.
    m_firstPageButton = makePreviewPageButton(m_pageChangeView, QStringLiteral("preview_btm_bt_prev"),
                                              "STR_PREVIEW_P_FIRST_PAGE", QStringLiteral("|<"));
    m_prevPageButton = makePreviewPageButton(m_pageChangeView, QStringLiteral("preview_btm_bt_backward"),
                                             "STR_PREVIEW_P_PREV_PAGE", QStringLiteral("<"));
    m_pageName = new QLabel(m_pageChangeView);
    m_pageName->setAlignment(Qt::AlignCenter);
    // A fixed width keeps the bar's size, and with it its centred place, the same whatever the
    // length of the page name.
    m_pageName->setFixedWidth(kPreviewPageNameWidth);
    QPalette nameColours = m_pageName->palette();
    nameColours.setColor(QPalette::WindowText, Qt::white);
    m_pageName->setPalette(nameColours);
    m_nextPageButton = makePreviewPageButton(m_pageChangeView, QStringLiteral("preview_btm_bt_forward"),
                                             "STR_PREVIEW_P_NEXT_PAGE", QStringLiteral(">"));
    m_lastPageButton = makePreviewPageButton(m_pageChangeView, QStringLiteral("preview_btm_bt_next"),
                                             "STR_PREVIEW_P_LAST_PAGE", QStringLiteral(">|"));
    pageRow->addWidget(m_firstPageButton);
    pageRow->addWidget(m_prevPageButton);
    pageRow->addWidget(m_pageName);
    pageRow->addWidget(m_nextPageButton);
    pageRow->addWidget(m_lastPageButton);
    connect(m_firstPageButton, &QAbstractButton::clicked, this, [this] { firstPage(); });
    connect(m_prevPageButton, &QAbstractButton::clicked, this, [this] { prevPage(); });
    connect(m_nextPageButton, &QAbstractButton::clicked, this, [this] { nextPage(); });
    connect(m_lastPageButton, &QAbstractButton::clicked, this, [this] { lastPage(); });
    m_pageChangeView->adjustSize();
}

QWidget* PreviewWindowController::pageChangeView() const { return m_pageChangeView; }
QWidget* PreviewWindowController::modeChangeView() const { return m_modeChangeView; }
QString PreviewWindowController::pageName() const { return m_pageName->text(); }

// ---- set-up ----

void PreviewWindowController::windowDidLoad()
{
    // Files of a preview that ended abnormally go too.
    output::PreviewImageCache::removeFolder();

    m_previewTabView->setGeometry(tabViewRect(FinishImageMode));
    placeBars();

    // Without tracking, Qt reports movement only while a button is held, and eventFilter() could
    // not notice a pointer that merely moves in order to restart the idle time.
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>())
        child->setMouseTracking(true);
    qApp->installEventFilter(this);
    setFocus();

    const TKRAlbumObject::PageList pages = m_albumObject ? m_albumObject->getPageArray() : TKRAlbumObject::PageList();
    // This count can differ from the length of the page list when a docking manager is set, which
    // is why previewImage() checks an index against both.
    m_pageNum = m_dockingManager ? m_dockingManager->pageNum() : pages.size();

    m_previewTabView->setCurrentIndex(PageListMode);
    m_previewThumbnailView->setDockingManager(m_dockingManager);
    m_previewThumbnailView->setAlbum(m_albumObject);
    m_previewThumbnailView->setType(3);
    m_previewThumbnailView->setThumbnailSize(QRectF(tabViewRect(PageListMode)),
                                             m_albumObject ? m_albumObject->getPageCount() : 0);
    m_previewThumbnailView->createPreviewThumbnail(pages);

    // Page 0 is the fallback. With 20 pages an initial page of 7 replaces it, while 25 or a
    // negative number leaves page 0 selected.
    m_previewThumbnailView->setSelectThumbnail(0);
    if (m_initialPage > 0 && m_initialPage < m_pageNum)
        m_previewThumbnailView->setSelectThumbnail(m_initialPage);
    setSelectPage();

    QPalette black = m_previewScrollView->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_previewScrollView->setPalette(black);
    m_previewScrollView->viewport()->setAutoFillBackground(true);
    m_previewScrollView->viewport()->setPalette(black);

    auto& center = platform::NotificationCenter::defaultCenter();
    // Registered after the first selection above, so a notification sent by that selection would
    // not reach the callback, which switches the mode.
    m_selectThumbnailObserver = platform::ObserverGuard(
        center, center.addObserver(foundation::kSelectThumbnail, nullptr, [this](const platform::Notification& note) {
            // The notification can come from other senders; only this grid's selection may change
            // the page shown here. The comparison is made with the grid's BaseThumbnailView
            // address, which in C++ need not equal that of the derived object.
            const auto* grid = static_cast<const BaseThumbnailView*>(m_previewThumbnailView);
            if (!m_previewThumbnailView || note.sender != grid)
                return;
            setSelectPage();
            finishImageMode();
        }));

    m_firstReadPage = 0;
    m_lastReadPage = 0;
    // The two loops find the outermost pages whose data has been read. With pages 2 to 5 read out
    // of 8 they give 2 and 5. The second one stops at 1 because 0 is the preset value, so with
    // nothing read both stay 0.
    for (qsizetype k = 0; k < pages.size(); ++k)
        if (pages.at(k) && pages.at(k)->isReadPageData()) {
            m_firstReadPage = k;
            break;
        }
    for (qsizetype k = pages.size() - 1; k >= 1; --k)
        if (pages.at(k) && pages.at(k)->isReadPageData()) {
            m_lastReadPage = k;
            break;
        }
    m_isAllPageRead = m_albumObject && m_albumObject->isReadAllPage();
    m_pageListButton->setEnabled(m_isAllPageRead);

    // The overlap check needs every page, and pairs of the book spec.
    const std::optional<QList<output::PreviewPair>> pairs = readPreviewSetInfo();
    m_isOverlappingDisp = pairs && m_isAllPageRead;
    m_firstOverlappingPage = 0;
    // Indexes of pairs, not of pages: five pairs run from 0 to 4.
    m_lastOverlappingPage = m_isOverlappingDisp ? pairs->size() - 1 : 0;
    m_selectOverlappingPageIndex = 0;
    m_pageOverlappingImageDict.clear();
    m_previewOverlappingView->setAlbum(m_albumObject);
    m_previewOverlappingView->setPreviewArray(m_isOverlappingDisp ? *pairs : QList<output::PreviewPair>());
    m_overlappingButton->setEnabled(m_isOverlappingDisp);

    // Needed again although setSelectPage() has already done it: the range of read pages was not
    // known at that point.
    setEnabledForPageChangeView();
    // An empty name marks a page that has not been rendered yet; previewImage() replaces it with
    // the name of the stored file.
    m_pageImageArray = QStringList(m_pageNum, QString());

    showTab(FinishImageMode);
    reloadShownPage();
    showBars();
}

QRect PreviewWindowController::tabViewRect(int mode) const
{
    // The list is inset by the margin at the left, right and top but reaches the lower edge. A
    // window of 1280 by 800 gives a rectangle at 30, 30 that is 1220 wide and 770 high, ending at
    // 800.
    if (mode == PageListMode)
        return QRect(kPreviewListMargin, kPreviewListMargin, width() - 2 * kPreviewListMargin,
                     height() - kPreviewListMargin);
    return QRect(0, 0, width(), height());
}

void PreviewWindowController::placeBars()
{
    // The full rectangle serves in each mode, so the bars keep their place when the mode changes.
    // Room for a scroll bar is left at the right and bottom, where the real-size view may show
    // one. With a height of 800, a 16 pixel scroll bar and a 40 pixel page bar, the latter's top
    // is at 800 - 16 - 5 - 40 = 739.
    const QRect tab = tabViewRect(FinishImageMode);
    const int scroller = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_pageChangeView->move(tab.x() + tab.width() / 2 - m_pageChangeView->width() / 2,
                           tab.y() + tab.height() - scroller - kPreviewBarMargin - m_pageChangeView->height());
    m_modeChangeView->move(tab.x() + tab.width() - m_modeChangeView->width() - scroller - kPreviewBarMargin,
                           tab.y() + kPreviewBarMargin);
    m_pageChangeView->raise();
    m_modeChangeView->raise();
}

// The strip from the page bar's top down to the window's lower edge, gaps included: 800 - 739 = 61
// in the example of placeBars(). The overlap view asks for it through its hook.
int PreviewWindowController::heightOfPageChangeView() const { return height() - m_pageChangeView->y(); }

void PreviewWindowController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The rectangle depends on the mode, so the current one is used and the list keeps its
    // margins.
    m_previewTabView->setGeometry(tabViewRect(m_mode));
    placeBars();
}

// ---- page images ----

QImage PreviewWindowController::previewImage(qint64 index)
{
    // Returns a null image for an index outside either list, for a page that is not there and for
    // a rendering that fails. A failed rendering is not recorded, so the next call tries again.
    if (!m_albumObject || index < 0 || index >= m_pageImageArray.size()
        || index >= m_albumObject->getPageArray().size())
        return {};
    // Once stored, a page is read back from its file and not rendered again, so later changes to
    // the page or to the display's resolution do not show in this preview.
    if (!m_pageImageArray.at(index).isEmpty())
        return output::PreviewImageCache::loadImage(m_pageImageArray.at(index));
    const TKRAlbumObject::PageRef page = m_albumObject->getPageArray().at(index);
    if (!page)
        return {};
    const double pageDpi = page->getDpi() > 0 ? page->getDpi() : 72.0;
    // Scales from the page's resolution to the display's, so that the page comes out at its
    // physical size: 600 by 900 at 300 dpi becomes 200 by 300 on a 100 dpi display.
    const QSizeF size = page->getFinishAreaRect().size() * previewDisplayDpi() / pageDpi;
    const QImage image = page->previewImageInRect(QRectF(QPointF(), size), true);
    if (image.isNull())
        return {};
    // Only the file's name stays in memory. Should the name come back empty, the page counts as
    // not rendered and is rendered again next time.
    m_pageImageArray[index] = output::PreviewImageCache::storeImage(image);
    return image;
}

QImage PreviewWindowController::previewOverlappingImage(qint64 pageIndex, const QString& areaId)
{
    // Reached through the overlap view's hook, with a page index taken from a pair, so it is
    // checked against the album here. A null image stands for no album, no such page or an empty
    // page entry.
    if (!m_albumObject || pageIndex < 0 || pageIndex >= m_albumObject->getPageArray().size())
        return {};
    const TKRAlbumObject::PageRef page = m_albumObject->getPageArray().at(pageIndex);
    return page ? m_pageOverlappingImageDict.image(*page, pageIndex, areaId, previewDisplayDpi()) : QImage();
}

std::optional<QList<output::PreviewPair>> PreviewWindowController::readPreviewSetInfo() const
{
    // An empty result switches the overlap mode off in windowDidLoad().
    return output::readPreviewSetInfo();
}

void PreviewWindowController::reloadShownPage()
{
    const TKRAlbumObject::PageList pages = m_albumObject ? m_albumObject->getPageArray() : TKRAlbumObject::PageList();
    // Reads m_mode and m_selectIndex, so both have to be up to date before the call. The list and
    // overlap modes need nothing from here. An unusable index leaves the fitted view as it was but
    // empties the real-size one.
    const bool valid = m_selectIndex >= 0 && m_selectIndex < pages.size() && pages.at(m_selectIndex);
    if (m_mode == FinishImageMode) {
        if (valid)
            m_previewImageView->setImage(previewImage(m_selectIndex), pages.at(m_selectIndex)->getFinishAreaRect().size());
    } else if (m_mode == RealSizeMode) {
        m_previewRealSizeView->setRealImage(valid ? previewImage(m_selectIndex) : QImage());
    }
}

// ---- selection and page buttons ----

void PreviewWindowController::setSelectPage()
{
    // Copies the grid's selection into m_selectIndex, which the buttons, the name and the images
    // go by. An empty selection keeps the former page.
    const QList<qint64> selected = m_previewThumbnailView->selIndexes();
    if (!selected.isEmpty())
        m_selectIndex = selected.first();
    setEnabledForPageChangeView();
    showShownPageName();
}

void PreviewWindowController::showShownPageName()
{
    if (m_albumObject && m_selectIndex >= 0 && m_selectIndex < m_albumObject->getPageArray().size())
        if (const TKRAlbumObject::PageRef& page = m_albumObject->getPageArray().at(m_selectIndex))
            setPageName(TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName()));
}

void PreviewWindowController::setPageName(const QString& name)
{
    // A null string means that there is no name to show and keeps the old one, while an empty
    // string that is not null clears the label.
    if (!name.isNull() && name != m_pageName->text())
        m_pageName->setText(name);
}

void PreviewWindowController::setEnabledForPageChangeView()
{
    for (MouseOverButton* button : {m_nextPageButton, m_prevPageButton, m_firstPageButton, m_lastPageButton})
        button->setEnabled(true);
    if (m_mode == OverlappingMode) {
        // In the overlap mode the limits are those of the pairs; the page selected in the grid
        // plays no part.
        const bool atFirst = m_selectOverlappingPageIndex == m_firstOverlappingPage;
        const bool atLast = m_selectOverlappingPageIndex == m_lastOverlappingPage;
        m_prevPageButton->setEnabled(!atFirst);
        m_firstPageButton->setEnabled(!atFirst);
        m_nextPageButton->setEnabled(!atLast);
        m_lastPageButton->setEnabled(!atLast);
        return;
    }
    // Either the album's end or the end of the read pages stops the steps. With pages 2 to 5 read
    // out of 8, page 2 disables the two backward buttons and page 5 the two forward ones. If only
    // page 0 has been read, it is both ends and all four are disabled.
    const bool atFirst = m_selectIndex == 0 || m_selectIndex == m_firstReadPage;
    const bool atLast = m_selectIndex + 1 == m_pageNum || m_selectIndex == m_lastReadPage;
    m_prevPageButton->setEnabled(!atFirst);
    m_firstPageButton->setEnabled(!atFirst);
    m_nextPageButton->setEnabled(!atLast);
    m_lastPageButton->setEnabled(!atLast);
}

void PreviewWindowController::nextPage() { pageStep(PreviewThumbnailView::NextPage); }
void PreviewWindowController::prevPage() { pageStep(PreviewThumbnailView::PrevPage); }
void PreviewWindowController::firstPage() { pageStep(PreviewThumbnailView::FirstPage); }
void PreviewWindowController::lastPage() { pageStep(PreviewThumbnailView::LastPage); }

void PreviewWindowController::pageStep(int step)
{
    if (m_mode == OverlappingMode) {
        switch (step) {
        case PreviewThumbnailView::NextPage:
            // Clamped because the arrow keys come here too, whatever the state of the buttons: at
            // the last pair a further step stays there.
            m_selectOverlappingPageIndex = std::min(m_selectOverlappingPageIndex + 1, m_lastOverlappingPage);
            break;
        case PreviewThumbnailView::PrevPage:
            m_selectOverlappingPageIndex = std::max(m_selectOverlappingPageIndex - 1, m_firstOverlappingPage);
            break;
        case PreviewThumbnailView::FirstPage:
            m_selectOverlappingPageIndex = m_firstOverlappingPage;
            break;
        default:
            m_selectOverlappingPageIndex = m_lastOverlappingPage;
            break;
        }
        m_previewOverlappingView->setOverlappedImage(m_selectOverlappingPageIndex);
        m_previewOverlappingView->update();
        setEnabledForPageChangeView();
    } else {
        // The grid moves its own selection within the read pages. The index is then copied back
        // before the reload, which would otherwise show the page just left.
        m_previewThumbnailView->selectPage(PreviewThumbnailView::PageStep(step), m_firstReadPage, m_lastReadPage);
        setSelectPage();
        reloadShownPage();
    }
    // A button disabled under the pointer keeps its hover picture otherwise.
    MouseOverButton* button = nullptr;
    // First and last always arrive at an end, so their button is reset without a test; a single
    // step needs one.
    switch (step) {
    case PreviewThumbnailView::NextPage:
        if (m_selectIndex + 1 == m_pageNum
            || (m_mode == OverlappingMode && m_selectOverlappingPageIndex == m_lastOverlappingPage))
            button = m_nextPageButton;
        break;
    case PreviewThumbnailView::PrevPage:
        if (m_selectIndex == 0)
            button = m_prevPageButton;
        break;
    case PreviewThumbnailView::FirstPage:
        button = m_firstPageButton;
        break;
    default:
        button = m_lastPageButton;
        break;
    }
    // Buttons that stand in with a title have no normal picture and are left alone.
    if (button && !button->normalImage().isNull())
        button->setImage(button->normalImage());
    showBars();
}

// ---- modes ----

void PreviewWindowController::showTab(int mode)
{
    // The page bar named the front of the pair in the overlap mode.
    if (m_mode == OverlappingMode && mode != OverlappingMode)
        showShownPageName();
    // Set after the check above, which needs the mode being left, and before the callers go on to
    // reloadShownPage() and showBars(), which act on the new one.
    m_mode = mode;
    m_previewTabView->setGeometry(tabViewRect(mode));
    m_previewTabView->setCurrentIndex(mode);
}

void PreviewWindowController::updateModeButtons()
{
    // Called after showTab(), since the page buttons follow pair limits or page limits depending
    // on the mode.
    setEnabledForPageChangeView();
    m_pageListButton->setEnabled(m_isAllPageRead);
    m_overlappingButton->setEnabled(m_isOverlappingDisp);
}

void PreviewWindowController::finishImageMode()
{
    showTab(FinishImageMode);
    // The image is fetched only once the mode has changed, because reloadShownPage() chooses the
    // view to fill by the mode.
    reloadShownPage();
    showBars();
    updateModeButtons();
}

void PreviewWindowController::pageListMode()
{
    // The button is disabled in this case too, but the check also covers calls that do not come
    // from it.
    if (!m_isAllPageRead)
        return;
    showTab(PageListMode);
    m_previewThumbnailView->setRelatedDispArg(true);
    m_previewThumbnailView->update();
    showBars();
    updateModeButtons();
}

void PreviewWindowController::realSizeMode()
{
    // The notice is requested before the view changes. Without UI services it is left out and the
    // mode changes all the same.
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.message = platform::localized(QStringLiteral("STR_WARNING_PREV_REAL_SCALE"));
        request.buttons = {platform::localized(QStringLiteral("STR_WARNING_PREV_REAL_SCALE_OK_BTN"))};
        request.style = platform::AlertStyle::Informational;
        ui->alert(request);
    }
    showTab(RealSizeMode);
    reloadShownPage();
    // Together with setAlphaValueAndDraw() this keeps the keyboard focus on the page itself in
    // this mode.
    m_previewRealSizeView->setFocus();
    m_previewRealSizeView->setCursor(Qt::OpenHandCursor);
    showBars();
    updateModeButtons();
}

void PreviewWindowController::overlappingMode()
{
    // Unlike the other modes this one does not call showBars(), so hidden bars stay hidden and the
    // idle time runs on.
    if (!m_isOverlappingDisp)
        return;
    showTab(OverlappingMode);
    // The page bar comes back with the mode bar, which keeps its state.
    m_pageChangeView->setVisible(!m_modeChangeView->isHidden());
    // Re-entering starts at the first pair, so that the pair shown and the
    // pair the steps move from agree.
    m_selectOverlappingPageIndex = m_firstOverlappingPage;
    m_previewOverlappingView->setOverlappedImage(m_selectOverlappingPageIndex);
    m_previewOverlappingView->update();
    setEnabledForPageChangeView();
    m_pageListButton->setEnabled(m_isAllPageRead);
}

// ---- bars and the watcher ----

void PreviewWindowController::showBars()
{
    // Clears the idle time and makes 1 the next value the watcher hands over, so the bars get the
    // full waiting time again. Each page step ends here, which means that the keys bring hidden
    // bars back as well.
    m_stopTime = 0;
    m_alphaValue = 1;
    setAlphaValueAndDraw(1);
}

void PreviewWindowController::setAlphaValueAndDraw(double alpha)
{
    // Only zero or not zero counts; there are no steps in between. The page list has no use for
    // the page bar, so that one stays hidden there.
    if (alpha != 0) {
        m_modeChangeView->show();
        m_pageChangeView->setVisible(m_mode != PageListMode);
        m_modeChangeView->raise();
        m_pageChangeView->raise();
    } else {
        m_modeChangeView->hide();
        m_pageChangeView->hide();
        // The focus is moved to the dialog, so that it does not stay with a widget inside a hidden
        // bar.
        setFocus();
    }
    if (m_mode == RealSizeMode)
        m_previewRealSizeView->setFocus();
}

void PreviewWindowController::setHiddenChangeView(bool hidden)
{
    // Changes only what is visible and leaves the idle time and alpha value alone. The hand drag
    // uses it along with setIsPause(), which stops the counting in the meantime.
    m_modeChangeView->setVisible(!hidden);
    m_pageChangeView->setVisible(!hidden && m_mode != PageListMode);
}

void PreviewWindowController::hideControlButtonView()
{
    // Setting the idle time to the limit keeps the watcher in step with the hidden bars: its next
    // rounds hand over 0. The limit itself does not yet count as idle, since both mouseMoved() and
    // updateControlView() test for more than it.
    m_alphaValue = 0;
    setAlphaValueAndDraw(0);
    m_stopTime = kPreviewIdleSeconds;
}

void PreviewWindowController::scrollRealSizeView(QScrollBar* scroller, int action)
{
    hideControlButtonView();
    // A click beside the knob moves a fifth of the page's overhang, whatever
    // the visible part's size.
    const int fifth = qRound(0.2 * double(scroller->maximum() - scroller->minimum()));
    // Qt sends the signal after moving the slider position but before taking it over as the value,
    // so value() is still the old place and the new position replaces Qt's own step. A page 3000
    // high in a 1000 high view has a range of 2000 and moves by 400. Other actions keep Qt's step.
    if (action == QAbstractSlider::SliderPageStepAdd)
        scroller->setSliderPosition(scroller->value() + fifth);
    else if (action == QAbstractSlider::SliderPageStepSub)
        scroller->setSliderPosition(scroller->value() - fifth);
}

void PreviewWindowController::mouseMoved()
{
    // Runs on each mouse movement in the window, so the bars are touched only if the limit had
    // passed; otherwise restarting the count is enough.
    if (m_stopTime.load() > kPreviewIdleSeconds) {
        m_alphaValue = 1;
        setAlphaValueAndDraw(1);
    }
    m_stopTime = 0;
}

void PreviewWindowController::detachWatchThread()
{
    // Set before the thread starts, because its loop tests the flag at once. The thread does not
    // set it itself, as that could undo a stop requested in the meantime.
    m_isLoop = true;
    m_isWatch = true;
    m_watchThread.start([this] { watchMouseEvent(); });
}

void PreviewWindowController::watchMouseEvent()
{
    m_isWatch = true;
    m_alphaValue = 1;
    m_stopTime = 0;
    m_isPause = false;
    // Runs on the watcher thread, so widgets are not touched here. The flag is looked at once a
    // round, and a stop can therefore take about 100 ms to be noticed.
    while (m_isLoop.load()) {
        updateControlView();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    m_isWatch = false;
    // Wakes the main thread in case it is waiting in a join for this thread to end.
    foundation::wakeMainThread();
}

void PreviewWindowController::updateControlView()
{
    // While the page is dragged the count is held at 0, so the waiting time starts afresh when the
    // button is released.
    if (m_isPause.load()) {
        m_stopTime = 0;
        return;
    }
    // Hiding takes two rounds past the limit: the first hands over 1 and lowers the value to 0,
    // the second hands over 0 and hides the bars. Later rounds stay at 0 until a movement sets the
    // value back to 1.
    if (m_stopTime.load() > kPreviewIdleSeconds) {
        const double alpha = m_alphaValue.load();
        // The main thread may be waiting for this thread to end: never wait
        // for it here.
        QPointer<PreviewWindowController> self(this);
        // The work may run after the dialog is gone, so it checks its guarded pointer first. It
        // also reads the idle time again, as that may have been reset since it was handed over.
        platform::runOnMainThread(
            [self, alpha] {
                // A movement that came first has shown the bars for good.
                if (self && (alpha != 0 || self->m_stopTime.load() > kPreviewIdleSeconds))
                    self->setAlphaValueAndDraw(alpha);
            },
            false);
        m_alphaValue = std::max(0.0, alpha - 1);
    }
    // Added, not stored: a movement's restart meanwhile is kept.
    m_stopTime.fetch_add(kPreviewTickSeconds);
}

// ---- closing and keys ----

void PreviewWindowController::closePreview()
{
    // A drag in progress refuses the close, so Escape does nothing while the page is held.
    if (m_isPause.load())
        return;
    m_isLoop = false;
    // Serves the watcher's hand-offs while it ends.
    m_watchThread.join();
    m_isWatch = false;
    // Set before done(), so that a close event arriving from then on is accepted by closeEvent()
    // and does not start the closing again.
    m_closing = true;
    qApp->removeEventFilter(this);
    done(1);
}

// QDialog's own way out is led through closePreview(), so that the watcher is stopped there too.
void PreviewWindowController::reject() { closePreview(); }

void PreviewWindowController::closeEvent(QCloseEvent* event)
{
    // closePreview() may refuse because of a drag. m_closing then stays false and the event is
    // ignored, which keeps the window open.
    if (!m_closing)
        closePreview();
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

bool PreviewWindowController::handleWindowKey(int key)
{
    // The page keys work in each mode, as the steps themselves choose between pages and pairs.
    switch (key) {
    case Qt::Key_Escape:
        closePreview();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        prevPage();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        nextPage();
        return true;
    case Qt::Key_Home:
        firstPage();
        return true;
    case Qt::Key_End:
        lastPage();
        return true;
    default:
        return false;
    }
}

bool PreviewWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, the filter sees the events of other windows too; those are
    // passed on before anything here reacts to them.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    // Only noted, not taken: the movement goes on to its widget, which the hand drag depends on.
    if (event->type() == QEvent::MouseMove)
        mouseMoved();
    // The list repeats the keys handled in handleWindowKey(), so a new key has to be added in both
    // places.
    if (output::takeWindowKey(*this, watched, event,
                              {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                               Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End},
                              [this](int key) { handleWindowKey(key); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
