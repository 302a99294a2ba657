#pragma once

#include "server/TKRConfigurationSubView.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class TKRSystemValues;

// The office pane of the preferences: the office the user works with, one of
// the office list. It cannot be changed while a book is open, nor when the list
// has only one office.
class TKRConfigurationOfficeInfoSubView : public TKRConfigurationSubView {
public:
    // Fills the pop-up from the store's office list (names resolved through the
    // text table) and selects the stored office.
    TKRConfigurationOfficeInfoSubView(TKRConfigurationData& store, const TKRSystemValues& values,
                                      QWidget* parent = nullptr);

    // The id of the office the pane stands on: the stored one's after loading,
    // the chosen one's after a choice; a null text when the stored office is
    // not listed and nothing was chosen.
    QString getOfficeID() const { return m_officeId; }
    // The "type" of the office the pop-up shows.
    QString getOfficeType() const;
    // The pop-up's action.
    void selectOfficeID();
    // Stores the office the pop-up shows as "office" (its other stored keys
    // kept) and posts "changeValueFromOffice"; nothing without an office list.
    void saveConfigurationData() override;

    QComboBox* officePopUp() const { return m_officePopUp; }
    QLabel* officeErrorMessage() const { return m_officeErrorMessage; }

private:
    void loadOfficeInfo(const TKRSystemValues& values);
    // The listed office the pop-up shows (each item's data is its list index).
    std::optional<QVariantMap> selectedOffice() const;

    QGroupBox* m_officeBox = nullptr;
    QLabel* m_officeLabel = nullptr;
    QComboBox* m_officePopUp = nullptr;
    QLabel* m_officeErrorMessage = nullptr;
    QString m_officeId;
};
