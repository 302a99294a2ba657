/*
 * Gives the shared preview the organizer's stroke rectangle name and adds no behaviour.
 */
#include "organizer/TKROrgImageInfoMainView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgImageInfoMainView::TKROrgImageInfoMainView(QWidget* parent)
    : PhotoInfoPreviewView(organizer::kOrgImageInfoStrokeRect, parent)
{
}
