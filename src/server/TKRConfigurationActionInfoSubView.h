#pragma once

#include "server/TKRConfigurationSubView.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TKRTextFieldEx;

// The action pane of the preferences: how layout boxes are refined and
// applied, how pages take dropped photos and how many pages stay open, the
// save format of new books and the reference folder.
class TKRConfigurationActionInfoSubView : public TKRConfigurationSubView {
public:
    explicit TKRConfigurationActionInfoSubView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // The aspect box off frees the put-in-square box; on turns it off and disables it.
    void pushAspectRatioButton();
    // The refine box turns its three dependants off and enables them with itself.
    void pushBoxSelectTypeButton();
    // Shows the open-page limit brought into 1 to 99 in the field and the stepper.
    void setOpenWindowValue(int value);
    // Every change of the field's text applies the limit to its integer value.
    void controlTextDidChange();
    // Puts the controls back to the system settings' defaults; stores nothing.
    void restoreDefault();
    // Stores the values and posts "changeValueFromOption" with the change flags.
    void saveConfigurationData() override;

    QCheckBox* boxAutoRelocateButton() const { return m_boxAutoRelocateButton; }
    QCheckBox* boxSelectType() const { return m_boxSelectType; }
    QCheckBox* boxInterLockOrgButton() const { return m_boxInterLockOrgButton; }
    QCheckBox* boxAspectRatioButton() const { return m_boxAspectRatioButton; }
    QCheckBox* boxPutInSquareButton() const { return m_boxPutInSquareButton; }
    QCheckBox* boxOperationMovable() const { return m_boxOperationMovable; }
    QCheckBox* documentWindowAutoResizeButton() const { return m_documentWindowAutoResizeButton; }
    TKRTextFieldEx* documentWindowField() const { return m_documentWindowField; }
    QSpinBox* documentWindowStepper() const { return m_documentWindowStepper; }
    QComboBox* saveModeButton() const { return m_saveModeButton; }
    QCheckBox* refFolderButton() const { return m_refFolderButton; }
    QPushButton* restoreDefaultButton() const { return m_restoreDefaultButton; }

private:
    void loadActionInfo();
    void selectSaveMode(int mode);
    // The system settings' entry of the section named for the base, as an
    // integer; 0 when the section or the key is missing.
    int defaultActionEntry(const QString& base, const QString& key) const;

    QGroupBox* m_boxBox = nullptr;
    QCheckBox* m_boxAutoRelocateButton = nullptr;
    QCheckBox* m_boxSelectType = nullptr;
    QCheckBox* m_boxInterLockOrgButton = nullptr;
    QCheckBox* m_boxAspectRatioButton = nullptr;
    QCheckBox* m_boxPutInSquareButton = nullptr;
    QCheckBox* m_boxOperationMovable = nullptr;
    QGroupBox* m_documentWindowBox = nullptr;
    QCheckBox* m_documentWindowAutoResizeButton = nullptr;
    QLabel* m_documentWindowLabel = nullptr;
    TKRTextFieldEx* m_documentWindowField = nullptr;
    QSpinBox* m_documentWindowStepper = nullptr;
    QGroupBox* m_saveModeBox = nullptr;
    QLabel* m_saveModeLabel = nullptr;
    QComboBox* m_saveModeButton = nullptr;
    QGroupBox* m_refFolderBox = nullptr;
    QCheckBox* m_refFolderButton = nullptr;
    QPushButton* m_restoreDefaultButton = nullptr;
};
