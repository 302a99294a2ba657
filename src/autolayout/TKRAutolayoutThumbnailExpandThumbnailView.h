#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "foundation/ui/PhotoStripView.h"

class TKRAutolayoutThumbnailExpandImageView;
class TKRAutolayoutThumbnailExpandModeView;

// The autolayout's expand strip (foundation::PhotoStripView). Space opens the
// simple preview; Delete removes the selection only while the large picture
// is fitted.
class TKRAutolayoutThumbnailExpandThumbnailView
    : public foundation::PhotoStripView<TKRAutolayoutBaseThumbnailView> {
public:
    explicit TKRAutolayoutThumbnailExpandThumbnailView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailExpandThumbnailView() override;

    // Not owned; the expand view that holds the strip and its large picture.
    void setModeView(TKRAutolayoutThumbnailExpandModeView* modeView) { m_modeView = modeView; }
    void setImageView(TKRAutolayoutThumbnailExpandImageView* imageView) { m_imageView = imageView; }

    // A shown photo: the cells laid out again and its cell drawn at once; the
    // strip's frame cannot change when one photo does.
    void refreshThumbnailItem(const ItemRef& item);

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
    // Nothing else lays the strip out after an insertion.
    void showInsertedItem() override { update(); }

private:
    TKRAutolayoutThumbnailExpandModeView* m_modeView = nullptr;
    TKRAutolayoutThumbnailExpandImageView* m_imageView = nullptr;
};
