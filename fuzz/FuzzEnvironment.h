#pragma once

#include <QByteArray>
#include <QString>

// What every fuzz target runs in, made once per process: a private home with
// HOME and the XDG folders below it (never the user's), the installed tree
// of the build, the offscreen platform, an application object and answers to
// every question that choose the last (cancel-like) button.
namespace fuzz {

void prepareEnvironment(int* argc, char*** argv);

// A folder of the private home that the calling target has to itself; it is
// emptied first.
QString scratchFolder(const QString& name);
// Writes the bytes as a file there; its path.
QString scratchFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace fuzz
