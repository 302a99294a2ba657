#pragma once

#include "foundation/ui/PhotoInfoPage.h"

#include <QString>
#include <QVariantMap>

class PhotoBasicInfoView;

// The information tab of an image information pane: the basic facts of the
// active photo.
class PhotoBasicInfoTab : public PhotoInfoPage {
public:
    static constexpr QSize kMinimumSize{207, 240};

    // The tab takes the view as its content.
    explicit PhotoBasicInfoTab(PhotoBasicInfoView* basicInfoView, QWidget* parent = nullptr);

    void setImageInfo(const QString& path, const QVariantMap& fileInfo, const QVariantMap& imageInfo,
                      const QString& shotDateString);
    PhotoBasicInfoView* photoBasicInfoView() const { return m_basicInfoView; }

private:
    PhotoBasicInfoView* m_basicInfoView;
};
