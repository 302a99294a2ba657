#pragma once

#include "foundation/WorkerThread.h"
#include "output/PreviewOverlappingImageCache.h"
#include "output/PreviewSetInfo.h"
#include "platform/NotificationCenter.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>

class DockingManager;
class MouseOverButton;
class PreviewControlView;
class PreviewImageView;
class PreviewModeChangeView;
class PreviewOverlappingView;
class PreviewMouseOverButton;
class PreviewRealSizeView;
class PreviewThumbnailView;
class QLabel;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class TKRAlbumObject;

// The book preview: the open book full screen, as it will be printed, in four
// modes (the finished page, the page list, the page at the display's real
// size, the overlap check) on the pages of a stack. The mode bar (top right)
// and the page bar (bottom centre) lie over the stack and hide after about
// three seconds without mouse movement; a watcher thread counts the idle time
// and asks the main thread to show or hide them, never waiting for it.
//
// Page images are rendered once per preview at the display's resolution and
// kept as cache files (PreviewImageCache); the views hold only the image on
// show. Owner: create, setDockingManager, setAlbumObj, setInitialPage,
// detachWatchThread, windowDidLoad, exec(); the close button or Escape ends
// the run with code 1.
class PreviewWindowController : public QDialog {
public:
    enum Mode { FinishImageMode = 0, PageListMode = 1, RealSizeMode = 2, OverlappingMode = 3 };

    explicit PreviewWindowController(QWidget* parent = nullptr);
    ~PreviewWindowController() override;

    // The palette manager whose page count, largest page and page names the
    // preview uses; without one they come from the album.
    void setDockingManager(DockingManager* manager) { m_dockingManager = manager; }
    void setAlbumObj(const std::shared_ptr<TKRAlbumObject>& album) { m_albumObject = album; }
    // The page shown first; used only when 0 < index < page count.
    void setInitialPage(qint64 index) { m_initialPage = index; }
    // Starts the watcher of the bars.
    void detachWatchThread();
    // The set-up once the window exists: the folder, bars, strip, pages and
    // mode 0.
    void windowDidLoad();

    // Mode buttons.
    void finishImageMode();
    void pageListMode();
    void realSizeMode();
    void overlappingMode();
    // Page steps; also the window's keys.
    void nextPage();
    void prevPage();
    void firstPage();
    void lastPage();
    // Ends the run unless a drag in the real-size view is under way; waits
    // for the watcher first.
    void closePreview();

    // That page's image at the display's resolution, through the cache; none
    // when its cache file is missing or cannot be decoded.
    QImage previewImage(qint64 index);
    // The image of a preview area of that page at the display's resolution,
    // through the cache; every area of the page is rendered on the first
    // request for any of them.
    QImage previewOverlappingImage(qint64 pageIndex, const QString& areaId);
    // The pairs of the overlap mode: the book spec's first preview set that
    // admits the stored product; none when there is none to offer.
    std::optional<QList<output::PreviewPair>> readPreviewSetInfo() const;
    // The tab view's frame for a mode, in window coordinates.
    QRect tabViewRect(int mode) const;
    int heightOfPageChangeView() const;
    void setPageName(const QString& name);
    void setIsPause(bool pause) { m_isPause = pause; }
    void setHiddenChangeView(bool hidden);
    // Hides the bars at once and counts the idle time as elapsed.
    void hideControlButtonView();
    // The real-size view's scrollers: the bars hide; a page step moves a fifth
    // of the scrolling range.
    void scrollRealSizeView(QScrollBar* scroller, int action);
    // Any mouse movement over the window.
    void mouseMoved();
    // One tick of the watcher (every 0.1 s while it runs).
    void updateControlView();
    // 0 hides both bars; anything else shows them (the page bar not in mode 1).
    void setAlphaValueAndDraw(double alpha);

    int mode() const { return m_mode; }
    qint64 selectIndex() const { return m_selectIndex; }
    qint64 pageNum() const { return m_pageNum; }
    bool isWatching() const { return m_isWatch.load(); }
    bool isAllPageRead() const { return m_isAllPageRead; }
    qint64 firstReadPage() const { return m_firstReadPage; }
    qint64 lastReadPage() const { return m_lastReadPage; }
    // The cache file of each page; empty until the page is rendered.
    QStringList pageImagePaths() const { return m_pageImageArray; }

    PreviewThumbnailView* thumbnailView() const { return m_previewThumbnailView; }
    PreviewImageView* imageView() const { return m_previewImageView; }
    PreviewRealSizeView* realSizeView() const { return m_previewRealSizeView; }
    PreviewOverlappingView* overlappingView() const { return m_previewOverlappingView; }
    bool isOverlappingDisp() const { return m_isOverlappingDisp; }
    qint64 selectOverlappingPageIndex() const { return m_selectOverlappingPageIndex; }
    QStackedWidget* tabView() const { return m_previewTabView; }
    QWidget* pageChangeView() const;
    QWidget* modeChangeView() const;
    PreviewMouseOverButton* finishImageButton() const { return m_finishImageButton; }
    PreviewMouseOverButton* pageListButton() const { return m_pageListButton; }
    PreviewMouseOverButton* realSizeButton() const { return m_realSizeButton; }
    PreviewMouseOverButton* overlappingButton() const { return m_overlappingButton; }
    PreviewMouseOverButton* closeButton() const { return m_closeButton; }
    MouseOverButton* nextPageButton() const { return m_nextPageButton; }
    MouseOverButton* prevPageButton() const { return m_prevPageButton; }
    MouseOverButton* firstPageButton() const { return m_firstPageButton; }
    MouseOverButton* lastPageButton() const { return m_lastPageButton; }
    QString pageName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchMouseEvent();
    // The mode's tab in the mode's frame.
    void showTab(int mode);
    // The page buttons, and the page list and overlap buttons as offered.
    void updateModeButtons();
    // Shows the bars and restarts the idle count.
    void showBars();
    void placeBars();
    void setSelectPage();
    // The page bar names the shown page.
    void showShownPageName();
    void setEnabledForPageChangeView();
    void pageStep(int step);
    void reloadShownPage();
    // Whether the key belongs to the window; sends it when it does.
    bool handleWindowKey(int key);
    void buildViews();

    PreviewControlView* m_pageChangeView = nullptr;
    PreviewModeChangeView* m_modeChangeView = nullptr;
    PreviewMouseOverButton* m_finishImageButton = nullptr;
    PreviewMouseOverButton* m_pageListButton = nullptr;
    PreviewMouseOverButton* m_realSizeButton = nullptr;
    PreviewMouseOverButton* m_overlappingButton = nullptr;
    MouseOverButton* m_nextPageButton = nullptr;
    MouseOverButton* m_prevPageButton = nullptr;
    MouseOverButton* m_firstPageButton = nullptr;
    MouseOverButton* m_lastPageButton = nullptr;
    PreviewMouseOverButton* m_closeButton = nullptr;
    QLabel* m_pageName = nullptr;
    QStackedWidget* m_previewTabView = nullptr;

    // Shared with the watcher thread.
    std::atomic<bool> m_isWatch{false};
    std::atomic<bool> m_isLoop{false};
    std::atomic<double> m_stopTime{0};
    std::atomic<double> m_alphaValue{1};
    std::atomic<bool> m_isPause{false};

    PreviewThumbnailView* m_previewThumbnailView = nullptr;
    PreviewImageView* m_previewImageView = nullptr;
    PreviewRealSizeView* m_previewRealSizeView = nullptr;
    PreviewOverlappingView* m_previewOverlappingView = nullptr;
    QScrollArea* m_previewScrollView = nullptr;

    int m_mode = FinishImageMode;
    qint64 m_selectIndex = 0;
    qint64 m_pageNum = 0;
    qint64 m_initialPage = 0;
    QStringList m_pageImageArray;
    std::shared_ptr<TKRAlbumObject> m_albumObject;
    DockingManager* m_dockingManager = nullptr;
    bool m_isAllPageRead = false;
    qint64 m_firstReadPage = 0;
    qint64 m_lastReadPage = 0;
    bool m_isOverlappingDisp = false;
    qint64 m_firstOverlappingPage = 0;
    qint64 m_lastOverlappingPage = 0;
    qint64 m_selectOverlappingPageIndex = 0;
    output::PreviewOverlappingImageCache m_pageOverlappingImageDict;

    platform::ObserverGuard m_selectThumbnailObserver;
    foundation::WorkerThread m_watchThread;
    bool m_closing = false;
};
