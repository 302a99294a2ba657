#pragma once

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace filefixtures {

// A fresh folder for one test inside the sandbox.
inline QString freshFolder(const QString& name)
{
    const QString path = testsupport::sandboxDir() + QStringLiteral("/fileops/") + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline unsigned posixMode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(testsupport::writeFile(path, bytes)) << qPrintable(path);
}

// Gives the file a modification time seconds away from now, so that a change is
// never hidden by the clock's resolution.
inline void setModified(const QString& path, int secondsFromNow)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                              QFileDevice::FileModificationTime));
}

} // namespace filefixtures
