#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// File operations, file names and file types.
//
//   TKRUtils::getProjectXtension(2)                ->  ".vd2m"
//   TKRUtils::deleteTKRFileExtension("a/b.vdpage") ->  "a/b"
//   TKRUtils::getUti("a/b.vd2")                    ->  TKRUtils::kProjectFileType
namespace foundation {

// How a project is saved, numbered as the default save mode setting
// ("AlbumSetting"/"DefaultSaveMode") and the project files store it.
enum SaveMode { SingleFile = 1, PageSplit = 2, LinkedImages = 3, PackagedImages = 4 };

// The last component of a path, trailing slashes ignored ("/a/b/" -> "b", "/" -> "/").
QString lastPathComponent(const QString& path);

} // namespace foundation

namespace TKRUtils {

bool makeDirectoryFromFilePath(const QString& filePath);
// true when the path exists (even as a file); creates every missing folder.
bool makeDirectory(const QString& path);
// Removes a folder tree; false for anything but an existing folder.
bool deleteDirectory(const QString& path);
bool renameFrom(const QString& from, const QString& to);
// true when the disk that would hold destinationPath has more free bytes
// than the file at filePath is long.
bool checkDirectoryFreeSizeOfFileData(const QString& destinationPath, const QString& filePath);
// A fresh name in the private temporary folder; an empty extension adds no dot.
QString tempFilePath(const QString& extension = {});
// A fresh name in the user root's "cache" folder; an empty extension adds no dot.
QString cacheFilePath(const QString& extension = {});
// 36 characters: upper-case hexadecimal digits and four hyphens.
QString stringWithUUID();
// Whether a name the user typed may name a file or folder.
bool checkInputString(const QString& name);
bool checkFolderAndFilePath(const QString& path);

// File types are MIME type names, except the application's own documents,
// which carry the identifiers below.
inline const QString kProjectFileType = QStringLiteral("com.veldonet.tkr2project");
inline const QString kPageFileType = QStringLiteral("com.veldonet.tkr2page");
inline const QString kTemplateProjectFileType = QStringLiteral("com.veldonet.tkr2templateproject");
// The type of the file by name and content, after resolving a link; empty for no path.
QString getUti(const QString& path);
// The type of the picture the file holds; empty when no image decoder reads it.
QString getUtiForImage(const QString& path);
bool isMatchUti(const QString& type, const QString& wantedType);
bool isMatchUti(const QString& type, const QStringList& types);
bool isTKR2ProjectFileWithUti(const QString& path);
bool isTKR2PageFileWithUti(const QString& path);
bool isTKR2TemplateProjectFileWithUti(const QString& path);
bool isPdfFileWithUti(const QString& path);
bool isImageFileWithUti(const QString& path);
// The same answer for a file whose type the type database already gave
// (mimeType: QMimeDatabase's name for the file, its alias resolved), so that
// a list reading many files asks the database, which serialises its callers,
// once per file.
bool isImageFileOfMimeType(const QString& path, const QString& mimeType);
bool isJpegFileWithUti(const QString& path);
bool isTiffFileWithUti(const QString& path);
// saveMode is a foundation::SaveMode.
QString getProjectXtension(int saveMode); // null for an unknown mode
QString getPageXtension(int saveMode);
QString deleteTKRFileExtension(const QString& path);

// Definition files: id -> {"file_path": path, "file_version": version}.
QVariantMap getAllXmFileVersions();
QVariantMap getXmlFileVersionForDirectory(const QString& folder);
bool getXmlFileVersion(const QString& path, QString* fileId, QString* fileVersion);
// Any JSON value, top-level fragments included; nullopt when the file is
// missing, unreadable, not UTF-8 or not JSON.
std::optional<QJsonValue> readJsonFile(const QString& path);

} // namespace TKRUtils
