#include "organizer/TKROrgThumbnailInitialModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailInitialModeView::TKROrgThumbnailInitialModeView(QWidget* parent)
    : EmptyListView(QStringLiteral("STR_ORG_THUMBNAIL_NOIMAGE"), parent)
{
}

TKROrgThumbnailInitialModeView::~TKROrgThumbnailInitialModeView() = default;

void TKROrgThumbnailInitialModeView::showFolderSelectWindow()
{
    if (delegate())
        delegate()->showFolderSelectWindow();
}

QStringList TKROrgThumbnailInitialModeView::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    return TKROrgThumbnailViewController::imageFilePathsWithDirectory(paths, false, true, isOutChar);
}

void TKROrgThumbnailInitialModeView::addThumbnails(const QStringList& paths)
{
    if (delegate())
        delegate()->addThumbnails(paths);
}
