/*
 * Shows three stored flags as check boxes and writes them back on request. The constructor makes
 * and lays out the controls, wires the restore button and then reads the flags from the store;
 * from there on the boxes alone hold the edits. Restoring changes just the boxes, so defaults
 * reach the store through a later save, which writes all three flags and then posts one
 * notification.
 */
#include "server/TKRConfigurationShowInfoSubView.h"

#include "canvas/CanvasKeys.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Cat = TKRConfigurationData;
using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;

constexpr int kShowPaneWidth = 500;
constexpr int kShowPaneHeight = 190;

} // namespace

TKRConfigurationShowInfoSubView::TKRConfigurationShowInfoSubView(TKRConfigurationData& store, QWidget* parent)
    : TKRConfigurationSubView(store, parent)
{
    m_showBox = server::makePreferencesGroupBox("STR_OPTION_SHOW_SHOW_GROUP", this);
    m_showExtension = server::makePreferencesCheckBox("STR_OPTION_SHOW_SHOW_EXTENSION", m_showBox);
    m_showTrimArea = server::makePreferencesCheckBox("STR_OPTION_SHOW_SHOW_TRIM_AREA", m_showBox);
    m_showGiantImageWarning = server::makePreferencesCheckBox("STR_OPTION_SHOW_SHOW_GIANT_IMAGE_WARNING", m_showBox);
    auto* box = new QVBoxLayout(m_showBox);
    for (QCheckBox* check : {m_showExtension, m_showTrimArea, m_showGiantImageWarning})
        box->addWidget(check);

    m_restoreDefaultButton = makeRestoreDefaultButton("STR_OPTION_SHOW_DEFAULT_BTNTEXT");
    layOutPane({m_showBox}, m_restoreDefaultButton, QSize(kShowPaneWidth, kShowPaneHeight));

    connect(m_restoreDefaultButton, &QPushButton::clicked, this, [this] { restoreDefault(); });

    // This flag belongs to the thumbnails category, the next two to the document window category.
    // saveConfigurationData has to use the same category and key pairs, or an edit would not come
    // back here.
    m_showExtension->setChecked(store.configurationBoolData(Cat::kThumbnailsInfo, Cat::ThumbnailsInfoKey::FileExtension));
    m_showTrimArea->setChecked(store.configurationBoolData(Cat::kDocumentWindowSetting, WindowKey::ShowAreaOfTrimming));
    m_showGiantImageWarning->setChecked(
        store.configurationBoolData(Cat::kDocumentWindowSetting, WindowKey::ShowGiantImageWarning));
}

void TKRConfigurationShowInfoSubView::restoreDefault()
{
    const auto section = m_store.defaultCategoryName(QStringLiteral("SHOW"));
    // A default counts as on only when it is exactly 1; any other number clears the box. Without a
    // section the && stops before *section is read, and all three boxes are cleared.
    const auto isOne = [&](const char* key) {
        return section && m_store.defaultConfigurationIntData(*section, QString::fromLatin1(key)) == 1;
    };
    m_showExtension->setChecked(isOne("EXTENSION"));
    m_showTrimArea->setChecked(isOne("TRIM_AREA"));
    m_showGiantImageWarning->setChecked(isOne("GIANT_IMAGE_WARNING"));
}

void TKRConfigurationShowInfoSubView::saveConfigurationData()
{
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_showExtension), Cat::kThumbnailsInfo,
                                     Cat::ThumbnailsInfoKey::FileExtension);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_showTrimArea), Cat::kDocumentWindowSetting,
                                     WindowKey::ShowAreaOfTrimming);
    m_store.setConfigurationBoolData(server::isCheckBoxOn(m_showGiantImageWarning), Cat::kDocumentWindowSetting,
                                     WindowKey::ShowGiantImageWarning);
    // Posted last, so that an observer reading the store finds all three new values, and posted
    // even when no box was changed.
    platform::NotificationCenter::defaultCenter().post(canvas::kChnageValueFromShow);
}
