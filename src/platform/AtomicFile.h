#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes beside path and renames the result over it, so the previous file
// stays intact until the new one is complete. False (with a reason) on any failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
