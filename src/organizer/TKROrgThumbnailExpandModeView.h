#pragma once

#include "foundation/ui/ExpandPane.h"
#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailModeView.h"

#include <memory>

class TKROrgThumbnailExpandImageView;
class TKROrgThumbnailExpandThumbnailView;

// The photo list's view mode 3: the active photo large, above a one-row strip
// of every photo. The list's requests go to the strip; the list's size slider
// and information-strip switch change nothing here.
class TKROrgThumbnailExpandModeView : public ExpandPane,
                                      public TKROrgThumbnailModeView,
                                      public organizer::OrgContextMenuGrid {
public:
    explicit TKROrgThumbnailExpandModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandModeView() override;

    // A new expand view, as the photo list takes it; view, when given,
    // receives it.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailExpandModeView** view = nullptr);

    TKROrgThumbnailExpandThumbnailView* thumbnailView() const { return m_thumbView; }
    TKROrgThumbnailExpandImageView* imageView() const { return m_imageView; }
    bool isActiveView() const { return m_isActiveView; }
    // Hands the paths to the list's removal.
    void removeSharedThumbnails(const QStringList& paths);
    void selectPreviousThumbnail();
    void selectNextThumbnail();

    // ---- the photo list's mode-view protocol ----
    QWidget* modeWidget() override { return this; }
    void setDelegate(TKROrgThumbnailViewController* delegate) override;
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    void setActiveModeView(bool active) override;
    ItemList thumbnailArray() const override;
    void setThumbArray(const ItemList& items) override;
    void setActiveIndexFromFilePath(const QString& path) override;
    bool hasThumbnail() const override;
    QStringList allFilePathArray() const override;
    QStringList selectedFilePathArray() const override;
    int selectedFilePathCnt() const override;
    ItemList selectedThumbnail() const override;
    bool isSelectedThumbnail() const override;
    void selectThumbnail(const QStringList& paths) override;
    void rotateThumbnail(const QStringList& paths, int degrees) override;
    void addThumbnailItem(const ItemPtr& item) override;
    void insertThumbnailItem(const ItemPtr& item, int index) override;
    void reloadThumbnail(const QString& path) override;
    void removeAllThumbnailItems() override;
    void removeThumbnailItemFromFilePath(const QString& path) override;
    void applyFilter() override;
    void doneReadImage(const ItemPtr&) override {}
    void refreshThumbnailItem(const ItemPtr& item) override;
    // Picture above, strip along the bottom; the picture alone at full size.
    void calcThumbnailViewFrame() override { layOutPictureAndStrip(); }
    void setInfoViewShowed(bool) override {}
    // Scrolls the strip so that the current photo's cell is in the middle.
    void setScrollPointOfActiveThumbnail() override { scrollStripToCurrentPhoto(); }
    void display() override;
    void setUpDragOperation() override;
    void setThumbnailSizeRateWrap(double) override {}
    void makeThumbnailViewArray() override;
    organizer::OrgContextMenuGrid* contextMenuGrid() override { return this; }
    void sortThumbnailArray(int sortType, bool ascending) override;

    // ---- context menus on the strip ----
    QPointF gridPointFromGlobal(const QPoint& global) const override;
    qint64 selectForContextMenu(const QPointF& point) override;

    // ---- what the picture asks ----
    bool moveStripSelection(QKeyEvent* event) override;
    void leaveExpandMode() override;

protected:
    void showStripPreview() override;

private:
    void changedCount();

    TKROrgThumbnailViewController* m_delegate = nullptr;
    bool m_isActiveView = false;
    TKROrgThumbnailExpandImageView* m_imageView = nullptr;
    TKROrgThumbnailExpandThumbnailView* m_thumbView = nullptr;
};
