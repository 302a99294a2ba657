/*
 * Runs the modal colour dialog, in which the safe colour table, the field with its bar and the
 * three number fields all edit one current colour. That colour is held twice: as RGB values in
 * m_colorRGB and as a platform colour of the working space in m_selectedColor. Each of these
 * routes updates both, refreshes other controls and posts a notification. showColorSelectWindow
 * sets the starting colour before it runs the dialog, and the first show then loads the colour
 * space, the table and the views.
 */
#include "editors/ColorSelectWindowController.h"

#include "editors/ColorBarView.h"
#include "editors/ColorPaletteView.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/ColorSelectMatrix.h"
#include "editors/EditorsKeys.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TextValues.h"
#include "foundation/ui/TKRTextFieldEx.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using platform::localized;

// The safe colours in sRGB, eight a column, row 0 (the top) first.
constexpr unsigned char kSafeColors[160][3] = {
    {221, 244, 254}, {147, 222, 245}, {74, 199, 237},  {0, 177, 228},   {0, 140, 190},   {3, 122, 161},   {6, 103, 133},   {21, 81, 99},
    {219, 233, 248}, {177, 207, 231}, {120, 172, 211}, {63, 137, 191},  {0, 102, 168},   {8, 82, 144},    {17, 61, 121},   {26, 40, 92},
    {228, 223, 237}, {208, 201, 224}, {176, 168, 208}, {145, 134, 191}, {113, 101, 174}, {82, 67, 157},   {50, 34, 141},   {24, 3, 116},
    {249, 224, 235}, {226, 181, 205}, {202, 138, 176}, {179, 95, 146},  {155, 52, 116},  {121, 48, 99},   {85, 42, 77},    {55, 36, 58},
    {247, 224, 228}, {250, 201, 209}, {244, 167, 180}, {239, 132, 150}, {233, 98, 120},  {197, 82, 105},  {160, 66, 91},   {117, 47, 72},
    {252, 205, 218}, {249, 154, 194}, {247, 104, 170}, {244, 53, 145},  {241, 2, 121},   {203, 1, 102},   {166, 1, 84},    {128, 0, 65},
    {253, 217, 201}, {252, 180, 152}, {250, 140, 108}, {250, 90, 60},   {226, 16, 9},    {188, 16, 15},   {149, 16, 20},   {103, 14, 24},
    {255, 233, 191}, {251, 203, 145}, {248, 174, 99},  {244, 144, 53},  {205, 123, 57},  {167, 101, 54},  {128, 79, 51},   {90, 57, 48},
    {255, 245, 190}, {255, 244, 130}, {255, 243, 83},  {255, 241, 0},   {238, 208, 76},  {202, 173, 64},  {166, 138, 52},  {122, 97, 37},
    {204, 234, 209}, {136, 205, 163}, {68, 177, 118},  {0, 148, 72},    {0, 132, 70},    {8, 109, 60},    {15, 85, 50},    {21, 58, 37},
    {237, 248, 213}, {205, 233, 157}, {172, 217, 102}, {140, 202, 46},  {104, 174, 49},  {67, 145, 52},   {31, 117, 55},   {18, 87, 41},
    {202, 236, 239}, {135, 215, 214}, {67, 195, 189},  {0, 174, 164},   {0, 131, 133},   {0, 109, 109},   {6, 86, 84},     {14, 60, 56},
    {187, 201, 170}, {161, 177, 143}, {140, 158, 122}, {105, 132, 92},  {74, 104, 67},   {50, 86, 51},    {27, 64, 34},    {11, 40, 19},
    {202, 213, 214}, {174, 190, 193}, {146, 167, 171}, {118, 144, 150}, {90, 121, 128},  {62, 98, 107},   {34, 75, 85},    {11, 48, 59},
    {184, 175, 201}, {163, 152, 182}, {141, 129, 164}, {120, 106, 145}, {99, 82, 126},   {78, 59, 107},   {56, 36, 89},    {33, 12, 65},
    {167, 172, 194}, {145, 150, 173}, {123, 129, 152}, {101, 107, 131}, {78, 86, 109},   {56, 64, 88},    {34, 43, 67},    {12, 21, 46},
    {206, 174, 188}, {188, 151, 167}, {169, 128, 145}, {151, 105, 124}, {132, 81, 102},  {114, 58, 81},   {95, 35, 59},    {69, 12, 34},
    {228, 185, 187}, {213, 161, 166}, {198, 137, 146}, {183, 113, 125}, {169, 88, 104},  {154, 64, 83},   {139, 40, 63},   {116, 15, 39},
    {229, 208, 175}, {212, 183, 151}, {195, 159, 128}, {178, 134, 104}, {161, 110, 80},  {144, 85, 56},   {127, 61, 33},   {110, 36, 9},
    {255, 255, 255}, {214, 214, 214}, {197, 197, 197}, {178, 178, 178}, {153, 153, 153}, {124, 124, 124}, {100, 100, 100}, {0, 0, 0},
};

} // namespace

// Only builds and connects the controls. The working space, the table's colours and the starting
// colour are filled in by loadWindow at the first show, so a caller can set the colour in between.
ColorSelectWindowController::ColorSelectWindowController(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(localized("STR_COLOR_TITLE"));
    setModal(true);

    m_tabView = new QTabWidget(this);
    auto* safePage = new QWidget;
    m_safeColorMatrix = new ColorSelectMatrix(safePage);
    m_saveButtonS = new QPushButton(localized("STR_COLOR_SAVE_BTN"), safePage);
    auto* safeLayout = new QVBoxLayout(safePage);
    safeLayout->addWidget(m_safeColorMatrix, 0, Qt::AlignCenter);
    safeLayout->addWidget(m_saveButtonS, 0, Qt::AlignRight);
    // The tab widget takes ownership of the page, which was made without a parent. The tab
    // handlers tell the pages apart by index, so the order of the two addTab calls matters.
    m_tabView->addTab(safePage, localized("STR_COLOT_SAFE"));

    auto* fullPage = new QWidget;
    m_paletteView = new ColorPaletteView(fullPage);
    m_colorBarView = new ColorBarView(fullPage);
    m_saveButtonF = new QPushButton(localized("STR_COLOR_SAVE_BTN"), fullPage);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_paletteView);
    pickers->addWidget(m_colorBarView);
    auto* fullLayout = new QVBoxLayout(fullPage);
    fullLayout->addLayout(pickers);
    fullLayout->addWidget(m_saveButtonF, 0, Qt::AlignRight);
    m_tabView->addTab(fullPage, localized("STR_COLOT_FULL"));

    // A pick in the field goes to the bar first, and the bar hands the resulting band to this
    // dialog. The links are plain pointers; both views are children of the same page and go away
    // with it.
    m_colorBarView->setPaletteView(m_paletteView);
    m_colorBarView->setColorSelectWinCont(this);
    m_paletteView->setColorBarView(m_colorBarView);

    m_selectedColorTF = new QLabel(localized("STR_COLOR_SELECT_COLOR"), this);
    m_selectedColorButton = new QPushButton(this);
    // The button serves as a swatch only, so it is disabled and takes no clicks.
    m_selectedColorButton->setEnabled(false);
    m_selectedColorButton->setFlat(true);
    m_selectedColorButton->setFixedSize(48, 32);
    auto* valueLayout = new QGridLayout;
    valueLayout->addWidget(m_selectedColorTF, 0, 0, 1, 2);
    valueLayout->addWidget(m_selectedColorButton, 1, 0, 1, 2);
    // The order is the component number that setFullColor switches on: 0 red, 1 green, 2 blue.
    const char* labelKeys[3] = {"STR_COLOR_RED", "STR_COLOR_GREEN", "STR_COLOR_BLUE"};
    for (int component = 0; component < 3; ++component) {
        m_labels[size_t(component)] = new QLabel(localized(labelKeys[component]), this);
        auto* field = new TKRTextFieldEx(this);
        field->setMaximumWidth(56);
        m_fields[size_t(component)] = field;
        valueLayout->addWidget(m_labels[size_t(component)], 2 + component, 0);
        valueLayout->addWidget(field, 2 + component, 1);
        // textChanged also fires when code sets the text, which is why setFullColor has to test
        // m_showingColor. The component is captured by value because the loop variable is gone
        // when the signal arrives.
        connect(field, &QLineEdit::textChanged, this,
                [this, component](const QString& text) { setFullColor(component, text); });
    }
    valueLayout->setRowStretch(5, 1);

    m_listTableView = new ListTableView(this);
    m_listTableView->setMinimumWidth(180);

    m_okButton = new QPushButton(localized("STR_COLOR_OK_BTN"), this);
    m_cancelButton = new QPushButton(localized("STR_COLOR_CANCEL_BTN"), this);
    m_okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);

    auto* top = new QHBoxLayout;
    top->addWidget(m_tabView);
    top->addLayout(valueLayout);
    top->addWidget(m_listTableView, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_safeColorMatrix, &ColorSelectMatrix::cellClicked, this, [this] { safeColorIsChanged(); });
    connect(m_saveButtonS, &QPushButton::clicked, this, [this] { saveFullColor(); });
    connect(m_saveButtonF, &QPushButton::clicked, this, [this] { saveFullColor(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { finish(1); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { finish(0); });
    // Connected after both tabs are in place: adding the first tab already changes the current
    // index, and the handler walks the number fields, which did not exist at that point.
    connect(m_tabView, &QTabWidget::currentChanged, this, [this](int index) { tabDidSelect(index); });

    setUpSaveList();
}

// Null stands both for no book space and for one that is not RGB, such as a CMYK or grey space, in
// which three RGB values could not be read. Each caller has its own fallback: loadWindow takes
// sRGB, and the colour button keeps the space it has.
platform::ColorSpaceRef ColorSelectWindowController::bookWorkingColorSpace()
{
    platform::ColorSpaceRef space = TKRUtils::copyCurrentBookColorSpace();
    if (space && space->model() != platform::ColorSpace::Model::RGB)
        return nullptr;
    return space;
}

// Blocks until the dialog closes. A button that is not a ColorSelectButton, or a null one, starts
// the dialog at black and gets no colour back, though the result is still returned. With a colour
// button, the colour is written only on result 1, so cancelling leaves it as it was.
int ColorSelectWindowController::showColorSelectWindow(QAbstractButton* button, QWidget* parent)
{
    auto* colorButton = dynamic_cast<ColorSelectButton*>(button);
    std::unique_ptr<ColorSelectWindowController> dialog = editors::makeColorSelectWindow(parent);
    dialog->setCurrentColor(colorButton ? colorButton->selectColorRGB() : ColorRGB::blackColorRGB());
    const int result = dialog->exec();
    // The colour is read while the dialog still exists; the unique_ptr destroys it when this
    // method returns.
    if (result == 1 && colorButton)
        colorButton->setSelectColorRGB(dialog->colorRGB());
    dialog->hide();
    return result;
}

// Stores the values without touching a view, so it has to be called before the first show.
// loadWindow reads them once, and a later call would not appear in the fields or the swatch.
void ColorSelectWindowController::setCurrentColor(const ColorRGB& color)
{
    m_colorRGB.setSelectColorRed(color.selectColorRed(), color.selectColorGreen(), color.selectColorBlue());
}

void ColorSelectWindowController::showEvent(QShowEvent* event)
{
    // Loaded ahead of the base handler, so the controls hold their colours before the window is
    // first painted.
    loadWindow();
    QDialog::showEvent(event);
}

// Runs once per dialog; showing it again keeps its current state. The order matters: the working
// space comes first, because the table and m_selectedColor are built in it, and the table comes
// before selectSafeColor, which searches it.
void ColorSelectWindowController::loadWindow()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_workingColorSpace = bookWorkingColorSpace();
    if (!m_workingColorSpace)
        m_workingColorSpace = TKRUtils::newSRGBColorSpace();
    setSafeColor();

    m_selectedColor = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB);
    selectedColorTextEditable(false);
    showColorInFields();
    selectSafeColor();
    m_colorBarView->setColorBarColor(m_selectedColor);
    m_paletteView->setColorPaletteColor(m_selectedColor);
    showColorInSwatch();
    {
        // Without the blocker a change of tab here would run tabDidSelect and repeat the work just
        // done above.
        const QSignalBlocker blocker(m_tabView);
        m_tabView->setCurrentIndex(kSafeTab);
    }
    readSaveList();
}

// Fills the table in the working space and keeps each cell's RGB values in m_safeColorRGBs, where
// selectSafeColor looks for the current colour. This must run again if the working space ever
// changes.
void ColorSelectWindowController::setSafeColor()
{
    for (int column = 0; column < ColorSelectMatrix::kColumns; ++column)
        for (int row = 0; row < ColorSelectMatrix::kRows; ++row) {
            // kSafeColors lists a whole column before the next one: row 3 of column 2 is entry 2 *
            // 8 + 3 = 19, which is {145, 134, 191}.
            const int index = column * ColorSelectMatrix::kRows + row;
            const auto& rgb = kSafeColors[index];
            const platform::Color srgb = TKRUtils::colorInSRGBColorSpaceWithRed(
                double(float(rgb[0]) / 255.0f), double(float(rgb[1]) / 255.0f), double(float(rgb[2]) / 255.0f), 1.0);
            const platform::Color color = TKRUtils::colorWithColorSpace(m_workingColorSpace, srgb);
            m_safeColorMatrix->setCellColor(row, column, color);
            m_safeColorRGBs[size_t(index)] = TKRUtils::colorRGBFromNSColor(color);
        }
}

void ColorSelectWindowController::selectSafeColor()
{
    // The current colour goes through the same conversion as the stored cells, so a colour taken
    // from a cell compares equal to it.
    const ColorRGB current = TKRUtils::colorRGBFromNSColor(m_selectedColor);
    int found = -1;
    // The search does not stop at a match, so of several equal cells the last one is selected.
    for (int index = 0; index < int(m_safeColorRGBs.size()); ++index)
        if (m_safeColorRGBs[size_t(index)] == current)
            found = index;
    // A colour outside the table clears the selection. Otherwise the index is taken apart again:
    // 19 gives row 19 % 8 = 3 and column 19 / 8 = 2.
    if (found < 0)
        m_safeColorMatrix->deselectAllCells();
    else
        m_safeColorMatrix->selectCell(found % ColorSelectMatrix::kRows, found / ColorSelectMatrix::kRows);
}

// Runs on cellClicked, when the matrix has already stored the new selection. The bar and the field
// are not updated here; showSelectedColorOnTab gives them the colour when their tab is opened.
void ColorSelectWindowController::safeColorIsChanged()
{
    clearSaveListSelection();
    const int row = m_safeColorMatrix->selectedRow();
    const int column = m_safeColorMatrix->selectedColumn();
    if (row < 0 || column < 0)
        return;
    m_selectedColor = m_safeColorMatrix->cellColor(row, column);
    m_colorRGB = TKRUtils::colorRGBFromNSColor(m_selectedColor);
    selectedColorTextEditable(false);
    showColorInFields();
    showColorInSwatch();
    postSelectedColorNotification();
}

// Takes a colour picked in the field or the bar; an invalid one is dropped before anything
// changes. The colour is not sent back to those two views, since they are where it came from.
void ColorSelectWindowController::handleFullColorSelect(const platform::Color& color)
{
    if (!color.isValid())
        return;
    clearSaveListSelection();
    m_colorRGB = TKRUtils::colorRGBFromNSColor(color);
    // The picked components are taken as values of the book's space as they are.
    m_selectedColor = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB);
    selectedColorTextEditable(true);
    showColorInFields();
    showColorInSwatch();
    postSelectedColorNotification();
}

// Runs at each change of a field's text, so a number takes effect while it is being typed. The
// clamped value is not written back to the field, which would disturb the typing.
void ColorSelectWindowController::setFullColor(int component, const QString& text)
{
    if (m_showingColor)
        return;
    // What the field binding does: the typed number, clamped, into the colour.
    QVariant value = foundation::intValue(text);
    switch (component) {
    case 0:
        // The check adjusts value in place, so it has to come before the setter reads it.
        m_colorRGB.validateSelectColorRed(value);
        m_colorRGB.setSelectColorRed(value.toLongLong());
        break;
    case 1:
        m_colorRGB.validateSelectColorGreen(value);
        m_colorRGB.setSelectColorGreen(value.toLongLong());
        break;
    default:
        m_colorRGB.validateSelectColorBlue(value);
        m_colorRGB.setSelectColorBlue(value.toLongLong());
        break;
    }
    clearSaveListSelection();
    m_selectedColor = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB);
    showColorInSwatch();
    // Unlike a pick, typing starts outside the bar and the field, so both have to be moved to the
    // new colour.
    m_colorBarView->setColorBarColor(m_selectedColor);
    m_paletteView->setColorPaletteColor(m_selectedColor);
    postSelectedColorNotification();
}

// Read-only alone would still let the keyboard focus reach a field, so the focus policy is
// switched too. The window's own background colour makes a locked field look like plain text.
void ColorSelectWindowController::selectedColorTextEditable(bool editable)
{
    for (TKRTextFieldEx* field : m_fields) {
        field->setReadOnly(!editable);
        field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        QPalette colors = field->palette();
        colors.setColor(QPalette::Base, editable ? QColor(Qt::white) : palette().color(QPalette::Window));
        field->setPalette(colors);
    }
}

// Changing the focus policy does not take away focus a field already has. The dialog therefore
// takes the focus itself before the fields are locked for the safe tab.
void ColorSelectWindowController::tabDidSelect(int index)
{
    if (index == kSafeTab)
        for (TKRTextFieldEx* field : m_fields)
            if (field->hasFocus())
                setFocus();
    showSelectedColorOnTab(index);
}

// Refreshes only the tab being opened, since the colour may have changed on the other one. On the
// safe tab a typed colour that equals a cell selects it. On the full tab the two views ignore a
// colour they already hold, so the arrow and the cross keep their places.
void ColorSelectWindowController::showSelectedColorOnTab(int tab)
{
    if (tab == kSafeTab) {
        selectedColorTextEditable(false);
        selectSafeColor();
    } else {
        selectedColorTextEditable(true);
        m_colorBarView->setColorBarColor(m_selectedColor);
        m_paletteView->setColorPaletteColor(m_selectedColor);
    }
}

void ColorSelectWindowController::showColorInSwatch()
{
    // Built from m_colorRGB, so that has to be up to date before this is called.
    const QColor color = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB).toQColor();
    // A style sheet is used because native button styles may ignore a palette background. name()
    // gives the form #rrggbb without alpha, so pure red becomes #ff0000.
    m_selectedColorButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background-color: %1; }").arg(color.name()));
}

void ColorSelectWindowController::showColorInFields()
{
    // The fields show the colour the way a binding would, without the
    // change counting as typing.
    m_showingColor = true;
    const qint64 values[3] = {m_colorRGB.selectColorRed(), m_colorRGB.selectColorGreen(), m_colorRGB.selectColorBlue()};
    for (int component = 0; component < 3; ++component)
        m_fields[size_t(component)]->setText(QString::number(values[component]));
    m_showingColor = false;
}

// Observers hear of each new colour while the dialog is still open, before it is known whether the
// user will accept it. The dialog passes itself as the sender, and the RGB values travel under
// kSelectedColor.
void ColorSelectWindowController::postSelectedColorNotification()
{
    platform::NotificationCenter::defaultCenter().post(editors::kColorSelectNotification, this,
                                                       {{editors::kSelectedColor, QVariant::fromValue(m_colorRGB)}});
}

void ColorSelectWindowController::finish(int code)
{
    // Reloading the list ends a name being edited without applying it.
    clearSaveListSelection();
    reloadSaveList();
    // Hides the dialog and ends exec with this code, 1 for OK and 0 for Cancel, which is what
    // showColorSelectWindow tests.
    done(code);
}
