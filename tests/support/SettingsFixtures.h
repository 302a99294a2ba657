#pragma once

#include "foundation/TKRSha256.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace settingsfixtures {

// Writes an XML document whose root start tag is given without its ">" and
// stamps its checksum, as the service does with its definition files; into the
// given folder, else a private one of the test program.
inline QString writeStampedXml(const QString& name, const QByteArray& rootStart, const QByteArray& body,
                               QString dir = QString())
{
    if (dir.isEmpty())
        dir = testsupport::sandboxDir() + QStringLiteral("/definitions");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    QByteArray doc = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + rootStart
        + QByteArrayLiteral(" checksum=\"") + QByteArray(foundation::kXmlChecksumConstant) + QByteArrayLiteral("\">\n")
        + body + QByteArrayLiteral("\n");
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(doc));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(doc);
    return path;
}

inline void forgetUserDefaults(std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        platform::UserDefaults::standard().remove(QString::fromLatin1(key));
}

} // namespace settingsfixtures
