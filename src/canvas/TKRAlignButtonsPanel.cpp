/*
 * Supplies the palette of align, fit and equalize buttons and turns clicks into notifications. A
 * button's object name carries its index, and that index selects the row of kActions giving the
 * notification to post and its one parameter, so the view itself moves no objects. The panel
 * around it is a shared instance, built on first request from the stored settings and forgotten
 * again when it is destroyed.
 */
#include "canvas/TKRAlignButtonsPanel.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

namespace {

// Derives three image names from one: Obj_Sort01 gives Obj_Sort01, Obj_Sort01_on and
// Obj_Sort01_ac.
canvas::PaletteButtonSpec buttonSpec(const char* image, const char* toolTipKey)
{
    const QString name = QLatin1String(image);
    return {name, name + QStringLiteral("_on"), name + QStringLiteral("_ac"), QLatin1String(toolTipKey), false};
}

// Differs from buttonSpec only in the first image name, which takes a _def suffix.
canvas::PaletteButtonSpec equalizeButton(const char* image, const char* toolTipKey)
{
    const QString name = QLatin1String(image);
    return {name + QStringLiteral("_def"), name + QStringLiteral("_on"), name + QStringLiteral("_ac"),
            QLatin1String(toolTipKey), false};
}

struct AlignAction {
    // Points to the name instead of copying it. It is read only when posting, so this table does
    // not need the strings to be constructed before it.
    const QString* name;
    const char* typeKey;
    int type;
};

// Rows must stay in the order of the buttons in spec(), since both are reached by the same index.
// Index 9, for example, is Obj_Align02 and sends alignType 2. A missing row would leave a null
// name for performAction to dereference.
const AlignAction kActions[TKRAlignButtonsView::kButtonCount] = {
    {&canvas::kPullObjects, "pullType", 1},
    {&canvas::kPullObjects, "pullType", 2},
    {&canvas::kPullObjects, "pullType", 3},
    {&canvas::kPullObjects, "pullType", 4},
    {&canvas::kPullObjects, "pullType", 5},
    {&canvas::kPullObjects, "pullType", 6},
    {&canvas::kFitObjects, "fitType", 1},
    {&canvas::kFitObjects, "fitType", 2},
    {&canvas::kFitObjects, "fitType", 3},
    {&canvas::kAlignObjects, "alignType", 2},
    {&canvas::kAlignObjects, "alignType", 1},
    {&canvas::kEquazlizeObjects, "equalizeType", 1},
    {&canvas::kEquazlizeObjects, "equalizeType", 2},
};

TKRAlignButtonsPanel* s_sharedInstance = nullptr;

} // namespace

TKRAlignButtonsView::TKRAlignButtonsView(int buttonCountWidth, QWidget* parent)
    : ButtonPaletteView(spec(), buttonCountWidth, parent)
{
    setEnabledAll(false);
}

const canvas::ButtonPaletteSpec& TKRAlignButtonsView::spec()
{
    // Built once on the first call; the view and the panel constructors both use this same object.
    static const canvas::ButtonPaletteSpec kSpec{
        {
            buttonSpec("Obj_Sort01", "STR_ALIGNMENT_HORIZONTAL_LEFT_BTN"),
            buttonSpec("Obj_Sort02", "STR_ALIGNMENT_HORIZONTAL_CENTER_BTN"),
            buttonSpec("Obj_Sort03", "STR_ALIGNMENT_HORIZONTAL_RIGHT_BTN"),
            buttonSpec("Obj_Sort04", "STR_ALIGNMENT_VERTICAL_TOP_BTN"),
            buttonSpec("Obj_Sort05", "STR_ALIGNMENT_VERTICAL_CENTER_BTN"),
            buttonSpec("Obj_Sort06", "STR_ALIGNMENT_VERTICAL_BOTTOM_BTN"),
            buttonSpec("Obj_Size01", "STR_FITTING_WIDTH_BTN"),
            buttonSpec("Obj_Size02", "STR_FITTING_HEIGHT_BTN"),
            buttonSpec("Obj_Size03", "STR_FITTING_SIZE_BTN"),
            buttonSpec("Obj_Align02", "STR_ALIGN_VERTICAL_BTN"),
            buttonSpec("Obj_Align01", "STR_ALIGN_HORIZONTAL_BTN"),
            equalizeButton("Obj_Equalize01", "STR_ALIGN_HORIZONTAL_EQUABLE_BTN"),
            equalizeButton("Obj_Equalize02", "STR_ALIGN_VERTICAL_EQUABLE_BTN"),
        },
        kSizeLimit,
        "ALIGN",
        "ALIGN_LINE",
    };
    return kSpec;
}

void TKRAlignButtonsView::alignButtonActions(MouseOverButton* sender)
{
    bool ok = false;
    // A name that is not a number converts to 0, which is a valid index, so ok decides whether to
    // act.
    const int index = sender ? sender->objectName().toInt(&ok) : -1;
    if (ok)
        performAction(index);
}

void TKRAlignButtonsView::performAction(int index)
{
    if (index < 0 || index >= kButtonCount)
        return;
    const AlignAction& action = kActions[index];
    // Index 7, for instance, posts kFitObjects with fitType 2.
    platform::NotificationCenter::defaultCenter().post(*action.name, this,
                                                       {{QLatin1String(action.typeKey), action.type}});
}

bool TKRAlignButtonsView::validateMenuItem(int tag) const
{
    switch (tag) {
    case 0:
    case 1:
        return true;
    case 2: {
        const CanvasShellServices* shell = CanvasShellServices::instance();
        // Without an installed shell the item is disabled.
        return shell && shell->isMainWindowPageWindow();
    }
    default:
        return false;
    }
}

TKRAlignButtonsPanel& TKRAlignButtonsPanel::sharedInstance()
{
    // The settings are read only when the panel is created; later calls return the same panel
    // unchanged.
    if (!s_sharedInstance) {
        auto& state = AppDelegateState::sharedInstance();
        s_sharedInstance = new TKRAlignButtonsPanel(TKRSystemSettings::sharedInstance().systemSettingTKRDic(),
                                                    state.windowsInfoDictionary());
    }
    return *s_sharedInstance;
}

TKRAlignButtonsPanel* TKRAlignButtonsPanel::existingInstance()
{
    return s_sharedInstance;
}

TKRAlignButtonsPanel::TKRAlignButtonsPanel(const QVariantMap& systemSettings,
                                           const std::optional<QVariantMap>& windowsInfo)
    : ButtonPalettePanel(new TKRAlignButtonsView(canvas::storedButtonCountWidth(windowsInfo, settings::kAlignWindow)),
                         TKRAlignButtonsView::spec(), systemSettings)
    , m_alignBarPanelView(static_cast<TKRAlignButtonsView*>(paletteView()))
{
}

TKRAlignButtonsPanel::~TKRAlignButtonsPanel()
{
    // Clearing the pointer makes existingInstance return null and lets sharedInstance build a new
    // panel.
    if (s_sharedInstance == this)
        s_sharedInstance = nullptr;
}

void TKRAlignButtonsPanel::initAlignWindow()
{
    const std::optional<QVariantMap> initial = AppDelegateState::sharedInstance().windowsInfoInitDictionary();
    // Without initial window information the window is set up from an empty map.
    initWindow(initial ? initial->value(settings::kAlignWindow).toMap() : QVariantMap());
}
