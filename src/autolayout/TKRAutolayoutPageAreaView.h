#pragma once

#include "autolayout/TKRAutolayoutPageGeometry.h"
#include "autolayout/TKRAutolayoutPageThumbnailPageItem.h"
#include "foundation/ColorRGB.h"
#include "model/book/ui/PageStripView.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <memory>

class TKRPageObject;

// A fill worker as a page area records it: the main thread asks it to end
// through the flag, the worker reads the flag between boxes and marks its end.
struct TKRAutolayoutFillThread {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

// What the two page areas of the autolayouts have in common (the autolayout
// window's and the organizer's layout pane), beyond every strip of page
// areas: each area drawn with the page's preview, its name and two buttons
// (change the layout, re-arrange the photos) in the band at its bottom; the
// current page made with the mouse and framed; tool tips over the buttons;
// the recorded fill worker, the per-page background colours and the caption
// rules the fill tasks use.
//
// The subclass holds the page items (album order) and lays the areas out;
// the base draws, hit-tests and handles the mouse over them. Main thread.
class TKRAutolayoutPageAreaView : public book::PageStripView {
public:
    using FillThreadRef = std::shared_ptr<TKRAutolayoutFillThread>;

    explicit TKRAutolayoutPageAreaView(QWidget* parent = nullptr);
    ~TKRAutolayoutPageAreaView() override;

    // ---- the page items, album order ----
    // None outside the items.
    TKRAutolayoutPageThumbnailPageItem* pageItemAt(qint64 index) const override = 0;

    // ---- geometry ----
    double widthOfThumbnail() const override;
    double heightOfThumbnail() const override;
    QRectF changeLayoutButtonArea(const QRectF& area) const;
    QRectF changeThumbButtonArea(const QRectF& area) const;
    QRectF textAreaRect(const QRectF& area) const;

    // ---- the current page ----
    // Sets the current page and announces it (postChangedActivePage).
    void setCurrentPageNumber(qint64 index);
    virtual void postChangedActivePage() = 0;

    // ---- tool tips: one over each button that has an extent ----
    void makeToolTip() override;
    bool isMakeToolTips() const { return m_isMakeToolTip; }
    void setMakeToolTipsFlag(bool make) { m_isMakeToolTip = make; }
    // The tool tip's text at the point; empty for none.
    QString toolTipAtPoint(const QPointF& point) const;

    // ---- the fill ----
    // The worker of the running fill; main thread.
    const FillThreadRef& operateThumbThread() const { return m_operateThumbThread; }
    void setOperateThumbThread(FillThreadRef thread) { m_operateThumbThread = std::move(thread); }
    // Asks a running fill's worker to end and waits for it, serving the
    // worker's hand-offs to the main thread meanwhile.
    void cancelOperateThumbnailItemThread();
    // The page area's own background colours by page index, handed to every
    // fill. Nothing writes into it: the page areas keep it empty, so a page gets
    // a background colour only from the options.
    const QMap<qint64, ColorRGB>& backColorDict() const { return m_backColorDict; }
    // Set once the user confirmed the option window; never cleared.
    bool isApplyOptionSettings() const { return m_isApplyOptionSettings; }
    void setApplyOptionSettingsFlag(bool apply) { m_isApplyOptionSettings = m_isApplyOptionSettings || apply; }
    // Item index takes its page's thumbnail as preview and its area is redrawn.
    void pagePreviewChanged(qint64 index);

    // ---- caption rules (pure; any thread) ----
    // The caption of a photo: type 1 its file name without extension, 2 with
    // it, 3 the sequence text with every token replaced by the number; the
    // empty text for another type or an empty path.
    static QString getCaptionTextName(const QString& path, const QString& sequentialText, qint64 sequentialNumber,
                                      int type, const QString& formatString);
    // The caption's rectangle (the text rectangle's size) at position layout
    // 0-5 (top right, top centre, top left, bottom left, bottom centre, bottom
    // right) of the box, outside it when inout is 1, else inside, adjust away
    // from its edge; kept within the page's height where the rules say so.
    // Another position gives the text rectangle back.
    static QRectF moveTextObjectDrawRect(const QRectF& textRect, const QRectF& boxRect, const QRectF& pageRect,
                                         int layout, int inout, qint64 adjust);

protected:
    // The button images, loaded once per process.
    static const QImage& changeLayoutImage();
    static const QImage& changeThumbImage();

    // What the subclass decides.
    virtual bool isChangeLayoutButtonHidden() const = 0;
    // Whether the area gets the current page's frame.
    virtual bool isPageAreaFramed(const TKRAutolayoutPageThumbnailPageItem& item, bool isActive) const;
    // Where the preview is fitted: the content area less 10 points a side,
    // truncated to whole points unless rounded.
    virtual bool roundsPreviewContent() const { return false; }
    // The buttons' actions, on a release over them.
    virtual void clickChangeLayoutBtn() {}
    virtual void clickChangeThumbBtn() {}
    // A press with the click count 2, and a click that made a page current.
    virtual void pageDoubleClicked() {}
    virtual void pageClicked() {}
    // Losing the keyboard focus: the current page goes, unannounced.
    virtual void resignCurrentPage() { m_currentPageNumber = -1; }

    bool event(QEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    // Without the preview for a drag image of the page.
    void drawPageArea(QPainter& painter, const TKRAutolayoutPageThumbnailPageItem& item, bool isActive,
                      bool isDrawPagePreview = true) const;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;

    bool m_isApplyOptionSettings = false;
    FillThreadRef m_operateThumbThread;
    QMap<qint64, ColorRGB> m_backColorDict;
    bool m_isMakeToolTip = true;
    qint64 m_currentBoxAreaIndex = 0;

private:
    struct PageToolTip {
        QRectF rect;
        QString text;
    };
    bool m_pressedOnButton = false;
    QList<PageToolTip> m_toolTips;
};
