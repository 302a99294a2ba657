#include "platform/SmallFile.h"

#include <QFile>

#include <algorithm>

namespace platform {

namespace {

// Large enough that a big file takes few reads, small enough to cost nothing.
constexpr qint64 kStep = 64 * 1024;

} // namespace

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxSize)
{
    QByteArray bytes;
    // A file says how much it holds; a socket or pipe does not.
    const qint64 expected = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
    if (expected > 0)
        bytes.reserve(qsizetype(std::min(expected, maxSize)));
    while (bytes.size() < maxSize) {
        // A file read to the size it gave needs no look past it (that would
        // grow the buffer once more); one that gave none (procfs) is read on.
        if (expected > 0 && bytes.size() >= expected && !device.isSequential() && device.atEnd())
            break;
        const qsizetype before = bytes.size();
        const qint64 step = std::min(std::max(kStep, qint64(bytes.capacity()) - before), maxSize - before);
        bytes.resize(before + qsizetype(step));
        const qint64 got = device.read(bytes.data() + before, step);
        if (got < 0)
            return std::nullopt;
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    return bytes;
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return std::nullopt;
    // One byte more than the cap tells a file that grew since its size was taken.
    std::optional<QByteArray> bytes = readAtMost(file, maxSize + 1);
    if (!bytes || bytes->size() > maxSize)
        return std::nullopt;
    return bytes;
}

} // namespace platform
