#pragma once

#include "organizer/OrgGridModeView.h"
#include "organizer/TKRCategoryThumbnailView.h"

#include <memory>

// The photo list's view mode 2: its photos grouped by folder (during a
// collaboration by collaboration folder), one item per photo.
class TKROrgThumbnailFolderModeView : public TKRCategoryThumbnailView {
public:
    using Mode = organizer::OrgGridModeView<TKROrgThumbnailFolderModeView>;

    explicit TKROrgThumbnailFolderModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailFolderModeView() override;

    // The view in its scroll area, as the photo list takes it; grid, when
    // given, receives the view.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailFolderModeView** grid = nullptr);

    // The size of the selection in effect (the context menu's while one is up).
    int selectedFilePathCnt() const override { return int(selectIndexesArray().size()); }

protected:
    bool remakesImageRectsOnFrame() const override { return true; }
};
