#pragma once

#include "server/TKRConfigurationSubView.h"

class ColorSelectButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The ruler pane of the preferences: rulers and their unit, guide lines
// (shown, snapping, colour) and the smart guide (shown, pointer, colour). Each
// switch enables the controls that depend on it.
class TKRConfigurationRulerInfoSubView : public TKRConfigurationSubView {
public:
    explicit TKRConfigurationRulerInfoSubView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // Fills the unit menu and shows the stored values.
    void loadRulerInfoViewData();
    void pushRulerShowButton();
    void pushGuideLineShowButton();
    void pushSmartGuideShowButton();
    // The colour dialog for the guide-line and the smart-guide colour button.
    void showColorSelectWindow();
    void showSmartGuideColorSelectWindow();
    // Puts the controls back to the system settings' defaults; stores nothing.
    void restoreDefault();
    // Stores the values, then posts "ToggleRuler", "ToggleGuideLine",
    // "ToggleAbsorbGuide" and "ToggleSmartbGuide".
    void saveConfigurationData() override;

    QCheckBox* rulerShowButton() const { return m_rulerShowButton; }
    QComboBox* rulerUnitPopUpButton() const { return m_rulerUnitPopUpButton; }
    QCheckBox* guideLineShowButton() const { return m_guideLineShowButton; }
    QCheckBox* guideLineAbsorpButton() const { return m_guideLineAbsorpButton; }
    ColorSelectButton* guideLineColorButton() const { return m_guideLineColorButton; }
    QCheckBox* smartGuideShowButton() const { return m_smartGuideShowButton; }
    QCheckBox* smartPointerShowButton() const { return m_smartPointerShowButton; }
    ColorSelectButton* smartGuideColorButton() const { return m_smartGuideColorButton; }
    QPushButton* restoreDefaultButton() const { return m_restoreDefaultButton; }

private:
    // Selects the unit item of that tag; none for another value.
    void selectUnit(int unit);

    QGroupBox* m_rulerBox = nullptr;
    QCheckBox* m_rulerShowButton = nullptr;
    QLabel* m_rulerUnitLabel = nullptr;
    QComboBox* m_rulerUnitPopUpButton = nullptr;
    QGroupBox* m_guideLineBox = nullptr;
    QCheckBox* m_guideLineShowButton = nullptr;
    QCheckBox* m_guideLineAbsorpButton = nullptr;
    QLabel* m_guideLineColorLabel = nullptr;
    ColorSelectButton* m_guideLineColorButton = nullptr;
    QGroupBox* m_smartGuideBox = nullptr;
    QCheckBox* m_smartGuideShowButton = nullptr;
    QCheckBox* m_smartPointerShowButton = nullptr;
    QLabel* m_smartGuideColorLabel = nullptr;
    ColorSelectButton* m_smartGuideColorButton = nullptr;
    QPushButton* m_restoreDefaultButton = nullptr;
};
