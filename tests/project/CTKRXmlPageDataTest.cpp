/*
 * Pins the values that a fresh object record and a fresh page start with, and which members of a
 * used page Clear touches. Code that fills only some fields of a record leaves the others at these
 * starting values.
 */
#include "project/CTKRXmlPageData.h"

#include <gtest/gtest.h>

TEST(CTKRXmlPageData, ANewObjectRecordHasItsStartingValues)
{
    const TTKRObjectData object;
    EXPECT_EQ(object.type, -1);
    EXPECT_EQ(object.reverse, 3);
    EXPECT_TRUE(object.pict.movable);
    EXPECT_EQ(object.pict.organizerIndex, -1);
    EXPECT_EQ(object.pict.decorationKind, -1);
    const DropShadowData& shadow = object.dropShadow.param;
    // Compared as one list, so a failure shows all five numbers together.
    EXPECT_EQ(std::vector<qint64>({shadow.size, shadow.length, shadow.transparency, shadow.diffusion, shadow.rotate}),
              std::vector<qint64>({100, 10, 50, 5, -45}));
    EXPECT_EQ(object.effect.param.gamma, 1.0);
    // The mix starts neutral: each colour takes 100 of its own channel.
    const ChannelMixData& mix = object.effect.param.channelMix;
    EXPECT_EQ(mix.red.r, 100);
    EXPECT_EQ(mix.green.g, 100);
    EXPECT_EQ(mix.blue.b, 100);
    // Only the sum of the three grey shares is fixed here.
    EXPECT_EQ(mix.gray.r + mix.gray.g + mix.gray.b, 300);
    EXPECT_EQ(object.transparent.param.fadeIn, 100);
    EXPECT_EQ(object.overlay.param.fadeIn, 0);
    // The parameters above have their values although every one of these effects starts switched
    // off.
    EXPECT_FALSE(object.dropShadow.enable || object.keyLine.enable || object.effect.enable || object.overlay.enable
                 || object.transparent.enable);

    const CTKRXmlPageData page;
    EXPECT_EQ(page.payloadMode, -1);
    EXPECT_EQ(page.guideOrigin, QPointF(0, 0));
    EXPECT_EQ(page.guideScale, 1);
    EXPECT_FALSE(page.guideFit);
}

TEST(CTKRXmlPageData, ClearEmptiesTheListsAndBoardPathsAndKeepsTheRest)
{
    // Filled before the call so that kept and emptied members can be told apart: payloadMode, for
    // one, is 4 here and would fall back to -1 if Clear replaced the page with a new one.
    CTKRXmlPageData page;
    page.pageID = "P";
    page.pageFileID = "F";
    page.layoutPath = "/layouts/a.ini";
    page.proofSystem.proofNum = 4;
    page.bookInfo.bookType = "bdp";
    page.payloadMode = 4;
    page.folderPath = "/books";
    page.version = 28;
    page.templateDefault = true;
    page.board = {"/orig.png", "/cache/b.png", true, 2, "QUJD"};
    page.objects.emplace_back();
    page.guideLines.push_back({1, 500});
    page.sloppyBorders.push_back(std::make_shared<CTKRDecoration>());
    page.masks.push_back(std::make_shared<CTKRDecoration>());
    page.organizers.emplace_back();
    page.groups.emplace_back();
    page.fillAreaColors.push_back(0xFF);

    page.Clear();

    EXPECT_TRUE(page.objects.empty() && page.guideLines.empty() && page.sloppyBorders.empty() && page.masks.empty()
                && page.organizers.empty() && page.groups.empty() && page.fillAreaColors.empty());
    // The board is cleared only in part: both paths go, while the split count stays at 2.
    EXPECT_TRUE(page.board.originalPath.empty() && page.board.filePath.empty());
    EXPECT_EQ(page.board.splitCount, 2);
    EXPECT_EQ(page.pageID, "P");
    EXPECT_EQ(page.pageFileID, "F");
    EXPECT_EQ(page.layoutPath, "/layouts/a.ini");
    EXPECT_EQ(page.proofSystem.proofNum, 4);
    EXPECT_EQ(page.bookInfo.bookType, "bdp");
    EXPECT_EQ(page.payloadMode, 4);
    EXPECT_EQ(page.folderPath, "/books");
    EXPECT_EQ(page.version, 28);
    EXPECT_TRUE(page.templateDefault);
}
