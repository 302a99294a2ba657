#include "output/PreviewImageCache.h"

#include "platform/KeyedArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture whose every row differs, so that a band out of place shows.
QImage stripedPicture(const QSize& size, bool opaque)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 3)
        painter.fillRect(QRect(y % size.width(), y, size.width() / 2, 2), QColor::fromHsv(y % 360, 200, 220));
    if (!opaque)
        painter.fillRect(QRect(0, 0, size.width() / 3, size.height()), QColor(0, 0, 255, 100));
    return image;
}

QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

class PreviewImageCacheTest : public ::testing::Test {
protected:
    void TearDown() override { output::PreviewImageCache::removeFolder(); }
};

TEST_F(PreviewImageCacheTest, AnImageComesBackPixelForPixel)
{
    const struct {
        const char* name;
        QSize size;
        bool opaque;
    } cases[] = {{"a page at the display's resolution", {2880, 1800}, true},
                 {"transparent parts", {1200, 900}, false},
                 {"a row count the bands do not divide", {640, 1031}, true},
                 {"one band", {30, 20}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = stripedPicture(c.size, c.opaque);
        const QString path = output::PreviewImageCache::storeImage(image);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(path.startsWith(output::PreviewImageCache::folderPath() + QLatin1Char('/')));
        const QImage back = output::PreviewImageCache::loadImage(path);
        ASSERT_EQ(back.size(), image.size());
        EXPECT_TRUE(comparable(back) == comparable(image));
    }
}

TEST_F(PreviewImageCacheTest, AFileOfAnotherShapeOrClassGivesNoImage)
{
    QByteArray band;
    QBuffer buffer(&band);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(stripedPicture({100, 200}, true)));
    const auto archive = [](const QString& className, qint64 width, qint64 height, const QVariantList& bands) {
        platform::ArchiveEncoder encoder(className);
        encoder.encodeInt64(QStringLiteral("width"), width);
        encoder.encodeInt64(QStringLiteral("height"), height);
        encoder.encodeValue(QStringLiteral("png"), bands);
        return encoder.encodedData();
    };
    const QString cacheClass = output::PreviewImageCache::kArchiveClass;
    const struct {
        const char* name;
        QByteArray data;
        bool read;
    } cases[] = {
        {"the band's own size", archive(cacheClass, 100, 200, {band}), true},
        {"another height", archive(cacheClass, 100, 300, {band}), false},
        {"another width", archive(cacheClass, 90, 200, {band}), false},
        {"a band too many", archive(cacheClass, 100, 200, {band, band}), false},
        {"no bands", archive(cacheClass, 100, 200, {}), false},
        {"no picture in the band", archive(cacheClass, 100, 200, {QByteArray("x")}), false},
        {"another class", archive(QStringLiteral("SomethingElse"), 100, 200, {band}), false},
        {"no archive", QByteArray("not an archive"), false},
    };
    ASSERT_TRUE(QDir().mkpath(output::PreviewImageCache::folderPath()));
    const QString path = output::PreviewImageCache::folderPath() + QStringLiteral("/crafted");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.data);
        file.close();
        EXPECT_EQ(!output::PreviewImageCache::loadImage(path).isNull(), c.read);
    }
    EXPECT_TRUE(output::PreviewImageCache::loadImage(output::PreviewImageCache::folderPath() + QStringLiteral("/none")).isNull());
}

} // namespace
