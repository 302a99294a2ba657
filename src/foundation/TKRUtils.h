#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/FileError.h"
#include "foundation/RGBColor.h"
#include "platform/Color.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <optional>

class QPainter;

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
    // The book's profile: the definition folder + "ColorSpaceFile" of the
    // "BookAttributes" user default; empty when no plain file name is set there.
    // colorSpaceKey gets "ColorSpaceKey" of the same dictionary.
    static QString bookColorSpacePath(QString* colorSpaceKey = nullptr);
    // None when no colour space can be made; colorSpaceKey is set only when one was.
    static platform::ColorSpaceRef copyCurrentBookColorSpace(QString* colorSpaceKey = nullptr);
    static platform::ColorSpaceRef newSRGBColorSpace();
    static platform::ColorSpaceRef newColorSpaceFromPath(const QString& path);
    static platform::ColorSpaceRef newColorSpace(const char* bytes, qint64 length);
    static platform::Color colorInSRGBColorSpaceWithRed(double red, double green, double blue, double alpha);
    // Components /255 in space, alpha 1; an invalid colour when space cannot take them.
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const ColorRGB& rawColor);
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const RGBColor& rawRGB);
    // color converted into space; invalid when that cannot be done.
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const platform::Color& color);
    // The low 16 bits of each component.
    static RGBColor rgbColorFromColorRGB(const ColorRGB& color);
    static ColorRGB colorRGBFromRGBColor(const RGBColor& color);
    // The first three of the colour's components followed by alpha, 1.0 where
    // it has none, x 255 rounded half away from zero.
    static RGBColor rgbColorFromNSColor(const platform::Color& color);
    static ColorRGB colorRGBFromNSColor(const platform::Color& color);
    // The colour taken in oldColorSpace, expressed in colorSpace; unchanged when
    // the two spaces cannot convert it.
    static RGBColor rgbColorWithColorSpace(const platform::ColorSpaceRef& colorSpace, const RGBColor& rawRGB,
                                           const platform::ColorSpaceRef& oldColorSpace);
    static ColorRGB colorRgbWithColorSpace(const platform::ColorSpaceRef& colorSpace, const ColorRGB& rawRGB,
                                           const platform::ColorSpaceRef& oldColorSpace);
    // Red, green, blue 0-1 to hue (integer degrees 0-359), lightness, saturation, and back.
    static void RGBtoHLS(double r, double g, double b, int* h, double* l, double* s);
    static void HLStoRGB(int h, double l, double s, double* r, double* g, double* b);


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
    // An INI document: section name -> key -> value, all texts.
    using IniSection = QMap<QString, QString>;
    using IniDocument = QMap<QString, IniSection>;
    // A text comparison answering negative, zero or positive (compare, BoxItemCompare).
    using TextComparison = int (*)(const QString&, const QString&);
    // nullopt with the error set when the path is empty or the file unreadable as
    // UTF-8; malformed lines are skipped, never an error.
    static std::optional<IniDocument> readWindowsIniFile(const QString& path, FileError* error);
    // Replaces the file atomically; sections in sortMethod's order (the map's own
    // order without one), keys in plain text order.
    static bool writeWindowsIniFile(const QString& path, const IniDocument& info, FileError* error,
                                    TextComparison sortMethod = nullptr);


    // ---- Image reading and previews ----------------------------------------
    // Images in memory are upright (top row first) QImages, 8 bits per
    // component RGBA with premultiplied alpha; nothing is stored upside down.

    // A pixel buffer from the C allocator, freed with free().
    struct FreeDeleter {
        void operator()(void* p) const noexcept;
    };
    using PixelBuffer = std::unique_ptr<uchar[], FreeDeleter>;
    // Alpha layouts of a pixel buffer; "First" layouts hold the alpha (or
    // padding) byte before red, green, blue in memory.
    enum BitmapInfo {
        kImageAlphaNone = 0,
        kImageAlphaPremultipliedLast = 1,
        kImageAlphaPremultipliedFirst = 2,
        kImageAlphaLast = 3,
        kImageAlphaFirst = 4,
        kImageAlphaNoneSkipLast = 5,
        kImageAlphaNoneSkipFirst = 6,
        kImageAlphaOnly = 7,
    };

    static QSizeF getImageSize(const QString& path, int* orientation);
    static QString copyGetImageColorModel(const QString& path);
    static int getImageDepth(const QString& path);
    static bool isRgbColorModel(const QString& path);
    static bool isColorProfile(const QString& path);
    // maxSize 0: the whole image. colorSpace none: sRGB stands in for the
    // generic RGB space.
    static QImage newPreviewImage(const QString& path, bool thumbnail, bool orientation, int maxSize,
                                  const platform::ColorSpaceRef& colorSpace,
                                  QSize* getRealSize, int* getOrientation);
    static QImage newPreviewImageFromURL(const QUrl& url, bool thumbnail, bool orientation, int maxSize,
                                         const platform::ColorSpaceRef& colorSpace,
                                         QSize* getRealSize, int* getOrientation);
    static QImage newYReverseCGImage(const QImage& image);
    static QImage newResizeCGImage(const QImage& image, double dstWidth, double dstHeight);
    // The image takes the buffer over (no copy) and frees it when it goes.
    // Images carry no colour space of their own: callers keep the space that
    // their pixels are in beside the image.
    static QImage newCGImageFromBitmap(PixelBuffer bitmap,
                                       const platform::ColorSpaceRef& colorSpace,
                                       int bitmapInfo, int colorComponents, int toWidth, int toHeight);


    // ---- Drawing and image processing --------------------------------------
    // Drawing operations draw with the caller's painter, in its coordinates
    // (top-left origin, y down).

    static PixelBuffer filterFeatheringAlpha(const uchar* bitmap, int width, int height, int param);
    static void linearGradientFill(QPainter& painter, const QPointF& from, const QPointF& to,
                                   const platform::Color& startColor, const platform::Color& endColor);
    static void drawDiagonalStroke(QPainter& painter, const QRectF& rect, double space, double width,
                                   const platform::Color& color, bool direction);
    static QMap<QString, QImage> createColorLabelBgImages(const QSizeF& size);
    static QImage createDesColorLabelBgImage(const QSizeF& size, int color);
    static QImage createColorLabelBgImage(const QSizeF& size, const QColor& labelBgColor,
                                          const QMap<QString, QString>& imagePaths);
    // The string operation: text drawn glyph by glyph, outlined. attributes:
    // "NSFont" (QFont) and "NSColor" (the fill: platform::Color or QColor),
    // both optional. point is the top-left corner of the text's line.
    static void drawAtPoint(QPainter& painter, const QString& text, const QPointF& point,
                            const QVariantMap& attributes, const platform::Color& borderColor, double borderWidth);


    // ---- File operations and file types ------------------------------------
    static bool makeDirectoryFromFilePath(const QString& filePath);
    // true when the path exists (even as a file); creates every missing folder.
    static bool makeDirectory(const QString& path);
    // Removes a folder tree; false for anything but an existing folder.
    static bool deleteDirectory(const QString& path);
    static bool renameFrom(const QString& from, const QString& to);
    // true when the disk that would hold destinationPath has more free bytes
    // than the file at filePath is long.
    static bool checkDirectoryFreeSizeOfFileData(const QString& destinationPath, const QString& filePath);
    // A fresh name in the private temporary folder; an empty extension adds no dot.
    static QString tempFilePath(const QString& extension = {});
    // A fresh name in the user root's "cache" folder; an empty extension adds no dot.
    static QString cacheFilePath(const QString& extension = {});
    // 36 characters: upper-case hexadecimal digits and four hyphens.
    static QString stringWithUUID();
    // Whether a name the user typed may name a file or folder.
    static bool checkInputString(const QString& name);
    static bool checkFolderAndFilePath(const QString& path);

    // File types are MIME type names, except the application's own documents,
    // which carry the identifiers below.
    static const QString kProjectFileType;          // "com.veldonet.tkr2project"
    static const QString kPageFileType;             // "com.veldonet.tkr2page"
    static const QString kTemplateProjectFileType;  // "com.veldonet.tkr2templateproject"
    // The type of the file by name and content, after resolving a link; empty for no path.
    static QString getUti(const QString& path);
    // The type of the picture the file holds; empty when no image decoder reads it.
    static QString getUtiForImage(const QString& path);
    static bool isMatchUti(const QString& type, const QString& wantedType);
    static bool isMatchUti(const QString& type, const QStringList& types);
    static bool isTKR2ProjectFileWithUti(const QString& path);
    static bool isTKR2PageFileWithUti(const QString& path);
    static bool isTKR2TemplateProjectFileWithUti(const QString& path);
    static bool isPdfFileWithUti(const QString& path);
    static bool isImageFileWithUti(const QString& path);
    static bool isJpegFileWithUti(const QString& path);
    static bool isTiffFileWithUti(const QString& path);
    // Save modes: 1 one file, 2 page-split, 3 linked images, 4 packaged.
    static QString getProjectXtension(int saveMode);   // null for an unknown mode
    static QString getPageXtension(int saveMode);
    static QString deleteTKRFileExtension(const QString& path);

    // Definition files: id -> {"file_path": path, "file_version": version}.
    static QVariantMap getAllXmFileVersions();
    static QVariantMap getXmlFileVersionForDirectory(const QString& folder);
    static bool getXmlFileVersion(const QString& path, QString* fileId, QString* fileVersion);
    // Any JSON value, top-level fragments included; nullopt when the file is
    // missing, unreadable, not UTF-8 or not JSON.
    static std::optional<QJsonValue> readJsonFile(const QString& path);


    // ---- Text, sorting and comparison --------------------------------------
    // Comparisons take the receiver first and answer -1, 0 or 1 unless noted.
    // Texts: their 32-bit integer values as unsigned numbers, ascending.
    static int compareIndex(const QString& text, const QString& other);
    // Numbers: their unsigned 32-bit values, descending.
    static int compareIndex(qint64 number, qint64 other);
    // File names as a file manager orders them: digit runs by value, case and
    // character width ignored, accents significant.
    static int finderCompare(const QString& text, const QString& other);
    // The same order's raw value: negative, zero or positive.
    static int compareLikeTheFinder(const QString& text, const QString& other);
    // INI section names by the number after their third character; never 0.
    static int BoxItemCompare(const QString& name, const QString& other);
    // Dotted versions, over the components both texts have.
    static int compareVersion(const QString& version, const QString& other);
    // Character by character, digits sorting after letters.
    static int compareForRepalace(const QString& text, const QString& other);
    // Plain comparison of UTF-16 units.
    static int compare(const QString& text, const QString& other);
    // Fills format from the parameters: a conversion takes its parameter's text
    // when its type is empty, else its integer value. Null when the counts differ
    // or a conversion does not fit its parameter.
    static QString stringWithFormat(const QString& format, const QVariantList& paramArray,
                                    const QStringList& typeArray);
    // The value of the first key, in the map's order, equal to key ignoring case.
    static QVariant objectForCaseInsensitiveKey(const QVariantMap& dictionary, const QString& key);
    template <typename T>
    static void reverse(QList<T>& list)
    {
        std::reverse(list.begin(), list.end());
    }
    static QString escapeXmlString(const QString& text);
    // Percent-encoded UTF-8, leaving only letters, digits and "-._~"; null for null.
    static QString encodeURIComponent(const QString& text);
    // The font the system's fallback picks for the text without its white space.
    static QString fontNameForString(const QString& text);
    // Non-overlapping, case-sensitive occurrences of word in text.
    static int searchWordWithRange(const QString& text, const QString& word);
    static QString getRateString(int rate);
    static int hexCharToValue(char c);
    static QString extractFomIdPageAndPageNumber(const QString& name);


    // ---- Geometry ------------------------------------------------------------
    // Angles are degrees; in top-left-origin coordinates a positive angle turns
    // clockwise on screen. The content rectangle counts by its size only.
    static QRectF CalcFittingRect(const QRectF& frame, const QRectF& byFit);
    static QPointF rotatePoint(const QPointF& point, double byDegree, const QPointF& byCenter);
    static QRectF circumscribedRect(const QRectF& rect, double byDegree);
    // The corners (x, y), (x + w, y), (x + w, y + h), (x, y + h) into point[0..3].
    static void getPointFromRect(const QRectF& rect, QPointF* point);
    static void getRotatePointFromRect(const QRectF& rect, double byDegree, const QPointF& byCenter, QPointF* point);
    // The distance between the two parallel lines of slope k through the points.
    static double calcDistance(double k, const QPointF& point1, const QPointF& point2);


    // ---- Application and system services -----------------------------------
    // The desktop entry of the file's default application; empty when it has none.
    static QString getDefaultApplicationPath(const QString& filePath);
    // Nothing here takes focus away from the application, so the flag changes nothing.
    static bool openFileWithDefaultApplication(const QString& filePath, bool andDeactivate);
    // Shows the file manager's properties window of every existing path; true
    // when that worked or nothing exists.
    static bool openInformationWindow(const QStringList& paths);
    // Runs the program directly (no shell) and answers its standard output split
    // at every newline; empty when it cannot be started.
    static QStringList CommandResultsWithCmdPath(const QString& cmdPath, const QStringList& args);
    static int getOSBitNum();
    static void showAlertMessage(const QString& text);
    // The VERSION_ID of the running system's /etc/os-release.
    static QString getOSProductVersion();
    static QString getSystemVersionString();
    static QString getOSVersionMajor();
    static QString getOSVersionMinor();
    static bool isOSXSince1012();
    // true when version is not newer than the running system.
    static bool isOSVersionOrderedAscending(const QString& version);
    static double screenScale();
    // 0 with all four values set, or 1000 when the display reports no physical size.
    static int getDisplayDpi(int* horzPixel, int* vertPixel, double* horz, double* vert);
    static qint64 currentUsingMemory();


    // ---- Digests, base64, compression ----------------------------------------
    static QString stringInBase64FromData(const QByteArray& data);
    // Empty when the text is not ASCII.
    static QByteArray dataFromBase64String(const QString& text);
    // zlib format (RFC 1950), default level. Empty data comes back unchanged;
    // a null array when zlib fails.
    static QByteArray zlibDeflate(const QByteArray& data);


    // ---- Progress and watching ----------------------------------------------
    // The modification date of what lies at path, a symbolic link being followed;
    // none when nothing exists there.
    static std::optional<QDateTime> fileModificationDate(const QString& path);
    // Entry name -> modification date for every entry of the folder (not
    // recursive, hidden names included, links followed); entries without a date
    // are left out. None when the folder does not exist.
    static std::optional<QMap<QString, QDateTime>> fileModificationDatesFromFolderPath(const QString& folder);


};
