/*
 * Checks the layout and ticking rules of the page choosers as plain calculations, without a
 * window. The first frame fixes margins and thumbnail size; that setup then gives the grid for
 * each visible size, and the grid's cells give the places of thumbnail, label and box. The ticking
 * rules turn a needed and a ticked count into the guidance, whose flag for further ticks decides
 * which boxes can still be flipped.
 */
#include "app/windows/PageChooserRules.h"

#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

using namespace app;

TEST(PageChooserRules, TheFirstFrameGivesMarginsAndThumbnailsForItsColumns)
{
    struct Case {
        const char* name;
        QSizeF frame;
        int columns;
        double addWidth, addHeight;
        QSizeF thumbnail;
    };
    const Case cases[] = {
        {"page deletion", {400, 300}, 2, 20, 15, {180, 135}},
        {"split pages", {600, 450}, 3, 20, 15, {180, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For 400 by 300 and two columns, each column gets 400 / 2 = 200, split into 20 of margin
        // and 180 of thumbnail. The height is divided by the same 2: 150 is 15 of margin and 135
        // of thumbnail.
        const PageChooserSetup setup = pageChooserSetup(c.frame, c.columns);
        EXPECT_DOUBLE_EQ(setup.addWidth, c.addWidth);
        EXPECT_DOUBLE_EQ(setup.addHeight, c.addHeight);
        EXPECT_EQ(setup.thumbnailSize, c.thumbnail);
        // Exactly that many columns fit the first frame.
        EXPECT_EQ(pageChooserLayout(setup, c.frame, 10).columns, c.columns);
    }
}

TEST(PageChooserRules, CellsFillRowsAndTheFrameIsNeverSmallerThanTheVisiblePart)
{
    const PageChooserSetup setup = pageChooserSetup({400, 300}, 2);
    struct Case {
        const char* name;
        QSizeF visible;
        qint64 count;
        qint64 columns;
        QSizeF frame;
    };
    const Case cases[] = {
        {"two columns, three rows", {400, 300}, 5, 2, {400, 492}},
        {"fewer pages than fill the view", {400, 300}, 1, 2, {400, 300}},
        {"wider: three columns", {650, 300}, 5, 3, {650, 328}},
        // Narrower than a cell: one column still, not none.
        {"narrower than a cell", {150, 300}, 3, 1, {200, 492}},
        {"no pages", {400, 300}, 0, 2, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five pages in two columns need three rows, 3 * 164 = 492 high. At a width of 650 three
        // whole cells of 200 fit, leaving two rows of 328 in all, and the frame keeps the full
        // 650. At 150 the single column widens the frame to 200.
        const foundation::ThumbGridGeometry g = pageChooserLayout(setup, c.visible, c.count);
        EXPECT_DOUBLE_EQ(g.cellWidth, 200);
        EXPECT_DOUBLE_EQ(g.cellHeight, 164);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.frameSize, c.frame);
        if (c.count > 2 && c.columns == 2) {
            EXPECT_EQ(g.cellRect(2), QRectF(0, 164, 200, 164)) << "the third page starts the second row";
        }
    }
}

TEST(PageChooserRules, ThumbnailLabelAndCheckBoxSitInTheirCell)
{
    const PageChooserSetup setup = pageChooserSetup({400, 300}, 2);
    const QRectF cell(200, 164, 200, 164);
    // The largest page fills the thumbnail area; a smaller one is centred in it.
    EXPECT_EQ(pageChooserThumbnailRect(cell, setup, {180, 135}), QRectF(200, 171.5, 180, 135));
    // A page 90 wide leaves 180 - 90 = 90 free, half on each side: 200 + 45 = 245. The top is 164
    // plus 7.5, half of the height margin of 15.
    EXPECT_EQ(pageChooserThumbnailRect(cell, setup, {90, 135}), QRectF(245, 171.5, 90, 135));
    // The second argument is the label's distance from the cell's left edge: 200 + 30 = 230.
    EXPECT_EQ(pageChooserLabelRect(cell, 30), QRectF(230, 314, 190, 30));
    EXPECT_EQ(pageChooserLabelBackRect(cell, 30), QRectF(230, 314, 185, 12));
    EXPECT_EQ(pageChooserLabelRect(cell, 10).left(), 210);
    // By default the box is 10 in from the left and its top is 14 above the cell's bottom: 328 -
    // 14 = 314. Being 14 high, it ends exactly at the cell's edge.
    EXPECT_EQ(pageCheckBoxRect(cell), QRect(210, 314, 14, 14));
    // Another chooser's page area with its own insets.
    EXPECT_EQ(pageCheckBoxRect(QRectF(0, 0, 300, 100), 20, 24), QRect(20, 76, 14, 14));
}

TEST(PageChooserRules, TheGuidanceCountsDownToTheNeededPagesAndNeverBelowZero)
{
    struct Case {
        qint64 ticked;
        qint64 remaining;
        bool ok;
        bool canAdd;
    };
    // Two pages must go.
    const Case cases[] = {{0, 2, false, true}, {1, 1, false, true}, {2, 0, true, false}, {3, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        // Remaining is needed minus ticked, held at zero: three ticks for two pages give 0 and not
        // -1. OK and further ticks exclude each other, as one needs remaining to be zero and the
        // other needs it above zero.
        const PageDeleteGuidance g = pageDeleteGuidance(2, c.ticked);
        EXPECT_EQ(g.remaining, c.remaining);
        EXPECT_EQ(g.okEnabled, c.ok);
        EXPECT_EQ(g.canAddDeletePage, c.canAdd);
    }
    const QString text = pageDeleteGuidanceText(pageDeleteGuidance(2, 1), 2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), platform::localized("STR_DEL_LBL"));
    using foundation::TextFormat;
    // The order of the arguments matters: first the pages still to tick, then the pages needed.
    EXPECT_EQ(lines.at(1), TextFormat::format(platform::localized("STR_DEL_DEL_NUM"),
                                              {TextFormat::Argument::ofInteger(1), TextFormat::Argument::ofInteger(2)})
                              .value_or(QString()));
}

TEST(PageChooserRules, OnlyAClickThatStartsAndEndsOnOnePageFlipsAnUsableBox)
{
    struct Case {
        const char* name;
        // Positions of the pages under the press and the release; -1 means that no page was there.
        qint64 down, up;
        bool canAdd, ticked;
        bool flips;
    };
    const Case cases[] = {
        {"same page, ticks allowed", 3, 3, true, false, true},
        {"another page", 1, 3, true, false, false},
        {"down between pages", -1, 3, true, true, false},
        {"up between pages", 3, -1, true, true, false},
        {"no more ticks, unticked", 3, 3, false, false, false},
        {"no more ticks, ticked: taken back", 3, 3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flipsPageCheckBox(c.down, c.up, c.canAdd, c.ticked), c.flips);
    }
    // A box is usable while more ticks are allowed or while it is ticked itself. Without the
    // second part, a full selection could not be changed any more.
    EXPECT_TRUE(isPageCheckBoxEnabled(true, false));
    EXPECT_FALSE(isPageCheckBoxEnabled(false, false));
    EXPECT_TRUE(isPageCheckBoxEnabled(false, true));
}
