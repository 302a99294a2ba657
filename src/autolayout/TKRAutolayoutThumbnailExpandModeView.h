#pragma once

#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/ExpandModeView.h"

#include <memory>

// The photo pane's view mode 1: the active photo large, above a one-row strip
// of every photo. The pane's requests go to the strip. The strip reports
// selection changes to the pane itself (it is a photo grid); this view does
// not report them a second time.
class TKRAutolayoutThumbnailExpandModeView
    : public foundation::ExpandModeView<TKRAutolayoutThumbnailModeView, TKRAutolayoutThumbnailExpandImageView,
                                        TKRAutolayoutThumbnailExpandThumbnailView> {
public:
    explicit TKRAutolayoutThumbnailExpandModeView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailExpandModeView() override;

    // A new expand view, as the pane takes it; view, when given, receives it.
    static std::unique_ptr<TKRAutolayoutThumbnailModeView> makeModeView(
        TKRAutolayoutThumbnailExpandModeView** view = nullptr);

    TKRAutolayoutThumbnailExpandThumbnailView* strip() const { return m_thumbView; }
    // Hands the photos to the pane's removal.
    void removeSharedThumbnails(const QStringList& paths, const QList<qint64>& indexes);
    double thumbnailSizeRate() const { return m_thumbView->thumbnailSizeRate(); }

    // ---- the pane's mode-view protocol, beyond the expand mode's ----
    bool hasThumbnail() const override { return m_thumbView->hasNormalPhoto(); }
    TKRAutolayoutBaseThumbnailView* thumbnailView() override { return m_thumbView; }
    QList<qint64> selectedFileIndexArray() const override { return m_thumbView->selectedFileIndexArray(); }
    ItemList selectedThumbnail() const override { return m_thumbView->selectedPhotos(); }
    void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) override;
    void selectThumbnailOfIndex(const QList<qint64>& indexes) override;
    void removeThumbnailItemFromFileIndex(qint64 shownIndex) override;
    void setUpDragOperation() override { m_thumbView->setUpDragOperation(true); }
};
