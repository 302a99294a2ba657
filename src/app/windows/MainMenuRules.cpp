/*
 * Turns an action name and a state snapshot into enabled and tick flags, and turns zoom settings,
 * titles and typed percentages into menu entries and scales, all without widgets. Nothing is kept
 * between calls, so a result depends on the arguments, the menu's table and the zoom limits.
 */
#include "app/windows/MainMenuRules.h"

#include "app/windows/MainMenuTable.h"
#include "app/windows/PageZoom.h"
#include "foundation/TextValues.h"
#include "settings/TKRSystemSettings.h"

namespace app {

MenuItemValidation validateMenuItem(const QString& action, const MenuSnapshot& state)
{
    MenuItemValidation validation;
    // An action with no row, or a row with no rule, keeps the defaults: disabled and without a
    // tick.
    if (const MainMenuRow* row = mainMenuRow(action); row && row->rule)
        validation = row->rule(state);
    // The autolayout's photo-list worker must not be raced by anything the menu starts.
    if (state.autolayoutBusy)
        validation.enabled = false;
    return validation;
}

QList<ZoomMenuEntry> zoomMenuEntries(const TKRSystemSettings& settings)
{
    const QString section = QStringLiteral("ZOOMLEVEL");
    const int count = foundation::intValue(settings.value(section, QStringLiteral("LEVELCNT")));
    if (count <= 0)
        return {{ZoomMenuEntry::Fit, {}}, {ZoomMenuEntry::Input, {}}};
    // A count of 3 with "-1", "50" and a missing third level gives two entries: fit, then level
    // "50".
    QList<ZoomMenuEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString level = settings.value(section, QStringLiteral("LEVEL%1").arg(i));
        // A count above the levels present lists those present.
        if (level.isNull())
            continue;
        if (level == QLatin1String("-1"))
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Fit, {}});
        else if (level == QLatin1String("0"))
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Input, {}});
        else if (foundation::floatValue(level) > 0)
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Level, level});
    }
    return entries;
}

// A title of "150%" gives 1.5.
float scaleOfZoomTitle(const QString& title) { return foundation::floatValue(title) / 100.0f; }

float scaleOfZoomInput(float percent)
{
    const float scale = percent / 100.0f;
    if (scale < kMinPageZoom)
        return kMinPageZoom;
    if (scale > kMaxPageZoom)
        return kMaxPageZoom;
    return scale;
}

} // namespace app
