#pragma once

#include "foundation/ui/PhotoModeView.h"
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
// keyword, by folder, expanded, and the empty pane), beyond what every photo
// list asks (foundation::PhotoModeView). There is only ever one item list: the
// list hands it from the view it leaves to the view it shows, and sets itself
// as the delegate while the view is shown. allFilePathArray holds each path
// once; removeThumbnailItemFromFilePath removes every item of the path.
class TKROrgThumbnailModeView
    : public foundation::PhotoModeView<QList<std::shared_ptr<TKROrgThumbnailItem>>, int, TKROrgThumbnailViewController> {
public:
    using ItemPtr = ItemRef;

    // The grid's item list and active photo (the empty pane has none and keeps
    // nothing).
    virtual ItemList thumbnailArray() const = 0;
    virtual void setThumbArray(const ItemList& items) = 0;
    virtual void setActiveIndexFromFilePath(const QString& path) = 0;

    // Selects exactly the photos with these paths.
    virtual void selectThumbnail(const QStringList& paths) = 0;
    // Adds degrees to the rotation of these photos (kept within 0-359).
    virtual void rotateThumbnail(const QStringList& paths, int degrees) = 0;

    // Redraws the grid.
    virtual void display() = 0;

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
class TKROrgEmptyModeView : public foundation::EmptyModeView<TKROrgThumbnailModeView> {
public:
    TKROrgEmptyModeView();
    ~TKROrgEmptyModeView() override;

    QWidget* modeWidget() override;
    ItemList thumbnailArray() const override { return {}; }
    void setThumbArray(const ItemList&) override {}
    void setActiveIndexFromFilePath(const QString&) override {}
    void selectThumbnail(const QStringList&) override {}
    void rotateThumbnail(const QStringList&, int) override {}
    void display() override;

private:
    std::unique_ptr<QWidget> m_widget;
};
