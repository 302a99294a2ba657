/*
 * Composes the paths of the installed tree and of the user's own tree, and reads three of the
 * preference property lists. Most folders hang off two roots: installed() prefixes
 * appRootFolderPath() and user() prefixes appUserRootFolderPath(), so one folder name under both
 * pairs a shipped folder with its user counterpart. Nothing is cached here: a path is worked out
 * anew at each call from the environment, the user defaults or the preferred languages, and no
 * folder is created along the way.
 */
#include "foundation/TKRUtils_folders.h"

#include "foundation/FoundationKeys.h"
#include "platform/ApplicationIdentity.h"
#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Puts one slash between the parts and cleans nothing, so folder should come without a trailing
// slash: "a/" and "b" would give "a//b".
QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QString installed(const QString& name)
{
    return join(TKRUtils::appRootFolderPath(), name);
}

QString user(const QString& name)
{
    return join(TKRUtils::appUserRootFolderPath(), name);
}

// The name is looked up at every call, so the path follows whatever office the user defaults hold
// at that moment.
QString officeFile(const QString& key)
{
    const QVariantMap office = platform::UserDefaults::standard().dictionary(foundation::kOffice);
    const QString name = office.value(key).toString();
    // Without this test a missing name would yield the definition folder plus a slash, a path that
    // may well exist, instead of an empty string that callers can test for.
    if (name.isEmpty())
        return {};
    return join(TKRUtils::xmlRootFolderPath(), name);
}

// The installed and the user path both take their file name from here, so they agree on the
// language: a first preference of "de-AT" gives "TKRSystem_DE.tkr" for both.
QString systemSettingFileName()
{
    return QStringLiteral("TKRSystem_") + foundation::systemSettingLanguage() + QStringLiteral(".tkr");
}

// One ending combined with PreferencesPath() or PreferencesOriginalPath() addresses the user's
// file or its installed counterpart. The ending is read as Latin-1, so keep it to plain ASCII.
QString preferenceFile(const QString& folder, const char* ending)
{
    return platform::preferenceFilePath(folder, QLatin1String(ending));
}

// A missing file is an empty collection; an unreadable one, or one of another
// kind, is no collection at all.
std::optional<QVariant> readPreferenceFile(const QString& path, QMetaType::Type expected)
{
    // A missing file returns an optional that holds an invalid QVariant, which is not the same as
    // nullopt. exists() follows links, so a link to nothing counts as missing.
    if (!QFileInfo::exists(path))
        return QVariant();
    const auto root = platform::PropertyList::readFile(path);
    // The kind must match exactly: a list where a map is expected has to be refused here, since
    // toMap() would quietly turn it into an empty map.
    if (!root || root->typeId() != expected)
        return std::nullopt;
    return root;
}

} // namespace

// Climbs two levels, from <prefix>/share/<maker>/<product> to <prefix>/share. An overridden root
// is climbed the same way: "/opt/x/y/z" gives "/opt/x".
QString TKRUtils::libraryApplicationSupportPath()
{
    return QDir::cleanPath(appRootFolderPath() + QStringLiteral("/../.."));
}

// GenericDataLocation carries no organisation or application name, which is why the maker and
// product folders are joined on separately.
QString TKRUtils::userLibraryApplicationSupportPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Before a QCoreApplication exists the program's folder is not known, so the current folder stands
// in for <prefix>/bin; a path asked for that early can differ from a later one.
QString TKRUtils::appRootFolderPath()
{
    // An empty value counts as unset. A relative one stays relative, because cleanPath() only
    // tidies the text.
    const QString overridden = qEnvironmentVariable("VZ_INSTALLED_ROOT");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    // The program lies in <prefix>/bin, both when installed and in the build tree.
    const QString bin = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return QDir::cleanPath(bin + QStringLiteral("/../share/") + platform::kMakerName + QLatin1Char('/')
                           + platform::kProductFolderName);
}

QString TKRUtils::appUserRootFolderPath() { return join(appUserVeldonetFolderPath(), platform::kProductFolderName); }

QString TKRUtils::appUserVeldonetFolderPath() { return join(userLibraryApplicationSupportPath(), platform::kMakerName); }

QString TKRUtils::PreferencesPath() { return platform::preferencesFolderPath(); }

QString TKRUtils::PreferencesOriginalPath() { return installed(QStringLiteral("Preferences")); }

QString TKRUtils::boxOriginalRootFolderPath() { return installed(QStringLiteral("Template")); }
QString TKRUtils::boxRootFolderPath() { return user(QStringLiteral("Template")); }
// Favourites are composed below the user root only, with no installed counterpart.
QString TKRUtils::boxFavoriteFolderPath() { return join(boxRootFolderPath(), QStringLiteral("Favorite")); }
QString TKRUtils::boxALOriginalRootFolderPath() { return installed(QStringLiteral("TemplateAL")); }
QString TKRUtils::boxALRootFolderPath() { return user(QStringLiteral("TemplateAL")); }
QString TKRUtils::katanukiOriginalRootFolderPath() { return installed(QStringLiteral("Mask")); }
QString TKRUtils::katanukiRootFolderPath() { return user(QStringLiteral("Mask")); }
QString TKRUtils::illustOriginalRootFolderPath() { return installed(QStringLiteral("Illust")); }
QString TKRUtils::illustRootFolderPath() { return user(QStringLiteral("Illust")); }
QString TKRUtils::boardOriginalRootFolderPath() { return installed(QStringLiteral("Board")); }
QString TKRUtils::boardRootFolderPath() { return user(QStringLiteral("Board")); }
QString TKRUtils::guideLineOriginalRootFolderPath() { return installed(QStringLiteral("GuideLine")); }
QString TKRUtils::guideLineRootFolderPath() { return user(QStringLiteral("GuideLine")); }
QString TKRUtils::guideLineFavoriteFolderPath() { return join(guideLineRootFolderPath(), QStringLiteral("Favorite")); }
QString TKRUtils::pageTemplateOriginalRootFolderPath() { return installed(QStringLiteral("PageTpl")); }
QString TKRUtils::pageTemplateRootFolderPath() { return user(QStringLiteral("PageTpl")); }
QString TKRUtils::pageTemplateFavoriteFolderPath()
{
    return join(pageTemplateRootFolderPath(), QStringLiteral("Favorite"));
}
QString TKRUtils::sloppyBorderOriginalRootFolderPath() { return installed(QStringLiteral("SloppyBorders")); }
QString TKRUtils::sloppyBorderRootFolderPath() { return user(QStringLiteral("SloppyBorders")); }
// Points into the user tree, with no fallback to the installed folder.
QString TKRUtils::sloppyBorderBaseImagePath() { return join(sloppyBorderRootFolderPath(), QStringLiteral("BASE.png")); }
QString TKRUtils::layoutSetOriginalRootFolderPath() { return installed(QStringLiteral("LayoutSet")); }
QString TKRUtils::layoutSetRootFolderPath() { return user(QStringLiteral("LayoutSet")); }
QString TKRUtils::layoutSetCustomRootFolderPath() { return join(layoutSetRootFolderPath(), QStringLiteral("Custom")); }
QString TKRUtils::xmlOriginalRootFolderPath() { return installed(QStringLiteral("root")); }
QString TKRUtils::xmlRootFolderPath() { return user(QStringLiteral("root")); }

// With the folder at "/u/root", "/books/a.xml" gives "/u/root/books/a.xml". The argument must
// bring its own leading slash: "a.xml" would become "/u/roota.xml" and is refused.
QString TKRUtils::xmlRootFilePath(const QString& relativePath)
{
    // The paths come with downloaded definitions: joined by plain concatenation
    // as they are meant to be, but never followed out of the folder.
    const QString root = QDir::cleanPath(xmlRootFolderPath());
    // Cleaning has to come before the prefix test, as it resolves the ".." parts: "/../b.xml"
    // becomes "/u/b.xml" and then fails the test.
    const QString path = QDir::cleanPath(root + relativePath);
    // The slash after root keeps out neighbours such as "/u/root2", and also refuses "/" alone,
    // which cleans to the folder itself.
    if (relativePath.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}
QString TKRUtils::productImageOriginalRootFolderPath() { return installed(QStringLiteral("ProductImage")); }
QString TKRUtils::productImageRootFolderPath() { return user(QStringLiteral("ProductImage")); }

// Lies beside the definition folder, not inside it, so xmlRootFilePath() does not reach what is
// stored here.
QString TKRUtils::xmlTempFolderPath() { return user(QStringLiteral("cacheDownload")); }
QString TKRUtils::islLibCashePath() { return user(QStringLiteral("VM")); }
QString TKRUtils::pageCashFolderPath() { return user(QStringLiteral("TKRPageCache")); }

QString TKRUtils::languageXmlFilePath() { return join(xmlRootFolderPath(), QStringLiteral("language.xml")); }
QString TKRUtils::officeXmlFilePath() { return join(xmlRootFolderPath(), QStringLiteral("office.xml")); }
QString TKRUtils::bookIndexXmlFilePath() { return officeFile(foundation::kOfficeBookIndex); }
QString TKRUtils::pirolexXmlFilePath() { return officeFile(foundation::kOfficePirolex); }

QString TKRUtils::systemSettingTKROriginalFilePath() { return installed(systemSettingFileName()); }
QString TKRUtils::systemSettingTKRFilePath() { return user(systemSettingFileName()); }

QString TKRUtils::userDefaultsPlistPath() { return platform::UserDefaults::standardFilePath(); }
QString TKRUtils::imageEffectPlistPath()
{
    return preferenceFile(PreferencesPath(), ".DOVODIVAD_Uzodu_2.imageEffect.plist");
}
QString TKRUtils::imageEffectPlistOriginalPath()
{
    return preferenceFile(PreferencesOriginalPath(), ".DOVODIVAD_Uzodu_2.imageEffect.plist");
}
QString TKRUtils::paletteInfoPlistPath()
{
    return preferenceFile(PreferencesPath(), ".DOVODIVAD_Uzodu_2.paletteInfo.plist");
}
QString TKRUtils::colorInfoPlistPath() { return preferenceFile(PreferencesPath(), ".DOVODIVAD_Uzodu_2.colorInfo.plist"); }
QString TKRUtils::favoriteBookPlistPath()
{
    return preferenceFile(PreferencesPath(), ".DOVODIVAD_Uzodu_2.favoriteBook.plist");
}

std::optional<QVariantMap> TKRUtils::imageEffects()
{
    const auto v = readPreferenceFile(imageEffectPlistPath(), QMetaType::QVariantMap);
    // For a missing file v holds an invalid QVariant, whose toMap() is an empty map, while nullopt
    // is passed on; callers can thus tell "nothing stored" from "stored but unusable".
    return v ? std::optional<QVariantMap>(v->toMap()) : std::nullopt;
}

std::optional<QVariantList> TKRUtils::colorInfo()
{
    const auto v = readPreferenceFile(colorInfoPlistPath(), QMetaType::QVariantList);
    return v ? std::optional<QVariantList>(v->toList()) : std::nullopt;
}

std::optional<QVariantMap> TKRUtils::favoriteBoooks()
{
    const auto v = readPreferenceFile(favoriteBookPlistPath(), QMetaType::QVariantMap);
    return v ? std::optional<QVariantMap>(v->toMap()) : std::nullopt;
}

QString foundation::systemSettingLanguage()
{
    const QStringList preferred = platform::LocalizedStrings::preferredLanguages();
    QString lang = preferred.isEmpty() ? QString() : preferred.first().toUpper();
    static const QStringList known = {QStringLiteral("JA"), QStringLiteral("EN"), QStringLiteral("DE"),
                                      QStringLiteral("FR"), QStringLiteral("NL"), QStringLiteral("ES")};
    for (const QString& k : known) {
        // The hyphen demands a whole code: "FR-CA" is cut to "FR", but "FRR-DE" stays as it is and
        // ends as "EN".
        if (lang.startsWith(k + QLatin1Char('-'))) {
            lang = k;
            break;
        }
    }
    // A bare "NL" passes the loop unchanged and is accepted here; with no preferred language lang
    // is empty and becomes "EN".
    return known.contains(lang) ? lang : QStringLiteral("EN");
}
