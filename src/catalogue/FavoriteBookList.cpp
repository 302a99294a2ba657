/*
 * Turns the favourites from a list of dictionaries into the numbered property list and back, and
 * words one entry for display. Reading drops damaged entries, and writing numbers the given list
 * afresh from num0. Nothing is cached here, so a change means writing the whole list back.
 */
#include "catalogue/FavoriteBookList.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QFile>
#include <QMetaType>

#include <algorithm>

namespace catalogue {

namespace {

bool isFavoriteEntry(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap entry = value.toMap();
    // An empty dictionary passes, because all_of is true when there is nothing to test.
    return std::all_of(entry.cbegin(), entry.cend(),
                       [](const QVariant& field) { return field.typeId() == QMetaType::QString; });
}

} // namespace

QList<QVariantMap> favoriteEntriesOfFile(const QVariantMap& contents)
{
    QList<QVariantMap> entries;
    const QVariant attributes = contents.value(foundation::kBookAttributes);
    if (attributes.typeId() != QMetaType::QVariantMap)
        return entries;
    const QVariantMap numbered = attributes.toMap();
    // The number of keys bounds the search, so the keys must run without gaps, as
    // writeFavoriteBooks numbers them: with num0 and num2 stored, the size is 2 and just num0 and
    // num1 are looked up.
    for (qsizetype i = 0; i < numbered.size(); ++i) {
        const QVariant entry = numbered.value(QStringLiteral("num%1").arg(i));
        if (isFavoriteEntry(entry))
            entries.append(entry.toMap());
    }
    return entries;
}

QList<QVariantMap> readFavoriteBooks()
{
    return favoriteEntriesOfFile(TKRUtils::favoriteBoooks().value_or(QVariantMap()));
}

bool writeFavoriteBooks(const QList<QVariantMap>& entries, const QString& path, QString* error)
{
    if (entries.isEmpty()) {
        // A file that does not exist counts as removed, so writing an empty list twice succeeds.
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    QVariantMap numbered;
    for (qsizetype i = 0; i < entries.size(); ++i)
        numbered.insert(QStringLiteral("num%1").arg(i), entries.at(i));
    const std::optional<QByteArray> xml =
        platform::PropertyList::toXml(QVariantMap{{foundation::kBookAttributes, numbered}}, error);
    // If no XML could be made, && stops here and the file on disk stays untouched.
    return xml && platform::writeFileAtomically(path, *xml, error);
}

QString favoriteBookInfo(const QVariantMap& entry)
{
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    const auto part = [&](const QString& key, const char* notSetKey) {
        const QString text = entry.value(key).toString();
        // The book type passes a null notSetKey, so an empty type goes through the table and still
        // takes its place before the first blank.
        return text.isEmpty() && notSetKey ? platform::localized(notSetKey) : values.stringFromCharset(text);
    };
    return QStringList{part(settings::kBookTypeValue, nullptr),
                       part(settings::kSizeValue, "STR_ADD_FAVORITE_NOT_SET_SIZE"),
                       part(settings::kPageValue, "STR_ADD_FAVORITE_NOT_SET_PAGE_NUM"),
                       part(settings::kFinishValue, "STR_ADD_FAVORITE_NOT_SET_FINISHING")}
        .join(QLatin1Char(' '));
}

} // namespace catalogue
