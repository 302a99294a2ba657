#pragma once

#include <QString>

// The pieces of the application update that need no window: reading its
// archive and comparing versions.
namespace server {

// Unpacks the zip archive into destination, over what is there, entry by
// entry in archive order. Names use "/" or "\"; an entry that would land
// outside destination (an absolute name, ".." climbing above it) ends the
// unpacking. Each file takes the entry's date (local time); the installer's
// scripts become executable. false when the archive cannot be opened, an
// entry cannot be read whole (a damaged or cut archive) or a file cannot be
// written; what was unpacked before stays.
bool extractUpdateArchive(const QString& archivePath, const QString& destination);

// Compares dotted versions component by component from the left; the shorter
// one counts its missing components as 0, a component without digits as 0.
// -1, 0 or 1 as version is older than, equal to or newer than other.
int compareUpdateVersion(const QString& version, const QString& other);

} // namespace server
