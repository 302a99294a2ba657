/*
 * Lays out the tool buttons, turns a click into a notification and keeps one shared palette for
 * the application. A click arrives at toolButtonActions, which reads an index from the button's
 * object name and passes it to performAction; changeToolMode enters at the same point, so a change
 * made by code behaves like a click. That index links the enum, the order of the specs and the
 * notification names. The panel takes its tool state from the view and stays registered as the
 * ObjectsToolPaletteServices instance from construction to destruction.
 */
#include "canvas/ToolButtonsPanel.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

namespace {

// Each value equals the position of its entry in spec(), for example Lupe = 10 and "lupe" as the
// eleventh entry. Moving one without the other would attach a button to the wrong action.
enum ToolButton {
    Undo = 0,
    Redo = 1,
    Select = 2,
    Palm = 3,
    Trash = 4,
    Shape = 5,
    Text = 6,
    RotateL = 7,
    RotateR = 8,
    BackColor = 9,
    Lupe = 10,
    Preview = 11,
    BookConvert = 12,
    Pdf = 13,
};

canvas::PaletteButtonSpec toolButtonSpec(const char* image, const char* toolTipKey, bool toggle)
{
    // One base name yields the three image names: "undo" gives "undo", "undo_on" and "undo_ac".
    const QString name = QLatin1String(image);
    return {name, name + QStringLiteral("_on"), name + QStringLiteral("_ac"), QLatin1String(toolTipKey), toggle};
}

// The notification of each button without an object.
QString notificationOf(int index)
{
    switch (index) {
    case Undo: return canvas::kToolUndo;
    case Redo: return canvas::kToolRedo;
    case Select: return canvas::kToolSelect;
    case Palm: return canvas::kToolPalm;
    case Trash: return canvas::kToolTrash;
    case Shape: return canvas::kToolShape;
    case Text: return canvas::kToolText;
    case RotateL: return canvas::kToolRotateL;
    case RotateR: return canvas::kToolRotateR;
    case Preview: return canvas::kToolPreview;
    case BookConvert: return canvas::kToolConvertBookType;
    case Pdf: return canvas::kToolPdf;
    // BackColor and Lupe end here with an empty name; performAction posts their notifications
    // itself because they carry more than the plain message.
    default: return {};
    }
}

ToolButtonsPanel* s_sharedToolPanel = nullptr;

} // namespace

// ---- the view ----

ToolButtonsView::ToolButtonsView(int buttonCountWidth, QWidget* parent)
    : ButtonPaletteView(spec(), buttonCountWidth, parent)
{
    // This lights the select button without performing its action, so nothing is posted and
    // toolMode() stays -1 until a tool is really chosen.
    setButtonOn(Select, true);
    setEnabledAll(false);
}

const canvas::ButtonPaletteSpec& ToolButtonsView::spec()
{
    static const canvas::ButtonPaletteSpec kSpec{
        {
            toolButtonSpec("undo", "STR_MENU_T_UNDO", false),
            toolButtonSpec("redo", "STR_MENU_T_REDO", false),
            toolButtonSpec("select", "STR_MENU_T_SELECT", true),
            toolButtonSpec("palm", "STR_MENU_T_PALM", true),
            toolButtonSpec("trash", "STR_MENU_T_REMOVE", false),
            toolButtonSpec("shape", "STR_MENU_T_SHAPE", true),
            toolButtonSpec("text", "STR_MENU_T_TEXT", true),
            toolButtonSpec("rotateL", "STR_MENU_T_LEFT", false),
            toolButtonSpec("rotateR", "STR_MENU_T_RIGHT", false),
            toolButtonSpec("paint", "STR_MENU_T_BACKCOLOR", true),
            toolButtonSpec("lupe", "STR_MENU_T_ZOOM", true),
            toolButtonSpec("preview", "STR_MENU_T_PREVIEW", false),
            toolButtonSpec("book", "STR_MENU_T_BOOKCONV", false),
            toolButtonSpec("pdfjpeg", "STR_MENU_T_PDF", false),
        },
        kSizeLimit,
        "TOOLBAR",
        "TOOLBAR_LINE",
    };
    return kSpec;
}

void ToolButtonsView::toolButtonActions(MouseOverButton* sender)
{
    bool ok = false;
    // A missing sender leaves ok false, just as a name that is not a number does, so neither
    // reaches performAction.
    const int index = sender ? sender->objectName().toInt(&ok) : -1;
    if (ok)
        performAction(index);
}

void ToolButtonsView::changeToolMode(int mode)
{
    performAction(mode);
}

void ToolButtonsView::changeSelectMode()
{
    changeToolMode(Select);
}

void ToolButtonsView::showOnlyOn(int index)
{
    // These six are the buttons declared as toggles in spec(); a new toggle must be added here
    // too, or it would stay lit beside another tool.
    for (int tool : {int(Select), int(Palm), int(Shape), int(Text), int(BackColor), int(Lupe)})
        setButtonOn(tool, tool == index);
}

void ToolButtonsView::performAction(int index)
{
    // An index such as -1 or 14 is dropped before any state changes, so pushingButton() keeps the
    // last valid button.
    if (index < 0 || index >= kButtonCount)
        return;
    m_pushingButton = index;
    auto& center = platform::NotificationCenter::defaultCenter();
    switch (index) {
    case Select:
    case Palm:
    case Shape:
    case Text:
        // The lit button and the tool mode are set before posting, so an observer that queries the
        // sender finds the new state.
        showOnlyOn(index);
        m_toolMode = index;
        center.post(notificationOf(index), this);
        break;
    case BackColor:
        showOnlyOn(index);
        m_toolMode = index;
        center.post(canvas::kToolBackColor, this);
        center.post(canvas::kOpenColorWindow, this);
        break;
    case Lupe:
        showOnlyOn(index);
        // The first use raises the mode from 0 to 1, so the notification never carries 0.
        if (m_lupeMode == 0)
            m_lupeMode = 1;
        m_toolMode = index;
        center.post(canvas::kToolLupe, this, {{platform::kNotificationObjectKey, m_lupeMode}});
        break;
    default:
        // One-shot buttons leave the current tool alone: pressing Undo while Shape is active
        // changes pushingButton() to 0, but toolMode() remains 5.
        center.post(notificationOf(index), this);
        break;
    }
}

// ---- the panel ----

ToolButtonsPanel& ToolButtonsPanel::sharedInstance()
{
    if (!s_sharedToolPanel) {
        auto& state = AppDelegateState::sharedInstance();
        s_sharedToolPanel = new ToolButtonsPanel(TKRSystemSettings::sharedInstance().systemSettingTKRDic(),
                                                state.windowsInfoDictionary());
    }
    return *s_sharedToolPanel;
}

ToolButtonsPanel* ToolButtonsPanel::existingInstance()
{
    return s_sharedToolPanel;
}

ToolButtonsPanel::ToolButtonsPanel(const QVariantMap& systemSettings, const std::optional<QVariantMap>& windowsInfo)
    : ButtonPalettePanel(new ToolButtonsView(canvas::storedButtonCountWidth(windowsInfo, settings::kToolWindow)),
                         ToolButtonsView::spec(), systemSettings)
    , m_toolBarPanelView(static_cast<ToolButtonsView*>(paletteView()))
{
    ObjectsToolPaletteServices::install(this);
}

ToolButtonsPanel::~ToolButtonsPanel()
{
    // The registration is withdrawn only if it is still this panel's, so a panel installed later
    // keeps its own.
    if (ObjectsToolPaletteServices::instance() == this)
        ObjectsToolPaletteServices::install(nullptr);
    // Clearing the pointer lets sharedInstance() build a new palette instead of returning a
    // destroyed one.
    if (s_sharedToolPanel == this)
        s_sharedToolPanel = nullptr;
}

void ToolButtonsPanel::enableButtonsInitialize()
{
    // The order matters: enabling everything last would switch undo and redo back on.
    enableAllButtons();
    enableButton(Undo, false);
    enableButton(Redo, false);
}

void ToolButtonsPanel::initToolWindow()
{
    const std::optional<QVariantMap> initial = AppDelegateState::sharedInstance().windowsInfoInitDictionary();
    initWindow(initial ? initial->value(settings::kToolWindow).toMap() : QVariantMap());
}
