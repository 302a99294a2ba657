/*
 * Carries the collaboration file into a saved project and back out when one is opened. Saving
 * copies the file named by AppDelegateState to the caller's descriptor; opening writes the section
 * to a new cache file and only then records its path.
 */
#include "project/CProject.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_files.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "project/EngineFiles.h"
#include "project/ProjectKeys.h"
#include "settings/AppDelegateState.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The collaboration file is copied in blocks of this size.
constexpr size_t kCopyBlock = 256;

} // namespace

// Returns the number of bytes copied, 0 when there is nothing to save and -1 on failure, when some
// blocks may already have been written.
qint64 CProject::SavePirolexInfoData(int fileDescriptor)
{
    // A template never carries the collaboration.
    if (m_bTemplate)
        return 0;
    const AppDelegateState& state = AppDelegateState::sharedInstance();
    if (!state.isPirolexCollabo())
        return 0;
    const QString path = state.pirolexFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;

    const platform::ScopedDescriptor source(project::OpenForReading(QFile::encodeName(path).toStdString()));
    if (!source)
        return -1;
    qint64 copied = 0;
    char block[kCopyBlock];
    for (;;) {
        const ssize_t got = project::ReadSome(source.get(), block, sizeof block);
        if (got < 0 || !platform::writeAll(fileDescriptor, block, size_t(got)))
            return -1;
        copied += got;
        // A short block counts as the end: 600 bytes are read as 256, 256 and 88, while 512 bytes
        // take a third read of 0.
        if (size_t(got) < sizeof block)
            break;
    }
    return copied;
}

bool CProject::SetPirolexData(int fileDescriptor, quint64 size)
{
    const std::optional<QByteArray> section = ReadSectionData(fileDescriptor, size);
    if (!section) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
        return false;
    }
    // A new name every time: the file a running collaboration uses is never
    // overwritten by an open.
    const QString path = TKRUtils::cacheFilePath(QStringLiteral("pxv"));
    if (!TKRUtils::makeDirectoryFromFilePath(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Flushing brings buffered write errors to light before the path is handed on.
    const bool written = file.write(*section) == section->size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return false;
    }

    if (AppDelegateServices* app = AppDelegateServices::instance()) {
        // Set first, because makePirolexFileData is given no path.
        app->setPirolexFilePath(path);
        app->makePirolexFileData();
    } else {
        AppDelegateState::sharedInstance().setPirolexFilePath(path);
    }
    return true;
}
