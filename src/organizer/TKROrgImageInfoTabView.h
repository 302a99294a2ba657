#pragma once

#include "foundation/ui/PhotoInfoPage.h"

#include <QImage>

#include <memory>

class TKROrgImageInfoMainView;
class TKROrgThumbnailItem;

// The image tab: the preview of the active photo.
class TKROrgImageInfoTabView : public PhotoInfoPage {
public:
    static constexpr QSize kMinimumSize{150, 196};

    explicit TKROrgImageInfoTabView(QWidget* parent = nullptr);

    // A new active photo, or none: the old preview goes at once; the indicator
    // runs until the photo's preview arrives.
    void activeThumbnailChanged(const std::shared_ptr<TKROrgThumbnailItem>& item);
    void previewImageCreated(const QImage& image);

    TKROrgImageInfoMainView* imageInfoView() const { return m_imageInfoView; }

private:
    TKROrgImageInfoTabView(TKROrgImageInfoMainView* imageInfoView, QWidget* parent);

    TKROrgImageInfoMainView* m_imageInfoView;
};
