#pragma once

#include "palettes/DockingPageThumbnailView.h"

// The page list of the book preview: every page of the book at once, in a
// grid whose cells are sized from the page count so that all pages fit the
// list's rectangle without scrolling. A click on a page selects it and posts
// "SelectThumbnail"; the preview's page steps select through it, passing over
// pages whose data has not been read. Unlike the page palette it drags
// nothing, has no menu and no keys, and draws no cell background. A page whose
// picture is still being drawn shows a dim box of its shape.
class PreviewThumbnailView : public DockingPageThumbnailView {
public:
    explicit PreviewThumbnailView(QWidget* parent = nullptr);
    ~PreviewThumbnailView() override;

    // The page steps of the preview.
    enum PageStep { NextPage = 1, PrevPage = 2, FirstPage = 3, LastPage = 4 };

    // The book whose pages are listed (their read state guides the steps).
    void setAlbum(const std::shared_ptr<TKRAlbumObject>& album) { m_album = album; }

    using DockingPageThumbnailView::setThumbnailSize;
    // Columns, rows, gaps and thumbnail size so that pageCount cells fill rect;
    // nothing for no pages.
    void setThumbnailSize(const QRectF& rect, qint64 pageCount);
    qint64 columnCount() const { return m_xDisp; }
    qint64 rowCount() const { return m_yDisp; }
    // Builds the items of all pages, ending the drawing of an earlier book's.
    // Their pictures are drawn on the grid's workers and arrive one by one;
    // isListing() answers true until the last has.
    void createPreviewThumbnail(const TKRAlbumObject::PageList& pages);

    bool isValidFile(const QString& path) const override;
    int createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index) override;
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;
    using DockingPageThumbnailView::selectThumbnail;

    // Selects exactly that page.
    void setSelectThumbnail(qint64 index);
    // One page step; firstRead and lastRead are the first and last pages whose
    // data has been read.
    void selectPage(PageStep step, qint64 firstRead, qint64 lastRead);

protected:
    std::shared_ptr<TKRAlbumObject> pageAlbum() const override { return m_album; }
    QString infoString(const BaseThumbnailItem& item) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnailBackRect(QPainter& painter, const QRectF& cell, bool fromSelect, bool isSelect,
                               bool isActive) override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

private:
    // Whether the page's data has been read; pages outside the book have none.
    bool isReadPage(qint64 index) const;
    // The largest page of the book, from the palette manager when there is one.
    QSizeF largestPageSize() const;
    void selectOnly(qint64 index);

    std::shared_ptr<TKRAlbumObject> m_album;
    qint64 m_xDisp = 0;
    qint64 m_yDisp = 0;
};
