#pragma once

#include "organizer/TKROrgThumbnailItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
namespace organizer {
class OrgContextMenuGrid;
} // namespace organizer
class TKROrgThumbnailViewController;

// What the organizer's photo list asks of each of its views (all photos, by
// keyword, by folder, expanded, and the empty pane). There is only ever one
// item list: the list hands it from the view it leaves to the view it shows.
// Every call comes on the main thread.
class TKROrgThumbnailModeView {
public:
    using ItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using ItemList = QList<ItemPtr>;
    using Delegate = TKROrgThumbnailViewController;
    // Positions and counts of the list.
    using Index = int;

    virtual ~TKROrgThumbnailModeView() = default;

    // The widget the list stacks.
    virtual QWidget* modeWidget() = 0;

    // Not owned; the list sets itself while the view is shown.
    virtual void setDelegate(TKROrgThumbnailViewController* delegate) = 0;
    virtual TKROrgThumbnailViewController* delegate() const = 0;
    virtual void setActiveModeView(bool active) = 0;

    // The grid's item list and active photo (the empty pane has none and keeps
    // nothing).
    virtual ItemList thumbnailArray() const = 0;
    virtual void setThumbArray(const ItemList& items) = 0;
    virtual void setActiveIndexFromFilePath(const QString& path) = 0;

    virtual bool hasThumbnail() const = 0;
    // The file paths of the photos shown, each once.
    virtual QStringList allFilePathArray() const = 0;
    virtual QStringList selectedFilePathArray() const = 0;
    virtual int selectedFilePathCnt() const = 0;
    virtual ItemList selectedThumbnail() const = 0;
    virtual bool isSelectedThumbnail() const = 0;
    // Selects exactly the photos with these paths.
    virtual void selectThumbnail(const QStringList& paths) = 0;
    // Adds degrees to the rotation of these photos (kept within 0-359).
    virtual void rotateThumbnail(const QStringList& paths, int degrees) = 0;

    // Adds the item at its place in the current sort order.
    virtual void addThumbnailItem(const ItemPtr& item) = 0;
    virtual void insertThumbnailItem(const ItemPtr& item, int index) = 0;
    // Re-reads the photo of the path (attributes, keywords, thumbnail).
    virtual void reloadThumbnail(const QString& path) = 0;
    virtual void removeAllThumbnailItems() = 0;
    // Removes every item of the path.
    virtual void removeThumbnailItemFromFilePath(const QString& path) = 0;
    // Recomputes which photos are visible by asking the delegate.
    virtual void applyFilter() = 0;
    // The item's small thumbnail is ready / redraw the item.
    virtual void doneReadImage(const ItemPtr& item) = 0;
    virtual void refreshThumbnailItem(const ItemPtr& item) = 0;
    // Recomputes the layout after the list or the pane changed.
    virtual void calcThumbnailViewFrame() = 0;
    virtual void setInfoViewShowed(bool shown) = 0;
    virtual void setScrollPointOfActiveThumbnail() = 0;
    // Redraws the grid.
    virtual void display() = 0;

    // Views that take drops, scale or rearrange their grid answer these.
    virtual void setUpDragOperation() {}
    virtual void setThumbnailSizeRateWrap(double rate) { (void)rate; }
    virtual void makeThumbnailViewArray() {}
    // The grid the context menus act on; none for the empty pane.
    virtual organizer::OrgContextMenuGrid* contextMenuGrid() { return nullptr; }
    // Sorts the grid (TKROrgThumbnailItem's sort types), forgets its layout
    // and redraws.
    virtual void sortThumbnailArray(int sortType, bool ascending)
    {
        (void)sortType;
        (void)ascending;
    }
};

// A view that holds no photos and ignores every request: the pane shown for a
// mode the list was given no view for.
class TKROrgEmptyModeView : public TKROrgThumbnailModeView {
public:
    TKROrgEmptyModeView();
    ~TKROrgEmptyModeView() override;

    QWidget* modeWidget() override;
    void setDelegate(TKROrgThumbnailViewController* delegate) override { m_delegate = delegate; }
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    void setActiveModeView(bool) override {}
    ItemList thumbnailArray() const override { return {}; }
    void setThumbArray(const ItemList&) override {}
    void setActiveIndexFromFilePath(const QString&) override {}
    bool hasThumbnail() const override { return false; }
    QStringList allFilePathArray() const override { return {}; }
    QStringList selectedFilePathArray() const override { return {}; }
    int selectedFilePathCnt() const override { return 0; }
    ItemList selectedThumbnail() const override { return {}; }
    bool isSelectedThumbnail() const override { return false; }
    void selectThumbnail(const QStringList&) override {}
    void rotateThumbnail(const QStringList&, int) override {}
    void addThumbnailItem(const ItemPtr&) override {}
    void insertThumbnailItem(const ItemPtr&, int) override {}
    void reloadThumbnail(const QString&) override {}
    void removeAllThumbnailItems() override {}
    void removeThumbnailItemFromFilePath(const QString&) override {}
    void applyFilter() override {}
    void doneReadImage(const ItemPtr&) override {}
    void refreshThumbnailItem(const ItemPtr&) override {}
    void calcThumbnailViewFrame() override {}
    void setInfoViewShowed(bool) override {}
    void setScrollPointOfActiveThumbnail() override {}
    void display() override;

private:
    std::unique_ptr<QWidget> m_widget;
    TKROrgThumbnailViewController* m_delegate = nullptr;
};
