#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes beside path and renames the result over it, so the previous file
// stays intact until the new one is complete. False (with a reason) on any failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same without forcing the data to the disk before the rename: a reader
// still sees the old file or the whole new one, but a crash may lose both.
// For scratch files and caches that can be made again.
bool writeFileWithoutSync(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
