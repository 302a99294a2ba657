/*
 * Gives the base pane its message key and sends dropped paths through the photo list's own static
 * expansion, passing isOutChar along for the caller to read.
 */
#include "organizer/TKROrgThumbnailInitialModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailInitialModeView::TKROrgThumbnailInitialModeView(QWidget* parent)
    : EmptyListModeView(QStringLiteral("STR_ORG_THUMBNAIL_NOIMAGE"), parent)
{
}

TKROrgThumbnailInitialModeView::~TKROrgThumbnailInitialModeView() = default;

QStringList TKROrgThumbnailInitialModeView::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    return TKROrgThumbnailViewController::imageFilePathsWithDirectory(paths, false, true, isOutChar);
}
