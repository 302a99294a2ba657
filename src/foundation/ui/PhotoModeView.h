#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace foundation {

// What a photo list asks of each of its mode views alike, over the list's
// item list (ItemListT), the type of its positions and counts (IndexT) and
// the delegate its views report to (DelegateT). Each list's protocol derives
// from this and adds what only its own views answer. Every call comes on the
// main thread.
template <class ItemListT, class IndexT, class DelegateT>
class PhotoModeView {
public:
    using ItemList = ItemListT;
    using ItemRef = typename ItemList::value_type;
    using Index = IndexT;
    using Delegate = DelegateT;

    virtual ~PhotoModeView() = default;

    // The widget the list stacks.
    virtual QWidget* modeWidget() = 0;

    // Not owned; the list clears it before it goes.
    virtual void setDelegate(Delegate* delegate) = 0;
    virtual Delegate* delegate() const = 0;
    virtual void setActiveModeView(bool active) = 0;

    virtual bool hasThumbnail() const = 0;
    // The file paths of the photos shown.
    virtual QStringList allFilePathArray() const = 0;
    virtual QStringList selectedFilePathArray() const = 0;
    virtual Index selectedFilePathCnt() const = 0;
    virtual ItemList selectedThumbnail() const = 0;
    virtual bool isSelectedThumbnail() const = 0;

    // Adds the item at its place in the current sort order.
    virtual void addThumbnailItem(const ItemRef& item) = 0;
    // Inserts the item at the whole-list position (at most the end).
    virtual void insertThumbnailItem(const ItemRef& item, Index index) = 0;
    // Reads the photo of the path again (attributes, keywords, thumbnail).
    virtual void reloadThumbnail(const QString& path) = 0;
    virtual void removeAllThumbnailItems() = 0;
    virtual void removeThumbnailItemFromFilePath(const QString& path) = 0;
    // Recomputes which photos are visible by asking the delegate's search.
    virtual void applyFilter() = 0;
    // The item's small thumbnail is ready / redraw the item.
    virtual void doneReadImage(const ItemRef& item) = 0;
    virtual void refreshThumbnailItem(const ItemRef& item) = 0;
    // Recomputes the layout after the list or the pane changed.
    virtual void calcThumbnailViewFrame() = 0;
    virtual void setInfoViewShowed(bool shown) = 0;
    virtual void setScrollPointOfActiveThumbnail() = 0;

    // Views that take drops, scale or rearrange their grid answer these.
    virtual void setUpDragOperation() {}
    virtual void setThumbnailSizeRateWrap(double rate) { (void)rate; }
    virtual void makeThumbnailViewArray() {}
};

// A new mode view of type View, as the list takes it (its protocol, owned);
// view, when given, receives it.
template <class Protocol, class View>
std::unique_ptr<Protocol> makeModeView(View** view)
{
    auto mode = std::make_unique<View>();
    if (view)
        *view = mode.get();
    return mode;
}

// A mode view that holds no photos and answers every request of the shared
// protocol with nothing; it only keeps its delegate. Protocol is the list's
// mode-view protocol.
template <class Protocol>
class EmptyModeView : public Protocol {
public:
    using ItemList = typename Protocol::ItemList;
    using ItemRef = typename Protocol::ItemRef;
    using Index = typename Protocol::Index;
    using Delegate = typename Protocol::Delegate;

    void setDelegate(Delegate* delegate) override { m_delegate = delegate; }
    Delegate* delegate() const override { return m_delegate; }
    void setActiveModeView(bool) override {}
    bool hasThumbnail() const override { return false; }
    QStringList allFilePathArray() const override { return {}; }
    QStringList selectedFilePathArray() const override { return {}; }
    Index selectedFilePathCnt() const override { return 0; }
    ItemList selectedThumbnail() const override { return {}; }
    bool isSelectedThumbnail() const override { return false; }
    void addThumbnailItem(const ItemRef&) override {}
    void insertThumbnailItem(const ItemRef&, Index) override {}
    void reloadThumbnail(const QString&) override {}
    void removeAllThumbnailItems() override {}
    void removeThumbnailItemFromFilePath(const QString&) override {}
    void applyFilter() override {}
    void doneReadImage(const ItemRef&) override {}
    void refreshThumbnailItem(const ItemRef&) override {}
    void calcThumbnailViewFrame() override {}
    void setInfoViewShowed(bool) override {}
    void setScrollPointOfActiveThumbnail() override {}

private:
    Delegate* m_delegate = nullptr;
};

} // namespace foundation
