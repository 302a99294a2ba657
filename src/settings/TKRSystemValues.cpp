/*
 * Turns names into texts in two linked ways. A system value is looked up first in the temporary
 * dictionary, then among the built-in names, which are worked out afresh at each call from the
 * user defaults, the clock, the system and the open book, and last in the stored dictionary. Texts
 * beginning with "#" go through a table that stays empty until setCharsetDic merges a file into
 * it. getStrFromParamElement joins the two by using a system value as the key into that table. One
 * non-recursive mutex guards the dictionaries and the table, so no method may call another locking
 * method while holding it.
 */
#include "settings/TKRSystemValues.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/SystemInfo.h"
#include "foundation/TKRUtils_system.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <array>

namespace {

// This list is the gate to builtInValue: a branch added there is unreachable until its name also
// stands here. The array size must follow the number of entries, since too large a size leaves
// null pointers at the end.
const std::array<const char*, 30> kBuiltInNames = {
    "language",         "office",           "booktype",         "size",
    "page",             "finish",           "colorspace",       "version-major",
    "version-minor",    "version-revision", "version-build",    "os-type",
    "os-version-major", "os-version-minor", "os-version-revision", "os-version-build",
    "os-lang",          "userid",           "username",         "usertel",
    "year",             "month",            "day",              "week",
    "hour",             "hour24",           "minute",           "second",
    "tkrdatafileid",    "tkrpagefileid",
};

using Cat = TKRConfigurationData;

// Only a stored string counts: a number or a nested dictionary under the key reads as the empty
// text and is not converted.
QString storedText(const QString& dictionary, const QString& key)
{
    const QVariant v = platform::UserDefaults::standard().dictionary(dictionary).value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString(QLatin1String(""));
}

// A text of the settings store; the empty text when it holds no text there.
QString storedText(int category, int key)
{
    return storedText(Cat::categoryString(category), Cat::keyString(key, category));
}

// The comparison is exact, so a missing type or a lowercase "a" counts as not A. The choice
// decides what "userid", "username" and "usertel" give.
bool officeTypeIsA()
{
    return storedText(Cat::kOffice, Cat::OfficeKey::type) == QLatin1String("A");
}

} // namespace

TKRSystemValues& TKRSystemValues::sharedInstance()
{
    static TKRSystemValues values;
    return values;
}

bool TKRSystemValues::isNewSystemValue(const QString& name)
{
    for (const char* builtIn : kBuiltInNames) {
        if (name == QLatin1String(builtIn))
            return false;
    }
    return true;
}

// Numbers carry no leading zeros: 5 March, 09:07 gives month "3", day "5", hour "9" and minute
// "7". A caller that needs parts of one and the same moment passes the same value for each name.
std::optional<QString> TKRSystemValues::dateSystemValue(const QString& name, const QDateTime& when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    if (name == QLatin1String("year"))
        return QString::number(date.year());
    if (name == QLatin1String("month"))
        return QString::number(date.month());
    if (name == QLatin1String("day"))
        return QString::number(date.day());
    if (name == QLatin1String("minute"))
        return QString::number(time.minute());
    if (name == QLatin1String("second"))
        return QString::number(time.second());
    if (name == QLatin1String("hour")) {
        // A twelve-hour clock without a zero and without a morning or afternoon mark: 0 and 12
        // both give "12", and 13 gives "1".
        const int hour = time.hour() % 12;
        return QString::number(hour == 0 ? 12 : hour);
    }
    // Hours run from 1 to 24, so 00:30 gives "24" although the day part already belongs to the new
    // date.
    if (name == QLatin1String("hour24"))
        return QString::number(time.hour() == 0 ? 24 : time.hour());
    // Sunday is 7 % 7 + 1 = 1, "Sun", and Saturday is 6 % 7 + 1 = 7, "Sat".
    if (name == QLatin1String("week"))
        // Qt numbers Monday 1 ... Sunday 7; the names run from Sunday.
        return getWeekName(date.dayOfWeek() % 7 + 1);
    return std::nullopt;
}

std::optional<QString> TKRSystemValues::getWeekName(int weekday)
{
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    return QString::fromLatin1(names[weekday - 1]);
}

std::optional<QString> TKRSystemValues::getStrFromEscapeStr(const QString& character)
{
    if (character == QLatin1String("r"))
        return QStringLiteral("\r");
    if (character == QLatin1String("n"))
        return QStringLiteral("\n");
    if (character == QLatin1String("t"))
        return QStringLiteral("\t");
    // These characters stand for themselves. The whole text is compared, so an empty or longer
    // text ends as nullopt below.
    if (character == QLatin1String("'") || character == QLatin1String("?") || character == QLatin1String("\\"))
        return character;
    return std::nullopt;
}

// A nullopt from here sends getSystemValue on to the stored dictionary, while an empty text is a
// final answer and stops the search.
std::optional<QString> TKRSystemValues::builtInValue(const QString& name) const
{
    if (isNewSystemValue(name))
        return std::nullopt;
    if (const auto datePart = dateSystemValue(name, QDateTime::currentDateTime()))
        return datePart;
    if (name == QLatin1String("language"))
        return storedText(settings::kLanguage, QStringLiteral("id"));
    if (name == QLatin1String("office"))
        return storedText(Cat::kOffice, Cat::OfficeKey::id);
    static const std::pair<const char*, int> productKeys[] = {
        {"booktype", Cat::BookAttributesKey::BookTypeKey}, {"size", Cat::BookAttributesKey::SizeKey},
        {"page", Cat::BookAttributesKey::PageKey},         {"finish", Cat::BookAttributesKey::FinishKey},
        {"colorspace", Cat::BookAttributesKey::ColorSpaceKey},
    };
    for (const auto& [valueName, key] : productKeys) {
        if (name == QLatin1String(valueName))
            return storedText(Cat::kBookAttributes, key);
    }
    // A version part the version does not have reads as "0".
    const QString kMissingPart = QStringLiteral("0");
    static const char* const versionNames[] = {"version-major", "version-minor", "version-revision",
                                               "version-build"};
    static const char* const osVersionNames[] = {"os-version-major", "os-version-minor",
                                                 "os-version-revision"};
    // The loop index is also the component index passed on, so the order of both name tables
    // matters. With an application version of "2.5", "version-revision" asks for index 2 and gets
    // "0".
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(versionNames[i]))
            return foundation::SystemInfo::versionComponent(QCoreApplication::applicationVersion(), i, kMissingPart);
    }
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(osVersionNames[i]))
            return foundation::SystemInfo::versionComponent(TKRUtils::getOSProductVersion(), i, kMissingPart);
    }
    if (name == QLatin1String("os-version-build"))
        return QSysInfo::kernelVersion();
    if (name == QLatin1String("os-type"))
        return QStringLiteral("M");
    if (name == QLatin1String("os-lang"))
        return platform::LocalizedStrings::language();
    // Without any user information the result is empty. Otherwise an office of type A gives the
    // user's id and other offices give the activation code.
    if (name == QLatin1String("userid")) {
        if (!platform::UserDefaults::standard().contains(settings::kUserInfo))
            return QString(QLatin1String(""));
        if (!officeTypeIsA())
            return storedText(settings::kUserInfo, settings::kActivationCode);
        return storedText(Cat::kUserInfo, Cat::UserInfoKey::UserID);
    }
    if (name == QLatin1String("username") || name == QLatin1String("usertel")) {
        if (!officeTypeIsA())
            return QString(QLatin1String(""));
        return storedText(Cat::kUserInfo,
                          name == QLatin1String("username") ? Cat::UserInfoKey::Name : Cat::UserInfoKey::Tel);
    }
    // The application object may be absent. In that case, or with no id to give, the two file id
    // names come back as their own text, so "tkrdatafileid" yields "tkrdatafileid".
    const AppDelegateServices* app = AppDelegateServices::instance();
    if (name == QLatin1String("tkrdatafileid")) {
        const auto id = app ? app->openBookFileId() : std::nullopt;
        return id ? *id : name;
    }
    if (name == QLatin1String("tkrpagefileid")) {
        const auto ids = app ? app->openBookPageFileIds() : std::nullopt;
        // Several ids are joined by commas without spaces. An empty list gives the empty text, not
        // the name.
        return ids ? ids->join(QLatin1Char(',')) : name;
    }
    // Every name in kBuiltInNames has a branch above, so only a name added to the list without one
    // gets here.
    return std::nullopt;
}

QString TKRSystemValues::getSystemValue(const QString& name) const
{
    {
        // The lock ends with this block because it is taken again further down, and a second lock
        // by the same thread would deadlock. Testing with contains lets even an empty temporary
        // value override a built-in one.
        std::lock_guard lock(m_mutex);
        if (m_systemValueTmp && m_systemValueTmp->contains(name))
            return m_systemValueTmp->value(name).toString();
    }
    // Built-in names are answered before the stored dictionary is read, so a value stored under
    // such a name stays hidden; only a temporary one can replace it.
    if (const auto value = builtInValue(name))
        return *value;
    // isNewSystemValue reports this name as new, yet it too is answered before a value stored
    // under it.
    if (name == QLatin1String("madeby-application")) {
        const AppDelegateServices* app = AppDelegateServices::instance();
        return app ? app->collaborationApplicationVersion() : QString(QLatin1String(""));
    }
    std::lock_guard lock(m_mutex);
    const QVariant stored = m_systemValue.value(name);
    return stored.isValid() ? stored.toString() : QString(QLatin1String(""));
}

void TKRSystemValues::setSystemValue(const QVariantMap& values)
{
    std::lock_guard lock(m_mutex);
    // The whole dictionary is replaced, so names missing from the new one are gone. The overload
    // below adds or overwrites a single name.
    m_systemValue = values;
}

void TKRSystemValues::setSystemValue(const QString& value, const QString& ForID)
{
    std::lock_guard lock(m_mutex);
    m_systemValue.insert(ForID, value);
}

void TKRSystemValues::setSystemValueTmp(const QVariantMap& values)
{
    std::lock_guard lock(m_mutex);
    // Even an empty dictionary counts as set, and from then on single temporary values are
    // accepted until releaseSystemValueTmp.
    m_systemValueTmp = values;
}

void TKRSystemValues::setSystemValueTmp(const QString& value, const QString& ForID)
{
    std::lock_guard lock(m_mutex);
    if (m_systemValueTmp)
        m_systemValueTmp->insert(ForID, value);
}

void TKRSystemValues::releaseSystemValueTmp()
{
    std::lock_guard lock(m_mutex);
    m_systemValueTmp.reset();
}

// For "#size[%page]" with page "8", open is 5, percent 6 and close 11. The name taken out is
// "page", and the text becomes #size["8"], which stringFromCharset then looks up. The mutex is not
// held here, as both calls lock it themselves.
std::optional<QString> TKRSystemValues::getStrFromParamElement(const QString& param) const
{
    if (param.startsWith(QLatin1Char('%')))
        return getSystemValue(param.mid(1));
    if (!param.startsWith(QLatin1Char('#')))
        return param;
    const qsizetype open = param.indexOf(QLatin1String("[%"));
    if (open < 0)
        return stringFromCharset(param);
    const qsizetype percent = open + 1;
    const qsizetype close = param.indexOf(QLatin1Char(']'), percent);
    if (close < 0)
        return std::nullopt;
    const QString value = getSystemValue(param.mid(percent + 1, close - percent - 1));
    const QString indexed = param.left(percent) + QLatin1Char('"') + value + QLatin1Char('"') + param.mid(close);
    // When the id or key is missing, the caller gets this rewritten text back with the value
    // already in it, not the original parameter.
    return stringFromCharset(indexed);
}

QString TKRSystemValues::stringFromCharset(const QString& text) const
{
    if (!text.startsWith(QLatin1Char('#')))
        return text;
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    std::lock_guard lock(m_mutex);
    if (bracket < 0) {
        const QVariant entry = m_charsetDic.value(text.mid(1));
        // A bare id is for single texts; one naming a keyed list is a miss.
        return entry.typeId() == QMetaType::QString ? entry.toString() : text;
    }
    // For #size["8"] the id is "size", keyStart is 7, close is 8 and the key is "8". Double quotes
    // are tried before single ones at each end, and a key without quotes leaves the text
    // unchanged.
    const QString id = text.mid(1, bracket - 1);
    qsizetype open = text.indexOf(QLatin1String("[\""));
    if (open < 0)
        open = text.indexOf(QLatin1String("['"));
    if (open < 0)
        return text;
    const qsizetype keyStart = open + 2;
    qsizetype close = text.indexOf(QLatin1String("\"]"), keyStart);
    if (close < 0)
        close = text.indexOf(QLatin1String("']"), keyStart);
    if (close < 0)
        return text;
    // A missing id and an id that holds a single text both fail this test.
    const QVariant entry = m_charsetDic.value(id);
    if (entry.typeId() != QMetaType::QVariantMap)
        return text;
    const QVariant keyed = entry.toMap().value(text.mid(keyStart, close - keyStart));
    return keyed.isValid() ? keyed.toString() : text;
}

bool TKRSystemValues::setCharsetDic(const QString& path)
{
    // The file is read before the mutex is taken, so lookups on other threads do not wait for it.
    const auto root = settings::DefinitionXml::readVerified(path);
    if (!root)
        return false;
    // A file with another root element counts as success but leaves the table as it was.
    if (root->name != QLatin1String("charset"))
        return true;
    std::lock_guard lock(m_mutex);
    // Single texts go in first and keyed lists second, so a list wins over an item with the same
    // id wherever they stand in the file.
    for (const settings::DefinitionXmlElement& child : root->children) {
        const QString id = child.attribute(QStringLiteral("id"));
        if (child.name == QLatin1String("item") && !id.isNull())
            m_charsetDic.insert(id, child.text);
    }
    for (const settings::DefinitionXmlElement& child : root->children) {
        const QString id = child.attribute(QStringLiteral("id"));
        if (child.name != QLatin1String("item-list") || id.isNull())
            continue;
        QVariantMap list;
        for (const settings::DefinitionXmlElement& value : child.children) {
            const QString key = value.attribute(QStringLiteral("key"));
            if (value.name == QLatin1String("item-value") && !key.isNull())
                list.insert(key, value.text);
        }
        // A list replaces an earlier one with the same id as a whole; their keys are not merged.
        m_charsetDic.insert(id, list);
    }
    return true;
}

void TKRSystemValues::clearCharsetDic()
{
    std::lock_guard lock(m_mutex);
    // Loading only adds or overwrites ids, so texts of an earlier file remain until this call.
    m_charsetDic.clear();
}
