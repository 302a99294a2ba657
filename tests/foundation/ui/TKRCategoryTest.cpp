/*
 * Checks TKRCategory, a named group of thumbnail items with a label: how the label and its text
 * are placed, how items enter and leave the list, and how a folder is cut from an item's path.
 */
#include "foundation/ui/TKRCategory.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<BaseThumbnailItem> categoryTestItem(const QString& path)
{
    auto item = std::make_shared<BaseThumbnailItem>();
    item->setFilePath(path);
    return item;
}

} // namespace

TEST(TKRCategoryTest, LabelIsMeasuredAndCappedAt400)
{
    TKRCategory category(QStringLiteral("/photos/summer"));
    // The label takes only y and height from this rectangle: 38.7 is cut to 38, x is 10, and the
    // width of 600 gives way to the text's width plus 16, rounded up.
    category.setTagRect(QRectF(0.5, 38.7, 600, 19));
    const QFontMetricsF metrics(TKRCategory::tagFont());
    const QRectF label = category.tagDrawRect(metrics);
    EXPECT_EQ(label.x(), 10);
    EXPECT_EQ(label.y(), 38);
    EXPECT_EQ(label.height(), 19);
    EXPECT_EQ(label.width(), std::ceil(metrics.horizontalAdvance(category.category()) + 16));

    // A name wider than 384 points: the label stops at 400, its text is elided.
    const QString longName = QString(200, QLatin1Char('W'));
    ASSERT_GT(metrics.horizontalAdvance(longName), 384);
    EXPECT_EQ(category.tagDrawRect(metrics, longName).width(), 400);
    // The text is inset by 4 on both sides, 400 - 8 = 392, and centred in height: (19 - 15) / 2 =
    // 2.
    EXPECT_EQ(TKRCategory::tagTextRect(QRectF(10, 0, 400, 19), 15), QRectF(14, -(15.0 - 19) / 2, 392, 15));
}

TEST(TKRCategoryTest, ItemsAreInsertedAndRemovedByPathOrIdentity)
{
    TKRCategory category;
    EXPECT_TRUE(category.category().isNull());
    EXPECT_EQ(category.tagRect(), QRectF());
    const auto a = categoryTestItem(QStringLiteral("/p/a.jpg"));
    const auto b = categoryTestItem(QStringLiteral("/p/b.jpg"));
    // Same path as a but another object, which separates the lookups by path from those by
    // identity.
    const auto a2 = categoryTestItem(QStringLiteral("/p/a.jpg"));
    const auto upper = categoryTestItem(QStringLiteral("/p/A.jpg"));
    category.addViewArray(a);
    category.addViewArray(b);
    category.insertViewArray(a2, 99); // clamped: appended
    category.insertViewArray(upper, -3);
    EXPECT_EQ(category.viewArray(), (TKRCategory::ItemList{upper, a, b, a2}));
    // The search goes by pointer: by path it would have stopped at a, index 1.
    EXPECT_EQ(category.indexOfItem(a2.get()), 3);

    // Exactly that path, every occurrence; case counts.
    EXPECT_EQ(category.removeViewArrayFromFilePath(QStringLiteral("/p/a.jpg")), 2);
    EXPECT_EQ(category.viewArray(), (TKRCategory::ItemList{upper, b}));
    EXPECT_TRUE(category.removeViewArrayItem(b.get()));
    // A second removal finds nothing and has to say so.
    EXPECT_FALSE(category.removeViewArrayItem(b.get()));
    EXPECT_EQ(category.count(), 1);
}

TEST(TKRCategoryTest, FolderPathDropsTheLastComponent)
{
    const struct {
        QString path;
        QString folder;
    } rows[] = {
        {QStringLiteral("/photos/2024/a.jpg"), QStringLiteral("/photos/2024")},
        {QStringLiteral("/a.jpg"), QStringLiteral("/")},
        {QStringLiteral("a.jpg"), QString()},
        {QString(), QString()},
    };
    // The root keeps its slash, while a bare name has no folder. QString treats null and empty as
    // equal, so the last two rows accept either.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(TKRCategory::folderPath(*categoryTestItem(row.path)), row.folder);
    }
}
