#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

TKRAutolayoutThumbnailInitialModeView::TKRAutolayoutThumbnailInitialModeView(QWidget* parent)
    : EmptyListView(QStringLiteral("STR_AUTO_THUMBNAIL_NOIMAGE"), parent)
{
}

TKRAutolayoutThumbnailInitialModeView::~TKRAutolayoutThumbnailInitialModeView() = default;

void TKRAutolayoutThumbnailInitialModeView::showFolderSelectWindow()
{
    if (delegate())
        delegate()->showFolderSelectWindow();
}

QStringList TKRAutolayoutThumbnailInitialModeView::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    return delegate() ? delegate()->imageFilePathsOfDrop(paths, isOutChar) : QStringList();
}

void TKRAutolayoutThumbnailInitialModeView::addThumbnails(const QStringList& paths)
{
    if (delegate())
        delegate()->addThumbnails(paths);
}
