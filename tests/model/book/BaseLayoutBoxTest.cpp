#include "model/book/BaseLayoutBox.h"

#include "model/book/BookPaletteServices.h"

#include "PageFixtures.h"

#include <gtest/gtest.h>

namespace {

// A 4000 x 2000 pixel page with one box area "ABC" of one mount area whose
// maximum area is 3800 x 1900 pixels.
TKRPageObject boxPage(const QString& boxAreaId = "ABC")
{
    const QRectF area(100, 50, 3800, 1900);
    QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, "{4000, 2000}"}, {book::kDPI, "254"}}}};
    info.insert(book::kBoxArea, QVariantList{QVariantMap{
                                    {book::kBoxArea, boxAreaId},
                                    {book::kBoxMountArea, QVariantList{bookfixtures::mountArea("Left", area, area)}}}});
    return TKRPageObject(0, info, nullptr);
}

// One box over the left half of the top fifth.
TKRBoxTemplate::Template topBox(const QString& id = "abc", const QString& offset = "left")
{
    return {{"information", {{"boxid", id}}},
            {"num1", {{"offset", offset}, {"x1", "0"}, {"x2", "50"}, {"y1", "0"}, {"y2", "20"}, {"rotate", "0"}}}};
}

class FixedPaletteSize : public BookPaletteServices {
public:
    QSizeF maxPageSize() const override { return {2000, 1000}; }
};

bool isWhite(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

} // namespace

class BaseLayoutBoxTest : public pagefixtures::PageTest {};

TEST_F(BaseLayoutBoxTest, AnUnmatchedTemplateHasNothingToShow)
{
    struct Case {
        const char* name;
        QString pageId;
        QString offset;
    };
    for (const Case& c : {Case{"no box area with the id", "XYZ", "left"}, Case{"no mount area with the offset", "ABC", "right"}}) {
        SCOPED_TRACE(c.name);
        TKRPageObject p = boxPage(c.pageId);
        BaseLayoutBox box;
        box.setBoxInfo(topBox("abc", c.offset));
        EXPECT_TRUE(box.isUsableBox());
        box.makeBoxImage(p);
        EXPECT_TRUE(box.isMakeImage());
        EXPECT_FALSE(box.boxInfoArray());
        EXPECT_FALSE(box.isVisible(p.getBoxAreaArray()));
        if (c.pageId == "XYZ") {
            EXPECT_TRUE(box.layoutBoxImage().isNull());
            EXPECT_EQ(box.size(), QSizeF(0, 0));
        }
    }
    BaseLayoutBox empty;
    EXPECT_FALSE(empty.isUsableBox());
}

TEST_F(BaseLayoutBoxTest, ScalesTheLongerPageSideToOneHundredPoints)
{
    TKRPageObject p = boxPage();
    BaseLayoutBox box;
    box.setBoxInfo(topBox());
    box.makeBoxImage(p);
    EXPECT_DOUBLE_EQ(box.ratio(), 0.025);
    EXPECT_EQ(box.drawArea(), QRectF(100, 50, 3800, 1900));
    EXPECT_EQ(box.size(), QSizeF(95, 47));
    EXPECT_TRUE(box.isVisible(p.getBoxAreaArray())) << "ids compare ignoring case";

    // The palette's page size wins over the page's own.
    FixedPaletteSize palette;
    BookPaletteServices::Scoped installed(&palette);
    box.resetLayoutBoxImage();
    EXPECT_FALSE(box.isMakeImage());
    EXPECT_TRUE(box.layoutBoxImage().isNull());
    box.makeBoxImage(p);
    EXPECT_DOUBLE_EQ(box.ratio(), 0.05);
    EXPECT_EQ(box.size(), QSizeF(190, 95));
}

TEST_F(BaseLayoutBoxTest, TheMirrorFlagsChooseAmongFourPreparedVariants)
{
    TKRPageObject p = boxPage();
    BaseLayoutBox box;
    box.setBoxInfo(topBox());
    box.makeBoxImage(p);

    const auto asIs = box.boxInfoArray();
    ASSERT_TRUE(asIs);
    ASSERT_EQ(asIs->size(), 1);
    EXPECT_NEAR(asIs->first().rect.x(), 0, 1e-6);
    EXPECT_NEAR(asIs->first().rect.y(), 0, 1e-6);
    EXPECT_NEAR(asIs->first().rect.width(), 47.5, 1e-6);
    EXPECT_NEAR(asIs->first().rect.height(), 9.5, 1e-6);
    EXPECT_FALSE(asIs->first().fit);

    box.setVerticalReverse(true);
    const auto third = box.boxInfoArray();
    ASSERT_TRUE(third);
    EXPECT_NEAR(third->first().rect.x(), 0, 1e-6);
    EXPECT_NEAR(third->first().rect.bottom(), 47.5, 1e-6) << "top-bottom mirror";
    box.setHorizontalReverse(true);
    EXPECT_NEAR(box.boxInfoArray()->first().rect.right(), 95, 1e-6);

    // Render probe: the preview shows the page upright.
    box.setVerticalReverse(false);
    box.setHorizontalReverse(false);
    const QImage top = box.layoutBoxImage();
    ASSERT_EQ(top.size(), QSize(95, 47));
    EXPECT_FALSE(isWhite(top, 20, 4)) << "the box at the top of the page is at the top of its preview";
    EXPECT_TRUE(isWhite(top, 20, 40));
    EXPECT_TRUE(isWhite(top, 80, 4));
    EXPECT_EQ(top.pixelColor(0, 0), QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3)) << "the outline";
    box.setVerticalReverse(true);
    const QImage bottom = box.layoutBoxImage();
    EXPECT_TRUE(isWhite(bottom, 20, 4));
    EXPECT_FALSE(isWhite(bottom, 20, 42));
}
