/*
 * Builds and runs a modal prompt for a single value. The factory turns unknown layouts away, the
 * constructor creates the widgets, and doModal fills them and blocks in exec() until the dialog
 * ends. OK goes through onOKButton, which ends the run only when m_check finds nothing wrong,
 * while Cancel rejects without checking. The text field alone holds the answer, so the value
 * getters read it directly. Checks and input source have to be set before doModal, which does not
 * return until the user is done.
 */
#include "foundation/ui/GeneralEnterWindow.h"

#include "foundation/TextValues.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using platform::localized;

const char* layoutName(int panelType)
{
    switch (panelType) {
    case 1: return "GeneralEnterWindow";
    case 2: return "GeneralEnterWindow_TypeB";
    default: return "GeneralEnterWindow_TypeC";
    }
}

} // namespace

std::unique_ptr<GeneralEnterWindow> GeneralEnterWindow::initWithType(int panelType, QWidget* parent)
{
    if (panelType < 1 || panelType > 3)
        return nullptr;
    // make_unique cannot reach the protected constructor, hence the plain new.
    return std::unique_ptr<GeneralEnterWindow>(new GeneralEnterWindow(panelType, parent));
}

GeneralEnterWindow::GeneralEnterWindow(int panelType, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_panelType(panelType)
{
    setObjectName(QLatin1String(layoutName(panelType)));
    setModal(true);
    m_valueText = new NSTextInputSelectTextField(this);
    m_valueText->setMinimumWidth(200);
    m_okButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    // An auto-default button takes over Return while it has the focus; Cancel is kept out of that
    // so OK stays the default.
    m_cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    // Layout 2 has no label, so m_valueNameLabel stays null there and each use has to test it.
    if (panelType != 2) {
        m_valueNameLabel = new QLabel(this);
        m_valueNameLabel->setBuddy(m_valueText);
    }
    if (panelType == 1) {
        auto* row = new QHBoxLayout;
        row->addWidget(m_valueNameLabel);
        row->addWidget(m_valueText, 1);
        layout->addLayout(row);
    } else {
        if (m_valueNameLabel)
            layout->addWidget(m_valueNameLabel);
        layout->addWidget(m_valueText);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: it grows with the texts doModal sets, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, [this] { onOKButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

GeneralEnterWindow::~GeneralEnterWindow() = default;

void GeneralEnterWindow::setInputSourceRef(foundation::InputSource source)
{
    m_inputSourceRef = source;
}

void GeneralEnterWindow::centre()
{
    // The size must be final before the position is worked out, so doModal calls this after
    // setting the texts. An 800x600 owner at (100, 100) has its centre at (499, 399); a 300x120
    // dialog then moves to (350, 340).
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

int GeneralEnterWindow::doModal(const QString& title, const QString& aLabelName, const QString& aDefaultValue)
{
    setWindowTitle(title);
    if (m_valueNameLabel)
        m_valueNameLabel->setText(aLabelName);
    m_valueText->setText(aDefaultValue);
    m_valueText->selectAll();
    m_okButton->setText(localized("STR_POS_OK_BTN"));
    m_cancelButton->setText(localized("STR_POS_CANCEL_BTN"));
    // Handed over before setFocus, so the field already has its source when it takes the focus.
    m_valueText->setInputSourceRef(m_inputSourceRef);
    m_valueText->setFocus();
    centre();
    const int result = exec() == QDialog::Accepted ? 1 : 0;
    hide();
    return result;
}

void GeneralEnterWindow::onOKButton()
{
    const int failed = m_check.failedCheck(stringValue());
    if (failed == 0) {
        // 1 equals QDialog::Accepted, which doModal compares exec()'s result with. A failed check
        // skips this, leaving the dialog open with the text as typed.
        done(1);
        return;
    }
    // The caller's own check tells the user what is wrong itself.
    if (m_check.checkOption & EnterValueCheck::kCustom)
        return;
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = windowTitle();
    request.message = localized("STR_POS_GENERAL_ALERT");
    request.buttons = {localized("STR_COMMON_OK_BTN")};
    request.style = platform::AlertStyle::Warning;
    ui->alert(request);
    m_valueText->setFocus();
}

QString GeneralEnterWindow::stringValue() const
{
    // Hiding the dialog does not clear the field, so this still answers after doModal; following a
    // Cancel it is the unchecked text.
    return m_valueText->text();
}

int GeneralEnterWindow::intValue() const
{
    return foundation::intValue(stringValue());
}

float GeneralEnterWindow::floatValue() const
{
    return foundation::floatValue(stringValue());
}

double GeneralEnterWindow::doubleValue() const
{
    return foundation::doubleValue(stringValue());
}
