/*
 * Manages files and folders, makes unique names, tells file types, and reads definition-file
 * versions and JSON. For most type questions getUti looks at the application's own extensions
 * first and then asks the MIME database; isMatchUti compares the answer with the wanted type. The
 * JPEG and TIFF checks use getUtiForImage instead, which judges by content alone. The version scan
 * walks a folder tree and merges what it finds by id. Failures come back as false, an empty value
 * or nullopt.
 */
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRSha256.h"
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QUuid>

#include <cstdio>


namespace {

// The path without its last component, as the folder-creating helpers count it.
QString withoutLastComponent(QString path)
{
    // Trailing slashes go first, so "/a/b/" gives "/a" just as "/a/b" does. "/a" gives "/", and a
    // bare name gives an empty string. "/" gives itself, so a loop that climbs with this helper
    // needs its own stop at the root.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

QString foundation::lastPathComponent(const QString& path)
{
    QString p = path;
    // "/a/b/" gives "b"; the size test keeps a lone "/" from being emptied.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || p.size() == 1 ? p : p.mid(slash + 1);
}

bool TKRUtils::makeDirectoryFromFilePath(const QString& filePath)
{
    // A bare file name has no folder part, so makeDirectory receives an empty path and answers
    // false.
    return makeDirectory(withoutLastComponent(filePath));
}

bool TKRUtils::makeDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path))
        return true;
    QStringList missing;
    // Climbs to the nearest existing ancestor and puts each missing folder in front, so parents
    // come first. With only "/a" present, "/a/b/c" yields "/a/b", then "/a/b/c".
    for (QString p = path; !p.isEmpty() && !QFileInfo::exists(p); p = withoutLastComponent(p)) {
        missing.prepend(p);
        // The parent of "/" is "/" again, so without this the loop could not end there.
        if (p == QLatin1String("/"))
            break;
    }
    // mkdir creates a single level, hence the parent-first order. After a failure, the folders
    // already made stay.
    for (const QString& folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder))
            return false;
    }
    return true;
}

bool TKRUtils::deleteDirectory(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder has to be turned away by the separate test.
    if (info.isSymLink() || !info.isDir())
        return false;
    // Hidden and system entries are listed too, since one left behind would make the final rmdir
    // fail. Leaving out "." and ".." keeps the recursion inside the tree.
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QByteArray native = QFile::encodeName(entry.filePath());
        if (entry.isSymLink()) {
            // A link is removed as a link: following it would empty a folder
            // outside the tree.
            std::remove(native.constData());
        } else if (entry.isDir()) {
            if (!deleteDirectory(entry.filePath()))
                return false;
        } else if (entry.exists()) {
            std::remove(native.constData());
        }
    }
    // rmdir takes only an empty folder, so an entry that could not be removed above, where the
    // result is not looked at, still makes this return false. What was deleted by then stays
    // deleted.
    return QDir().rmdir(path);
}

bool TKRUtils::renameFrom(const QString& from, const QString& to)
{
    // Unlike QFile::rename, the C call does not fall back to copying and, on POSIX systems,
    // replaces an existing target file.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool TKRUtils::checkDirectoryFreeSizeOfFileData(const QString& destinationPath, const QString& filePath)
{
    const qint64 needed = QFileInfo(filePath).size();
    // The disk is the one of the nearest folder that exists: the destination
    // itself usually does not exist yet.
    QString probe = QDir::cleanPath(QFileInfo(destinationPath).absoluteFilePath());
    // The path was made absolute and cleaned first, so climbing from it ends at "/" at the latest.
    while (!probe.isEmpty() && !QFileInfo::exists(probe) && probe != QLatin1String("/"))
        probe = withoutLastComponent(probe);
    if (probe.isEmpty())
        return false;
    const QStorageInfo storage(probe);
    if (!storage.isValid())
        return false;
    // The comparison is strict: a file exactly as large as the free space is refused.
    return needed < storage.bytesAvailable();
}

namespace {

QString uuidNameIn(const QString& folder, const QString& extension)
{
    // Builds a name only; no file is created. The extension comes without its dot, and an empty
    // one leaves no trailing dot.
    QString name = folder + QLatin1Char('/') + TKRUtils::stringWithUUID();
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

} // namespace

QString TKRUtils::tempFilePath(const QString& extension)
{
    return uuidNameIn(platform::TemporaryFolder::path(), extension);
}

QString TKRUtils::cacheFilePath(const QString& extension)
{
    const QString folder = TKRCacheData::cacheFolderPath();
    // Only the last level is created, so the parent of the cache folder has to exist already.
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    return uuidNameIn(folder, extension);
}

QString TKRUtils::stringWithUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool TKRUtils::checkInputString(const QString& name)
{
    // This also turns away "." and "..". An empty name passes both tests.
    if (name.startsWith(QLatin1Char('.')))
        return false;
    static const QString refused = QStringLiteral("/*\u00A5\":<>?|\\");
    for (const QChar c : name) {
        if (refused.contains(c))
            return false;
    }
    return true;
}

bool TKRUtils::checkFolderAndFilePath(const QString& path)
{
    // Empty parts are skipped, so leading, doubled and trailing slashes do not matter: "/a//b"
    // checks "a" and "b". A ".." anywhere is refused through its leading dot, and an empty path
    // passes.
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        if (!checkInputString(component))
            return false;
    }
    return true;
}

// ---- File types ----------------------------------------------------------------

namespace {

const QString kPdfType = QStringLiteral("application/pdf");
const QString kJpegType = QStringLiteral("image/jpeg");
const QString kPngType = QStringLiteral("image/png");
const QString kTiffType = QStringLiteral("image/tiff");
const QString kBmpType = QStringLiteral("image/bmp");
const QString kPhotoshopType = QStringLiteral("image/vnd.adobe.photoshop");

// The application's own documents are known by their extensions.
QString ownDocumentType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vd2") || suffix == QLatin1String("vd2m") || suffix == QLatin1String("vd2l")
        || suffix == QLatin1String("vd2p"))
        return TKRUtils::kProjectFileType;
    if (suffix == QLatin1String("vdpage") || suffix == QLatin1String("vdpagel")
        || suffix == QLatin1String("vdpagep"))
        return TKRUtils::kPageFileType;
    if (suffix == QLatin1String("vd2template"))
        return TKRUtils::kTemplateProjectFileType;
    return {};
}

// Type identifiers of the original design that callers may still name.
QString canonicalTypeName(const QString& type)
{
    static const QMap<QString, QString> identifiers{
        {QStringLiteral("com.adobe.photoshop-image"), kPhotoshopType},
        {QStringLiteral("com.adobe.pdf"), kPdfType},
        {QStringLiteral("public.jpeg"), kJpegType},
        {QStringLiteral("public.png"), kPngType},
        {QStringLiteral("public.tiff"), kTiffType},
        {QStringLiteral("com.microsoft.bmp"), kBmpType},
    };
    // A name not in the table is returned as it is, so callers may mix MIME names with these
    // identifiers.
    return identifiers.value(type, type);
}

} // namespace

QString TKRUtils::getUti(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString resolved = TKRFileManager::resolveAliasPath(path);
    const QString own = ownDocumentType(resolved);
    // The application's extensions win over the database, whose answer would otherwise depend on
    // what it knows of these files.
    if (!own.isEmpty())
        return own;
    return QMimeDatabase().mimeTypeForFile(resolved).name();
}

QString TKRUtils::getUtiForImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString resolved = TKRFileManager::resolveAliasPath(path);
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the bytes count here, not the name: a JPEG saved as "x.png" is reported as a JPEG.
    const QMimeType type = QMimeDatabase().mimeTypeForData(&file);
    // Photoshop files have a reader of their own in this foundation.
    if (type.inherits(kPhotoshopType))
        return kPhotoshopType;
    // Limits the answer to formats that Qt can read through the image plugins present. A derived
    // type counts through its ancestor, but its own name is returned.
    for (const QByteArray& readable : QImageReader::supportedMimeTypes()) {
        if (type.inherits(QString::fromLatin1(readable)))
            return type.name();
    }
    return {};
}

bool TKRUtils::isMatchUti(const QString& type, const QString& wantedType)
{
    // Type lookups return an empty string on failure; without this test two empty names would
    // compare as equal and match.
    if (type.isEmpty() || wantedType.isEmpty())
        return false;
    const QString have = canonicalTypeName(type);
    const QString want = canonicalTypeName(wantedType);
    if (have == want)
        return true;
    const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForName(have);
    // Inheritance runs one way: a more special type matches the general one it descends from, not
    // the reverse. Names unknown to the database can match only by the equality above.
    return mime.isValid() && mime.inherits(want);
}

bool TKRUtils::isMatchUti(const QString& type, const QStringList& types)
{
    for (const QString& wanted : types) {
        if (isMatchUti(type, wanted))
            return true;
    }
    return false;
}

bool TKRUtils::isTKR2ProjectFileWithUti(const QString& path)
{
    return isMatchUti(getUti(path), kProjectFileType);
}

bool TKRUtils::isTKR2PageFileWithUti(const QString& path)
{
    return isMatchUti(getUti(path), kPageFileType);
}

bool TKRUtils::isTKR2TemplateProjectFileWithUti(const QString& path)
{
    return isMatchUti(getUti(path), kTemplateProjectFileType);
}

bool TKRUtils::isPdfFileWithUti(const QString& path)
{
    return isMatchUti(getUti(path), kPdfType);
}

namespace {

const QStringList& imageTypes()
{
    static const QStringList types{kJpegType, kPngType, kTiffType, kBmpType, kPhotoshopType};
    return types;
}

} // namespace

bool TKRUtils::isImageFileWithUti(const QString& path)
{
    return isMatchUti(getUti(path), imageTypes());
}

bool TKRUtils::isImageFileOfMimeType(const QString& path, const QString& mimeType)
{
    if (path.isEmpty())
        return false;
    // Spares a database lookup when the caller already has the MIME type. The extension check
    // still comes first, as in getUti, so one of the application's documents is not judged by the
    // type passed in.
    const QString own = ownDocumentType(TKRFileManager::resolveAliasPath(path));
    return isMatchUti(own.isEmpty() ? mimeType : own, imageTypes());
}

bool TKRUtils::isJpegFileWithUti(const QString& path)
{
    // Content decides, so a wrong extension does not matter; a file that cannot be opened yields
    // an empty type and false.
    return isMatchUti(getUtiForImage(path), kJpegType);
}

bool TKRUtils::isTiffFileWithUti(const QString& path)
{
    return isMatchUti(getUtiForImage(path), kTiffType);
}

QString TKRUtils::getProjectXtension(int saveMode)
{
    switch (saveMode) {
    case foundation::SingleFile: return QStringLiteral(".vd2");
    case foundation::PageSplit: return QStringLiteral(".vd2m");
    case foundation::LinkedImages: return QStringLiteral(".vd2l");
    case foundation::PackagedImages: return QStringLiteral(".vd2p");
    default: return {};
    }
}

QString TKRUtils::getPageXtension(int saveMode)
{
    switch (saveMode) {
    case foundation::SingleFile:
    // Both modes share one page extension, so it cannot tell which of the two a page was saved in.
    case foundation::PageSplit: return QStringLiteral(".vdpage");
    case foundation::LinkedImages: return QStringLiteral(".vdpagel");
    case foundation::PackagedImages: return QStringLiteral(".vdpagep");
    default:
        Q_ASSERT_X(false, "TKRUtils::getPageXtension", "unknown save mode");
        // Reached where assertions are compiled out: an unknown mode then gets the single-file
        // extension, while getProjectXtension answers with an empty string.
        return QStringLiteral(".vdpage");
    }
}

QString TKRUtils::deleteTKRFileExtension(const QString& path)
{
    static const QStringList extensions{
        QStringLiteral("vd2"), QStringLiteral("vd2p"), QStringLiteral("vd2l"), QStringLiteral("vd2template"),
        QStringLiteral("vdpage"), QStringLiteral("vdpagep"), QStringLiteral("vdpagel"), QStringLiteral("vd2m")};
    // The dot is looked for in the last component only, so "/a.vd2/b" comes back unchanged.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers a name without a dot and one whose only dot is its first character: ".vd2" stays
    // whole.
    if (dot <= 0)
        return path;
    const QString extension = name.mid(dot + 1);
    if (!extensions.contains(extension, Qt::CaseInsensitive))
        return path;
    // One extension and its dot are cut: "/x/book.vd2" has 11 characters, 11 - 3 - 1 leaves the 7
    // of "/x/book".
    return path.left(path.size() - extension.size() - 1);
}

// ---- Definition-file versions and JSON -----------------------------------------

namespace {

// The text between the first two double quotes at or after from; false when
// either quote is missing.
bool quotedText(const QByteArray& chunk, qsizetype from, QByteArray* text, qsizetype* textStart)
{
    // In id="ab", searching from 2 finds the opening quote at 3, so the text is ab and textStart
    // is 4. Positions count from the start of the chunk, not from the search position.
    const qsizetype open = chunk.indexOf('"', from);
    if (open < 0)
        return false;
    const qsizetype close = chunk.indexOf('"', open + 1);
    if (close < 0)
        return false;
    *text = chunk.mid(open + 1, close - open - 1);
    if (textStart)
        *textStart = open + 1;
    return true;
}

} // namespace

bool TKRUtils::getXmlFileVersion(const QString& path, QString* fileId, QString* fileVersion)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Definition files carry id="..." and version="..." on their root element,
    // near the start; each 256-byte chunk is searched on its own.
    // An id whose "version" is not in its own chunk is dropped: the next chunk
    // only counts if it has an "id" of its own.
    for (;;) {
        const QByteArray chunk = file.read(256);
        // An empty read means the end of the file or a read error; both end the search without a
        // result.
        if (chunk.isEmpty())
            return false;
        const qsizetype idAt = chunk.indexOf("id");
        if (idAt < 0)
            continue;
        QByteArray id;
        qsizetype idStart = 0;
        // A missing quote ends the whole search, whereas a missing "version" below only moves on
        // to the next chunk.
        if (!quotedText(chunk, idAt + 2, &id, &idStart))
            return false;
        // Searching from the id's text onward passes over an earlier "version", such as the one in
        // an XML declaration.
        const qsizetype versionAt = chunk.indexOf("version", idStart);
        if (versionAt < 0)
            continue;
        QByteArray version;
        if (!quotedText(chunk, versionAt + 7, &version, nullptr))
            return false;
        // The outputs are written only when both values were found, so a failed call leaves them
        // as they were.
        if (fileId)
            *fileId = QString::fromUtf8(id);
        if (fileVersion)
            *fileVersion = QString::fromUtf8(version);
        return true;
    }
}

namespace {

const QString kFilePathField = QStringLiteral("file_path");
const QString kFileVersionKey = QStringLiteral("file_version");

// Two files with the same id: the one already taken stays while its own
// checksum holds; otherwise the newer one replaces it.
void mergeVersion(QVariantMap* result, const QString& id, const QVariantMap& record)
{
    // The checksum is computed only when an id turns up again, and for the file already taken, not
    // for the newcomer. Here "newer" means found later in the scan; the version texts are not
    // compared.
    const auto it = result->constFind(id);
    if (it != result->constEnd()
        && TKRSha256::checkXmlSHA256(it->toMap().value(kFilePathField).toString()))
        return;
    result->insert(id, record);
}

} // namespace

QVariantMap TKRUtils::getAllXmFileVersions()
{
    return getXmlFileVersionForDirectory(xmlRootFolderPath());
}

QVariantMap TKRUtils::getXmlFileVersionForDirectory(const QString& folder)
{
    QVariantMap result;
    // Linked folders are not followed: a link back up would never end.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Entries come in name order, files and folders mixed, which decides which of two files with
    // the same id is met first.
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (entry.isSymLink())
                continue;
            const QVariantMap inner = getXmlFileVersionForDirectory(entry.filePath());
            // The subfolder has already settled its own duplicates; merging again applies the same
            // rule to ids seen earlier at this level.
            for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                mergeVersion(&result, it.key(), it.value().toMap());
            continue;
        }
        if (entry.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
            continue;
        QString id, version;
        // Files without a readable id and version are left out, and the scan goes on.
        if (!getXmlFileVersion(entry.filePath(), &id, &version))
            continue;
        mergeVersion(&result, id, QVariantMap{{kFilePathField, entry.filePath()}, {kFileVersionKey, version}});
    }
    return result;
}

std::optional<QJsonValue> TKRUtils::readJsonFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so this check keeps a partly read file from
    // being parsed.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless makes a character cut off at the end of the data an error instead of being held
    // back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A top-level fragment (a lone number or string) is JSON too; the document
    // reader takes only arrays and objects, so the text is read as the one
    // element of an array.
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("\n]"), &error);
    // The size test refuses what the added brackets would let through: empty text gives no
    // element, and "1, 2" gives two.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    // A file holding just null yields a JSON null value, which stays distinct from nullopt for a
    // failed read.
    return document.array().first();
}
