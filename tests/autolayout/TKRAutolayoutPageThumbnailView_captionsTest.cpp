/*
 * Checks the caption rules of the page thumbnail view: the text a caption gets, the rectangle it
 * is moved to, and how the caption list reads when empty. The first two are static functions run
 * over tables of input and expected result, so a further case is one more row; the last needs a
 * view object.
 */
#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "model/objects/TKRTextObject.h"

#include <gtest/gtest.h>

using CaptionView = TKRAutolayoutPageThumbnailView;

TEST(AutolayoutCaptionRules, CaptionTextByType)
{
    struct Row {
        QString path;
        QString sequence;
        qint64 number;
        int type;
        QString expected;
    };
    // Type 1 drops the last suffix, so a.b.jpg gives a.b, and a leading dot starts no suffix. Type
    // 3 puts the number in for each mark, so ## with 12 gives 1212, and printf signs stay plain
    // text. An empty path gives no caption.
    const Row rows[] = {
        {"/photos/IMG_0001.JPG", "No.#", 12, 1, "IMG_0001"},
        {"/photos/IMG_0001.JPG", "No.#", 12, 2, "IMG_0001.JPG"},
        {"/photos/IMG_0001.JPG", "No.#", 12, 0, ""},
        {"/photos/IMG_0001.JPG", "No.#", 12, 7, ""},
        {"/photos/a.b.jpg", "", 0, 1, "a.b"},
        {"/photos/.hidden", "", 0, 1, ".hidden"},
        {"/photos/IMG_0001.JPG", "No.#", 12, 3, "No.12"},
        {"/photos/IMG_0001.JPG", "##", 12, 3, "1212"},
        {"/photos/IMG_0001.JPG", "No.#", -3, 3, "No.-3"},
        {"/photos/IMG_0001.JPG", "Photo", 12, 3, "Photo"},
        {"/photos/IMG_0001.JPG", "%d%s%n #", 5, 3, "%d%s%n 5"},
        {"", "No.#", 12, 3, ""},
        {QString(), "No.#", 12, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.path + " " + row.sequence + " type " + QString::number(row.type)).toStdString());
        EXPECT_EQ(CaptionView::getCaptionTextName(row.path, row.sequence, row.number, row.type, "#"), row.expected);
    }
}

TEST(AutolayoutCaptionRules, CaptionRectangleByPositionAndSide)
{
    const QRectF page(0, 0, 254000, 177800);
    const QRectF text(0, 0, 12000, 5000);
    struct Row {
        const char* name;
        QRectF box;
        int layout;
        int inout;
        qint64 adjust;
        QRectF expected;
    };
    // Layouts 0 to 2 are top right, centre and left; 3 to 5 are bottom left, centre and right.
    // Inside bottom centre: x = 10000 + (40000 - 12000) / 2 = 24000, y = 50000 - 5000 - 1 = 44999.
    // Outside top at y 0 gives -5001, held at 0; at the lower end y stops at 177800 - 5000 =
    // 172800.
    const Row rows[] = {
        {"bottom centre inside", {10000, 20000, 40000, 30000}, 4, 0, 1, {24000, 44999, 12000, 5000}},
        {"top right outside", {10000, 20000, 40000, 30000}, 0, 1, 2, {38000, 14998, 12000, 5000}},
        {"top left inside", {10000, 20000, 40000, 30000}, 2, 0, 1, {10000, 20001, 12000, 5000}},
        {"bottom right outside", {10000, 20000, 40000, 30000}, 5, 1, 1, {38000, 50001, 12000, 5000}},
        {"outside top at y 0", {10000, 0, 40000, 30000}, 1, 1, 1, {24000, 0, 12000, 5000}},
        {"inside top above the page", {10000, -10, 40000, 30000}, 1, 0, 1, {24000, 0, 12000, 5000}},
        {"outside bottom at the page's end", {10000, 147800, 40000, 30000}, 3, 1, 1, {10000, 172800, 12000, 5000}},
        {"inside bottom below the page", {10000, 160000, 40000, 30000}, 4, 2, 1, {24000, 172800, 12000, 5000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CaptionView::moveTextObjectDrawRect(text, row.box, page, row.layout, row.inout, row.adjust),
                  row.expected);
    }
    // Placed off the origin, so that a layout outside 0 to 5 is seen to return the rectangle
    // untouched.
    const QRectF placed(3, 4, 12000, 5000);
    for (int layout : {6, -1}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(CaptionView::moveTextObjectDrawRect(placed, {10000, 20000, 40000, 30000}, page, layout, 1, 1), placed);
    }
}

TEST(AutolayoutCaptionRules, AnEmptyCaptionListLeavesNone)
{
    CaptionView view;
    EXPECT_FALSE(view.captionTextArray().has_value());
    view.setCaptionTextArray({std::make_shared<TKRTextObject>()});
    ASSERT_TRUE(view.captionTextArray().has_value());
    EXPECT_EQ(view.captionTextArray()->size(), 1);
    // An empty list is stored as no value, so a reader has one state to test for, not two.
    view.setCaptionTextArray({});
    EXPECT_FALSE(view.captionTextArray().has_value());
}
