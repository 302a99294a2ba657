#pragma once

#include "foundation/ui/ExpandModeView.h"
#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"
#include "organizer/TKROrgThumbnailModeView.h"

#include <memory>

// The photo list's view mode 3: the active photo large, above a one-row strip
// of every photo. The list's requests go to the strip.
class TKROrgThumbnailExpandModeView
    : public foundation::ExpandModeView<TKROrgThumbnailModeView, TKROrgThumbnailExpandImageView,
                                        TKROrgThumbnailExpandThumbnailView>,
      public organizer::OrgContextMenuGrid {
public:
    explicit TKROrgThumbnailExpandModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandModeView() override;

    // A new expand view, as the photo list takes it; view, when given,
    // receives it.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailExpandModeView** view = nullptr);

    TKROrgThumbnailExpandThumbnailView* thumbnailView() const { return m_thumbView; }
    // Hands the paths to the list's removal.
    void removeSharedThumbnails(const QStringList& paths);

    // ---- the photo list's mode-view protocol, beyond the expand mode's ----
    ItemList thumbnailArray() const override;
    void setThumbArray(const ItemList& items) override;
    void setActiveIndexFromFilePath(const QString& path) override;
    bool hasThumbnail() const override;
    ItemList selectedThumbnail() const override;
    void selectThumbnail(const QStringList& paths) override;
    void rotateThumbnail(const QStringList& paths, int degrees) override;
    void display() override;
    void setUpDragOperation() override;
    organizer::OrgContextMenuGrid* contextMenuGrid() override { return this; }
    void sortThumbnailArray(int sortType, bool ascending) override;

    // ---- context menus on the strip ----
    QPointF gridPointFromGlobal(const QPoint& global) const override;
    qint64 selectForContextMenu(const QPointF& point) override;
};
