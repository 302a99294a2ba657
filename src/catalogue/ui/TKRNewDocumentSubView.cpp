/*
 * Builds the picker pane for the new-book member and finishes its set-up only if the base class
 * could read the index.
 */
#include "catalogue/ui/TKRNewDocumentSubView.h"

#include "settings/TKRConfigurationData.h"

TKRNewDocumentSubView::TKRNewDocumentSubView(QWidget* parent)
    : TKRNewDocumentSubView(TKRConfigurationData::sharedInstance(), parent)
{
}

TKRNewDocumentSubView::TKRNewDocumentSubView(TKRConfigurationData& store, QWidget* parent)
    : NewDocumentView(catalogue::PickerMember::NewBook, store, parent)
{
    if (isIndexRead())
        awakeFromNib();
}
