#pragma once

#include "organizer/TKROrgWindowController.h"

// A banner of the autolayout window: the plate of the organizer's banner with
// one text. The book banner shows the product (updateAlbumInfo), the
// layout-set banner the name of the set applied (updateLayoutSetInfo).
class TKRAutolayoutImageView : public TKROrgImageView {
public:
    using TKROrgImageView::TKROrgImageView;

    void updateLayoutSetInfo(const QString& text) { updateAlbumInfo(text); }
};
