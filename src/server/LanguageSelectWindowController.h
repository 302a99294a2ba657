#pragma once

#include <QDialog>
#include <QVariantList>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QPushButton;
class TKRConfigurationData;
class TKRSystemValues;

// Fixes the language record and the office the user works with, loads the
// language's text table and derives the default ruler unit from the office.
// The office is asked for in this small modal window only when the office list
// has more than one entry and no listed office is stored yet; the Tool menu
// opens the same window to change the office.
//
// The window is loaded (its controls filled) only when it is about to be shown:
// a start with one office never loads it. Closing the window gives up, as at
// start-up the application then quits.
class LanguageSelectWindowController : public QDialog {
public:
    // Over the shared settings store and text table.
    explicit LanguageSelectWindowController(QWidget* parent = nullptr);
    LanguageSelectWindowController(TKRConfigurationData& store, TKRSystemValues& systemValues,
                                   QWidget* parent = nullptr);

    // The start-up choice: YES when a language record, a text table and an
    // office are in place; NO sends the caller to quit.
    bool checkLanguageSelect();
    // A change of office from the Tool menu, told whether a book is open: YES
    // when an office was stored, NO when nothing changed.
    bool modifyLanguageSelect(bool isBookOpen);
    // Writes the ruler unit the stored office's "unit" gives and synchronizes.
    void setDefaultUnitType();
    // Stores the selected office under "office"; NO when none is selected.
    bool writePlistFile();
    // The OK button.
    void clickOk();

    bool isWindowLoaded() const { return m_windowLoaded; }

protected:
    // Fills the window for the run at hand: texts, the pop-up's items and
    // their state.
    void windowDidLoad();
    // The pop-up's selected office as an index into the office list; -1 for
    // the placeholder or no selection.
    int selectedOfficeIndex() const;
    bool hasPlaceholder() const;

    QLabel* m_officeLabel = nullptr;
    QLabel* m_alertLabel = nullptr;
    QComboBox* m_officePopUp = nullptr;
    QPushButton* m_okButton = nullptr;

    bool m_forModify = false;
    bool m_canModify = true;
    QVariantMap m_languageInfoDic;
    QVariantList m_officeInfoList;

private:
    // Shows the window modally; YES when it ended with OK.
    bool runModal();

    TKRConfigurationData& m_store;
    TKRSystemValues& m_systemValues;
    bool m_windowLoaded = false;
};
