#pragma once

#include "organizer/OrgGridModeView.h"
#include "organizer/TKROrgBaseThumbnailView.h"

#include <QStringList>

#include <memory>

// Every photo of the organizer's photo list in one grid, in the list's sort
// order: the list's view mode 0. It lays its columns out from the width of
// its pane, takes Space (full-screen preview) and Delete, and shows the photo
// list's context menu.
//
// The photo list reaches it through its Mode (the list's mode-view
// protocol), which owns the scroll area the grid sits in.
class TKROrgThumbnailAllModeView : public TKROrgBaseThumbnailView {
public:
    using Mode = organizer::OrgGridModeView<TKROrgThumbnailAllModeView>;

    explicit TKROrgThumbnailAllModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailAllModeView() override;

    // The view in its scroll area, as the photo list takes it; grid, when
    // given, receives the view.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailAllModeView** grid = nullptr);

    void setInfoViewShowed(bool shown) { setIsInfoView(shown); }

    // Columns from the pane's width less 15, rows, frame and cells.
    void setRelatedDispArg(bool withImageRects) override;

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
};
