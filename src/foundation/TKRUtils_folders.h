#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The folder layout on disk and the well-known files in it. Only texts are
// composed; nothing here checks that a folder or file exists.
//
//   TKRUtils::boxRootFolderPath()  ->  "$XDG_DATA_HOME/Veldonet/VuzavuzodZoriv2/Template"
namespace TKRUtils {

// Application Support: the installed tree's parent and $XDG_DATA_HOME.
QString libraryApplicationSupportPath();
QString userLibraryApplicationSupportPath();
// The installed tree ($VZ_INSTALLED_ROOT, else <prefix>/share/Veldonet/VuzavuzodZoriv2).
QString appRootFolderPath();
// The user root: every user folder and file lies below it.
QString appUserRootFolderPath();
QString appUserVeldonetFolderPath();
QString PreferencesPath();
QString PreferencesOriginalPath();

QString boxOriginalRootFolderPath();
QString boxRootFolderPath();
QString boxFavoriteFolderPath();
QString boxALOriginalRootFolderPath();
QString boxALRootFolderPath();
QString katanukiOriginalRootFolderPath();
QString katanukiRootFolderPath();
QString illustOriginalRootFolderPath();
QString illustRootFolderPath();
QString boardOriginalRootFolderPath();
QString boardRootFolderPath();
QString guideLineOriginalRootFolderPath();
QString guideLineRootFolderPath();
QString guideLineFavoriteFolderPath();
QString pageTemplateOriginalRootFolderPath();
QString pageTemplateRootFolderPath();
QString pageTemplateFavoriteFolderPath();
QString sloppyBorderOriginalRootFolderPath();
QString sloppyBorderRootFolderPath();
QString sloppyBorderBaseImagePath();
QString layoutSetOriginalRootFolderPath();
QString layoutSetRootFolderPath();
QString layoutSetCustomRootFolderPath();
// The definition folder: the service's definition XML files and ICC profiles.
QString xmlOriginalRootFolderPath();
QString xmlRootFolderPath();
// A path that a definition file or the stored product names ("/books/a.xml"),
// appended to the definition folder as it stands and cleaned; empty when it is
// empty or would lead anywhere but into the folder.
QString xmlRootFilePath(const QString& relativePath);
QString productImageOriginalRootFolderPath();
QString productImageRootFolderPath();

QString xmlTempFolderPath();
QString islLibCashePath();
QString pageCashFolderPath();

QString languageXmlFilePath();
QString officeXmlFilePath();
// From the "office" user default; empty when no office names the file.
QString bookIndexXmlFilePath();
QString pirolexXmlFilePath();

// "TKRSystem_<LANG>.tkr", LANG from the first preferred language.
QString systemSettingTKROriginalFilePath();
QString systemSettingTKRFilePath();

QString userDefaultsPlistPath();
QString imageEffectPlistPath();
QString imageEffectPlistOriginalPath();
QString paletteInfoPlistPath();
QString colorInfoPlistPath();
QString favoriteBookPlistPath();
// An empty collection when the file is missing; nullopt when it exists but is
// not a property list of the expected kind.
std::optional<QVariantMap> imageEffects();
std::optional<QVariantList> colorInfo();
std::optional<QVariantMap> favoriteBoooks();

} // namespace TKRUtils

namespace foundation {

// LANG of the system settings file: the first preferred language upper-cased
// and cut to its two letters when it is one of "JA", "EN", "DE", "FR", "NL",
// "ES" (with or without a region); "EN" for every other language.
QString systemSettingLanguage();

} // namespace foundation
