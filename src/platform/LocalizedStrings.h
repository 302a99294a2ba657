#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The application's own string table (keys such as "STR_MENU_O_RULER_MM"), one
// JSON object per interface language, English as fallback. An unknown key
// answers the key itself.
class LocalizedStrings {
public:
    LocalizedStrings() = delete;

    static QString localized(const QString& key);
    // Two-letter language of the table in use ("en", "ja", ...).
    static QString language();
    // Chooses the table; a language without a table falls back to English.
    static void setLanguage(const QString& language);
    // The user's preferred languages: the "AppleLanguages" user default when set,
    // else the system's interface languages.
    static QStringList preferredLanguages();
};

// The localised text of a key, for callers that name keys in the source; files
// bring them in with `using platform::localized;`.
inline QString localized(const QString& key)
{
    return LocalizedStrings::localized(key);
}
inline QString localized(const char* key)
{
    return LocalizedStrings::localized(QString::fromLatin1(key));
}

} // namespace platform
