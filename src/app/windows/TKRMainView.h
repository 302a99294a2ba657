#pragma once

#include "canvas/CanvasSliderDelegate.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CanvasScrollView;
class MouseOverButton;
class QComboBox;
class QLabel;
class QScrollBar;
class QSlider;
class TKRDocumentView;
class TKRPageObject;

// The page view of one page tab: the page's canvas in its scroll view, and
// under it the status bar with the chosen product, the page size in the ruler
// unit, the zoom field with its level list and slider button, and the number of
// photos in the whole book. Only the view of the active page applies zoom
// requests; every view follows the display switches. The view itself never
// takes the keyboard focus: the canvas and the zoom field do.
class TKRMainView : public QWidget, public CanvasSliderDelegate {
    Q_OBJECT
public:
    using PageRef = std::shared_ptr<TKRPageObject>;
    // The pages of the open book, for the photo count; none without a book.
    using BookPages = std::function<QList<PageRef>()>;

    explicit TKRMainView(BookPages bookPages = {}, QWidget* parent = nullptr);
    ~TKRMainView() override;

    void setPageObject(const PageRef& page);
    const PageRef& getPageObject() const { return m_pageObject; }
    TKRDocumentView* documentView() const { return m_documentView; }
    CanvasScrollView* scrollView() const { return m_scrollView; }

    // The canvas's visible area: the content area less what the rulers take.
    QRectF getDocViewSize() const;
    void updateStatusBar();
    void updateImageCntlbl();

    // The zoom field's action: a pick from the list or a confirmed text.
    void editScaleComboBox();
    // Opens the shared pop-up slider above the slider button, set to the zoom.
    void openScaleSliderWnd();
    void movedThumbnailSlider(QSlider* slider) override;
    // A scroller's action: page steps move by a fifth of the range.
    void scrollDocumentWnd(QScrollBar* scroller, int action);

    QLabel* bookInfoText() const { return m_bookInfoText; }
    QLabel* pageSizeText() const { return m_pageSizeText; }
    QComboBox* scaleCombo() const { return m_scaleCombo; }
    MouseOverButton* scaleSliderBtn() const { return m_scaleSliderBtn; }
    QLabel* imageCntText() const { return m_imageCntText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillScaleCombo();
    void fillBookInfo();
    void activeDocumentWindow(const platform::Notification& notification);
    void changeScaleDocumentWindow(const platform::Notification& notification);
    void toggleRuler();
    void toggleGuideLine();
    void toggleAbsorbGuide();
    void toggleSmartGuide();
    void postZoom(double zoom);

    TKRDocumentView* m_documentView = nullptr;
    CanvasScrollView* m_scrollView = nullptr;
    QWidget* m_statusBar = nullptr;
    QLabel* m_bookInfoText = nullptr;
    QLabel* m_pageSizeText = nullptr;
    QComboBox* m_scaleCombo = nullptr;
    MouseOverButton* m_scaleSliderBtn = nullptr;
    QLabel* m_imageCntText = nullptr;
    QScrollBar* m_horizontalScroller = nullptr;
    QScrollBar* m_verticalScroller = nullptr;
    PageRef m_pageObject;
    BookPages m_bookPages;
    int m_refitDepth = 0;

    std::vector<platform::ObserverGuard> m_observers;
    platform::ObserverGuard m_scaleObserver;
};

// The decisions of the page view that need no window.
namespace app {

// Photo boxes holding a photo that is not a rasterised text, over every page.
qint64 photoCount(const QList<std::shared_ptr<TKRPageObject>>& pages);
// The fraction of its range a scroller action asks for: the page area before
// the knob 0.2 less, after it 0.2 more, the knob itself where it stands; none
// for the arrows.
std::optional<double> scrollerRequest(int action, double fraction);
// The visible area within a content area at the given offset in the scroll
// view; with rulers, less the scrollers' room not already taken by the offset.
QRectF visibleDocumentArea(const QSizeF& content, const QPointF& contentOffset, double verticalScrollerWidth,
                           double horizontalScrollerHeight, bool rulers);
// The product line: the stored choice's five texts through the text table.
QString productLine(const QVariantMap& bookAttributes);

} // namespace app
