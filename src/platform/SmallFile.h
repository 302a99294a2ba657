#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// Reading a file, or what a device holds, whole but never past a cap.
// QIODevice::read(maxSize) sizes its buffer to maxSize before it reads, so a
// generous cap costs that much memory for every small file (and ends the
// program where memory is limited); these grow the buffer only with what
// arrives.
//
//   const std::optional<QByteArray> bytes = platform::readSmallFile(path, kMaxSize);
//   if (!bytes) return false;   // missing, unreadable or larger than kMaxSize
namespace platform {

// What device gives now, at most maxSize bytes; nullopt on a read error.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxSize);

// The whole file; nullopt when it cannot be opened or read, or holds more than
// maxSize bytes.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize);

} // namespace platform
