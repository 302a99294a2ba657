#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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


    // ---- INI settings files --------------------------------------------------


    // ---- Image reading and previews ----------------------------------------


    // ---- Drawing and image processing --------------------------------------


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


    // ---- Geometry ------------------------------------------------------------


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


    // ---- Progress and watching ----------------------------------------------


};
