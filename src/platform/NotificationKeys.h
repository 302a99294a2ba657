#pragma once

#include <QString>

namespace platform {

// Keys every folder uses in notification user info.

// A notification whose object is a value (a page index, a list of indexes, a
// page) rather than its poster carries that value under this key; the sender
// is the poster's address.
inline const QString kNotificationObjectKey = QStringLiteral("object");

} // namespace platform
