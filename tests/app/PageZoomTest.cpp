/*
 * Checks how zoom values are limited, read from typed text and listed as menu titles from the
 * system settings.
 */
#include "app/windows/PageZoom.h"

#include "settings/TKRSystemSettings.h"

#include <gtest/gtest.h>

// Zero is not negative, so it is raised to the minimum of 0.15 and does not mean fit; -1 passes
// through unclamped.
TEST(PageZoom, RequestsClampToRangeAndNegativeMeansFit)
{
    const struct {
        double request;
        float zoom;
    } cases[] = {{0.1, 0.15f}, {5, 4.0f}, {-1, -1.0f}, {0, 0.15f}, {1.25, 1.25f}, {4, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(app::clampZoomRequest(c.request), c.zoom);
    }
}

// Reading stops at the first character that is not a digit, so 75.5 gives 75 percent, or 0.75.
// Text without a leading number above zero gives no value.
TEST(PageZoom, FieldTextGivesLeadingWholePercent)
{
    EXPECT_EQ(app::zoomRequestFromText(QStringLiteral("150%")), 1.5);
    EXPECT_EQ(app::zoomRequestFromText(QStringLiteral("75.5")), 0.75);
    for (const char* bad : {"abc", "", "0%", "-20%"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::zoomRequestFromText(QString::fromUtf8(bad)).has_value());
    }
}

// Without settings the list is empty. Of the four levels, -1 and 0 are left out, so two titles
// remain in their stored order.
TEST(PageZoom, LevelsSkipFitAndCustom)
{
    TKRSystemSettings settings;
    EXPECT_TRUE(app::zoomLevelTitles(settings).isEmpty());
    settings.setSystemSettingTKRDic(
        {{QStringLiteral("ZOOMLEVEL"), QVariantMap{{QStringLiteral("LEVELCNT"), QStringLiteral("4")},
                                                  {QStringLiteral("LEVEL0"), QStringLiteral("-1")},
                                                  {QStringLiteral("LEVEL1"), QStringLiteral("50")},
                                                  {QStringLiteral("LEVEL2"), QStringLiteral("100")},
                                                  {QStringLiteral("LEVEL3"), QStringLiteral("0")}}}});
    EXPECT_EQ(app::zoomLevelTitles(settings), (QStringList{QStringLiteral("50%"), QStringLiteral("100%")}));
}
