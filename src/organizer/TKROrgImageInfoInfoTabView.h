#pragma once

#include "organizer/OrgImageInfoPage.h"

#include <QString>
#include <QVariantMap>

class TKROrgImageInfoBasicInfoView;

// The information tab: the basic facts of the active photo.
class TKROrgImageInfoInfoTabView : public organizer::OrgImageInfoPage {
public:
    static constexpr QSize kMinimumSize{207, 240};

    explicit TKROrgImageInfoInfoTabView(QWidget* parent = nullptr);

    void setImageInfo(const QString& path, const QVariantMap& fileInfo, const QVariantMap& imageInfo,
                      const QString& shotDateString);
    TKROrgImageInfoBasicInfoView* basicInfoView() const { return m_basicInfoView; }

private:
    TKROrgImageInfoInfoTabView(TKROrgImageInfoBasicInfoView* basicInfoView, QWidget* parent);

    TKROrgImageInfoBasicInfoView* m_basicInfoView;
};
