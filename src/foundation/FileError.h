#pragma once

#include <QString>

namespace foundation {

// The error a file operation reports: a code callers compare against (the
// numbering of the file-error codes stored data and callers rely on) and a text
// for logs.
struct FileError {
    enum Code {
        ReadUnknown = 256,
        ReadNoPermission = 257,
        InvalidFileName = 258,
        ReadNoSuchFile = 260,
        ReadInapplicableStringEncoding = 261,
        WriteInvalidFileName = 514,
    };

    int code = 0;
    QString message;
};

} // namespace foundation
