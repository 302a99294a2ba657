/*
 * Builds one strip holding a menu bar above a stack of panes, and keeps the visible pane in step
 * with the active tool and the canvas selection. Tool notifications arrive through observe(), set
 * m_isSelectMode and m_drawType, and pick a stack index. A selection report refreshes m_page
 * first, then may switch the pane, and is converted to the ruler unit before the pane gets it. The
 * conversion methods hand the current unit and, where lengths are involved, m_page to shared
 * functions, so their results depend on the last report received.
 */
#include "editors/AppMenuWindow.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "editors/BoxMenuView.h"
#include "editors/EditorsKeys.h"
#include "editors/ImageEffectWindowController.h"
#include "editors/IllustMenuView.h"
#include "editors/InitialMenuView.h"
#include "editors/LineMenuView.h"
#include "editors/MenuPane.h"
#include "editors/PageToolMenuViews.h"
#include "editors/SelectionMenuViews.h"
#include "editors/ShapeMenuView.h"
#include "editors/TextMenuView.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/NotificationKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace editors;

namespace {

// Without a canvas shell this answers false, the same as a shell with no document.
bool documentIsOpen()
{
    const auto* shell = CanvasShellServices::instance();
    return shell && shell->isDocumentOpen();
}

} // namespace

AppMenuWindow* AppMenuWindow::sharedInstance()
{
    // QPointer turns null when the window is destroyed, so a later call builds and installs a new
    // window instead of returning a dangling pointer.
    static QPointer<AppMenuWindow> window;
    if (!window) {
        window = new AppMenuWindow();
        CanvasEditorsServices::install(window.data());
    }
    return window.data();
}

AppMenuWindow::AppMenuWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AppMenuWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainMenuBar = new QMenuBar(this);
    // The menu belongs to this strip, not to the desktop's global menu.
    m_mainMenuBar->setNativeMenuBar(false);
    layout->addWidget(m_mainMenuBar);
    m_tabMenuView = new QStackedWidget(this);
    // The order of insertion sets each pane's index, which pane() and selectTab() use as the tab
    // number. It has to agree with the tab constants, and the rectangle, ellipse and line panes
    // must stay adjacent because handleShape() adds m_drawType to kRectangleTab.
    m_tabMenuView->addWidget(new InitialMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new RectangleMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new EllipseMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new LineMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new TextMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new BoxMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new IllustMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new HeteroMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new GroupMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new BGColorMenuView(m_tabMenuView));
    m_tabMenuView->addWidget(new LupeMenuView(m_tabMenuView));
    // The strip spans the screen whatever its panes ask: on a screen narrower
    // than the widest pane (the photo box's) that pane's right end is cut.
    m_tabMenuView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_tabMenuView);
    selectTab(kInitialTab);

    // The stored switch goes straight into the member; setInterLock() would write the same value
    // back to the configuration.
    m_isInterLock = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowInterLock);

    // Registration comes after the panes are in the stack, since the handlers look up the selected
    // pane and call it.
    observe(canvas::kToolSelect, &AppMenuWindow::handleSelect);
    observe(canvas::kToolShape, &AppMenuWindow::handleShape);
    observe(canvas::kToolText, &AppMenuWindow::handleText);
    observe(canvas::kToolBackColor, &AppMenuWindow::handleBackColor);
    observe(canvas::kToolLupe, &AppMenuWindow::handleLupe);
    observe(kExtensionMenuRectangle, &AppMenuWindow::handleRectangle);
    observe(kExtensionMenuEllipse, &AppMenuWindow::handleEllipse);
    observe(kExtensionMenuLine, &AppMenuWindow::handleLine);
    observe(canvas::kDocWndSelectObject, &AppMenuWindow::handleChangeSelectedObj);

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppMenuWindow::applicationStateChanged);
    placeOnScreen();
}

AppMenuWindow::~AppMenuWindow()
{
    // The guards are dropped first because their callbacks capture this window.
    m_observers.clear();
    // Uninstalls only itself: if another object has been installed as the editor services
    // meanwhile, that one stays.
    if (CanvasEditorsServices::instance() == this)
        CanvasEditorsServices::install(nullptr);
}

// Wraps the member function in a lambda bound to this window and keeps the resulting guard in
// m_observers, which ties the registration to the window's life.
void AppMenuWindow::observe(const QString& name, void (AppMenuWindow::*handler)(const platform::Notification&))
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.emplace_back(center, center.addObserver(name, nullptr, [this, handler](const platform::Notification& n) {
                                 (this->*handler)(n);
                             }));
}

// Null for an index outside the stack as well as for a widget that is not a MenuPane.
MenuPane* AppMenuWindow::pane(int tab) const { return qobject_cast<MenuPane*>(m_tabMenuView->widget(tab)); }

int AppMenuWindow::selectedTab() const { return m_tabMenuView->currentIndex(); }

MenuPane* AppMenuWindow::selectedPane() const { return pane(selectedTab()); }

void AppMenuWindow::selectTab(int tab) { m_tabMenuView->setCurrentIndex(tab); }

void AppMenuWindow::setInterLock(bool on)
{
    m_isInterLock = on;
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(
        on, TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowInterLock);
}

QVariantMap AppMenuWindow::getDataInfo() const
{
    const MenuPane* current = selectedPane();
    return current ? current->getDataInfo() : QVariantMap();
}

void AppMenuWindow::setSaveEffect(const ImageEffect& effect) { ImageEffectWindowController::setSaveEffect(effect); }

// Runs the effect dialog modally on a copy of the caller's effect. The copy is written back
// whatever code exec() returns, so the caller has to use the returned code to tell how the dialog
// ended.
int AppMenuWindow::runImageEffectWindow(ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn)
{
    ImageEffectWindowController window(QApplication::activeWindow());
    window.setEffect(std::make_shared<ImageEffect>(effect));
    window.setEffectArray(entries);
    window.setSelectTabIndex(tabIndex);
    window.loadWindow();
    // Centres the dialog on the active window; without one the position is left alone.
    // adjustSize() must come first because the move uses the dialog's size: over a centre of (800,
    // 500), a 400 x 300 dialog has its own centre at (199, 149) and lands at (601, 351).
    if (const QWidget* over = window.parentWidget()) {
        window.adjustSize();
        window.move(over->frameGeometry().center() - window.rect().center());
    }
    if (switchOn) {
        window.setTabCheckOnState(nullptr);
        window.postImageEffect();
    }
    const int code = window.exec();
    effect = *window.effect();
    return code;
}

QString AppMenuWindow::Tooltips(const QVariantMap& attributes) const
{
    // The ruler unit is read on each call here and in the conversions below, so a changed setting
    // takes effect without telling this window.
    return tooltipText(attributes, TKRUtils::getSettingUnitType());
}

std::optional<QString> AppMenuWindow::convertSettingUnitForInputUnitString(const QString& text, bool isHorizon,
                                                                           bool allowingNegative) const
{
    return convertLengthInput(text, isHorizon, allowingNegative, TKRUtils::getSettingUnitType(), m_page);
}

std::optional<QString> AppMenuWindow::convertDefaultUnitForUserinputC(const QString& text) const
{
    return convertAngleInput(text);
}

std::optional<QString> AppMenuWindow::convertDefaultUnitForUserinputM(const QString& text) const
{
    return convertMagnificationInput(text);
}

// The caller names the unit here, unlike in the other length conversions, which read the setting.
// The width and height versions differ just in the flag that selects the horizontal or vertical
// side.
double AppMenuWindow::returnPossibleSizeW(double value, int unitType) const
{
    return possibleSize(value, unitType, true, m_page);
}

double AppMenuWindow::returnPossibleSizeH(double value, int unitType) const
{
    return possibleSize(value, unitType, false, m_page);
}

QPointF AppMenuWindow::getMicroMeterOrigin(double x, double y) const
{
    return microMeterOrigin(x, y, TKRUtils::getSettingUnitType(), m_page);
}

QSizeF AppMenuWindow::getMicroMeterSize(double width, double height) const
{
    return microMeterSize(width, height, TKRUtils::getSettingUnitType(), m_page);
}

void AppMenuWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Takes the larger of the two hints so that the strip is not set lower than its layout's
    // minimum.
    const int height = std::max(sizeHint().height(), minimumSizeHint().height());
    setGeometry(area.x(), area.y(), area.width(), height);
}

void AppMenuWindow::showEvent(QShowEvent* event)
{
    // Placed again at each showing, as the available area may have changed since the last one.
    placeOnScreen();
    QWidget::showEvent(event);
}

// m_hiddenWhileInactive records that this method did the hiding, so a window that was already
// hidden stays hidden on activation. A second inactive state in a row finds the window invisible
// and leaves the flag set, so the window still returns.
void AppMenuWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (m_hiddenWhileInactive)
            show();
        m_hiddenWhileInactive = false;
    } else if (isVisible()) {
        m_hiddenWhileInactive = true;
        hide();
    }
}

// ---- tools ----

void AppMenuWindow::handleSelect(const platform::Notification&)
{
    m_isSelectMode = true;
    // With a document open the current pane stays until the next selection report chooses one.
    if (!documentIsOpen())
        selectTab(kInitialTab);
}

// Switches to a tool's pane and clears its values. The tab must name a MenuPane in the stack, as
// the pane is used without a null check.
void AppMenuWindow::enterDrawingMode(int tab)
{
    m_isSelectMode = false;
    selectTab(tab);
    selectedPane()->resetLocate();
}

void AppMenuWindow::handleShape(const platform::Notification&)
{
    // m_drawType is the offset from the rectangle's tab, so the shape tool reopens the kind drawn
    // last; its initial 0 gives the rectangle.
    enterDrawingMode(kRectangleTab + m_drawType);
    selectedPane()->setCreateObjectMenuEditable(false);
    selectedPane()->setHiddenShapeButton(false);
}

void AppMenuWindow::handleText(const platform::Notification&) { enterDrawingMode(kTextTab); }

void AppMenuWindow::handleBackColor(const platform::Notification&) { enterDrawingMode(kBgColorTab); }

void AppMenuWindow::handleLupe(const platform::Notification&) { enterDrawingMode(kLupeTab); }

void AppMenuWindow::handleRectangle(const platform::Notification&) { handleShapeKind(kDrawRectangle); }

void AppMenuWindow::handleEllipse(const platform::Notification&) { handleShapeKind(kDrawEllipse); }

void AppMenuWindow::handleLine(const platform::Notification&) { handleShapeKind(kDrawLine); }

void AppMenuWindow::handleShapeKind(int drawType)
{
    // In select mode the reports choose the pane, so the request is dropped and m_drawType keeps
    // its value too.
    if (m_isSelectMode)
        return;
    m_drawType = drawType;
    selectTab(kRectangleTab + drawType);
    selectedPane()->resetLocate();
}

// ---- the selection report ----

void AppMenuWindow::handleChangeSelectedObj(const platform::Notification& notification)
{
    QVariantMap report = notification.userInfo.value(platform::kNotificationObjectKey).toMap();
    const int type = foundation::intValue(report.value(objects::kAppMenuObjType));
    // The page is kept from every report, also from one no pane shows.
    m_page = reportMetrics(report);

    // A negative tab means that the reported type has no pane.
    const int tab = tabForReportType(type);
    // Select mode follows the selection, and a type without a pane leaves the current one in
    // place. In a drawing mode a report passes only if something is selected and its pane is the
    // one already open, so the tool's pane is not replaced.
    if (m_isSelectMode) {
        if (tab >= 0)
            selectTab(tab);
    } else if (type == canvas::kNoSelectionType || tab != selectedTab()) {
        return;
    }
    // Converts the report in place, which is why the page metrics were taken from it earlier.
    convertReport(report, TKRUtils::getSettingUnitType());
    if (MenuPane* current = selectedPane())
        current->setDataInfo(report);
}
