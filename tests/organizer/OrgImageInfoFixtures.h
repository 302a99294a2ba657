#pragma once

#include "TestSupport.h"

#include "foundation/IslFilter.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Photos made by the image information tests in the sandbox: a small picture
// saved in a format Qt writes ("JPEG", "TIFF", "PNG"), with keywords when asked.
namespace orgimageinfo {

inline QString photoFile(const QString& name, const char* format, const QStringList& keywords = {})
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    const QString path = testsupport::sandboxDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    if (!keywords.isEmpty()) {
        EXPECT_TRUE(IslFilter::setIPTCRecord(path, keywords)) << path.toStdString();
    }
    return path;
}

// A JPEG whose IPTC block is damaged: the first keyword's length runs past
// the block's end.
inline QString damagedIptcJpeg(const QString& name)
{
    const QString path = photoFile(name, "JPEG", {QStringLiteral("sea")});
    QByteArray bytes = testsupport::readFile(path);
    const qsizetype at = bytes.indexOf(QByteArray("\x1C\x02\x19", 3));
    EXPECT_GT(at, 0);
    bytes[at + 3] = char(0x7F);
    bytes[at + 4] = char(0xF0);
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

} // namespace orgimageinfo
