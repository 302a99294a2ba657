/*
 * Makes the folder grid together with the mode wrapper that holds it; the caller owns the returned
 * wrapper, while grid receives a plain, non-owning pointer.
 */
#include "organizer/TKROrgThumbnailFolderModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailFolderModeView::TKROrgThumbnailFolderModeView(QWidget* parent) : TKRCategoryThumbnailView(parent) {}

TKROrgThumbnailFolderModeView::~TKROrgThumbnailFolderModeView() = default;

std::unique_ptr<TKROrgThumbnailModeView>
TKROrgThumbnailFolderModeView::makeModeView(TKROrgThumbnailFolderModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    if (grid)
        *grid = &mode->grid();
    return mode;
}
