/*
 * Checks how palette settings become a window layout, how a layout is searched for its folder
 * pane, and how the free screen area is worked out. The first tests build a nested QVariantMap of
 * settings, let makeInitialWindowInfo place the windows by priority, and compare the resulting
 * frames and tabs; later ones call the query and geometry functions directly. A placed window
 * takes its strip off the remaining area, so expected frames depend on the windows placed before
 * them. Coordinates grow upwards: a bottom strip starts at y 0, and a top strip ends at the full
 * height.
 */
#include "settings/WindowLayout.h"

#include "foundation/TKRUtils_folders.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace settings;

namespace {

// With eleven names the priorities run from 3 to 13, between ALIGN at 2 and DOCUMENT at 14. A
// twelfth name would get 14 as well and tie with the document.
const char* const kPalettes[] = {"BOX",    "ILLUST",    "STENCIL",    "MOUNT",         "SLOPY",         "PAGE",
                                 "FOLDER", "ORGANIZER", "GUIDE_LINE", "PAGE_TEMPLATE", "PIROLEX_FOLDER"};

// The worked example's settings: tool and align palettes on the left, every
// palette at the bottom in the given priority order (by default the list's), the
// document last.
QVariantMap exampleSettings(QStringList priorityOrder = {})
{
    if (priorityOrder.isEmpty())
        for (const char* name : kPalettes)
            priorityOrder.append(QLatin1String(name));
    // Position codes are text: "2" is the left side, "3" the right, "4" the bottom, and "1" goes
    // with the document, which takes what is left.
    QVariantMap position{{"TOOLBAR", "2"}, {"ALIGN", "2"}, {"DOCUMENT", "1"}};
    QVariantMap priority{{"TOOLBAR", "1"}, {"ALIGN", "2"}, {"DOCUMENT", "14"}};
    for (const char* name : kPalettes)
        position.insert(QLatin1String(name), "4");
    // Priorities must be compared as numbers. With eleven palettes they reach "13", and as text
    // "10" would sort before "3" and move the eighth palette to the front.
    for (int i = 0; i < priorityOrder.size(); ++i)
        priority.insert(priorityOrder[i], QString::number(3 + i));
    return QVariantMap{{"POSITION", position},
                       {"PRIORITY", priority},
                       {"THUMB_SIZE", QVariantMap{{"BOX", "L"}, {"FOLDER", "S"}}},
                       {"TOOLBAR", QVariantMap{{"TOOLBAR_LINE", "1"}}},
                       {"ALIGN", QVariantMap{{"ALIGN_LINE", "1"}}},
                       {"PANE_FIXED", QVariantMap{{"FIXED", "1"}}},
                       {"SHOW", QVariantMap{{"FOLDER_REFERENCE", "0"}}}};
}

// A missing key reads as 0, so the frame of an absent record is an empty rectangle at the origin
// and not an error.
QRectF frameOf(const QVariantMap& record)
{
    return QRectF(record.value("x").toDouble(), record.value("y").toDouble(), record.value("width").toDouble(),
                  record.value("height").toDouble());
}

// Each missing level gives an empty map, so isEmpty() on the result tells that the window was not
// made.
QVariantMap window(const QVariantMap& layout, int number)
{
    return layout.value("dockingWindow").toMap().value(QStringLiteral("win%1").arg(number)).toMap();
}

// The type is stored as a number on purpose: the folder pane queries do not accept a tabType given
// as text.
QVariantMap tab(qint64 type, const QString& path = {})
{
    return QVariantMap{{"tabType", type}, {"tabPath", path}, {"tabThumbSizeRate", 1.0}};
}

} // namespace

TEST(WindowLayout, WorkedExamplePlacesPalettesAroundThePageArea)
{
    // Differs from the order of kPalettes, so the tabs can come out right only if the priorities
    // are followed.
    const QStringList order = {"PAGE",  "BOX",       "FOLDER",     "ILLUST",        "STENCIL",       "MOUNT",
                               "SLOPY", "ORGANIZER", "GUIDE_LINE", "PAGE_TEMPLATE", "PIROLEX_FOLDER"};
    const QVariantMap layout = makeInitialWindowInfo(exampleSettings(order), QRectF(0, 0, 1440, 800), 15);

    // One column of 14 buttons, flush with the upper edge: 304 + 496 = 800.
    EXPECT_EQ(frameOf(layout.value("toolWindow").toMap()), QRectF(0, 304, 42, 496));
    // Starts where the tool palette ends, at x 42, and also touches the upper edge: 338 + 462 =
    // 800.
    EXPECT_EQ(frameOf(layout.value("alignWindow").toMap()), QRectF(42, 338, 42, 462));
    EXPECT_EQ(layout.value("toolWindow").toMap().value("visible").toInt(), 1);
    // Both side palettes take 42 of the width and the bottom strip 210 of the height: 1440 - 84 =
    // 1356 and 800 - 210 = 590.
    EXPECT_EQ(frameOf(layout.value("documentWindow").toMap().value("windowRect").toMap()), QRectF(84, 210, 1356, 590));
    EXPECT_FALSE(layout.contains("version"));
    EXPECT_EQ(layout.value("paletteFix"), QVariant(true));
    EXPECT_EQ(layout.value("isDisplayFolderReference"), QVariant(false));

    // Palettes that share a side share one window, so all eleven become tabs of win1 and no win2
    // exists.
    const QVariantMap win1 = window(layout, 1);
    EXPECT_EQ(frameOf(win1), QRectF(84, 0, 1356, 210));
    EXPECT_EQ(win1.value("uniqNo").toInt(), 1);
    EXPECT_EQ(win1.value("SelectedIndex").toInt(), 0);
    EXPECT_TRUE(window(layout, 2).isEmpty());
    // Runs parallel to order, so the two lists must be changed together. The 4 of FOLDER is the
    // type that the folder pane queries look for.
    const qint64 expectedTypes[] = {3, 0, 4, 12, 1, 11, 2, 9, 13, 14, 16};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(order[i].toStdString());
        EXPECT_EQ(win1.value(QStringLiteral("tab%1").arg(i + 1)).toMap().value("tabType").toLongLong(),
                  expectedTypes[i]);
    }
    // Tabs are numbered from 1 without a gap, and the first missing number marks their end.
    EXPECT_FALSE(win1.contains("tab12"));
    // BOX is second in order and has the size L, hence 1.2; FOLDER, third, has S and gets 0.8.
    const QVariantMap box = win1.value("tab2").toMap();
    EXPECT_EQ(box.value("tabPath").toString(), TKRUtils::boxRootFolderPath());
    EXPECT_DOUBLE_EQ(box.value("tabThumbSizeRate").toDouble(), 1.2);
    const QVariantMap folder = win1.value("tab3").toMap();
    EXPECT_EQ(folder.value("tabPath").toString(), QDir::homePath() + "/Pictures");
    EXPECT_DOUBLE_EQ(folder.value("tabThumbSizeRate").toDouble(), 0.8);
    EXPECT_EQ(win1.value("tab11").toMap().value("tabPath").toString(), QDir::homePath());
}

TEST(WindowLayout, ToolbarRowsThatDivideTheButtonsReshapeThePalette)
{
    struct Case {
        const char* lines; // nullptr: no TOOLBAR section
        QSizeF size;
        qint64 buttonCountWidth;
    };
    // A count that divides the 14 buttons gives a full grid of 34 * columns + 8 by 34 * rows + 20:
    // "2" makes 7 rows, so 76 x 258. The others fall back to the single column's size, yet
    // buttonCountWidth still differs: "3" stays 3, "0" becomes 1, and a missing section gives 0.
    const Case cases[] = {
        {"1", {42, 496}, 1}, {"2", {76, 258}, 2}, {"7", {246, 88}, 7},     {"14", {484, 54}, 14},
        {"3", {42, 496}, 3}, {"0", {42, 496}, 1}, {nullptr, {42, 496}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines ? c.lines : "no section");
        QVariantMap settings = exampleSettings();
        if (c.lines)
            settings.insert("TOOLBAR", QVariantMap{{"TOOLBAR_LINE", c.lines}});
        else
            settings.remove("TOOLBAR");
        const QVariantMap tool
            = makeInitialWindowInfo(settings, QRectF(0, 0, 1440, 800), 15).value("toolWindow").toMap();
        EXPECT_EQ(frameOf(tool).size(), c.size);
        EXPECT_EQ(tool.value("buttonCountWidth").toLongLong(), c.buttonCountWidth);
    }
    QVariantMap settings = exampleSettings();
    // The align palette has 13 buttons, so 13 columns make one row: 34 * 13 + 8 = 450 by 34 + 20 =
    // 54.
    settings.insert("ALIGN", QVariantMap{{"ALIGN_LINE", "13"}});
    const QVariantMap align = makeInitialWindowInfo(settings, QRectF(0, 0, 1440, 800), 15).value("alignWindow").toMap();
    EXPECT_EQ(frameOf(align).size(), QSizeF(450, 54));
}

TEST(WindowLayout, SideWindowsMakeRoomForAScrollerAndTheWalkStopsWhenSpaceRunsOut)
{
    // Tool palette first, then a left and a right column, then the document.
    QVariantMap settings = exampleSettings();
    // toMap() returns a copy, so changes reach the settings only through the insert calls below.
    QVariantMap position = settings.value("POSITION").toMap();
    QVariantMap priority = settings.value("PRIORITY").toMap();
    for (const char* name : kPalettes) {
        position.insert(QLatin1String(name), QString(name) == "BOX" ? "3" : "2");
        priority.insert(QLatin1String(name), QString(name) == "BOX" ? "4" : "3");
    }
    // Moves the align palette behind the document at 14. The left column therefore starts at 42,
    // right after the tool palette.
    priority.insert("ALIGN", "20");
    settings.insert("POSITION", position);
    settings.insert("PRIORITY", priority);

    QVariantMap layout = makeInitialWindowInfo(settings, QRectF(0, 0, 1000, 700), 15.6);
    const QVariantMap left = window(layout, 1);
    const QVariantMap right = window(layout, 2);
    EXPECT_EQ(frameOf(left), QRectF(42, 0, 284, 700)) << "15.6 + 264 + 5 cut to a whole number";
    // Ten palettes tie at priority 3 here. ILLUST is the first of them in kPalettes, whereas
    // sorting by name would put FOLDER first.
    EXPECT_EQ(left.value("tab1").toMap().value("tabType").toLongLong(), 12) << "ILLUST keeps the sorted order";
    EXPECT_EQ(frameOf(right), QRectF(1000 - 284, 0, 284, 700));
    EXPECT_EQ(right.value("tab1").toMap().value("tabType").toLongLong(), 0);
    // The document gets what the three windows leave: x is 42 + 284 = 326 and the width 1000 - 42
    // - 284 - 284 = 390.
    EXPECT_EQ(frameOf(layout.value("documentWindow").toMap().value("windowRect").toMap()), QRectF(326, 0, 390, 700));

    // Too narrow: the left column takes its frame, nothing after it gets one.
    layout = makeInitialWindowInfo(settings, QRectF(0, 0, 300, 700), 15);
    // After the tool palette only 258 of the 300 are left, but the column keeps its full 284 and
    // reaches past the area. That uses up the width, and the walk ends there.
    EXPECT_EQ(frameOf(window(layout, 1)), QRectF(42, 0, 284, 700));
    EXPECT_TRUE(window(layout, 2).isEmpty());
    EXPECT_TRUE(layout.value("documentWindow").toMap().isEmpty());
    EXPECT_TRUE(layout.value("alignWindow").toMap().isEmpty());
}

TEST(WindowLayout, TopStripsTakeTheTopAndStopOnlyWhenNoHeightIsLeft)
{
    QVariantMap settings = exampleSettings();
    QVariantMap position = settings.value("POSITION").toMap();
    for (const char* name : kPalettes)
        position.insert(QLatin1String(name), "9"); // any other value is the top
    settings.insert("POSITION", position);
    QVariantMap layout = makeInitialWindowInfo(settings, QRectF(0, 0, 1440, 800), 15);
    // The strip lies at the upper edge, 590 + 210 = 800, and the document moves down to y 0.
    EXPECT_EQ(frameOf(window(layout, 1)), QRectF(84, 590, 1356, 210));
    EXPECT_EQ(frameOf(layout.value("documentWindow").toMap().value("windowRect").toMap()), QRectF(84, 0, 1356, 590));

    // The strip needs exactly the 210 available, so it is still placed, but no height remains for
    // the document.
    layout = makeInitialWindowInfo(settings, QRectF(0, 0, 1440, 210), 15);
    EXPECT_EQ(frameOf(window(layout, 1)), QRectF(84, 0, 1356, 210));
    EXPECT_TRUE(layout.value("documentWindow").toMap().isEmpty());
}

TEST(WindowLayout, ThumbnailSizeRates)
{
    // S and L are the sizes that change the rate here. Unknown, empty and null text get the same
    // 1.0 as M.
    const std::pair<const char*, double> cases[]
        = {{"S", 0.8}, {"M", 1.0}, {"L", 1.2}, {"m", 1.0}, {"", 1.0}, {"XL", 1.0}};
    for (const auto& [size, rate] : cases) {
        SCOPED_TRACE(size);
        EXPECT_DOUBLE_EQ(getThumbnailSizeRate(QString::fromLatin1(size)), rate);
    }
    EXPECT_DOUBLE_EQ(getThumbnailSizeRate(QString()), 1.0);
}

TEST(WindowLayout, PaletteWindowNamesAreComparedIgnoringCase)
{
    // The unknown name is skipped without using up a number, so Mount becomes tab2. Its size is
    // found under "MOUNT" although the name is written differently.
    const QVariantMap win = getDockingWindowDictionary({"page_template", "Nonsense", "Mount"},
                                                       QRectF(1.9, -2.5, 100.7, 50), 7, QVariantMap{{"MOUNT", "L"}});
    // Fractions are cut towards zero, not rounded down: -2.5 becomes -2, where a floor would give
    // -3.
    EXPECT_EQ(frameOf(win), QRectF(1, -2, 100, 50));
    EXPECT_EQ(win.value("uniqNo").toLongLong(), 7);
    EXPECT_EQ(win.value("tab1").toMap().value("tabType").toLongLong(), 14);
    EXPECT_EQ(win.value("tab1").toMap().value("tabPath").toString(), TKRUtils::pageTemplateRootFolderPath());
    EXPECT_EQ(win.value("tab2").toMap().value("tabType").toLongLong(), 11);
    EXPECT_DOUBLE_EQ(win.value("tab2").toMap().value("tabThumbSizeRate").toDouble(), 1.2);
    EXPECT_FALSE(win.contains("tab3"));
}

TEST(WindowLayout, FolderPaneQueriesFindTheFirstFolderTab)
{
    const QVariantMap layout{
        {"dockingWindow",
         QVariantMap{
             {"win1", QVariantMap{{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}, {"tab1", tab(0)}}},
             {"win2",
              QVariantMap{
                  {"x", 10.5}, {"y", 20}, {"width", 30}, {"height", 40}, {"tab1", tab(3)}, {"tab2", tab(4, "/a")}}},
             {"win3", QVariantMap{{"tab1", tab(4, "/b")}}}}}};
    qint64 count = -1;
    EXPECT_TRUE(checkFolderPaneExists(layout, &count));
    // The count covers all three windows although the search already succeeds in win2.
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(getFolderPaneTabDic(layout));
    EXPECT_EQ(getFolderPaneTabDic(layout)->value("tabPath").toString(), "/a");
    // The frame is handed back as stored: 10.5 keeps its fraction, unlike the frames of newly made
    // windows.
    EXPECT_EQ(getDockingWindowRectWithFolderPane(layout), QRectF(10.5, 20, 30, 40));
}

TEST(WindowLayout, FolderPaneQueriesTreatMalformedEntriesAsMissing)
{
    struct Case {
        const char* name;
        std::optional<QVariantMap> layout;
        bool exists;
        qint64 count; // 99: left untouched
        QRectF rect;
    };
    // Windows and tabs are read in number order up to the first entry that is no dictionary, so a
    // folder tab behind a broken win1 or tab1 is not found. The count is written only once
    // dockingWindow proves to be a dictionary; a broken win1 then gives 0, a broken tab1 still 1.
    // In the frame, text and lists read as 0 while true reads as 1.
    const Case cases[] = {
        {"no layout", std::nullopt, false, 99, QRectF()},
        {"no dockingWindow", QVariantMap{}, false, 99, QRectF()},
        {"dockingWindow is no dictionary", QVariantMap{{"dockingWindow", "win1"}}, false, 99, QRectF()},
        {"win1 is no dictionary",
         QVariantMap{{"dockingWindow", QVariantMap{{"win1", 5}, {"win2", QVariantMap{{"tab1", tab(4)}}}}}}, false, 0,
         QRectF()},
        {"tab1 is no dictionary ends the tabs",
         QVariantMap{{"dockingWindow", QVariantMap{{"win1", QVariantMap{{"tab1", "x"}, {"tab2", tab(4)}}}}}}, false, 1,
         QRectF()},
        {"tabType as text is no number",
         QVariantMap{{"dockingWindow", QVariantMap{{"win1", QVariantMap{{"tab1", QVariantMap{{"tabType", "4"}}}}}}}},
         false, 1, QRectF()},
        {"frame values that are no number read 0",
         QVariantMap{
             {"dockingWindow",
              QVariantMap{
                  {"win1",
                   QVariantMap{
                       {"x", "12"}, {"y", QVariantList{}}, {"width", 5}, {"height", true}, {"tab1", tab(4)}}}}}},
         true, 1, QRectF(0, 0, 5, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 count = 99;
        EXPECT_EQ(checkFolderPaneExists(c.layout, &count), c.exists);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(getFolderPaneTabDic(c.layout).has_value(), c.exists);
        EXPECT_EQ(getDockingWindowRectWithFolderPane(c.layout), c.rect);
    }
}

TEST(WindowLayout, OnlyAStoredRecordAboveVersionFiveIsUsed)
{
    // The version must be a number greater than 5: 7.0 passes, the text "7" does not. A usable
    // record wrapped in a list is refused too.
    const std::pair<QVariant, bool> cases[] = {
        {QVariantMap{{"version", 6}}, true},
        {QVariantMap{{"version", 7.0}}, true},
        {QVariantMap{{"version", 5}}, false},
        {QVariantMap{{"version", "7"}}, false},
        {QVariantMap{}, false},
        {QVariantList{QVariantMap{{"version", 6}}}, false},
        {QVariant(), false},
    };
    int i = 0;
    for (const auto& [stored, usable] : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(usableWindowsInfo(stored).has_value(), usable);
    }
}

TEST(WindowLayout, FreeDisplaySpaceKeepsTheLargerSideOfEachPalette)
{
    const QRectF area(0, 0, 1440, 800);
    struct Case {
        const char* name;
        QList<QRectF> palettes;
        QRectF expected;
    };
    // A palette cuts the area down to the larger side it leaves free. At x 600 to 900 it leaves
    // 600 on the left and 540 on the right, so the left stays; at 570 to 870 both sides have 570
    // and the left wins the tie. Each further palette cuts what the one before left. One that
    // leaves no side free changes nothing.
    const Case cases[] = {
        {"no palettes", {}, area},
        {"palette in the middle of a wide screen", {QRectF(600, 100, 300, 600)}, QRectF(0, 0, 600, 800)},
        {"right side strictly wider", {QRectF(500, 100, 300, 600)}, QRectF(800, 0, 640, 800)},
        {"equal sides keep the left", {QRectF(570, 100, 300, 600)}, QRectF(0, 0, 570, 800)},
        {"bottom strip leaves the top", {QRectF(0, 0, 1440, 210)}, QRectF(0, 210, 1440, 590)},
        {"touching palette is no cut", {QRectF(1440, 0, 200, 800)}, area},
        {"cuts add up", {QRectF(0, 0, 1440, 210), QRectF(1200, 210, 240, 590)}, QRectF(0, 210, 1200, 590)},
        {"covering palette leaves the area", {QRectF(-10, -10, 2000, 2000)}, area},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(freeDisplaySpaceFrame(area, c.palettes), c.expected);
    }
}

TEST(WindowLayout, LayoutAreaReachesUpToThePropertyWindow)
{
    // The height runs from the area's own y to the y of the property window: 800 - 40 = 760. A
    // missing rectangle counts as zeros, which gives a height of 0 without the property window and
    // a width of 0 without the screen area.
    EXPECT_EQ(layoutArea(QRectF(0, 40, 1440, 860), QRectF(0, 800, 1440, 60)), QRectF(0, 40, 1440, 760));
    EXPECT_EQ(layoutArea(QRectF(0, 0, 1440, 860), std::nullopt), QRectF(0, 0, 1440, 0));
    EXPECT_EQ(layoutArea(std::nullopt, QRectF(0, 800, 1440, 60)), QRectF(0, 0, 0, 800));
}
