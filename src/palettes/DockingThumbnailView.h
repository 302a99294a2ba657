#pragma once

#include "foundation/ui/BaseThumbnailView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <vector>

#include "platform/NotificationCenter.h"

class DockingView;
class QAction;
class QDropEvent;

// What a palette grid tells the view around it and asks of it, on the main
// thread: its status line (listing notice, counts) and its own horizontal
// scroller, which stands in for the grid's scroll area's in the one-row layout.
class DockingGridOwner {
public:
    virtual ~DockingGridOwner() = default;

    virtual void waitTumbnail() = 0;
    virtual void updateTumbnail() = 0;
    virtual void horizonScrollUpdate() = 0;
    virtual bool isHorizontalScrollerHidden() const = 0;
    // 0 at the left end, 1 at the right end.
    virtual double horizontalScrollerValue() const = 0;
    // Scrolls the grid to x (clamped to its ends), the scroller following.
    virtual void scrollHorizontallyTo(double x) = 0;
};

// The base of every palette grid: the palette keys, the wheel in the one-row
// layout, the names as tool tips, the legacy size index, the used-in-book
// badges, the simple preview of photos and the drag payload of each palette.
// It keeps its pane's status line and scroller current while it lists.
class DockingThumbnailView : public BaseThumbnailView {
public:
    explicit DockingThumbnailView(QWidget* parent = nullptr);
    ~DockingThumbnailView() override;

    // The pane the grid belongs to; none alone or once the pane is going.
    // Main thread.
    DockingView* pane() const;
    void setPane(DockingView* pane);
    // A view other than a palette pane around the grid; it wins over the pane.
    void setGridOwner(DockingGridOwner* owner) { m_gridOwner = owner; }
    // The owner set, else the pane; none alone.
    DockingGridOwner* gridOwner() const;

    // The size index of older layouts: 0, 1 or 2.
    qint64 thumbnailSizeIndex() const { return m_thumbnailSizeIndex; }
    void setThumbnailSizeIndex(qint64 index) { m_thumbnailSizeIndex = index; }

    // The private drag type of the palette of type(); the base's type for a
    // type outside the palettes.
    QString draggingType() const override;
    static QString draggingTypeOfTab(qint64 type);
    // Folder and illustration grids put paths, organizer and Pirolex grids one
    // dictionary per item, the others the archived items.
    void writeDragPayload(QMimeData* data) const override;
    // Whether a drop on a palette may be taken: only from this process and
    // carrying this grid's type.
    bool acceptsDrop(const QDropEvent* event) const;

    // The tool tips: one per shown item with a name, over its cell's image.
    void makeToolTip() override;
    void removeAllToolTips();
    QStringList toolTipStrings() const { return m_toolTipStrings; }
    // The tool tip at a point of the grid; empty where there is none.
    QString toolTipAt(const QPointF& point) const;

    // The badge of a use count: "maisuu_num_1" … "maisuu_num_9",
    // "maisuu_num_more" above; empty for 0 (no badge).
    static QString usedCountImageName(qint64 count);
    static QImage usedCountImage(qint64 count);
    // How often the open book uses the photo; remembered per path until the
    // book or its pages change.
    qsizetype usedCountInBook(const QString& path) const;

    // Files of the listed folder the grid does not offer and the pane's
    // status names; none for grids that offer everything they list.
    virtual QStringList leftOutFiles() const { return {}; }

    // The current item among the shown ones; none without a selection.
    ItemPtr currentShownItem() const;
    // A drag image no larger than maxSide on either side (smaller ones as they are).
    static QImage reducedDragImage(const QImage& image, int maxSide);

    // Posts "SimplePreview" for the selected photos of folder and Pirolex grids.
    void SimplePreView();
    // The menu actions the panes share: open the selected files with the
    // application of the item's {"url"}, and show their file information.
    void openOtherApplication(const QAction* item);
    void openProperty();

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
    void scrollWheel(QWheelEvent* event) override;
    void threadMain_BackgroundImageArray(const QString& path) override;
    // The name under the image: two lines broken between words, the last one
    // cut short; one line in the page palette.
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    bool event(QEvent* event) override;
    // The user's own file of an organizer photo; the item's path elsewhere.
    virtual QString originalPathOfItem(const BaseThumbnailItem& item) const;
    // The tool tip of a shown item: its name; none (empty) for an item
    // without a name.
    virtual QString toolTipOfItem(const BaseThumbnailItem& item) const;
    // For grids that lay their tips out themselves (after removeAllToolTips).
    void addToolTipRect(const QRectF& rect, const QString& text);

private:
    // Option with Shift: the range up to the end the key points to, that end
    // current and anchor.
    void selectToEnd(bool forward);
    void afterArrowKey(const QList<qint64>& before);
    void scrollToCurrent();
    // Home, End, Page Up and Page Down; false without a scroll area.
    bool scrollByKey(int key);
    void forgetUsedCounts();

    QPointer<DockingView> m_pane;
    DockingGridOwner* m_gridOwner = nullptr;
    qint64 m_thumbnailSizeIndex = 0;
    QStringList m_toolTipStrings;
    QList<QRectF> m_toolTipRects;
    mutable QHash<QString, qsizetype> m_usedCounts;
    std::vector<platform::ObserverGuard> m_observers;
};
