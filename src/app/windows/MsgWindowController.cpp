/*
 * Builds a fixed-size modal dialog with one message, a check box and an OK button that closes it
 * with result 1. Set the texts, call exec(), then read the box: closing hides the dialog without
 * destroying it, so the tick can still be read.
 */
#include "app/windows/MsgWindowController.h"

#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MsgWindowController::MsgWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    setWindowTitle(QString());
    m_strMessage = new QLabel(this);
    m_strMessage->setWordWrap(true);
    // Plain text shows any markup in a message as typed.
    m_strMessage->setTextFormat(Qt::PlainText);
    m_strMessage->setMinimumWidth(360);
    m_checkboxButton = new QCheckBox(this);
    m_okButton = new QPushButton(platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_OK_BTN")), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { onOKButton(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_checkboxButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(14);
    layout->addWidget(m_strMessage);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so texts set after construction still resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MsgWindowController::setMessageText(const QString& text) { m_strMessage->setText(text); }
void MsgWindowController::setCheckBoxText(const QString& text) { m_checkboxButton->setText(text); }
bool MsgWindowController::checkboxButton() const { return m_checkboxButton->isChecked(); }
// 1 equals QDialog::Accepted; Escape rejects with 0.
void MsgWindowController::onOKButton() { done(1); }
