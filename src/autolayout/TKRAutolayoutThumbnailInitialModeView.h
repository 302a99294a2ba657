#pragma once

#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/EmptyListView.h"

// The pane the autolayout photo list shows while it holds no photo that is
// not fixed (foundation::EmptyListView): the folder choice on a double click,
// dropped paths filtered and added by the delegate. It holds no photos and
// ignores the grid requests. The widget is the mode view; whoever stacks it
// owns it.
class TKRAutolayoutThumbnailInitialModeView
    : public foundation::EmptyListModeView<foundation::EmptyModeView<TKRAutolayoutThumbnailModeView>> {
public:
    explicit TKRAutolayoutThumbnailInitialModeView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailInitialModeView() override;

    TKRAutolayoutBaseThumbnailView* thumbnailView() override { return nullptr; }
    QList<qint64> selectedFileIndexArray() const override { return {}; }
    void rotateThumbnail(const QList<qint64>&, qint64) override {}
    void selectThumbnailOfIndex(const QList<qint64>&) override {}
    void removeThumbnailItemFromFileIndex(qint64) override {}

protected:
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;
};
