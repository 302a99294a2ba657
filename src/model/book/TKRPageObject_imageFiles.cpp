/*
 * Looks after the files behind the page's pictures: it finds missing photos and links them again,
 * fills in cache paths, copies the files into a package folder, and hands their paths out and back
 * in. Boxes and organizer records refer to files separately, and a box is matched to its record by
 * comparing its image path with the record's cache path. That match is why the packaging code
 * copies the records' files first, then handles the boxes, and changes the records' paths last.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "model/book/BookKeys.h"
#include "model/book/PageFileName.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using BoxRef = TKRPageObject::BoxRef;

// The type must be exactly BoxType, so an illustration is left out even though it can be a
// TKRBoxObject as well. Null gives null.
BoxRef photoBoxWithImage(const TKRPageObject::ObjectRef& object)
{
    if (!object || object->objectType() != TKRBaseObject::BoxType)
        return nullptr;
    auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
    return box && box->hasImage() ? box : nullptr;
}

// Nothing, or a folder, where a photo should be.
bool isMissingFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isDir();
}

QString joined(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// The extension as the package names use it: what follows the last dot of the
// last component.
QString extensionOf(const QString& path) { return QFileInfo(path).suffix(); }

// Copies the page's image files into a package folder, one folder per kind,
// under names that never replace a file already there.
class PackageWriter {
public:
    PackageWriter(const QString& root, const QString& baseName)
        : m_root(root)
        , m_base(book::pageFileBaseName(baseName))
    {
    }

    const QString& base() const { return m_base; }
    QString folder(const QString& kind) const { return joined(m_root, kind); }
    QString organizerFolder() const
    {
        // This folder lies inside the picture folder, so the records' copies stay apart from the
        // numbered photos and markers.
        return joined(folder(book::kPackagePictureFolder), book::kPackageOrganizerFolder);
    }

    // The first name that is free in the folder, counting on from counter
    // (every name tried uses up a number); the folder is made first. Empty
    // when the folder cannot be made.
    QString freeName(const QString& folderPath, qint64& counter, const std::function<QString(qint64)>& name)
    {
        // The empty result is not an error by itself: copy refuses an empty target, and the marker
        // code tests for it.
        if (!TKRUtils::makeDirectory(folderPath))
            return {};
        QString path;
        do {
            // The counter goes up before use, so a start of 0 tries 1 first. If 1 and 2 are taken,
            // the result is 3 and the next call goes on with 4. exists() is false for a link whose
            // target is gone, so links are tested separately.
            path = joined(folderPath, name(++counter));
        } while (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
        return path;
    }

    // Whether the copy was made; the target name was free.
    static bool copy(const QString& source, const QString& target)
    {
        // QFile::copy never overwrites and returns false if the target exists.
        return !target.isEmpty() && QFile::copy(source, target);
    }

private:
    QString m_root;
    QString m_base;
};

} // namespace

// True when no photo is missing; missingPath is written only when one is, and may be null.
bool TKRPageObject::existAllImageFilePath(QString* missingPath) const
{
    const QString missing = existAllImageFileFirstPath();
    if (missing.isEmpty())
        return true;
    if (missingPath)
        *missingPath = missing;
    return false;
}

// Counts boxes and not files: two boxes showing the same missing photo count as 2.
qsizetype TKRPageObject::existAllImageFilePathCount() const
{
    qsizetype count = 0;
    for (const ObjectRef& object : m_objectArray) {
        const BoxRef box = photoBoxWithImage(object);
        if (box && isMissingFile(box->imagePath()))
            ++count;
    }
    return count;
}

// The first in page order; reLinkPage takes such a path as its missingPath.
QString TKRPageObject::existAllImageFileFirstPath() const
{
    for (const ObjectRef& object : m_objectArray) {
        const BoxRef box = photoBoxWithImage(object);
        if (box && isMissingFile(box->imagePath()))
            return box->imagePath();
    }
    return {};
}

// Points boxes whose photo is missing at selectImagePath and returns how many were changed. With
// isOtherImage set, other missing photos are also looked up by file name in the chosen file's
// folder.
qsizetype TKRPageObject::reLinkPage(const QString& missingPath, const QString& selectImagePath, bool isOtherImage)
{
    const QString folder = QFileInfo(selectImagePath).path();
    // A folder that cannot be listed offers no names.
    const QStringList entries =
        isOtherImage ? QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                     : QStringList();

    UndoGroup step(m_undoMan);
    qsizetype count = 0;
    const auto reLink = [this, &count](const BoxRef& box, const QString& path) {
        // The old state has to be read before setImagePath, because the undo step restores it from
        // this copy.
        const QVariantMap kept = box->getInsideInformation();
        box->setImagePath(path);
        registerUndo([this, box, kept] { changeObjectInsideInfo(box, kept); });
        ++count;
    };
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        const BoxRef box = photoBoxWithImage(object);
        if (!box || !isMissingFile(box->imagePath()))
            continue;
        // If /old/a.jpg is the missing path and /new/a.jpg is chosen, the boxes with a.jpg take
        // the chosen file. A box with /old/b.jpg takes /new/b.jpg only if that name is in the
        // folder, with upper and lower case compared as written.
        if (box->imagePath() == missingPath) {
            reLink(box, selectImagePath);
        } else if (isOtherImage) {
            const QString name = foundation::lastPathComponent(box->imagePath());
            for (const QString& entry : entries) {
                if (entry == name)
                    reLink(box, joined(folder, entry));
            }
        }
    }
    // The thumbnail and tool tip are renewed once for the whole run, and not at all when no box
    // changed.
    if (count > 0) {
        thumbnailRedraw();
        makeToolTipOfFolderTab();
    }
    return count;
}

// Compares the path text exactly and skips null records; the first match wins.
qint64 TKRPageObject::indexOfOrganizerData(const QString& path) const
{
    for (qsizetype i = 0; i < m_organizerData.size(); ++i) {
        if (m_organizerData.at(i) && m_organizerData.at(i)->cachePath() == path)
            return i;
    }
    return kNotFound;
}

// Gives records without a cache path one; those that have one are left alone. With linked images
// that path is the original file, otherwise the one the image cache answers with. Without an album
// the images count as not linked.
void TKRPageObject::organizerDataMoveCache()
{
    const auto* album = ObjectsAlbumServices::instance();
    const bool linked = album && album->saveMode() == foundation::LinkedImages;
    for (const OrganizerDataRef& record : std::as_const(m_organizerData)) {
        if (!record || !record->cachePath().isEmpty())
            continue;
        record->setCachePath(linked ? record->originalPath()
                                    : TKRImageCache::sharedInstance().cachePath(record->originalPath()));
    }
}

void TKRPageObject::moveToCacheDirectoryForAllImageFile()
{
    for (const ObjectRef& object : std::as_const(m_objectArray))
        object->moveToCacheDirectoryForAllImageFile();
    auto& cache = TKRImageCache::sharedInstance();
    for (const OrganizerDataRef& record : std::as_const(m_organizerData)) {
        // The path passed on is the record's present cache path, not its original one as in
        // organizerDataMoveCache.
        if (record)
            record->setCachePath(cache.cachePath(record->cachePath()));
    }
}

// Copies the page's files into the package and returns whether all the copies it tried were made.
// A failed copy does not stop the others. With link false the page's own references stay as they
// are; with link true they move to the copies.
bool TKRPageObject::moveToPackageFormatForAllImageFile(const QString& packagePath, bool link)
{
    PackageWriter package(packagePath, m_ioFileName);
    const QString& base = package.base();
    bool allCopied = true;

    if (!m_boardImagePath.isEmpty()) {
        const QString ext = extensionOf(m_boardImagePath);
        // Starting at -1 makes the first number tried 0, which stands for the plain name: base.jpg
        // first, then base-1.jpg.
        qint64 n = -1;
        const QString target = package.freeName(package.folder(book::kPackageBoardFolder), n, [&](qint64 i) {
            return i == 0 ? QStringLiteral("%1.%2").arg(base, ext)
                          : QStringLiteral("%1-%2.%3").arg(base, QString::number(i), ext);
        });
        if (!PackageWriter::copy(m_boardImagePath, target))
            allCopied = false;
        else if (link)
            setBoard(target);
    }

    // The records' copies are made first, so that a box pointed at one finds
    // it; the records themselves are re-pointed last, after the boxes found
    // their records by the cache paths they hold now.
    QList<bool> organizerCopied;
    for (qsizetype i = 0; i < m_organizerData.size(); ++i) {
        const OrganizerDataRef& record = m_organizerData.at(i);
        // The entry is added before the record is tested, so skipped records keep this list in
        // step with m_organizerData.
        organizerCopied.append(false);
        if (!record || record->cachePath().isEmpty())
            continue;
        const QString folder = package.organizerFolder();
        // The name comes from the record's place and not from a free number, because the box loop
        // and the final loop work out the same name again.
        const QString target = joined(folder, QStringLiteral("%1-%2.%3").arg(base, QString::number(i + 1),
                                                                              extensionOf(record->cachePath())));
        if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink())
            QFile::remove(target);
        // The folder is made first, and the copy is not tried if that fails.
        organizerCopied.last() = TKRUtils::makeDirectory(folder) && PackageWriter::copy(record->cachePath(), target);
        allCopied = allCopied && organizerCopied.last();
    }

    // One counter for each folder, kept across the boxes so that numbers already used are not
    // tried again. Markers and plain photos share photoCounter because they share the picture
    // folder.
    qint64 photoCounter = 0;
    qint64 slopyCounter = 0;
    qint64 maskCounter = 0;
    qint64 illustCounter = 0;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        // A null object is given BaseType and so is skipped by the next test.
        const int type = object ? object->objectType() : TKRBaseObject::BaseType;
        if (type != TKRBaseObject::BoxType && type != TKRBaseObject::IllustType)
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        if (!box)
            continue;
        // Starts as the box's present paths. Only entries whose copy exists are overwritten, so
        // the map can be handed back even if some copies failed.
        QVariantMap paths = box->allImageFilePath();
        bool boxCopied = true;
        const auto take = [&](const QString& pathKey, const QString& originalKey, const QString& target) {
            // The original path becomes the copy too, so the box no longer refers to the file
            // outside the package.
            paths.insert(pathKey, target);
            paths.insert(originalKey, target);
        };

        // One file of the box into its folder under the first free name;
        // the box's path and original become the copy when it was made.
        const auto copyPart = [&](const QString& source, const QString& kind, qint64& counter,
                                  const std::function<QString(qint64, const QString&)>& name,
                                  const QString& pathKey, const QString& originalKey) {
            const QString ext = extensionOf(source);
            // The extension is taken over from the source, while number and folder come from the
            // counter and kind given.
            const QString target = package.freeName(package.folder(kind), counter,
                                                    [&](qint64 i) { return name(i, ext); });
            if (PackageWriter::copy(source, target))
                take(pathKey, originalKey, target);
            else
                boxCopied = false;
        };
        // Illustrations and template photos stay where they are, unless only
        // the image cache holds them: the cache does not outlive the save.
        const bool cachedOnly = box->hasImage() && TKRCacheData::isInCacheFolder(box->imagePath());
        // Illustrations end in this branch: only their image is considered, and their paths are
        // set only if that image came from the cache and was copied.
        if (type == TKRBaseObject::IllustType) {
            if (cachedOnly) {
                copyPart(
                    box->imagePath(), book::kPackageIllustFolder, illustCounter,
                    [&](qint64 i, const QString& ext) {
                        return QStringLiteral("%1-%2.%3").arg(base, QString::number(i), ext);
                    },
                    objects::kImagePathKey, objects::kOriginalPathKey);
            }
            allCopied = allCopied && boxCopied;
            if (link && cachedOnly && boxCopied) {
                box->setAllImageFilePath(paths);
                box->linkAllImageFile();
            }
            continue;
        }
        // This lookup works only while the records still hold their old cache paths, since it
        // compares them with the box's image path.
        const qint64 record = box->hasImage() ? indexOfOrganizerData(box->imagePath()) : kNotFound;
        if (box->hasImage() && !box->isTemplateImage() && record != kNotFound) {
            // The photo lives in the organizer's folder: a marker names it.
            const QString ext = extensionOf(box->imagePath());
            // The same name as the record's copy: record 2 gives base-3.jpg. The extension agrees
            // because the box's image path equals the record's cache path. The first marker would
            // then be named base-1.jpg.base-3.jpg followed by the link extension.
            const QString copyName = QStringLiteral("%1-%2.%3").arg(base, QString::number(record + 1), ext);
            const QString marker =
                package.freeName(package.folder(book::kPackagePictureFolder), photoCounter, [&](qint64 i) {
                    return QStringLiteral("%1-%2.%3.%4.%5")
                        .arg(base, QString::number(i), ext, copyName, book::kPackageLinkExtension);
                });
            // Opening for writing creates the file and nothing is put into it; its name alone
            // carries the link.
            QFile markerFile(marker);
            if (marker.isEmpty() || !markerFile.open(QIODevice::WriteOnly))
                boxCopied = false;
            // The box is pointed at the shared copy, not at the marker. If the record's copy
            // failed, the box keeps its old path and counts as failed.
            if (organizerCopied.value(record))
                take(objects::kImagePathKey, objects::kOriginalPathKey, joined(package.organizerFolder(), copyName));
            else
                boxCopied = false;
        } else if (box->hasImage() && (!box->isTemplateImage() || cachedOnly)) {
            // A photo without a record gets its own copy. Two boxes showing the same file
            // therefore get two numbered copies.
            copyPart(
                box->imagePath(), book::kPackagePictureFolder, photoCounter,
                [&](qint64 i, const QString& ext) {
                    return QStringLiteral("%1-%2.%3").arg(base, QString::number(i), ext);
                },
                objects::kImagePathKey, objects::kOriginalPathKey);
        }
        // The border and the stencil are copied for template photos as well, and for boxes without
        // a photo. Their names are built from a number and the extension, without the page's base
        // name.
        if (box->isAppliedSloppyBorder()) {
            copyPart(
                box->sloppyImagePath(), book::kPackageSlopyFolder, slopyCounter,
                [](qint64 i, const QString& ext) { return book::kPackageSlopyName.arg(QString::number(i), ext); },
                objects::kSloppyPathKey, objects::kSloppyOriginalPathKey);
        }
        if (box->isAppliedStencil()) {
            copyPart(
                box->stencilImagePath(), book::kPackageMaskFolder, maskCounter,
                [](qint64 i, const QString& ext) { return book::kPackageMaskName.arg(QString::number(i), ext); },
                objects::kStencilPathKey, objects::kStencilOriginalPathKey);
        }
        allCopied = allCopied && boxCopied;
        if (!link)
            continue;
        // The box refers to the copies that exist; a file whose copy failed
        // keeps its reference, so the save can report it.
        box->setAllImageFilePath(paths);
        // Only after all parts of the box were copied; a partly copied box has its paths set but
        // is not linked.
        if (boxCopied)
            box->linkAllImageFile();
    }
    if (link) {
        for (qsizetype i = 0; i < m_organizerData.size(); ++i) {
            const OrganizerDataRef& record = m_organizerData.at(i);
            // A null record has false here, so it is not reached below.
            if (!organizerCopied.at(i))
                continue;
            // The extension is read from the old cache path, so the name has to be built before
            // setCachePath replaces it.
            const QString copy = joined(package.organizerFolder(),
                                        QStringLiteral("%1-%2.%3").arg(base, QString::number(i + 1),
                                                                       extensionOf(record->cachePath())));
            record->setOriginalPath(copy);
            record->setCachePath(copy);
        }
    }
    return allCopied;
}

// Paths in page order and in record order, the form setAllImageFilePath takes. A null record adds
// an empty map, which keeps the later entries at their places.
QVariantMap TKRPageObject::allImageFilePath() const
{
    QVariantList objectPaths;
    objectPaths.reserve(m_objectArray.size());
    for (const ObjectRef& object : m_objectArray)
        objectPaths.append(object->allImageFilePath());
    QVariantList organizerPaths;
    for (const OrganizerDataRef& record : m_organizerData) {
        organizerPaths.append(record ? QVariantMap{{book::kAllImageOriginalPath, record->originalPath()},
                                                   {book::kAllImageCachePath, record->cachePath()}}
                                     : QVariantMap());
    }
    return {{book::kAllImageObject, objectPaths}, {book::kAllImageOrganizer, organizerPaths}};
}

// Hands paths back by position, so objects and records must be in the order they had when the map
// was made. A list missing from the map leaves that half of the page unchanged.
void TKRPageObject::setAllImageFilePath(const QVariantMap& paths)
{
    if (paths.contains(book::kAllImageObject)) {
        const QVariantList objectPaths = paths.value(book::kAllImageObject).toList();
        // The shorter length is used: with 5 entries and 3 objects the last two entries are
        // ignored, and with fewer entries the remaining objects keep their paths.
        const qsizetype count = std::min(objectPaths.size(), m_objectArray.size());
        for (qsizetype i = 0; i < count; ++i)
            m_objectArray.at(i)->setAllImageFilePath(objectPaths.at(i).toMap());
    }
    if (paths.contains(book::kAllImageOrganizer)) {
        const QVariantList organizerPaths = paths.value(book::kAllImageOrganizer).toList();
        const qsizetype count = std::min(organizerPaths.size(), m_organizerData.size());
        for (qsizetype i = 0; i < count; ++i) {
            const OrganizerDataRef& record = m_organizerData.at(i);
            const QVariantMap entry = organizerPaths.at(i).toMap();
            if (!record)
                continue;
            // Both paths are set from the entry, so a key it lacks clears that path on the record.
            record->setOriginalPath(entry.value(book::kAllImageOriginalPath).toString());
            record->setCachePath(entry.value(book::kAllImageCachePath).toString());
        }
    }
}

// Counts the shapes of the selected, unlocked boxes with a photo. If there are none and the
// setting that ties boxes to images is on, the organizer's photos are counted instead.
QVariantMap TKRPageObject::numberOfImageCnt() const
{
    const QList<BoxRef> boxes = selectingUnlockAndHasImageBoxObject();
    using Key = TKRConfigurationData::BoxKey;
    if (boxes.isEmpty()
        && TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox,
                                                                        Key::InterlockWithImages)) {
        // Size and rotation go together, so shapeCounts can take the turn of a photo into account.
        QList<std::pair<QRectF, double>> shapes;
        for (const OrganizerDataRef& record : m_organizerData) {
            if (record)
                shapes.append({record->imageSize(), double(record->rotation())});
        }
        return shapeCounts(shapes);
    }
    // Also reached with an empty list, when no box qualifies and the setting is off.
    return numberOfBoxImageCnt(ObjectList(boxes.begin(), boxes.end()));
}
