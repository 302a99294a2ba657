/*
 * Shows the empty-list message and leaves the filtering of dropped paths to the delegate; without
 * one no path is accepted and isOutChar is left untouched.
 */
#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

TKRAutolayoutThumbnailInitialModeView::TKRAutolayoutThumbnailInitialModeView(QWidget* parent)
    : EmptyListModeView(QStringLiteral("STR_AUTO_THUMBNAIL_NOIMAGE"), parent)
{
}

TKRAutolayoutThumbnailInitialModeView::~TKRAutolayoutThumbnailInitialModeView() = default;

QStringList TKRAutolayoutThumbnailInitialModeView::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    return delegate() ? delegate()->imageFilePathsOfDrop(paths, isOutChar) : QStringList();
}
