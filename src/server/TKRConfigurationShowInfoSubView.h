#pragma once

#include "server/TKRConfigurationSubView.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// The show pane of the preferences: file extensions in thumbnail captions, the
// trim area on pages and the warning about over-size photos.
class TKRConfigurationShowInfoSubView : public TKRConfigurationSubView {
public:
    explicit TKRConfigurationShowInfoSubView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // Puts the controls back to the system settings' defaults; stores nothing.
    void restoreDefault();
    // Stores the values and posts "chnageValueFromShow".
    void saveConfigurationData() override;

    QCheckBox* showExtension() const { return m_showExtension; }
    QCheckBox* showTrimArea() const { return m_showTrimArea; }
    QCheckBox* showGiantImageWarning() const { return m_showGiantImageWarning; }
    QPushButton* restoreDefaultButton() const { return m_restoreDefaultButton; }

private:
    QGroupBox* m_showBox = nullptr;
    QCheckBox* m_showExtension = nullptr;
    QCheckBox* m_showTrimArea = nullptr;
    QCheckBox* m_showGiantImageWarning = nullptr;
    QPushButton* m_restoreDefaultButton = nullptr;
};
