#pragma once

#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/EmptyListView.h"

// The pane the autolayout photo list shows while it holds no photo that is
// not fixed (foundation::EmptyListView): the folder choice on a double click,
// dropped paths filtered and added by the delegate. It holds no photos and
// ignores the grid requests. The widget is the mode view; whoever stacks it
// owns it.
class TKRAutolayoutThumbnailInitialModeView : public foundation::EmptyListView,
                                              public TKRAutolayoutThumbnailModeView {
public:
    explicit TKRAutolayoutThumbnailInitialModeView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailInitialModeView() override;

    QWidget* modeWidget() override { return this; }
    void setDelegate(Delegate* delegate) override { m_delegate = delegate; }
    Delegate* delegate() const override { return m_delegate; }
    void setActiveModeView(bool) override {}
    bool hasThumbnail() const override { return false; }
    TKRAutolayoutBaseThumbnailView* thumbnailView() override { return nullptr; }
    QStringList allFilePathArray() const override { return {}; }
    QStringList selectedFilePathArray() const override { return {}; }
    QList<qint64> selectedFileIndexArray() const override { return {}; }
    qint64 selectedFilePathCnt() const override { return 0; }
    ItemList selectedThumbnail() const override { return {}; }
    bool isSelectedThumbnail() const override { return false; }
    void rotateThumbnail(const QList<qint64>&, qint64) override {}
    void selectThumbnailOfIndex(const QList<qint64>&) override {}
    void addThumbnailItem(const ItemRef&) override {}
    void insertThumbnailItem(const ItemRef&, qint64) override {}
    void reloadThumbnail(const QString&) override {}
    void removeAllThumbnailItems() override {}
    void removeThumbnailItemFromFilePath(const QString&) override {}
    void removeThumbnailItemFromFileIndex(qint64) override {}
    void applyFilter() override {}
    void doneReadImage(const ItemRef&) override {}
    void refreshThumbnailItem(const ItemRef&) override {}
    void calcThumbnailViewFrame() override {}
    void setInfoViewShowed(bool) override {}
    void setScrollPointOfActiveThumbnail() override {}
    void setUpDragOperation() override { setAcceptDrops(true); }

protected:
    void showFolderSelectWindow() override;
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;
    void addThumbnails(const QStringList& paths) override;

private:
    Delegate* m_delegate = nullptr;
};
