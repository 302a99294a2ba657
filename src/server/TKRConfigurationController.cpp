/*
 * Builds the preferences dialog around five panes, all made up front inside one pane area and
 * shown one at a time. A toolbar click or the default identifier goes through
 * showTabWithIdentifier() to setLayout(), which swaps the visible pane and fixes the window size;
 * resizeEvent() then places the toolbar, pane area and buttons by hand. The office chosen in the
 * office pane is handed to the user pane whenever that one is shown, before anything is stored. OK
 * saves the panes one after another, and m_retCode carries the outcome to done() and exec().
 */
#include "server/TKRConfigurationController.h"

#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "server/ServerKeys.h"
#include "server/StoredRecords.h"
#include "server/TKRConfigurationActionInfoSubView.h"
#include "server/TKRConfigurationOfficeInfoSubView.h"
#include "server/TKRConfigurationRulerInfoSubView.h"
#include "server/TKRConfigurationShowInfoSubView.h"
#include "server/TKRConfigurationUserInfoSubView.h"
#include "server/TKRConfigurationUserInfoView.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace {

// The window is its pane's sub view plus the toolbar above and the button
// row below: together 139 points.
constexpr int kPreferencesToolbarHeight = 72;
// Of the 139, 72 are the toolbar and 67 the button row: 15 above the buttons, 32 for the buttons
// and 20 below them.
constexpr int kPreferencesChromeHeight = 139;
// The password row the user pane hides for offices without the proof server.
constexpr int kPreferencesPasswordRowHeight = 40;
constexpr int kPreferencesButtonWidth = 100;
constexpr int kPreferencesButtonHeight = 32;
constexpr int kPreferencesButtonMargin = 20;

// Holds the address of the shared identifier string, so building the table doesn't read the string
// itself.
struct PreferencesToolbarEntry {
    const QString* identifier;
    const char* label;
    const char* image;
};

// The order here is the toolbar order. Each identifier also needs a branch in paneView(), because
// the constructor and setLayout() use its result for these entries without a null check.
const PreferencesToolbarEntry kPreferencesToolbar[] = {
    {&server::kOfficeInfoToolbarItem, "STR_OPTION_BASE_LANGUAGE_BTNTEXT", "option_btn_lang"},
    {&server::kUserInfoToolbarItem, "STR_OPTION_BASE_USERINFO_BTNTEXT", "option_btn_user"},
    {&server::kRulerInfoToolbatItem, "STR_OPTION_BASE_RULER_BTNTEXT", "option_btn_ruler"},
    {&server::kActionInfoToolbatItem, "STR_OPTION_BASE_OPERATION_BTNTEXT", "option_btn_action"},
    {&server::kShowInfoToolbarItem, "STR_OPTION_BASE_SHOW_BTNTEXT", "option_btn_view"},
};

} // namespace

TKRConfigurationController::TKRConfigurationController(QWidget* parent)
    : TKRConfigurationController(TKRConfigurationData::sharedInstance(), TKRSystemValues::sharedInstance(), parent)
{
}

TKRConfigurationController::TKRConfigurationController(TKRConfigurationData& store, const TKRSystemValues& values,
                                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_defaultTab(server::kOfficeInfoToolbarItem)
{
    // Qt parents own the widgets made here: the toolbar, pane area and buttons belong to the
    // dialog, the panes to the pane area.
    setModal(true);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("ToolbarForTabView"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The group must exist before the items, which take it as their parent and so join it. Being
    // exclusive, it unchecks the previous item when another is checked.
    m_toolbarItems = new QActionGroup(this);
    m_toolbarItems->setExclusive(true);
    for (const QString& identifier : toolbarDefaultItemIdentifiers())
        m_toolbar->addAction(toolbarItemForItemIdentifier(identifier));

    m_preferencesTab = new QWidget(this);
    m_officeInfoView = new TKRConfigurationOfficeInfoSubView(store, values, m_preferencesTab);
    m_userInfoView = new TKRConfigurationUserInfoView(store, m_preferencesTab);
    m_rulerInfoView = new TKRConfigurationRulerInfoSubView(store, m_preferencesTab);
    m_actionInfoView = new TKRConfigurationActionInfoSubView(store, m_preferencesTab);
    m_showInfoView = new TKRConfigurationShowInfoSubView(store, m_preferencesTab);
    // A child that isn't hidden would appear together with the window, so all panes start hidden
    // and setLayout() reveals one.
    for (const QString& identifier : toolbarDefaultItemIdentifiers())
        paneView(identifier)->hide();

    m_okButton = new QPushButton(platform::localized("STR_OPTION_BASE_OK"), this);
    // Enter presses OK. Cancel gives up auto-default, or it would take over Enter while it has the
    // focus.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(platform::localized("STR_OPTION_BASE_CANCEL"), this);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, [this] { pushOkButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { pushCancelButton(); });
    setWindowTitle(platform::localized("STR_OPTION_BASE_TITLE"));

    // The ruler pane's constructor leaves its unit list empty. Without this call OK would store -1
    // as the ruler unit.
    m_rulerInfoView->loadRulerInfoViewData();
}

TKRConfigurationController::~TKRConfigurationController() = default;

QStringList TKRConfigurationController::toolbarDefaultItemIdentifiers()
{
    QStringList identifiers;
    for (const PreferencesToolbarEntry& entry : kPreferencesToolbar)
        identifiers.append(*entry.identifier);
    return identifiers;
}

// The identifier becomes the action's object name, which is how toolbarItem() and showTab() find
// their way back from the action to the pane.
QAction* TKRConfigurationController::toolbarItemForItemIdentifier(const QString& identifier)
{
    for (const PreferencesToolbarEntry& entry : kPreferencesToolbar) {
        if (*entry.identifier != identifier)
            continue;
        auto* item = new QAction(QIcon(foundation::uiPixmap(QLatin1String(entry.image))),
                                 platform::localized(entry.label), m_toolbarItems);
        item->setObjectName(identifier);
        item->setCheckable(true);
        // The signal triggered comes from the user's click and not from setChecked(), so the check
        // made in showTabWithIdentifier() doesn't call back into it.
        connect(item, &QAction::triggered, this, [this, item] { showTab(item); });
        return item;
    }
    return nullptr;
}

QAction* TKRConfigurationController::toolbarItem(const QString& identifier) const
{
    for (QAction* item : m_toolbarItems->actions()) {
        if (item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

QWidget* TKRConfigurationController::paneView(const QString& identifier) const
{
    if (identifier == server::kOfficeInfoToolbarItem)
        return m_officeInfoView;
    if (identifier == server::kUserInfoToolbarItem)
        return m_userInfoView;
    if (identifier == server::kRulerInfoToolbatItem)
        return m_rulerInfoView;
    if (identifier == server::kActionInfoToolbatItem)
        return m_actionInfoView;
    if (identifier == server::kShowInfoToolbarItem)
        return m_showInfoView;
    return nullptr;
}

// The user pane is a wrapper whose inner sub view gives the size; the other panes are their own
// sub views.
QWidget* TKRConfigurationController::subView(const QString& identifier) const
{
    if (identifier == server::kUserInfoToolbarItem)
        return m_userInfoView->subView();
    return paneView(identifier);
}

void TKRConfigurationController::setDefaultTabWithIdentifier(const QString& identifier)
{
    m_defaultTab = identifier;
}

void TKRConfigurationController::showTab(QAction* item)
{
    if (item)
        showTabWithIdentifier(item->objectName());
}

void TKRConfigurationController::showTabWithIdentifier(const QString& identifier)
{
    QAction* item = toolbarItem(identifier);
    // Leaving here keeps the pane shown so far and its checked item.
    if (!item)
        return;
    item->setChecked(true);
    // The values come from the office pane's controls, not from the store, so the user pane
    // follows a choice that OK hasn't saved yet.
    if (identifier == server::kUserInfoToolbarItem) {
        m_userInfoView->setOfficeType(m_officeInfoView->getOfficeType());
        m_userInfoView->setOfficeID(m_officeInfoView->getOfficeID());
    }
    setLayout(identifier);
}

void TKRConfigurationController::setLayout(const QString& identifier)
{
    QWidget* pane = paneView(identifier);
    if (!pane)
        return;
    for (const QString& other : toolbarDefaultItemIdentifiers())
        paneView(other)->setVisible(other == identifier);
    m_currentIdentifier = identifier;

    const QWidget* sub = subView(identifier);
    // A sub view 500 wide and 400 high gives a window of 500 by 539. For a user sub view 300 high
    // it is 439 with the proof server and 399 without it, or when the office isn't in the list.
    int height = sub->height() + kPreferencesChromeHeight;
    if (identifier == server::kUserInfoToolbarItem) {
        const auto office = server::listedOffice(m_store, m_officeInfoView->getOfficeID());
        if (!office || !server::officeConnectsServer(*office))
            height -= kPreferencesPasswordRowHeight;
    }
    // Qt keeps the top left corner: the top edge stays where it was.
    setFixedSize(sub->width(), height);
    update();
}

void TKRConfigurationController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize that arrives before the constructor has made the buttons must place nothing, as the
    // pointers are still null.
    if (!m_okButton)
        return;
    const int w = width();
    const int h = height();
    m_toolbar->setGeometry(0, 0, w, kPreferencesToolbarHeight);
    // The pane area gets what the 139 leave over, held at zero for a window lower than that.
    m_preferencesTab->setGeometry(0, kPreferencesToolbarHeight, w, std::max(0, h - kPreferencesChromeHeight));
    const int buttonTop = h - kPreferencesButtonMargin - kPreferencesButtonHeight;
    // In a window of 500 by 539 both buttons have their top at 487, OK starts at 380 and Cancel at
    // 268, 12 points to its left.
    m_okButton->setGeometry(w - kPreferencesButtonMargin - kPreferencesButtonWidth, buttonTop,
                            kPreferencesButtonWidth, kPreferencesButtonHeight);
    m_cancelButton->setGeometry(m_okButton->x() - 12 - kPreferencesButtonWidth, buttonTop, kPreferencesButtonWidth,
                                kPreferencesButtonHeight);
}

void TKRConfigurationController::windowDidLoad()
{
    m_retCode = -1;
    showTabWithIdentifier(m_defaultTab);
    // An unknown default identifier showed nothing, so the office pane steps in.
    if (m_currentIdentifier.isEmpty())
        showTabWithIdentifier(server::kOfficeInfoToolbarItem);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Centring uses the window's width and height, so it has to follow the pane choice that
        // sets them.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    raise();
}

// The result of QDialog::exec() is dropped, since done() has settled m_retCode by the time it
// returns.
int TKRConfigurationController::exec()
{
    windowDidLoad();
    QDialog::exec();
    return m_retCode;
}

void TKRConfigurationController::pushOkButton()
{
    m_officeInfoView->saveConfigurationData();
    m_userInfoView->saveConfigurationData();
    m_rulerInfoView->saveConfigurationData();
    m_actionInfoView->saveConfigurationData();
    m_showInfoView->saveConfigurationData();
    // Has to be set before done(), which turns a value still at -1 into 0.
    m_retCode = 1;
    done(m_retCode);
}

void TKRConfigurationController::pushCancelButton()
{
    m_retCode = 0;
    done(m_retCode);
}

// Escape and the close box arrive here through QDialog's reject() with m_retCode still at -1 and
// end with 0. The code passed in is ignored, so a caller must set m_retCode first to end with
// anything else.
void TKRConfigurationController::done(int code)
{
    Q_UNUSED(code);
    if (m_retCode == -1)
        m_retCode = 0;
    QDialog::done(m_retCode);
}
