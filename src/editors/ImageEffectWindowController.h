#pragma once

#include "model/objects/ImageEffect.h"
#include "platform/NotificationCenter.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class ColorSelectButton;
class ListTableView;

namespace foundation {
class NumberStepper;
}

namespace editors {
class ImageEffectSaveListModel;
}

// The modal image effect window: one tab each for drop shadow, key line, tone
// colour (with its channel mixer panel), overlay and transparency, the saved
// settings of the tab showing, Reset, OK (128) and Cancel (129). It never
// changes a placed object: every change posts "ImageEffectNotification" with
// the per-object entries and the edited effect, which the active canvas shows
// as a live preview; the caller applies the result after OK.
class ImageEffectWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOkCode = 128;
    static constexpr int kCancelCode = 129;
    static constexpr int kTabCount = 5;

    explicit ImageEffectWindowController(QWidget* parent = nullptr);
    ~ImageEffectWindowController() override;

    // The last-used values of the run, shared by every window (main thread
    // only): the effects switched on in the given effect are recorded.
    static void setSaveEffect(const ImageEffect& effect);
    static const ImageEffect& saveEffect();
    // The effects that are off in the edited effect take the recorded values.
    void usedSaveImageEffect();

    // The edited effect, shared with the caller.
    void setEffect(std::shared_ptr<ImageEffect> effect);
    const std::shared_ptr<ImageEffect>& effect() const { return m_effect; }
    // One dictionary per selected object with its effect under "imageEffect";
    // with exactly one entry the effects that are off take the last-used values.
    void setEffectArray(const QVariantList& entries);
    const QVariantList& effectArray() const { return m_effectArray; }
    void setSelectTabIndex(int index) { m_selectTabIndex = index; }
    int selectTabIndex() const { return m_selectTabIndex; }

    // Builds the window's state from the effect, the entries and the tab; runs
    // once, at the latest when the window is first shown.
    void loadWindow();

    // With an enable check box: drops its mixed state for good and shows its
    // tab. With any other sender or none: switches the effect of the tab
    // showing on.
    void setTabCheckOnState(QObject* sender);
    void postImageEffect();

    int currentTab() const;
    void clickTabButton(int tag);
    void clickResetButton();
    void clickOkButton();
    void clickCancelButton();
    void showColorSelectWindow(int tab);
    // Commits the pending entry and clears the list selection; no preview.
    // Sent by a parameter field at the end of an entry (Return, or focus
    // leaving it after typing).
    void effectChangeValue();
    // Commits the text being typed into a parameter field; false (nothing
    // changes) when it is no number.
    bool commitPendingEntry();

    // ---- saved settings of the tab showing ----
    const QList<QVariantMap>& saveListEntries() const { return m_saveListEntries; }
    QStringList saveListNames() const;
    void clickSaveButton();
    // A new entry (without "name") with the values of the tab showing.
    QVariantMap currentImageEffectDic() const;
    // Ignored (false) for a name the list already has, the row's own included.
    bool renameSaveListRow(int row, const QString& name);
    // Asks, and deletes only on the first answer.
    void deleteButton(int row);
    // Moves the rows, in their order, to just above dropRow.
    void moveSaveListRows(const QList<int>& rows, int dropRow);
    // Selects the row and applies its entry.
    void selectSaveListRow(int row);
    int selectedSaveListRow() const;

    // ---- the channel mixer ----
    // Runs the panel modally; 1 for OK, 0 for Cancel (or when it cannot open).
    int channelmixerPanel();
    void channelmixerChangeChannel();
    void channelmixerChangeValue(QObject* sender);
    void ChannelmixerChangeMonochrome();
    void channelmixerOK();
    void channelmixerCancel();
    // Refreshes the mixer display of the tone tab.
    void setChannelMixerBox();
    // The window's values for the row edited in the panel.
    double channelmixerValue(int component) const { return m_channelmixerValues.at(std::size_t(component)); }
    bool channelmixerMono() const { return m_channelmixerMono; }

    // ---- controls ----
    QPushButton* tabButton(int tab) const { return m_tabButtons.at(std::size_t(tab)); }
    QCheckBox* enableCheckBox(int tab) const { return m_enableBoxes.at(std::size_t(tab)); }
    QSlider* parameterSlider(const QString& key) const;
    foundation::NumberStepper* parameterStepper(const QString& key) const;
    QLineEdit* parameterField(const QString& key) const;
    QComboBox* keyLineWidthComboBox() const { return m_keyLineWidthCombo; }
    ColorSelectButton* colorButton(int tab) const;
    QCheckBox* sepiaCheckBox() const { return m_sepiaBox; }
    QCheckBox* gradationCheckBox(int tab) const;
    ListTableView* listTableView() const { return m_listTableView; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* channelmixerButton() const { return m_mixerButton; }
    // The display's numbers: rows 0-2 red, green, blue; row 3 gray.
    QLabel* mixerDisplayNumber(int row, int component) const;
    QLabel* mixerDisplayBracket(int row) const { return m_mixerBrackets.at(std::size_t(row)); }
    QDialog* channelmixerPanelDialog() const { return m_mixerPanel; }
    QComboBox* channelmixerPopUp() const { return m_mixerPopUp; }
    QSlider* channelmixerSlider(int component) const { return m_mixerSliders.at(std::size_t(component)); }
    QLineEdit* channelmixerField(int component) const { return m_mixerFields.at(std::size_t(component)); }
    QCheckBox* channelmixerMonoCheckBox() const { return m_mixerMonoBox; }
    QPushButton* channelmixerOkButton() const { return m_mixerOkButton; }
    QPushButton* channelmixerCancelButton() const { return m_mixerCancelButton; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class editors::ImageEffectSaveListModel;

    // A parameter's slider, stepper (or none) and text field.
    struct ParameterControls {
        QString key;
        int tab = 0;
        int kind = 0; // 0 plain, 1 angle, 2 gamma
        QSlider* slider = nullptr;
        foundation::NumberStepper* stepper = nullptr;
        QLineEdit* field = nullptr;
    };

    void buildTabBar();
    QWidget* buildTab(int tab);
    QWidget* buildToneTab();
    void addParameterRow(QWidget* page, QGridLayout* grid, int row, int tab, const char* key, const char* label,
                         const char* unit, bool stepper, bool plainField);
    void buildSaveList(QBoxLayout* column);
    void buildMixerDisplay(QGroupBox* box);
    void buildChannelmixerPanel();

    const ParameterControls* controlsOf(const QString& key) const;
    const ParameterControls* controlsOfWidget(const QObject* widget) const;
    double shownValue(const ParameterControls& controls) const;
    void showParameter(const ParameterControls& controls, const QWidget* except = nullptr);
    void showAllValues();
    void showEnableCheckBox(int tab);
    void storeParameter(const ParameterControls& controls, double stored, const QWidget* except);
    void sliderMoved(const ParameterControls& controls, int position);
    void stepperStepped(const ParameterControls& controls);
    void fieldEdited(const ParameterControls& controls);
    bool commitField(const ParameterControls& controls);
    void actionControl(QObject* sender);
    void switchToggled(QCheckBox* box);
    void enableCheckBoxClicked(int tab);
    void comboBoxSelectionDidChange(int index);
    void applyMixedStateRule();
    void layOutTabButtons();
    void setTabButtonLook(int tab, bool selected);
    void resetSepiaSlots();

    // Saved lists.
    void readSaveLists();
    void setSaveList();
    void saveSaveList();
    void saveSaveList(int tab, const QList<QVariantMap>& entries);
    void clearSaveListSelection();
    void clearSaveListNames();
    void applySaveListEntry(int row);
    void renameBegan(int row);
    void renameAbandoned(int row);
    void finishRenameUnderWay(const QString& typed);

    // The channel mixer.
    void setBindChannelmixer(const QString& rowTitle);
    void setTempChannelmixer(const QString& rowTitle);
    void fillChannelmixerPopUp(bool monochrome, int rowIndex);
    void showChannelmixerValues();
    bool commitChannelmixerEntry();
    bool validateChannelmixerValue(QVariant& value) const;

    std::shared_ptr<ImageEffect> m_effect;
    QVariantList m_effectArray;
    int m_selectTabIndex = -1;
    bool m_loaded = false;
    int m_selectedLookTab = -1;
    std::array<std::array<float, 2>, 2> m_sepiaSlots{}; // [slot] = {hue, chroma}
    std::array<bool, kTabCount> m_tabAllowed{};

    std::array<QPushButton*, kTabCount> m_tabButtons{};
    std::array<QCheckBox*, kTabCount> m_enableBoxes{};
    QWidget* m_tabBar = nullptr;
    QStackedWidget* m_tabView = nullptr;
    std::vector<ParameterControls> m_parameters;
    QPointer<QLineEdit> m_pendingField;
    QComboBox* m_keyLineWidthCombo = nullptr;
    ColorSelectButton* m_keyLineColorButton = nullptr;
    ColorSelectButton* m_overlayColorButton = nullptr;
    QCheckBox* m_sepiaBox = nullptr;
    QCheckBox* m_overlayGradationBox = nullptr;
    QCheckBox* m_invisibleGradationBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_mixerButton = nullptr;

    QGroupBox* m_mixerBox = nullptr;
    std::array<std::array<QLabel*, 3>, 4> m_mixerNumbers{};
    std::array<std::array<QLabel*, 2>, 3> m_mixerCommas{};
    std::array<QLabel*, 3> m_mixerBrackets{};
    int m_mixerBracketX = 0;

    QDialog* m_mixerPanel = nullptr;
    QComboBox* m_mixerPopUp = nullptr;
    std::array<QSlider*, 3> m_mixerSliders{};
    std::array<QLineEdit*, 3> m_mixerFields{};
    QCheckBox* m_mixerMonoBox = nullptr;
    QPushButton* m_mixerOkButton = nullptr;
    QPushButton* m_mixerCancelButton = nullptr;
    std::array<double, 3> m_channelmixerValues{};
    bool m_channelmixerMono = false;
    int m_channelmixerRowIndex = 0;
    QString m_channelmixerRowTitle;
    std::optional<Channelmixer> m_channelmixerCancelCopy;
    QPointer<QLineEdit> m_pendingMixerField;

    QVariantMap m_settings;
    QList<QVariantMap> m_saveListEntries;
    bool m_renameUnderWay = false;
    int m_renameTab = -1;
    int m_renameRow = -1;
    QPointer<QLineEdit> m_renameEditor;
    ListTableView* m_listTableView = nullptr;
    editors::ImageEffectSaveListModel* m_saveListModel = nullptr;

    platform::ObserverGuard m_colorObserver;
};
