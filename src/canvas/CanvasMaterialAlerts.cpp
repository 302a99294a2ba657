/*
 * Warns about a file with a single OK button: each public function picks the title and message
 * keys, and one shared helper puts in the path.
 */
#include "canvas/CanvasMaterialAlerts.h"

#include "model/book/BookAlerts.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"

namespace {

void warnWithPath(const QString& titleKey, const QString& messageKey, const QString& path)
{
    QString message = platform::localized(messageKey);
    // Replaces every %@ as plain text, so percent signs in the path stay as they are; a message
    // without %@ shows no path.
    message.replace(QLatin1String("%@"), path);
    book::askUser(titleKey, message, {book::kStrCommonOkBtn});
}

} // namespace

namespace canvas {

void warnMissingMaterialFile(const QString& path)
{
    warnWithPath(QStringLiteral("STR_DOCUMENT_UNKNOWN_FILE_TITLE"), QStringLiteral("STR_DOCUMENT_UNKNOWN_FILE_MSG"),
                 path);
}

void warnFileFormat(const QString& path)
{
    warnWithPath(QStringLiteral("STR_COMMON_ERROR_TITLE"), QStringLiteral("STR_ERROR_FILE_FORMAT"), path);
}

void warnUnreadableFile(const QString& path)
{
    warnWithPath(QStringLiteral("STR_COMMON_ERROR_TITLE"), QStringLiteral("STR_ERROR_FILE_UNREADABLE"), path);
}

} // namespace canvas
