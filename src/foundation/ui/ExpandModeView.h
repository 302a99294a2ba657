#pragma once

#include "foundation/ui/ExpandPane.h"

#include <QString>
#include <QStringList>

class QKeyEvent;

namespace foundation {

// The expand mode of a photo list, over that list's mode-view protocol: the
// large picture above the strip, and every request of the list the strip
// answers as any grid of the list would. The list's size slider and
// information switch change nothing here. Insertions and removals tell the
// list that the count changed, whether or not this is its shown view; the
// strip itself does not (it would tell the list twice).
//
// Protocol names its delegate (Delegate), its item list (ItemList) and its
// index and count type (Index). Picture is an ExpandPictureView, Strip a
// PhotoThumbnailView of the list's grid base. The subclass hands the strip
// itself as its mode view and answers what its list asks beyond this.
template <class Protocol, class Picture, class Strip>
class ExpandModeView : public ExpandPane, public Protocol {
public:
    using Delegate = typename Protocol::Delegate;
    using ItemList = typename Protocol::ItemList;
    using ItemRef = typename ItemList::value_type;
    using Index = typename Protocol::Index;

    ~ExpandModeView() override
    {
        m_thumbView->setDelegate(nullptr);
        m_thumbView->setModeView(nullptr);
        m_thumbView->setImageView(nullptr);
    }

    Picture* imageView() const { return m_imageView; }
    bool isActiveView() const { return m_isActiveView; }
    void selectPreviousThumbnail() { m_thumbView->selectPreviousThumbnail(); }
    void selectNextThumbnail() { m_thumbView->selectNextThumbnail(); }

    // ---- the list's mode-view protocol ----
    QWidget* modeWidget() override { return this; }
    void setDelegate(Delegate* delegate) override
    {
        m_delegate = delegate;
        m_thumbView->setDelegate(delegate);
    }
    Delegate* delegate() const override { return m_delegate; }
    void setActiveModeView(bool active) override
    {
        m_isActiveView = active;
        // The strip's removals post the selection only while it is the list's view.
        m_thumbView->setActiveModeView(active);
    }
    QStringList allFilePathArray() const override { return m_thumbView->allFilePathArray(); }
    QStringList selectedFilePathArray() const override { return m_thumbView->selectedFilePathArray(); }
    Index selectedFilePathCnt() const override { return m_thumbView->selectedFilePathCnt(); }
    bool isSelectedThumbnail() const override { return m_thumbView->isSelectedThumbnail(); }
    void addThumbnailItem(const ItemRef& item) override
    {
        m_thumbView->addThumbnailItem(item);
        changedCount();
    }
    void insertThumbnailItem(const ItemRef& item, Index index) override
    {
        m_thumbView->insertThumbnailItem(item, index);
        changedCount();
    }
    void reloadThumbnail(const QString& path) override { m_thumbView->reloadThumbnail(path); }
    void removeAllThumbnailItems() override
    {
        m_thumbView->removeAllThumbnailItems();
        changedCount();
    }
    void removeThumbnailItemFromFilePath(const QString& path) override
    {
        m_thumbView->removeThumbnailItemFromFilePath(path);
        changedCount();
    }
    void applyFilter() override { m_thumbView->applyFilter(); }
    void doneReadImage(const ItemRef&) override {}
    void refreshThumbnailItem(const ItemRef& item) override
    {
        if (item && item->isVisible())
            m_thumbView->refreshThumbnailItem(item);
    }
    // Picture above, strip along the bottom; the picture alone at full size.
    void calcThumbnailViewFrame() override { layOutPictureAndStrip(); }
    void setInfoViewShowed(bool) override {}
    // Scrolls the strip so that the current photo's cell is in the middle.
    void setScrollPointOfActiveThumbnail() override { scrollStripToCurrentPhoto(); }
    void setThumbnailSizeRateWrap(double) override {}
    void makeThumbnailViewArray() override { m_thumbView->makeThumbnailViewArray(); }

    // ---- what the picture asks ----
    bool moveStripSelection(QKeyEvent* event) override { return m_thumbView->arrowKyeDown(event); }
    void leaveExpandMode() override
    {
        if (m_delegate)
            m_delegate->changeViewModeOfDoubleClick();
    }

protected:
    explicit ExpandModeView(QWidget* parent)
        : ExpandPane(parent)
        , m_imageView(new Picture)
        , m_thumbView(new Strip)
    {
        m_thumbView->setImageView(m_imageView);
        setParts(m_imageView, m_thumbView);
    }

    // The grid the list's requests go to.
    Strip* listGrid() const { return m_thumbView; }
    void showStripPreview() override { m_thumbView->SimplePreView(); }
    void changedCount()
    {
        if (m_delegate)
            m_delegate->changedThumbnailCount();
    }

    Picture* m_imageView = nullptr;
    Strip* m_thumbView = nullptr;

private:
    Delegate* m_delegate = nullptr;
    bool m_isActiveView = false;
};

} // namespace foundation
