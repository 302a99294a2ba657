/*
 * Checks how picture names resolve to PNG or SVG resources and how these are rendered. One test
 * follows names through the lookup functions and the list of failed lookups, which outlasts a
 * single call and is therefore cleared at both ends. The other walks the SVG resources and
 * compares renderings at single and double scale.
 */
#include "foundation/UiPictures.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The share of pixels a picture covers at all.
double coveredShare(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 covered = 0;
    // A faintly covered edge pixel counts as a whole one.
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            covered += qAlpha(argb.pixel(x, y)) > 0;
    // A null image has no pixels, so the check avoids dividing zero by zero.
    return argb.isNull() ? 0 : double(covered) / (double(argb.width()) * argb.height());
}

} // namespace

TEST(UiPictures, NamesFindTheirPngOrTheirDrawingAndAMissingOneIsListed)
{
    foundation::clearMissingUiPictures();
    const struct {
        const char* name;
        QString path;
        QSize size;
    } cases[] = {
        {"Locked", ":/images/Locked.png", QSize(16, 16)},
        {"Locked.png", ":/images/Locked.png", QSize(16, 16)},
        {"tb_folder_def", ":/images/tb_folder_def.svg", QSize(22, 22)},
        {"preview_btm_bt_next_dis", ":/images/preview_btm_bt_next_dis.svg", QSize(32, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(foundation::hasUiPicture(QLatin1String(c.name)));
        EXPECT_EQ(foundation::uiPicturePath(QLatin1String(c.name)), c.path);
        EXPECT_EQ(foundation::uiImage(QLatin1String(c.name)).size(), c.size);
        // The size is compared in logical units, so it also holds on a screen with a higher pixel
        // ratio.
        EXPECT_EQ(foundation::uiPixmap(QLatin1String(c.name)).deviceIndependentSize().toSize(), c.size);
    }
    EXPECT_TRUE(foundation::missingUiPictures().isEmpty());

    EXPECT_FALSE(foundation::hasUiPicture(QStringLiteral("no_such_picture")));
    EXPECT_TRUE(foundation::missingUiPictures().isEmpty()) << "a question is no lookup";
    EXPECT_TRUE(foundation::uiImage(QStringLiteral("no_such_picture")).isNull());
    EXPECT_TRUE(foundation::uiPixmap(QStringLiteral("no_such_picture.png")).isNull());
    // Both failed lookups leave a single entry, without the suffix.
    EXPECT_EQ(foundation::missingUiPictures(), QStringList{QStringLiteral("no_such_picture")});
    foundation::clearMissingUiPictures();
}

TEST(UiPictures, EveryDrawingIsCrispAtOneAndTwoTimesItsSize)
{
    int drawings = 0;
    // The call to next() in the body advances the loop.
    for (QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.svg")}); it.hasNext();) {
        const QString name = QFileInfo(it.next()).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        ++drawings;
        const QImage one = foundation::uiImage(name);
        const QImage two = foundation::uiImage(name, 2);
        ASSERT_FALSE(one.isNull());
        EXPECT_EQ(two.size(), one.size() * 2) << "rendered anew, not enlarged";
        EXPECT_EQ(two.deviceIndependentSize(), QSizeF(one.size()));
        // For a 22 by 22 picture this means at least 10 of 484 pixels.
        EXPECT_GT(coveredShare(one), 0.02) << "something is drawn";
        // Partly covered edge pixels weigh more at the small size, hence the wide tolerance.
        EXPECT_NEAR(coveredShare(two), coveredShare(one), 0.15) << "the same drawing at both sizes";
        // No drawing and no PNG of the same name: one name, one file.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral(":/images/%1.png").arg(name)));
    }
    // Without this an empty resource folder would pass unnoticed.
    EXPECT_GT(drawings, 0);
}
