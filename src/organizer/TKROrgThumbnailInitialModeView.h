#pragma once

#include "foundation/ui/EmptyListView.h"
#include "organizer/TKROrgThumbnailModeView.h"

// The pane the photo list shows while it is empty (foundation::EmptyListView):
// the folder panel on a double click, dropped folders expanded by the photo
// list's own rules. Like the empty view it holds no photos and ignores the
// grid requests.
class TKROrgThumbnailInitialModeView : public foundation::EmptyListModeView<TKROrgEmptyModeView> {
public:
    explicit TKROrgThumbnailInitialModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailInitialModeView() override;

    void display() override { update(); }

protected:
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;
};
