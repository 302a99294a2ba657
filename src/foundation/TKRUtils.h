#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

// The foundation's helper operations: a class of static functions, never
// instantiated. The declarations are grouped by concern; each concern's
// definitions live in TKRUtils_<concern>.cpp.
class TKRUtils {
public:
    TKRUtils() = delete;

    // ---- Lengths and display units ----------------------------------------


    // ---- Colour -------------------------------------------------------------


    // ---- Folder layout and well-known files --------------------------------
    // Only texts are composed; nothing here checks that a folder or file exists.
    // Application Support: the installed tree's parent and $XDG_DATA_HOME.
    static QString libraryApplicationSupportPath();
    static QString userLibraryApplicationSupportPath();
    // The installed tree ($VZ_INSTALLED_ROOT, else <prefix>/share/Veldonet/VuzavuzodZoriv2).
    static QString appRootFolderPath();
    // The user root: every user folder and file lies below it.
    static QString appUserRootFolderPath();
    static QString appUserVeldonetFolderPath();
    static QString PreferencesPath();
    static QString PreferencesOriginalPath();

    static QString boxOriginalRootFolderPath();
    static QString boxRootFolderPath();
    static QString boxFavoriteFolderPath();
    static QString boxALOriginalRootFolderPath();
    static QString boxALRootFolderPath();
    static QString katanukiOriginalRootFolderPath();
    static QString katanukiRootFolderPath();
    static QString illustOriginalRootFolderPath();
    static QString illustRootFolderPath();
    static QString boardOriginalRootFolderPath();
    static QString boardRootFolderPath();
    static QString guideLineOriginalRootFolderPath();
    static QString guideLineRootFolderPath();
    static QString guideLineFavoriteFolderPath();
    static QString pageTemplateOriginalRootFolderPath();
    static QString pageTemplateRootFolderPath();
    static QString pageTemplateFavoriteFolderPath();
    static QString sloppyBorderOriginalRootFolderPath();
    static QString sloppyBorderRootFolderPath();
    static QString sloppyBorderBaseImagePath();
    static QString layoutSetOriginalRootFolderPath();
    static QString layoutSetRootFolderPath();
    static QString layoutSetCustomRootFolderPath();
    // The definition folder: the service's definition XML files and ICC profiles.
    static QString xmlOriginalRootFolderPath();
    static QString xmlRootFolderPath();
    static QString productImageOriginalRootFolderPath();
    static QString productImageRootFolderPath();

    static QString xmlTempFolderPath();
    static QString islLibCashePath();
    static QString pageCashFolderPath();

    static QString languageXmlFilePath();
    static QString officeXmlFilePath();
    // From the "office" user default; empty when no office names the file.
    static QString bookIndexXmlFilePath();
    static QString pirolexXmlFilePath();

    // "TKRSystem_<LANG>.tkr", LANG from the first preferred language.
    static QString systemSettingTKROriginalFilePath();
    static QString systemSettingTKRFilePath();

    static QString userDefaultsPlistPath();
    static QString imageEffectPlistPath();
    static QString imageEffectPlistOriginalPath();
    static QString paletteInfoPlistPath();
    static QString colorInfoPlistPath();
    static QString favoriteBookPlistPath();
    // An empty collection when the file is missing; nullopt when it exists but is
    // not a property list of the expected kind.
    static std::optional<QVariantMap> imageEffects();
    static std::optional<QVariantList> colorInfo();
    static std::optional<QVariantMap> favoriteBoooks();


    // ---- INI settings files --------------------------------------------------


    // ---- Image reading and previews ----------------------------------------


    // ---- Drawing and image processing --------------------------------------


    // ---- File operations and file types ------------------------------------


    // ---- Text, sorting and comparison --------------------------------------


    // ---- Geometry ------------------------------------------------------------


    // ---- Application and system services -----------------------------------


    // ---- Digests, base64, compression ----------------------------------------


    // ---- Progress and watching ----------------------------------------------


};
