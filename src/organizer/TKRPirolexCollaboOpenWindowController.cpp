/*
 * Shows a modal choice of three ways to make a new book and returns the choice as the result of
 * the run. A button handler passes its code to chooseAndClose, which keeps it in m_retCode and
 * closes the window. Closing arrives in done, which ends the run with m_retCode instead of the
 * result it was given. The constructor builds the widgets first and then lets awakeFromNib fill in
 * the texts and set the code to 0.
 */
#include "organizer/TKRPirolexCollaboOpenWindowController.h"

#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Callers read the guide texts by these keys through uiController(), so a changed key changes what
// they find.
const QString kPirolexWindowTitleKey = QStringLiteral("WindowTitle");
const QString kPirolexNewDocTitleKey = QStringLiteral("NewDocTitle");
const QString kPirolexOrganizerTitleKey = QStringLiteral("OrganizerTitle");
const QString kPirolexAutolayoutTitleKey = QStringLiteral("AutolayoutTitle");

} // namespace

TKRPirolexCollaboOpenWindowController::TKRPirolexCollaboOpenWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    // The buttons are made in the order of their codes 1 to 3, and Qt's default tab order follows
    // that order of creation.
    auto addChoice = [this](void (TKRPirolexCollaboOpenWindowController::*action)()) {
        auto* button = new MouseOverButton(this);
        button->setFixedSize(kChoiceButtonSize);
        button->setBordered(true);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QAbstractButton::clicked, this, action);
        return button;
    };
    m_newDocBtn = addChoice(&TKRPirolexCollaboOpenWindowController::newDocButtonClicked);
    m_organizerBtn = addChoice(&TKRPirolexCollaboOpenWindowController::newDocByOrganizerButtonClicked);
    m_autolayoutBtn = addChoice(&TKRPirolexCollaboOpenWindowController::newDocByAutoLayoutButtonClicked);

    auto addGuide = [this] {
        auto* label = new QLabel(this);
        label->setWordWrap(true);
        // With the width set and word wrap on, a longer translation grows downwards and does not
        // widen the window.
        label->setFixedWidth(280);
        return label;
    };
    m_labelTitle = new QLabel(this);
    QFont heading = m_labelTitle->font();
    heading.setBold(true);
    // A 10 point font becomes a 13 point heading.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_labelTitle->setFont(heading);
    m_labelSelectMsg = new QLabel(this);
    m_labelSelectMsg->setWordWrap(true);
    m_labelNewDoc = addGuide();
    m_labelOrganizer = addGuide();
    m_labelAutolayout = addGuide();

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(16);
    choices->setVerticalSpacing(12);
    // Pairs each button with its guide text. The two columns need 240 + 16 + 280 = 536 pixels,
    // with the side margins 584, so the window is at least that wide.
    const std::pair<MouseOverButton*, QLabel*> rows[] = {
        {m_newDocBtn, m_labelNewDoc}, {m_organizerBtn, m_labelOrganizer}, {m_autolayoutBtn, m_labelAutolayout}};
    int row = 0;
    for (const auto& [button, label] : rows) {
        choices->addWidget(button, row, 0);
        choices->addWidget(label, row, 1);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(m_labelTitle);
    layout->addWidget(m_labelSelectMsg);
    layout->addLayout(choices);
    // The window takes the size the layout asks for and cannot be resized by hand. It also follows
    // the texts, which are set only after this.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    awakeFromNib();
}

void TKRPirolexCollaboOpenWindowController::awakeFromNib()
{
    using platform::localized;
    setWindowTitle(localized("STR_PIROLEX_TITLE"));
    m_uiController = {
        {kPirolexWindowTitleKey, localized("STR_GUIDE_TITLE")},
        {kPirolexNewDocTitleKey, localized("STR_GUIDE_NEW")},
        {kPirolexOrganizerTitleKey, localized("STR_GUIDE_ORGANIZER")},
        {kPirolexAutolayoutTitleKey, localized("STR_GUIDE_AUTOLAYOUT")},
    };
    // The labels are filled from the map and not from the localized texts directly, so
    // uiController() and the window show the same words.
    m_labelTitle->setText(m_uiController.value(kPirolexWindowTitleKey).toString());
    m_labelNewDoc->setText(m_uiController.value(kPirolexNewDocTitleKey).toString());
    m_labelOrganizer->setText(m_uiController.value(kPirolexOrganizerTitleKey).toString());
    m_labelAutolayout->setText(m_uiController.value(kPirolexAutolayoutTitleKey).toString());
    m_labelSelectMsg->setText(localized("STR_PIROLEX_SELECT_MSG"));
    m_newDocBtn->setTitle(localized("STR_PIROLEX_NEW"));
    m_organizerBtn->setTitle(localized("STR_PIROLEX_ORGANIZER"));
    m_autolayoutBtn->setTitle(localized("STR_PIROLEX_AUTOLAYOUT"));
    m_retCode = 0;
}

void TKRPirolexCollaboOpenWindowController::chooseAndClose(int code)
{
    // The code must be in place before close(), because closing leads to done, which reads it.
    m_retCode = code;
    close();
}

void TKRPirolexCollaboOpenWindowController::newDocButtonClicked() { chooseAndClose(1); }

void TKRPirolexCollaboOpenWindowController::newDocByOrganizerButtonClicked() { chooseAndClose(2); }

void TKRPirolexCollaboOpenWindowController::newDocByAutoLayoutButtonClicked()
{
    // Without the platform's UI services no question can be asked and the choice counts at once.
    // Otherwise button 1 is No, the second in the list, and returns with m_retCode untouched.
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.title = platform::localized("STR_COMMON_WARNING_TITLE");
        request.message = platform::localized("STR_PIROLEX_AUTOLAYOUT_MESSAGE");
        request.buttons = {platform::localized("STR_COMMON_YES_BTN"), platform::localized("STR_COMMON_NO_BTN")};
        if (ui->alert(request).button == 1)
            return;
    }
    chooseAndClose(3);
}

// The close box, Escape and close() all come through reject(), which passes 0. Handing that value
// on would lose the choice made by a button.
void TKRPirolexCollaboOpenWindowController::done(int) { QDialog::done(m_retCode); }
