#pragma once

#include "foundation/ui/BaseThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QFont>
#include <QImage>
#include <QMap>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <functional>

// The base of the photo grids of the organizer and the autolayout. Unlike the
// grid base, the current photo is the LAST entry of the selection list
// (activeIndex follows it), a right click on an unselected photo adds it to
// the selection the context menu acts on, and the end of a menu counts as a
// selection change. The grids keep a tool tip per visible cell and draw a
// cell's photo once its thumbnail is made only while the photo is shown.
class PhotoThumbnailView : public BaseThumbnailView {
public:
    // Cells of a 130-point image with 30-point margins at rate 1, 11-point
    // names, and drags of file paths (type 4); the strip is the grid's own.
    explicit PhotoThumbnailView(QWidget* parent = nullptr);
    ~PhotoThumbnailView() override;

    // ---- selection: the current photo is the last entry ----
    qint64 activeIndex() const { return m_activeIndex; }
    qint64 currentIndex() const override;
    // Moves a selected position to the end, making it current; others change nothing.
    void setCurrentIndex(qint64 index) override;
    void setSelIndexArrayPtr(const QList<qint64>& indexes) override;
    // The items of the context-menu selection, else of the selection, the
    // current photo last.
    ItemList selectedThumbnail() const override;
    void selectThumbnailInContextMenu(const QPointF& point) override;
    // The base's closing, then "SelectThumbnail": the plain selection is back.
    void menuClose() override;
    // "delete:" while the selection the menu acts on is not empty,
    // "selectAll:" always, nothing else.
    bool validateMenuItem(const QString& action) const;
    // After each "SelectThumbnail" of this grid: puts the current photo back
    // at the end of the selection list; grids then report the selection.
    virtual void handleSelectThumbnail() { keepActiveLast(); }
    // A double click at the point; nothing here.
    virtual void doubleClick(const QPointF& point) { (void)point; }

    // ---- tool tips: one per visible cell, made by makeToolTip ----
    // Name, pixels, size, date and keywords of each shown photo whose cell
    // meets the visible part.
    void makeToolTip() override;
    void removeAllToolTips();
    QStringList toolTipStrings() const { return m_toolTipStrings; }
    // The text of the tool tip over the point; empty for none.
    QString toolTipAt(const QPointF& point) const;

    // ---- pictures of a cell ----
    // "maisuu_num_1" … "maisuu_num_9", "maisuu_num_more" for any other count.
    static QImage usedCountImage(qint64 count);
    static QImage createKeywordBgImage(const QSizeF& size);
    static QImage createSelectBgImage(const QSizeF& size);
    // No fill: the selection background shows through.
    static QImage createActiveBorderImage(const QSizeF& size);
    // The pictures and the font of the last layout.
    QImage keywordBgImage() const { return m_keywordBgImage; }
    QImage selectBgImage() const { return m_selectBgImage; }
    QImage activeBorderImage() const { return m_activeBorderImage; }
    QMap<QString, QImage> colorLabelBgImages() const { return m_colorLabelBgImages; }
    QFont textFont() const { return m_textFont; }
    // The height of a line of the grid's text.
    double textLineHeight() const { return m_textLineHeight; }

    // ---- what a cell shows ----
    // A photo's rotation turns it clockwise on the screen (y grows downwards),
    // in its cell, its frame and its drag image alike; the grid base counts
    // the other way.
    qint64 shownRotation(const BaseThumbnailItem& item) const override { return (360 - item.rotate()) % 360; }
    // Names are shown with their extension only while the preferences say so.
    bool isFileExtension() const { return m_isFileExtension; }
    // The preferences changed: the extension choice is read again, the tool
    // tips made again and the grid redrawn.
    void handleChangeValueFromShow();
    // The information strip's height while it is shown, else 0; it does not
    // grow with the rate.
    double infoHeight() const;
    // The photo's name, without its extension unless isFileExtension.
    QString infoString(const BaseThumbnailItem& item) const override;
    // The IPTC keywords joined by ","; a null text without keywords.
    QString keywordString(const BaseThumbnailItem& item) const;
    // The collaboration rating's text; none for an unrated photo.
    QString ratingString(const BaseThumbnailItem& item) const;
    // The colour-label picture of the photo; none without a label or rating.
    QImage colorLabelBgImage(const BaseThumbnailItem& item) const;
    // The name's two lines, the rating line (centred under the name) and the
    // keyword line of the cell.
    QRectF fileDrawArea(const BaseThumbnailItem& item) const;
    QRectF ratingDrawArea(const BaseThumbnailItem& item) const;
    QRectF keywordDrawRect(const BaseThumbnailItem& item) const;

    // Scrolls the origin of the current photo's cell (the last selected) to
    // the scroll area's top left; nothing without a selection or scroll area.
    void scrollToCurrentPhoto();

    // ---- the one-row strip of an expand mode ----
    // The strip's cells are this square at the rate its pane sets once.
    static constexpr double kStripCellSide = 50;
    // The photo step places after the current one (before it for a negative
    // step) becomes the only selected one, "SelectThumbnail" is posted and
    // the strip redraws; nothing past either end or without a current photo.
    // No scrolling.
    void selectOnlyNeighbour(qint64 step);

    // The names a simple preview is posted under; foundation/ui may not
    // include the palettes' keys, so each grid hands them in.
    struct SimplePreviewNames {
        QString notification;
        QString typeKey;
        QString startIndexKey;
        QString filePathsKey;
    };
    // The simple preview of the selected photos, or of every photo of the
    // list, hidden ones too, from the one selected; nothing without a
    // selection or before the names are handed in.
    void SimplePreView();

protected:
    void postSimplePreviewUnder(SimplePreviewNames names) { m_simplePreviewNames = std::move(names); }
    // Every photo a simple preview may step through.
    virtual ItemList previewCandidates() const { return thumbnailArray(); }
    // What each grid reads of its own photos, its delegate and the
    // application; nothing by default.
    virtual QString shownFileName(const BaseThumbnailItem& item) const { return item.fileName(); }
    virtual QStringList photoKeywords(const BaseThumbnailItem& item) const
    {
        (void)item;
        return {};
    }
    virtual QStringList photoPirolexKeywords(const BaseThumbnailItem& item) const
    {
        (void)item;
        return {};
    }
    virtual bool inCollaboration() const { return false; }
    // The size a tool tip shows, in bytes.
    virtual quint64 toolTipFileSize(const BaseThumbnailItem& item) const { return quint64(item.fileSize()); }
    // The shown photos whose cells meet the rectangle.
    virtual ItemList itemsMeetingRect(const QRectF& rect) const;
    // Reads the extension choice now and again whenever the notification of
    // changed preferences comes (handleChangeValueFromShow).
    void followFileExtensionChoice(const QString& notification, std::function<bool()> readChoice);
    // How often the photo is placed on the pages (the badge), and whether its
    // cell carries the active page's border.
    virtual qint64 usedCountOf(const BaseThumbnailItem& item) const
    {
        (void)item;
        return 0;
    }
    virtual bool isOnActivePage(qint64 index, const BaseThumbnailItem& item) const
    {
        (void)index;
        (void)item;
        return false;
    }

    // A cell: white under everything, drawn also before the first layout;
    // the selection background, the active page's border, the photo turned
    // clockwise in its frame, the strip's texts and the badge; then the drop
    // marker and the rubber band.
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item) override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    // The photo and its frame; false when its image rectangle is empty (then
    // nothing is drawn).
    bool drawFramedPhoto(QPainter& painter, BaseThumbnailItem& item);
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    // An expand strip's cell background, the border as isOnActivePage says.
    void drawStripCellBackground(QPainter& painter, qint64 index, const BaseThumbnailItem& item)
    {
        drawStripCellBackground(painter, index, item, isOnActivePage(index, item));
    }

    // What a grid laying its columns out from its pane measures: the scroll
    // area's visible part, else the parent.
    QSizeF paneSize() const;
    // A strip's layout: one row as wide as the photos or the pane, as high as
    // a cell or the pane; then the cells (setThumbnailDisps) and tool tips.
    void layOutAsStrip(bool withImageRects);
    // A strip's cells (PhotoGridCells' stripCellRect); nothing else is prepared.
    void setStripThumbnailDisps(bool withImageRects);
    QRectF stripThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const;
    // White, the strip's background picture over the whole strip, the cells,
    // the drop marker and the rubber band.
    void drawStripRect(QPainter& painter, const QRectF& rect);
    // The selection box and, for a photo of the active page, the border,
    // straight into the cell, without the grids' margin below it.
    void drawStripCellBackground(QPainter& painter, qint64 index, const BaseThumbnailItem& item, bool onActivePage);
    void addToolTip(const QRectF& cell, const QString& text);
    // Puts the current photo back at the end of the selection list.
    void keepActiveLast();
    void drawThumbnailAndInfoString(const ItemPtr& item) override;
    // The grid takes the focus; a double click goes to doubleClick alone.
    void mouseDown(QMouseEvent* event, int clickCount) override;
    // Tool tips are made for what is visible when one is asked for, so they
    // follow every scroll.
    bool event(QEvent* event) override;

    // The texts' font at the current rate (bold, 2r + 9 points) and its line
    // height; main thread.
    void makeCellTextFont();
    // The cell backgrounds for a keyword line and a cell of these sizes (the
    // cell's sides rounded up); none for an empty cell. The label pictures,
    // when asked for, are as large as the given label size. Pictures of the
    // sizes the last layout made are kept, not composed again.
    void makeCellBackgrounds(const QSizeF& keywordLine, const QRectF& cell, const std::optional<QSizeF>& labelSize);

    qint64 m_activeIndex = -1;
    QImage m_keywordBgImage;
    QImage m_selectBgImage;
    QImage m_activeBorderImage;
    // Keys "red", "yellow", "green", "blue", "gaay"; kept from the last
    // layout that made them.
    QMap<QString, QImage> m_colorLabelBgImages;
    // The sizes the pictures above were made for.
    QSizeF m_keywordBgSize;
    QSizeF m_cellBgSize;
    QSizeF m_labelBgSize;
    QFont m_textFont;
    double m_textLineHeight = 0;
    bool m_isFileExtension = false;

private:
    platform::ObserverGuard m_selectObserver;
    platform::ObserverGuard m_showObserver;
    std::function<bool()> m_readFileExtensionChoice;
    SimplePreviewNames m_simplePreviewNames;
    QStringList m_toolTipStrings;
    QList<QRectF> m_toolTipRects;
};
