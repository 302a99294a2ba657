#pragma once

#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/ExpandPane.h"

#include <memory>

class TKRAutolayoutThumbnailExpandImageView;
class TKRAutolayoutThumbnailExpandThumbnailView;

// The photo pane's view mode 1: the active photo large, above a one-row strip
// of every photo. The pane's requests go to the strip; the pane's size slider
// and information switch change nothing here. The strip reports selection
// changes to the pane itself (it is a photo grid); this view does not report
// them a second time.
class TKRAutolayoutThumbnailExpandModeView : public ExpandPane, public TKRAutolayoutThumbnailModeView {
public:
    explicit TKRAutolayoutThumbnailExpandModeView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailExpandModeView() override;

    // A new expand view, as the pane takes it; view, when given, receives it.
    static std::unique_ptr<TKRAutolayoutThumbnailModeView> makeModeView(
        TKRAutolayoutThumbnailExpandModeView** view = nullptr);

    TKRAutolayoutThumbnailExpandThumbnailView* strip() const { return m_thumbView; }
    TKRAutolayoutThumbnailExpandImageView* imageView() const { return m_imageView; }
    bool isActiveView() const { return m_isActiveView; }
    // Hands the photos to the pane's removal.
    void removeSharedThumbnails(const QStringList& paths, const QList<qint64>& indexes);
    void selectPreviousThumbnail();
    void selectNextThumbnail();
    double thumbnailSizeRate() const;

    // ---- the pane's mode-view protocol ----
    QWidget* modeWidget() override { return this; }
    void setDelegate(Delegate* delegate) override;
    Delegate* delegate() const override { return m_delegate; }
    void setActiveModeView(bool active) override;
    bool hasThumbnail() const override;
    TKRAutolayoutBaseThumbnailView* thumbnailView() override;
    QStringList allFilePathArray() const override;
    QStringList selectedFilePathArray() const override;
    QList<qint64> selectedFileIndexArray() const override;
    qint64 selectedFilePathCnt() const override;
    ItemList selectedThumbnail() const override;
    bool isSelectedThumbnail() const override;
    void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) override;
    void selectThumbnailOfIndex(const QList<qint64>& indexes) override;
    void addThumbnailItem(const ItemRef& item) override;
    void insertThumbnailItem(const ItemRef& item, qint64 index) override;
    void reloadThumbnail(const QString& path) override;
    void removeAllThumbnailItems() override;
    void removeThumbnailItemFromFilePath(const QString& path) override;
    void removeThumbnailItemFromFileIndex(qint64 shownIndex) override;
    void applyFilter() override;
    void doneReadImage(const ItemRef&) override {}
    void refreshThumbnailItem(const ItemRef& item) override;
    // Picture above, strip along the bottom; the picture alone at full size.
    void calcThumbnailViewFrame() override { layOutPictureAndStrip(); }
    void setInfoViewShowed(bool) override {}
    // Scrolls the strip so that the current photo's cell is in the middle.
    void setScrollPointOfActiveThumbnail() override { scrollStripToCurrentPhoto(); }
    void setUpDragOperation() override;
    void setThumbnailSizeRateWrap(double) override {}
    void makeThumbnailViewArray() override;

    // ---- what the picture asks ----
    bool moveStripSelection(QKeyEvent* event) override;
    void leaveExpandMode() override;

protected:
    void showStripPreview() override;

private:
    void changedCount();

    Delegate* m_delegate = nullptr;
    bool m_isActiveView = false;
    TKRAutolayoutThumbnailExpandImageView* m_imageView = nullptr;
    TKRAutolayoutThumbnailExpandThumbnailView* m_thumbView = nullptr;
};
