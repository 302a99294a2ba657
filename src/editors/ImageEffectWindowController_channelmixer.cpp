/*
 * Shows the mixer's twelve coefficients in the tone tab and edits them one row at a time in a
 * modal panel. The panel works on three values and a monochrome flag held in the window:
 * setBindChannelmixer loads them from the effect, showChannelmixerValues puts them in the
 * controls, commitChannelmixerEntry takes in typed text, and setTempChannelmixer writes them back.
 * Edits reach the effect while the panel is open, so cancelling depends on the copy taken when it
 * opens. That copy also marks the panel as open: OK and Cancel do nothing without it.
 */
#include "editors/ImageEffectWindowController.h"

#include "foundation/ui/TKRTextFieldEx.h"
#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::localized;

namespace {

// The rows of the mixer, as the pop-up names them.
const char* const kMixerRowKeys[4] = {"STR_MIXSER_CMB_RED", "STR_MIXSER_CMB_GREEN", "STR_MIXSER_CMB_BLUE",
                                      "STR_MIXSER_CMB_GRAY"};
constexpr int kMixerGrayRow = 3;
constexpr double kMixerValueMin = -200;
constexpr double kMixerValueMax = 200;
// How far the closing brackets move left while only the gray numbers show.
constexpr int kMixerBracketShift = 82;

// Gives -1 for a title that is no row; callers then leave the coefficients alone but still carry
// the monochrome flag. The match is on translated text, so the four texts have to differ for the
// right row to be found.
int mixerRowOfTitle(const QString& title)
{
    for (int row = 0; row < 4; ++row)
        if (title == localized(kMixerRowKeys[row]))
            return row;
    return -1;
}

// Six significant digits without trailing zeros: 12.50 shows as 12.5. The decimal sign is a point
// whatever the system locale, which is the form commitChannelmixerEntry reads back.
QString mixerNumberText(double v) { return QString::number(v, 'g', 6); }

} // namespace

// ---- the mixer display of the tone tab ----

void ImageEffectWindowController::buildMixerDisplay(QGroupBox* box)
{
    // Placed by hand: the brackets move with the monochrome switch.
    box->setMinimumSize(300, 96);
    const char* const rowLabels[3] = {"STR_EFFECT_CL_MIXER_RED_LBL", "STR_EFFECT_CL_MIXER_GREEN_LBL",
                                      "STR_EFFECT_CL_MIXER_BLUE_LBL"};
    constexpr int kTop = 22;
    constexpr int kRowHeight = 22;
    constexpr int kNumberX = 90;
    constexpr int kNumberWidth = 44;
    constexpr int kCommaWidth = 8;
    for (int row = 0; row < 3; ++row) {
        const int y = kTop + row * kRowHeight;
        (new QLabel(localized(rowLabels[row]), box))->setGeometry(8, y, 80, 18);
        for (int component = 0; component < 3; ++component) {
            auto* number = new QLabel(box);
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Columns are 52 apart, so the numbers start at 90, 142 and 194, and a comma fills the
            // 8 left before the next number.
            number->setGeometry(kNumberX + component * (kNumberWidth + kCommaWidth), y, kNumberWidth, 18);
            m_mixerNumbers[std::size_t(row)][std::size_t(component)] = number;
            if (component < 2) {
                auto* comma = new QLabel(QStringLiteral(","), box);
                comma->setGeometry(kNumberX + component * (kNumberWidth + kCommaWidth) + kNumberWidth, y, kCommaWidth,
                                   18);
                m_mixerCommas[std::size_t(row)][std::size_t(component)] = comma;
            }
        }
        // The gray number of this row stands where its first number is.
        auto* gray = new QLabel(box);
        gray->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gray->setGeometry(kNumberX, y, kNumberWidth, 18);
        gray->hide();
        // The gray row is stored across components but shown down the box: gray component 0 stands
        // on the red line, 1 on the green and 2 on the blue.
        m_mixerNumbers[std::size_t(kMixerGrayRow)][std::size_t(row)] = gray;
        auto* bracket = new QLabel(QStringLiteral(")"), box);
        bracket->setGeometry(kNumberX + 3 * (kNumberWidth + kCommaWidth), y, 10, 18);
        m_mixerBrackets[std::size_t(row)] = bracket;
    }
    // The resting place, 90 + 3 * 52 = 246. setChannelMixerBox works out both positions from it,
    // so calling that again does not push the brackets further.
    m_mixerBracketX = m_mixerBrackets[0]->x();
}

QLabel* ImageEffectWindowController::mixerDisplayNumber(int row, int component) const
{
    return m_mixerNumbers.at(std::size_t(row)).at(std::size_t(component));
}

// Reads the effect, not the panel's working values, so an edit has to be written back before it
// can appear here.
void ImageEffectWindowController::setChannelMixerBox()
{
    const Channelmixer& mixer = *m_effect->channelmixer();
    const bool mono = mixer.channelmixerMonochrome();
    for (int row = 0; row < 4; ++row) {
        for (int component = 0; component < 3; ++component) {
            QLabel* number = m_mixerNumbers[std::size_t(row)][std::size_t(component)];
            // Coefficients lie row by row: the third number of the green row is 1 * 3 + 2 = 5, and
            // the gray ones are 9 to 11.
            number->setText(mixerNumberText(mixer.coefficient(row * 3 + component)));
            number->setVisible(row == kMixerGrayRow ? mono : !mono);
        }
    }
    for (const auto& commas : m_mixerCommas)
        for (QLabel* comma : commas)
            comma->setVisible(!mono);
    // In monochrome the brackets stand at 246 - 82 = 164, clear of the gray number, which ends at
    // 134.
    for (QLabel* bracket : m_mixerBrackets)
        bracket->move(mono ? m_mixerBracketX - kMixerBracketShift : m_mixerBracketX, bracket->y());
}

// ---- the panel ----

void ImageEffectWindowController::buildChannelmixerPanel()
{
    m_mixerPanel = new QDialog(this);
    m_mixerPanel->setObjectName(QStringLiteral("ChannelmixerPanel"));
    m_mixerPanel->setModal(true);
    m_mixerPanel->setWindowTitle(localized("STR_MIXSER_TITLE"));
    auto* column = new QVBoxLayout(m_mixerPanel);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(localized("STR_MIXSER_LBL"), m_mixerPanel));
    m_mixerPopUp = new QComboBox(m_mixerPanel);
    top->addWidget(m_mixerPopUp, 1);
    column->addLayout(top);
    auto* grid = new QGridLayout;
    const char* const labels[3] = {"STR_MIXSER_RED", "STR_MIXSER_GREEN", "STR_MIXSER_BLUE"};
    for (int component = 0; component < 3; ++component) {
        grid->addWidget(new QLabel(localized(labels[component]), m_mixerPanel), component, 0);
        auto* slider = new QSlider(Qt::Horizontal, m_mixerPanel);
        slider->setRange(int(kMixerValueMin), int(kMixerValueMax));
        auto* field = new TKRTextFieldEx(m_mixerPanel);
        field->setFixedWidth(56);
        field->setAlignment(Qt::AlignRight);
        grid->addWidget(slider, component, 1);
        grid->addWidget(field, component, 2);
        m_mixerSliders[std::size_t(component)] = slider;
        m_mixerFields[std::size_t(component)] = field;
        connect(slider, &QSlider::valueChanged, this, [this, component, slider](int v) {
            m_channelmixerValues[std::size_t(component)] = v;
            // Forgetting the pending field lets the next call put the slider's number into its
            // text too. That has to happen before channelmixerChangeValue, because the commit in
            // there reads the focused field, and old text would replace the slider's value.
            m_pendingMixerField.clear();
            showChannelmixerValues();
            channelmixerChangeValue(slider);
        });
        // textEdited comes from typing and not from setText, so showing values does not mark a
        // field as pending.
        connect(field, &QLineEdit::textEdited, this, [this, field] { m_pendingMixerField = field; });
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (commitChannelmixerEntry())
                channelmixerChangeValue(field);
        });
    }
    column->addLayout(grid);
    m_mixerMonoBox = new QCheckBox(localized("STR_MIXSER_GRAY_CHK"), m_mixerPanel);
    column->addWidget(m_mixerMonoBox);
    auto* buttons = new QHBoxLayout;
    m_mixerCancelButton = new QPushButton(localized("STR_MIXSER_OK_CANCEL_BTN"), m_mixerPanel);
    m_mixerOkButton = new QPushButton(localized("STR_MIXSER_OK_BTN"), m_mixerPanel);
    buttons->addStretch(1);
    buttons->addWidget(m_mixerCancelButton);
    buttons->addWidget(m_mixerOkButton);
    column->addLayout(buttons);

    fillChannelmixerPopUp(false, 0);
    m_channelmixerRowIndex = 0;
    // Changing the index in code does not send activated, and setChecked does not send clicked, so
    // the panel can be set up without running these handlers.
    connect(m_mixerPopUp, &QComboBox::activated, this, [this] { channelmixerChangeChannel(); });
    connect(m_mixerMonoBox, &QCheckBox::clicked, this, [this] { ChannelmixerChangeMonochrome(); });
    connect(m_mixerOkButton, &QPushButton::clicked, this, &ImageEffectWindowController::channelmixerOK);
    connect(m_mixerCancelButton, &QPushButton::clicked, this, &ImageEffectWindowController::channelmixerCancel);
    // Escape and the close box cancel.
    connect(m_mixerPanel, &QDialog::rejected, this, [this] {
        // channelmixerCancel calls done(0), which sends rejected again; by then the copy is gone
        // and this test ends the round.
        if (m_channelmixerCancelCopy)
            channelmixerCancel();
    });
}

// Monochrome leaves gray as the one choice and disables the pop-up, a state channelmixerOK reads
// later. Otherwise a rowIndex outside 0 to 2 is brought to the nearest colour row.
void ImageEffectWindowController::fillChannelmixerPopUp(bool monochrome, int rowIndex)
{
    const QSignalBlocker blocker(m_mixerPopUp);
    m_mixerPopUp->clear();
    if (monochrome) {
        m_mixerPopUp->addItem(localized(kMixerRowKeys[kMixerGrayRow]));
        m_mixerPopUp->setCurrentIndex(0);
    } else {
        for (int row = 0; row < kMixerGrayRow; ++row)
            m_mixerPopUp->addItem(localized(kMixerRowKeys[row]));
        m_mixerPopUp->setCurrentIndex(std::clamp(rowIndex, 0, kMixerGrayRow - 1));
    }
    m_mixerPopUp->setEnabled(!monochrome);
}

// Returns 1 after OK and 0 after Cancel. It is also 0 when the window's pending entry is refused,
// and then the panel does not open.
int ImageEffectWindowController::channelmixerPanel()
{
    if (!commitPendingEntry())
        return 0;
    const Channelmixer& mixer = *m_effect->channelmixer();
    const bool mono = mixer.channelmixerMonochrome();
    m_mixerMonoBox->setChecked(mono);
    fillChannelmixerPopUp(mono, m_channelmixerRowIndex);
    m_channelmixerRowTitle = m_mixerPopUp->currentText();
    // Taken before the panel's controls can write to the effect, since this is the state
    // channelmixerCancel restores.
    m_channelmixerCancelCopy = mixer.copy();
    m_pendingMixerField.clear();
    setBindChannelmixer(m_channelmixerRowTitle);
    showChannelmixerValues();
    return m_mixerPanel->exec();
}

void ImageEffectWindowController::showChannelmixerValues()
{
    for (int component = 0; component < 3; ++component) {
        const double v = m_channelmixerValues[std::size_t(component)];
        {
            // The slider holds whole numbers. For 12.5 it goes to 13, and without the blocker its
            // handler would store that 13 over the 12.5.
            const QSignalBlocker blocker(m_mixerSliders[std::size_t(component)]);
            m_mixerSliders[std::size_t(component)]->setValue(int(std::lround(v)));
        }
        // The field being typed in keeps its text, so a refresh does not disturb an unfinished
        // entry.
        if (m_mixerFields[std::size_t(component)] != m_pendingMixerField)
            m_mixerFields[std::size_t(component)]->setText(mixerNumberText(v));
    }
    const QSignalBlocker blocker(m_mixerMonoBox);
    m_mixerMonoBox->setChecked(m_channelmixerMono);
}

// A number is brought into range instead of refused, so the result is true throughout: 250 becomes
// 200 and -300 becomes -200. NaN gives 0, and the zero test also turns minus zero into plain zero.
bool ImageEffectWindowController::validateChannelmixerValue(QVariant& value) const
{
    const double v = value.toDouble();
    if (std::isnan(v) || v == 0)
        value = 0.0;
    else if (v <= kMixerValueMin)
        value = kMixerValueMin;
    else if (v > kMixerValueMax)
        value = kMixerValueMax;
    return true;
}

// Takes the pending field, or else the one with the focus, into the working values. True also when
// neither is a mixer field; false only for text that is not a number, which stays as typed with
// the values unchanged. Empty text counts as 0.
bool ImageEffectWindowController::commitChannelmixerEntry()
{
    QLineEdit* field = m_pendingMixerField;
    if (!field)
        field = qobject_cast<QLineEdit*>(m_mixerPanel->focusWidget());
    const auto it = std::find(m_mixerFields.begin(), m_mixerFields.end(), field);
    if (!field || it == m_mixerFields.end())
        return true;
    const QString text = field->text().trimmed();
    QVariant value = 0.0;
    if (!text.isEmpty()) {
        bool ok = false;
        value = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return false;
    }
    validateChannelmixerValue(value);
    m_channelmixerValues[std::size_t(it - m_mixerFields.begin())] = value.toDouble();
    // Cleared before the values are shown, or this field would be skipped and a typed 250 would
    // stay on screen while 200 is stored.
    m_pendingMixerField.clear();
    showChannelmixerValues();
    return true;
}

// Overwrites the working values, so edits to the row being left must go through
// setTempChannelmixer first.
void ImageEffectWindowController::setBindChannelmixer(const QString& rowTitle)
{
    const Channelmixer& mixer = *m_effect->channelmixer();
    const int row = mixerRowOfTitle(rowTitle);
    if (row >= 0) {
        for (int component = 0; component < 3; ++component)
            m_channelmixerValues[std::size_t(component)] = mixer.coefficient(row * 3 + component);
    }
    m_channelmixerMono = mixer.channelmixerMonochrome();
}

void ImageEffectWindowController::setTempChannelmixer(const QString& rowTitle)
{
    // Unreadable text stops the whole write, flag included, and the effect keeps what it had.
    if (!commitChannelmixerEntry())
        return;
    Channelmixer& mixer = *m_effect->channelmixer();
    const int row = mixerRowOfTitle(rowTitle);
    if (row >= 0) {
        for (int component = 0; component < 3; ++component)
            mixer.setCoefficient(row * 3 + component, m_channelmixerValues[std::size_t(component)]);
    }
    mixer.setChannelmixerMonochrome(m_channelmixerMono);
}

void ImageEffectWindowController::channelmixerChangeChannel()
{
    // The stored title still names the row being left, while the pop-up already names the new one.
    // Taking the new title first would write the old row's numbers into the new row.
    setTempChannelmixer(m_channelmixerRowTitle);
    m_channelmixerRowTitle = m_mixerPopUp->currentText();
    m_pendingMixerField.clear();
    setBindChannelmixer(m_channelmixerRowTitle);
    showChannelmixerValues();
}

void ImageEffectWindowController::channelmixerChangeValue(QObject* sender)
{
    setTempChannelmixer(m_mixerPopUp->currentText());
    setTabCheckOnState(sender);
    postImageEffect();
}

void ImageEffectWindowController::ChannelmixerChangeMonochrome()
{
    // Set before setTempChannelmixer, because the commit in there may show the values and would
    // set the box back from the old flag.
    m_channelmixerMono = m_mixerMonoBox->isChecked();
    if (m_channelmixerMono) {
        // Refilling clears the pop-up, so the index is kept: with green showing, 1 is stored and
        // green returns when monochrome is switched off.
        m_channelmixerRowIndex = m_mixerPopUp->currentIndex();
        fillChannelmixerPopUp(true, 0);
    } else {
        fillChannelmixerPopUp(false, m_channelmixerRowIndex);
    }
    // The pop-up has been refilled by now; only the stored title tells which row the working
    // values belong to.
    setTempChannelmixer(m_channelmixerRowTitle);
    m_channelmixerRowTitle = m_mixerPopUp->currentText();
    m_pendingMixerField.clear();
    setBindChannelmixer(m_channelmixerRowTitle);
    showChannelmixerValues();
    setTabCheckOnState(m_mixerMonoBox);
    postImageEffect();
}

void ImageEffectWindowController::channelmixerOK()
{
    if (!m_channelmixerCancelCopy)
        return;
    channelmixerChangeValue(m_mixerOkButton);
    clearSaveListSelection();
    m_channelmixerCancelCopy.reset();
    setChannelMixerBox();
    // The row for the next opening. A disabled pop-up holds just the gray item, whose index says
    // nothing about a colour row, so red is used.
    m_channelmixerRowIndex = m_mixerPopUp->isEnabled() ? m_mixerPopUp->currentIndex() : 0;
    m_mixerPanel->done(1);
    m_mixerPanel->hide();
    setTabCheckOnState(m_mixerOkButton);
    postImageEffect();
}

void ImageEffectWindowController::channelmixerCancel()
{
    if (!m_channelmixerCancelCopy)
        return;
    // The edits were already written to the effect and posted, so the coefficients are put back
    // here and the picture is posted again below.
    m_effect->channelmixer()->paste(*m_channelmixerCancelCopy);
    // Dropped before done(0), whose rejected signal would otherwise lead back into this method.
    m_channelmixerCancelCopy.reset();
    m_pendingMixerField.clear();
    m_mixerPanel->done(0);
    m_mixerPanel->hide();
    setChannelMixerBox();
    postImageEffect();
}
