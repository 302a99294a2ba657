/*
 * Turns the text of a zoom field into a zoom factor, holds a requested factor within the allowed
 * range, and lists the zoom levels stored in the settings.
 */
#include "app/windows/PageZoom.h"

#include "foundation/TextValues.h"
#include "settings/TKRSystemSettings.h"

namespace app {

float clampZoomRequest(double request)
{
    // Narrowed before the comparisons, so that a request of 0.15 equals kMinPageZoom exactly
    // instead of falling just beside it.
    const float zoom = float(request);
    if (zoom < 0)
        return zoom;
    if (zoom < kMinPageZoom)
        return kMinPageZoom;
    if (zoom > kMaxPageZoom)
        return kMaxPageZoom;
    return zoom;
}

std::optional<double> zoomRequestFromText(const QString& text)
{
    const int percent = foundation::intValue(text);
    if (percent <= 0)
        return std::nullopt;
    return percent / 100.0;
}

QStringList zoomLevelTitles(const TKRSystemSettings& settings)
{
    const QString section = QStringLiteral("ZOOMLEVEL");
    QStringList titles;
    const int count = foundation::intValue(settings.value(section, QStringLiteral("LEVELCNT")));
    for (int i = 0; i < count; ++i) {
        // A skipped level does not end the loop: stored values 50, 0 and 100 give the titles 50%
        // and 100%.
        const QString level = settings.value(section, QStringLiteral("LEVEL%1").arg(i));
        if (level.isNull() || level == QLatin1String("-1") || level == QLatin1String("0"))
            continue;
        titles.append(level + QLatin1Char('%'));
    }
    return titles;
}

} // namespace app
