#pragma once

#include "foundation/ColorRGB.h"
#include "platform/Color.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TKRTextFieldEx;
class ColorBarView;
class ColorPaletteView;
class ColorSelectMatrix;
class ListTableView;

namespace editors {
class SaveListModel;
}

// The modal colour select dialog: the safe-colour and full-colour tabs, the
// red, green and blue fields, a swatch, OK and Cancel, and the list of saved
// colours shared by every use of the dialog. It ends with 1 (OK) or 0
// (Cancel, the close box, Escape) and posts "ColorSelectNotification" after
// every change of its colour. Its opening state is derived from the colour
// set before it is first shown.
class ColorSelectWindowController : public QDialog {
    Q_OBJECT
public:
    enum Tab { kSafeTab = 0, kFullTab = 1 };

    // One saved colour, as the list shows it and the file holds it.
    struct SavedColor {
        QString name;
        qint64 red = 0;
        qint64 green = 0;
        qint64 blue = 0;
    };

    explicit ColorSelectWindowController(QWidget* parent = nullptr);
    ~ColorSelectWindowController() override;

    // The book's colour space when it is an RGB one; none otherwise. A grey
    // or CMYK book keeps its colours as sRGB values until output.
    static platform::ColorSpaceRef bookWorkingColorSpace();

    // Runs a dialog made by editors::makeColorSelectWindow with the button's
    // colour; on 1 a ColorSelectButton takes the chosen colour, any other
    // button nothing. Answers the modal result.
    static int showColorSelectWindow(QAbstractButton* button, QWidget* parent = nullptr);

    // Must come before the dialog is first shown (or loadWindow).
    void setCurrentColor(const ColorRGB& color);
    const ColorRGB& colorRGB() const { return m_colorRGB; }
    void setColorRGB(const ColorRGB& color) { m_colorRGB = color; }
    const platform::Color& selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const platform::Color& color) { m_selectedColor = color; }
    const platform::ColorSpaceRef& workingColorSpace() const { return m_workingColorSpace; }

    // Derives the opening state from the current colour; runs once, at the
    // latest when the dialog is first shown.
    void loadWindow();

    void postSelectedColorNotification();
    // A colour picked in the full-colour tab.
    void handleFullColorSelect(const platform::Color& color);

    // The saved colours of a saved-colour file: entries that are no
    // dictionaries are skipped, a missing or non-numeric component reads 0,
    // components are clamped to 0-255, a missing name reads empty.
    static QList<SavedColor> savedColorsFromPropertyList(const QVariant& root);

    // The saved-colour list.
    const QList<SavedColor>& allSaveList() const { return m_allSaveListArray; }
    QStringList saveListNames() const;
    void saveFullColor();
    // Renames a row; false (nothing changes) for a name another row has.
    bool renameSaveListRow(int row, const QString& name);
    // Asks, and deletes the row only on the first answer.
    void deleteButton(int row);
    // Moves the rows, in their order, to just above dropRow.
    void moveSaveListRows(const QList<int>& rows, int dropRow);
    void selectSaveListRow(int row);

    QTabWidget* tabView() const { return m_tabView; }
    ColorSelectMatrix* safeColorMatrix() const { return m_safeColorMatrix; }
    ColorPaletteView* paletteView() const { return m_paletteView; }
    ColorBarView* colorBarView() const { return m_colorBarView; }
    TKRTextFieldEx* colorField(int component) const { return m_fields[size_t(component)]; }
    ListTableView* listTableView() const { return m_listTableView; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* saveButton(Tab tab) const { return tab == kSafeTab ? m_saveButtonS : m_saveButtonF; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class editors::SaveListModel;

    void setSafeColor();
    void selectSafeColor();
    void safeColorIsChanged();
    void setFullColor(int component, const QString& text);
    void selectedColorTextEditable(bool editable);
    void tabDidSelect(int index);
    // Safe tab: read-only fields and the matching cell; full tab: editable
    // fields and the pickers on the colour.
    void showSelectedColorOnTab(int tab);
    void showColorInSwatch();
    void showColorInFields();
    void setUpSaveList();
    void readSaveList();
    void applySaveListRow(int row);
    void saveSaveList() const;
    void reloadSaveList();
    void clearSaveListSelection();
    void finish(int code);

    ColorRGB m_colorRGB;
    platform::Color m_selectedColor;
    platform::ColorSpaceRef m_workingColorSpace;
    QList<SavedColor> m_allSaveListArray;
    std::array<ColorRGB, 160> m_safeColorRGBs;
    bool m_loaded = false;
    bool m_showingColor = false;

    QTabWidget* m_tabView = nullptr;
    ColorSelectMatrix* m_safeColorMatrix = nullptr;
    ColorPaletteView* m_paletteView = nullptr;
    ColorBarView* m_colorBarView = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<TKRTextFieldEx*, 3> m_fields{};
    QLabel* m_selectedColorTF = nullptr;
    QPushButton* m_selectedColorButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveButtonS = nullptr;
    QPushButton* m_saveButtonF = nullptr;
    ListTableView* m_listTableView = nullptr;
    editors::SaveListModel* m_saveListModel = nullptr;
};
