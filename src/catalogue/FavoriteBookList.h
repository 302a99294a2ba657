#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The user's favourite books: products registered under a name of their own,
// kept in a property list of their own as {"BookAttributes": {"num0": entry,
// "num1": entry, ...}} in list order. An entry is a dictionary of texts with
// the keys of the book attributes plus "RegisteredName".
namespace catalogue {

inline const QString kFavoriteRegisteredName = QStringLiteral("RegisteredName");
// The list holds at most this many entries.
inline constexpr qsizetype kFavoriteLimit = 101;

// The entries of a favourites file's contents, in list order: what lies under
// "num0", "num1", ... up to the number of entries; a missing position, an
// entry that is no dictionary or holds a value that is no text is left out.
QList<QVariantMap> favoriteEntriesOfFile(const QVariantMap& contents);
// The entries of the favourites file; none when it is missing or unreadable.
QList<QVariantMap> readFavoriteBooks();
// Replaces the file at path with the list at once, so a failed write keeps the
// favourites there were; an empty list removes the file. False (with a reason)
// when the file could not be written or removed.
bool writeFavoriteBooks(const QList<QVariantMap>& entries, const QString& path, QString* error = nullptr);
// The info line of an entry: book type, size, page count and finish texts
// joined by blanks, each through the text table; a level without a text shows
// its "not set" text (the book type, which every favourite has, shows nothing).
QString favoriteBookInfo(const QVariantMap& entry);

} // namespace catalogue
