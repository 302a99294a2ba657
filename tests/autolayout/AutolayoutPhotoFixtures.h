#pragma once

#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/IslFilter.h"
#include "platform/JpegCodec.h"

#include "TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace alphotos {

inline QString sandboxPath(const QString& name) { return testsupport::sandboxDir() + QLatin1Char('/') + name; }

// A plain JPEG of one colour in the sandbox (sub-folders made), with the
// keywords written into it when given.
inline QString writeJpeg(const QString& name, const QSize& size, const QColor& colour,
                         const QStringList& keywords = {})
{
    const QString path = sandboxPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(picture, {}), false));
    if (!keywords.isEmpty()) {
        EXPECT_TRUE(IslFilter::setIPTCRecord(path, keywords));
    }
    return path;
}

// A file of no image type in the sandbox.
inline QString writeText(const QString& name, const QByteArray& text)
{
    const QString path = sandboxPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    return path;
}

inline QString writePng(const QString& name, const QSize& size, const QColor& colour)
{
    const QString path = sandboxPath(name);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

// A photo read from the file.
inline TKRAutolayoutThumbnailItem::ItemRef photoOf(const QString& path)
{
    auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
    item->setImageFilePath(path);
    return item;
}

// The colour in the middle of a picture.
inline QColor middleColour(const QImage& image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Colours survive JPEG coding only roughly.
inline bool isNear(const QColor& colour, const QColor& expected)
{
    return colour.isValid() && std::abs(colour.red() - expected.red()) < 12
           && std::abs(colour.green() - expected.green()) < 12 && std::abs(colour.blue() - expected.blue()) < 12;
}

} // namespace alphotos
