#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

namespace platform {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that a failing write fails here. Through Qt's buffer it
    // would surface only in commit()'s flush, which QSaveFile does not check:
    // a cut-short file would replace the target.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = path.isEmpty() ? QStringLiteral("no file name") : file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeFileWithoutSync(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The temporary file is private; the result gets the mode of the user's files.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(path);
        return false; // the temporary file is removed with its object
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace platform
