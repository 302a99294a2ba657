/*
 * Builds the warning's widgets once in the constructor; everything after that only changes texts
 * and the check box. A preset number picks a text key from one of two tables, and both preset
 * overloads end in setPresetTexts, which fills the labels and buttons through the public setters.
 * The buttons end the modal run with 1 or 0, and the tick can still be read from the dialog
 * afterwards.
 */
#include "app/windows/TKRAlertWindow.h"

#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

using platform::localized;

// The preset number is the index, so the order is part of the interface: even numbers are the book
// texts, odd ones the page texts. Type 3, for example, is the page link save.
constexpr std::array<const char*, 6> kPresetGuidance = {
    "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_DIVIDE_SAVE", "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_DIVIDE_SAVE",
    "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_LINK_SAVE",   "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_LINK_SAVE",
    "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_ONE_SAVE",    "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_ONE_SAVE",
};
// Indexed separately from the table above: type 0 here is book creation, not the divided save.
// These texts are formats that take the folder as their argument.
constexpr std::array<const char*, 4> kPresetGuidanceWithFolder = {
    "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_CREATE",
    "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_CREATE",
    "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_CREATE_LINK",
    "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_CREATE_LINK",
};

} // namespace

TKRAlertWindow::TKRAlertWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    // The title is the title label's: the window's own stays empty.
    setWindowTitle(QString());
    m_titleLabel = new QLabel(this);
    QFont titleFont = font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_guidanceLabel = new QLabel(this);
    QFont guidanceFont = font();
    // A font sized in pixels reports a point size of -1, and setPointSizeF needs a value above
    // zero. A 13 point font becomes 11; one of 2 points or less, or in pixels, stays as it is.
    if (guidanceFont.pointSizeF() > 2)
        guidanceFont.setPointSizeF(guidanceFont.pointSizeF() - 2);
    m_guidanceLabel->setFont(guidanceFont);
    m_guidanceLabel->setWordWrap(true);
    // A folder named in the text is shown as it is, never as markup.
    m_guidanceLabel->setTextFormat(Qt::PlainText);
    // The dialog takes its size from the layout, so the wrapped text needs a width of its own to
    // break lines at.
    m_guidanceLabel->setMinimumWidth(360);
    m_checkboxButton = new QCheckBox(this);
    m_checkboxButton->hide();
    m_okButton = new QPushButton(localized("STR_COMMON_OK_BTN"), this);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(localized("STR_COMMON_CANCEL_BTN"), this);
    // Otherwise Cancel would become the default button on taking the focus, and Enter would no
    // longer mean OK.
    m_cancelButton->setAutoDefault(false);
    // Both clicks go through virtual methods, so a subclass can change what a button does.
    connect(m_okButton, &QPushButton::clicked, this, [this] { onOKButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { onCancelButton(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_checkboxButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_guidanceLabel);
    layout->addLayout(buttons);
    // The dialog follows its contents when a text changes or the check box appears, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TKRAlertWindow::setPresetControll(int type, bool withCheckBox)
{
    if (type >= 0 && type < int(kPresetGuidance.size()))
        setPresetTexts(localized(kPresetGuidance[type]), withCheckBox);
    else if (withCheckBox)
        setCheckboxTitle(localized("STR_FILE_SAVE_NO_DISPLAY_CHECK"));
}

void TKRAlertWindow::setPresetControll(int type, const QString& filePath, bool withCheckBox)
{
    // Outside 0-3 there is no format to fill, so the title, guidance and button texts stay as they
    // were.
    if (type < 0 || type >= int(kPresetGuidanceWithFolder.size())) {
        if (withCheckBox)
            setCheckboxTitle(localized("STR_FILE_SAVE_NO_DISPLAY_CHECK"));
        return;
    }
    // The folder is an argument of the table's format, never a format itself.
    const QString format = localized(kPresetGuidanceWithFolder[type]);
    // Only the directory part is named: "/books/a/cover.x" gives "/books/a".
    const QString folder = QFileInfo(filePath).path();
    const std::optional<QString> guidance =
        foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(folder)});
    // If formatting yields nothing, the unfilled text is shown, so the warning still appears.
    setPresetTexts(guidance.value_or(format), withCheckBox);
}

void TKRAlertWindow::setPresetTexts(const QString& guidance, bool withCheckBox)
{
    setWindowTitleString(localized("STR_FILE_WARNING_SAME_DIR_TITLE"));
    setOKButtonTitle(localized("STR_FILE_WARNING_SAME_DIR_OK"));
    setCancelButtonTitle(localized("STR_FILE_WARNING_SAME_DIR_CANCEL"));
    setGuidanceString(guidance);
    // The null string hides a check box left visible by an earlier preset. Its ticked state is not
    // touched.
    setCheckboxTitle(withCheckBox ? localized("STR_FILE_SAVE_NO_DISPLAY_CHECK") : QString());
}

void TKRAlertWindow::setWindowTitleString(const QString& text) { m_titleLabel->setText(text); }
void TKRAlertWindow::setOKButtonTitle(const QString& text) { m_okButton->setText(text); }
void TKRAlertWindow::setCancelButtonTitle(const QString& text) { m_cancelButton->setText(text); }
void TKRAlertWindow::setGuidanceString(const QString& text) { m_guidanceLabel->setText(text); }

void TKRAlertWindow::setCheckboxTitle(const QString& text)
{
    m_checkboxButton->setText(text);
    // The test is for null, not empty: an empty but non-null text shows the box without a label.
    m_checkboxButton->setVisible(!text.isNull());
}

void TKRAlertWindow::setCheckboxButton(bool checked) { m_checkboxButton->setChecked(checked); }
bool TKRAlertWindow::checkboxButton() const { return m_checkboxButton->isChecked(); }

// The codes equal QDialog's Accepted and Rejected, so Escape, which goes through reject() and not
// onCancelButton(), also answers 0.
void TKRAlertWindow::onOKButton() { done(1); }
void TKRAlertWindow::onCancelButton() { done(0); }
