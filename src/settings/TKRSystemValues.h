#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <mutex>
#include <optional>

// The system values and the localized text table. System values are named
// texts (language, office, product, version and date parts, the user's
// identity, book file ids and values an output template defines itself) put
// into templates, requests and file names where a parameter begins with "%".
// The text table resolves display texts that begin with "#".
class TKRSystemValues {
public:
    static TKRSystemValues& sharedInstance();

    TKRSystemValues() = default;
    TKRSystemValues(const TKRSystemValues&) = delete;
    TKRSystemValues& operator=(const TKRSystemValues&) = delete;

    // The temporary value of the name when there is one, else the built-in value,
    // else the value stored under the name; the empty text when nothing has one.
    QString getSystemValue(const QString& name) const;
    // NO for the built-in names.
    static bool isNewSystemValue(const QString& name);
    void setSystemValue(const QVariantMap& values);
    void setSystemValue(const QString& value, const QString& ForID);
    void setSystemValueTmp(const QVariantMap& values);
    // Stores nothing while no temporary dictionary is set.
    void setSystemValueTmp(const QString& value, const QString& ForID);
    void releaseSystemValueTmp();

    // A template parameter resolved: "%name" is a system value, "#id[%name]" a
    // keyed text chosen by a system value, "#id" a text; other texts stay.
    // nullopt for "#...[%..." without a closing "]".
    std::optional<QString> getStrFromParamElement(const QString& param) const;
    // The character a backslash escape stands for ("r", "n", "t", "'", "?", "\\").
    static std::optional<QString> getStrFromEscapeStr(const QString& character);
    // 1 "Sun" ... 7 "Sat".
    static std::optional<QString> getWeekName(int weekday);
    // A date or time part ("year", "month", "day", "week", "hour", "hour24",
    // "minute", "second") of the given moment; nullopt for other names.
    static std::optional<QString> dateSystemValue(const QString& name, const QDateTime& when);

    // Merges a verified text table file into the table; NO (after the alert)
    // when the file is missing, altered or unreadable.
    bool setCharsetDic(const QString& path);
    // Empties the table.
    void clearCharsetDic();
    // A display text resolved through the text table; texts that are no id, or
    // whose id or key is missing, come back unchanged.
    QString stringFromCharset(const QString& text) const;

private:
    std::optional<QString> builtInValue(const QString& name) const;

    mutable std::mutex m_mutex;
    QVariantMap m_systemValue;
    std::optional<QVariantMap> m_systemValueTmp;
    // id -> text, or id -> (key -> text) for a keyed list.
    QVariantMap m_charsetDic;
};
