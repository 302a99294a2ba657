/*
 * Builds the start dialog and turns the button pressed into the result of exec(). The constructor
 * creates the buttons, labels and layout, then calls awakeFromNib, which needs them all to exist,
 * to set pictures, texts and the initial code 0. A click hands its code to clickedWith, which
 * keeps it in m_retCode and closes the window. Closing a visible QDialog leads through reject() to
 * the virtual done(), and the override there ends the session with m_retCode instead of the result
 * it is given.
 */
#include "app/windows/TKRInitialDocOpenWindowController.h"

#include "app/windows/AddImageMethod.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

using platform::localized;

// Names one of the three pieces a button picture is put together from: side "left" and state "def"
// give index_btn_left_def.
QString piecePath(const char* side, const char* state)
{
    return foundation::uiPicturePath(QStringLiteral("index_btn_%1_%2").arg(QLatin1String(side), QLatin1String(state)));
}

// The pieces are passed as left, right, center; the stretch between the two ends comes last, not
// second.
QPixmap stateImage(const QSize& size, const char* state)
{
    return QPixmap::fromImage(AddImageMethod::imageCreatedWithSize(size, piecePath("left", state),
                                                                   piecePath("right", state),
                                                                   piecePath("center", state)));
}

// The four state pictures of one button size.
struct Skin {
    // Composes the four pictures for one size up front, so a Skin suits only buttons of exactly
    // that size.
    explicit Skin(const QSize& size)
        : normal(stateImage(size, "def"))
        , pushed(stateImage(size, "pus"))
        , disabled(stateImage(size, "dis"))
        , mouseOver(stateImage(size, "hov"))
    {
    }
    void apply(MouseOverButton* button, const QString& title) const
    {
        button->setImage(normal);
        button->setNormalImage(normal);
        button->setAlternateImage(pushed);
        button->setDisabledImage(disabled);
        button->setMouseOverImage(mouseOver);
        button->setTitle(title);
        // The palette is read, changed in one colour and put back, which leaves the button's other
        // colours alone. The title is black whatever text colour the desktop theme has.
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
    }
    QPixmap normal;
    QPixmap pushed;
    QPixmap disabled;
    QPixmap mouseOver;
};

} // namespace

TKRInitialDocOpenWindowController::TKRInitialDocOpenWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    // The size has to be fixed here because awakeFromNib reads it back from the button to compose
    // the pictures.
    auto makeButton = [this](const QSize& size, void (TKRInitialDocOpenWindowController::*action)()) {
        auto* button = new MouseOverButton(this);
        button->setFixedSize(size);
        connect(button, &QAbstractButton::clicked, this, action);
        return button;
    };
    m_newDocBtn = makeButton(kChoiceButtonSize, &TKRInitialDocOpenWindowController::newDocButtonClicked);
    m_organizerBtn = makeButton(kChoiceButtonSize, &TKRInitialDocOpenWindowController::newDocByOrganizerButtonClicked);
    m_openDocBtn = makeButton(kChoiceButtonSize, &TKRInitialDocOpenWindowController::openDocButtonClicked);
    m_autolayoutBtn =
        makeButton(kChoiceButtonSize, &TKRInitialDocOpenWindowController::newDocByAutoLayoutButtonClicked);
    m_closeBtn = makeButton(kCloseButtonSize, &TKRInitialDocOpenWindowController::closeButtonClicked);

    auto makeLabel = [this] {
        auto* label = new QLabel(this);
        label->setWordWrap(true);
        label->setFixedWidth(280);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    m_labelNewDoc = makeLabel();
    m_labelOrganizer = makeLabel();
    m_labelOpenDoc = makeLabel();
    m_labelAutolayout = makeLabel();

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(16);
    choices->setVerticalSpacing(12);
    const std::pair<MouseOverButton*, QLabel*> rows[] = {{m_newDocBtn, m_labelNewDoc},
                                                         {m_organizerBtn, m_labelOrganizer},
                                                         {m_openDocBtn, m_labelOpenDoc},
                                                         {m_autolayoutBtn, m_labelAutolayout}};
    int row = 0;
    for (const auto& [button, label] : rows) {
        choices->addWidget(button, row, 0);
        choices->addWidget(label, row, 1);
        ++row;
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_closeBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(20);
    layout->addLayout(choices);
    layout->addLayout(bottom);
    // Keeps the window at its layout's size hint: the user cannot resize it, and it still adapts
    // to the texts that awakeFromNib sets afterwards.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    awakeFromNib();
}

void TKRInitialDocOpenWindowController::awakeFromNib()
{
    // setFixedSize has already resized the buttons although nothing was shown yet, so size() gives
    // 240 by 48 here and 120 by 48 for the close button. One Skin serves all four choice buttons,
    // which relies on their sizes being equal.
    const Skin choice(m_newDocBtn->size());
    const Skin close(m_closeBtn->size());

    m_uiController = {
        {QStringLiteral("WindowTitle"), localized("STR_GUIDE_TITLE")},
        {QStringLiteral("NewDocTitle"), localized("STR_GUIDE_NEW")},
        {QStringLiteral("OrganizerTitle"), localized("STR_GUIDE_ORGANIZER")},
        {QStringLiteral("OpenDocTitle"), localized("STR_GUIDE_OPEN")},
        {QStringLiteral("AutolayoutTitle"), localized("STR_GUIDE_AUTOLAYOUT")},
        {QStringLiteral("CloseTitle"), localized("STR_GUIDE_CLOSE")},
    };
    // The titles are read back from the map, so uiController() reports what the window shows. A
    // key spelled differently here would give an empty title without any error.
    setWindowTitle(m_uiController.value(QStringLiteral("WindowTitle")).toString());
    choice.apply(m_newDocBtn, m_uiController.value(QStringLiteral("NewDocTitle")).toString());
    choice.apply(m_organizerBtn, m_uiController.value(QStringLiteral("OrganizerTitle")).toString());
    choice.apply(m_openDocBtn, m_uiController.value(QStringLiteral("OpenDocTitle")).toString());
    choice.apply(m_autolayoutBtn, m_uiController.value(QStringLiteral("AutolayoutTitle")).toString());
    close.apply(m_closeBtn, m_uiController.value(QStringLiteral("CloseTitle")).toString());

    QFont bold = font();
    bold.setPointSize(10);
    bold.setBold(true);
    const std::pair<QLabel*, const char*> descriptions[] = {
        {m_labelNewDoc, "STR_GUIDE_NEW_DESCRIPTION"},
        {m_labelOrganizer, "STR_GUIDE_ORGANIZER_DESCRIPTION"},
        {m_labelOpenDoc, "STR_GUIDE_OPEN_DESCRIPTION"},
        {m_labelAutolayout, "STR_GUIDE_AUTOLAYOUT_DESCRIPTION"},
    };
    for (const auto& [label, key] : descriptions) {
        label->setFont(bold);
        label->setText(localized(key));
    }
    m_retCode = 0;
}

// The code must be kept before close(), because done() runs inside that call and reads it.
void TKRInitialDocOpenWindowController::clickedWith(int code)
{
    m_retCode = code;
    close();
}

void TKRInitialDocOpenWindowController::newDocButtonClicked() { clickedWith(1); }
void TKRInitialDocOpenWindowController::newDocByOrganizerButtonClicked() { clickedWith(2); }
void TKRInitialDocOpenWindowController::openDocButtonClicked() { clickedWith(3); }
void TKRInitialDocOpenWindowController::newDocByAutoLayoutButtonClicked() { clickedWith(4); }
void TKRInitialDocOpenWindowController::closeButtonClicked() { clickedWith(0); }

// The argument is ignored on purpose: close() arrives here with QDialog::Rejected whichever button
// was pressed. After the organizer button, for example, done(0) comes in and exec() returns 2.
void TKRInitialDocOpenWindowController::done(int) { QDialog::done(m_retCode); }
