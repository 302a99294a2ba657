#pragma once

#include "foundation/ui/PhotoStripView.h"
#include "organizer/TKROrgBaseThumbnailView.h"

class TKROrgThumbnailExpandImageView;
class TKROrgThumbnailExpandModeView;

// The organizer's expand strip (foundation::PhotoStripView). Space opens the
// simple preview; Delete removes the selection only while the large picture
// is fitted.
class TKROrgThumbnailExpandThumbnailView : public foundation::PhotoStripView<TKROrgBaseThumbnailView> {
public:
    // Cells of this size at the rate the expand view sets once.
    static constexpr double kCellSide = kStripCellSide;

    explicit TKROrgThumbnailExpandThumbnailView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandThumbnailView() override;

    // Not owned; the expand view that holds the strip and its large picture.
    void setModeView(TKROrgThumbnailExpandModeView* modeView) { m_modeView = modeView; }
    TKROrgThumbnailExpandModeView* modeView() const { return m_modeView; }
    void setImageView(TKROrgThumbnailExpandImageView* imageView) { m_imageView = imageView; }
    TKROrgThumbnailExpandImageView* imageView() const { return m_imageView; }

    // The photo list's operations are the grid base's, but for the ones below.
    // A shown item: only the cells laid out again and the photo's cell
    // redrawn; the strip's frame cannot change when one photo does.
    void refreshThumbnailItem(const OrgItemPtr& item) override;

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
    // A photo added to the strip is drawn at once: nothing else lays the
    // strip out after an insertion.
    void showInsertedItem(const OrgItemPtr& item) override;

private:
    TKROrgThumbnailExpandModeView* m_modeView = nullptr;
    TKROrgThumbnailExpandImageView* m_imageView = nullptr;
};
