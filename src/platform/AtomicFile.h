#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes beside path and renames the result over it, so the previous file
// stays intact until the new one is complete. False (with a reason) on any failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for files that can be made again (thumbnail and preview caches):
// beside and renamed, so no reader sees half a file, but without waiting for
// the disk. A cache entry lost to a crash is rebuilt; a user's document never
// goes this way.
bool writeCacheFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
