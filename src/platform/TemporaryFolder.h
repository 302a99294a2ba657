#pragma once

#include <QString>

namespace platform {

// The process's private temporary folder: created on first use, removed at exit.
// Fixed temporary names of the design live inside it, so two runs never collide.
class TemporaryFolder {
public:
    TemporaryFolder() = delete;

    static QString path();
    // A path inside the folder that names no existing file: prefix + UUID + suffix.
    static QString uniqueFilePath(const QString& prefix = {}, const QString& suffix = {});
    // path() + "/" + name, with name's folder created.
    static QString filePath(const QString& name);
};

} // namespace platform
