#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_files.h"
#include "model/book/BookKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using BoxRef = TKRPageObject::BoxRef;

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
        , m_base(baseName)
    {
        // The base name comes from the book file: it must not lead out of
        // the package.
        m_base.replace(QLatin1Char('/'), QLatin1Char('_'));
        m_base.replace(QLatin1Char('\\'), QLatin1Char('_'));
    }

    const QString& base() const { return m_base; }
    QString folder(const QString& kind) const { return joined(m_root, kind); }
    QString organizerFolder() const
    {
        return joined(folder(book::kPackagePictureFolder), book::kPackageOrganizerFolder);
    }

    // The first name that is free in the folder, counting on from counter
    // (every name tried uses up a number); the folder is made first. Empty
    // when the folder cannot be made.
    QString freeName(const QString& folderPath, qint64& counter, const std::function<QString(qint64)>& name)
    {
        if (!TKRUtils::makeDirectory(folderPath))
            return {};
        QString path;
        do {
            path = joined(folderPath, name(++counter));
        } while (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
        return path;
    }

    // Whether the copy was made; the target name was free.
    static bool copy(const QString& source, const QString& target)
    {
        return !target.isEmpty() && QFile::copy(source, target);
    }

private:
    QString m_root;
    QString m_base;
};

} // namespace

bool TKRPageObject::existAllImageFilePath(QString* missingPath) const
{
    const QString missing = existAllImageFileFirstPath();
    if (missing.isEmpty())
        return true;
    if (missingPath)
        *missingPath = missing;
    return false;
}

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

QString TKRPageObject::existAllImageFileFirstPath() const
{
    for (const ObjectRef& object : m_objectArray) {
        const BoxRef box = photoBoxWithImage(object);
        if (box && isMissingFile(box->imagePath()))
            return box->imagePath();
    }
    return {};
}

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
        const QVariantMap kept = box->getInsideInformation();
        box->setImagePath(path);
        registerUndo([this, box, kept] { changeObjectInsideInfo(box, kept); });
        ++count;
    };
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        const BoxRef box = photoBoxWithImage(object);
        if (!box || !isMissingFile(box->imagePath()))
            continue;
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
    if (count > 0) {
        thumbnailRedraw();
        makeToolTipOfFolderTab();
    }
    return count;
}

void TKRPageObject::moveToCacheDirectoryForAllImageFile()
{
    for (const ObjectRef& object : std::as_const(m_objectArray))
        object->moveToCacheDirectoryForAllImageFile();
}

bool TKRPageObject::moveToPackageFormatForAllImageFile(const QString& packagePath, bool link)
{
    PackageWriter package(packagePath, m_ioFileName);
    const QString& base = package.base();
    bool allCopied = true;

    if (!m_boardImagePath.isEmpty()) {
        const QString ext = extensionOf(m_boardImagePath);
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

    qint64 photoCounter = 0;
    qint64 slopyCounter = 0;
    qint64 maskCounter = 0;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        if (!object || object->objectType() != TKRBaseObject::BoxType)
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        if (!box)
            continue;
        QVariantMap paths = box->allImageFilePath();
        bool boxCopied = true;
        const auto take = [&](const QString& pathKey, const QString& originalKey, const QString& target) {
            paths.insert(pathKey, target);
            paths.insert(originalKey, target);
        };

        // One file of the box into its folder under the first free name;
        // the box's path and original become the copy when it was made.
        const auto copyPart = [&](const QString& source, const QString& kind, qint64& counter,
                                  const std::function<QString(qint64, const QString&)>& name,
                                  const QString& pathKey, const QString& originalKey) {
            const QString ext = extensionOf(source);
            const QString target = package.freeName(package.folder(kind), counter,
                                                    [&](qint64 i) { return name(i, ext); });
            if (PackageWriter::copy(source, target))
                take(pathKey, originalKey, target);
            else
                boxCopied = false;
        };
        if (box->hasImage() && !box->isTemplateImage()) {
            copyPart(
                box->imagePath(), book::kPackagePictureFolder, photoCounter,
                [&](qint64 i, const QString& ext) {
                    return QStringLiteral("%1-%2.%3").arg(base, QString::number(i), ext);
                },
                objects::kImagePathKey, objects::kOriginalPathKey);
        }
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
        if (boxCopied)
            box->linkAllImageFile();
    }
    return allCopied;
}

QVariantMap TKRPageObject::allImageFilePath() const
{
    QVariantList objectPaths;
    objectPaths.reserve(m_objectArray.size());
    for (const ObjectRef& object : m_objectArray)
        objectPaths.append(object->allImageFilePath());
    return {{book::kAllImageObject, objectPaths}};
}

void TKRPageObject::setAllImageFilePath(const QVariantMap& paths)
{
    if (paths.contains(book::kAllImageObject)) {
        const QVariantList objectPaths = paths.value(book::kAllImageObject).toList();
        const qsizetype count = std::min(objectPaths.size(), m_objectArray.size());
        for (qsizetype i = 0; i < count; ++i)
            m_objectArray.at(i)->setAllImageFilePath(objectPaths.at(i).toMap());
    }
}

QVariantMap TKRPageObject::numberOfImageCnt() const
{
    const QList<BoxRef> boxes = selectingUnlockAndHasImageBoxObject();
    return numberOfBoxImageCnt(ObjectList(boxes.begin(), boxes.end()));
}
