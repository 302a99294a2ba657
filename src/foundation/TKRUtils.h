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
    // Unit types: 1 millimetre, 2 inch, 3 pixel, 4 percent (converted like pixel);
    // any other unit leaves a value unchanged. Lengths are micrometres, rounded to
    // single precision on the way in.
    static double convertMicroMUnitFrom(int unit, double from, double byDpi);
    static QPointF convertMicroMUnitFrom(int unit, const QPointF& fromPoint, double byDpi);
    static QSizeF convertMicroMUnitFrom(int unit, const QSizeF& fromSize, double byDpi);
    static QRectF convertMicroMUnitFrom(int unit, const QRectF& fromRect, double byDpi);
    static double convertMicroMUnitTo(int unit, double from, double byDpi);
    static QPointF convertMicroMUnitTo(int unit, const QPointF& fromPoint, double byDpi);
    static QSizeF convertMicroMUnitTo(int unit, const QSizeF& fromSize, double byDpi);
    static QRectF convertMicroMUnitTo(int unit, const QRectF& fromRect, double byDpi);
    static double convertUnitFrom(int from, int to, double value, double byDpi);
    static void convertUnitPointFrom(int from, int to, QPointF& point, double byDpi);
    static double convertValueByDpi(double value, double sourceDpi, double destDpi);
    static QPointF convertPointByDpi(const QPointF& point, double sourceDpi, double destDpi);
    static QSizeF convertSizeByDpi(const QSizeF& size, double sourceDpi, double destDpi);
    static QRectF convertRectByDpi(const QRectF& rect, double sourceDpi, double destDpi);

    // The ruler unit of every readout ("DocumentWindowRulerUnit"); 0 when unset.
    static int getSettingUnitType();
    // -1 for a null or unknown unit text; an empty one is the ruler unit.
    static int getUnitType(const QString& unit);
    // Reads a typed length ("12.5 mm", full-width allowed). The unit is whatever
    // follows the number, trimmed; getValueAndUnitType also requires a known unit.
    static bool getValueAndUnit(double* value, QString* andUnit, const QString& fromUserInput,
                                bool allowingNegative, bool andDecimal, bool andPreZero);
    static bool getValueAndUnitType(double* value, int* andUnitType, const QString& fromUserInput,
                                    bool allowingNegative, bool andDecimal, bool andPreZero);
    static bool checkValue(const QString& text);
    static bool checkValueAndUnitType(const QString& text);
    // The readout of a length or a position in a unit; a null text outside 1-4.
    static QString stringWithValue(double value, int withUnit);
    static QString stringWithValueX(double x, double y, int withUnit);
    // Full-width ASCII forms, the ideographic space and the minus sign to ASCII.
    static QString convertToNormalSize(const QString& text);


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
