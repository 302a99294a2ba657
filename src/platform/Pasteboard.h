#pragma once

#include <QString>

namespace platform {

// The MIME type under which the application's private pasteboard and drag
// types travel: "application/x-vuzavuzodzoriv.<type name>". Other programs
// understand none of them.
inline QString pasteboardMimeType(const QString& typeName)
{
    return QStringLiteral("application/x-vuzavuzodzoriv.") + typeName;
}

} // namespace platform
