#pragma once

#include "foundation/ui/EmptyListView.h"
#include "organizer/TKROrgThumbnailModeView.h"

// The pane the photo list shows while it is empty (foundation::EmptyListView):
// the folder panel on a double click, dropped folders expanded by the photo
// list's own rules. Like the empty view it holds no photos and ignores the
// grid requests.
class TKROrgThumbnailInitialModeView : public foundation::EmptyListView, public TKROrgEmptyModeView {
public:
    explicit TKROrgThumbnailInitialModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailInitialModeView() override;

    QWidget* modeWidget() override { return this; }
    void display() override { update(); }
    void setUpDragOperation() override { setAcceptDrops(true); }

protected:
    void showFolderSelectWindow() override;
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;
    void addThumbnails(const QStringList& paths) override;
};
