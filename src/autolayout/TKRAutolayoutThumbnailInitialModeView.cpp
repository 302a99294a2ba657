#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

TKRAutolayoutThumbnailInitialModeView::TKRAutolayoutThumbnailInitialModeView(QWidget* parent)
    : EmptyListView(QStringLiteral("STR_AUTO_THUMBNAIL_NOIMAGE"), parent)
{
}

TKRAutolayoutThumbnailInitialModeView::~TKRAutolayoutThumbnailInitialModeView() = default;

void TKRAutolayoutThumbnailInitialModeView::showFolderSelectWindow()
{
    if (m_delegate)
        m_delegate->showFolderSelectWindow();
}

QStringList TKRAutolayoutThumbnailInitialModeView::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    return m_delegate ? m_delegate->imageFilePathsOfDrop(paths, isOutChar) : QStringList();
}

void TKRAutolayoutThumbnailInitialModeView::addThumbnails(const QStringList& paths)
{
    if (m_delegate)
        m_delegate->addThumbnails(paths);
}
