/*
 * Lists the photos a book uses, with the page and the presence of each file, and points missing
 * ones at replacement files. recordsOfAlbum takes the list from the album, keptReplacements
 * filters what the user chose, and reLink then rewrites the matching records in place. Only reLink
 * looks at a folder on disk again, and it never re-checks the files of existing records.
 */
#include "app/windows/LinkImageRecords.h"

#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace app {

QList<structLinkImageItem> LinkImageRecords::recordsOfAlbum(const TKRAlbumObject& album)
{
    QList<structLinkImageItem> records;
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (qint64 n = 0; n < album.getPageCount(); ++n) {
        const std::shared_ptr<TKRPageObject> page = album.getPageObjectAtPage(n);
        if (!page)
            continue;
        const QString pageName = values.stringFromCharset(page->getPageName());
        for (const QString& path : page->usingImagePath())
            records.append(structLinkImageItem(path, pageName, QFileInfo::exists(path)));
    }
    return records;
}

LinkImageRecords::ChosenReplacements LinkImageRecords::keptReplacements(const QStringList& chosen)
{
    // The alias is resolved first, so both checks judge its target. An alias whose target is gone
    // is skipped without setting refused.
    ChosenReplacements result;
    for (const QString& choice : chosen) {
        const QString path = TKRFileManager::resolveAliasPath(choice);
        if (!QFileInfo::exists(path))
            continue;
        if (TKRUtils::checkFolderAndFilePath(path))
            result.kept.append(path);
        else
            result.refused = true;
    }
    return result;
}

qsizetype LinkImageRecords::missingCount() const
{
    return std::count_if(m_records.cbegin(), m_records.cend(),
                         [](const structLinkImageItem& record) { return !record.fileExist(); });
}

LinkImageRecords::ReLinkResult LinkImageRecords::reLink(const QString& oldPath, const QString& newPath,
                                                        const std::function<bool()>& askOthers)
{
    // newPath is taken to exist: its records are marked present without a disk check. Example:
    // x.jpg is missing in two records and y.jpg in one, and the chosen folder holds both names.
    // Agreeing gives othersLinked 1 and stillMissing 0 if nothing else was missing.
    ReLinkResult result;
    result.folder = QFileInfo(newPath).path();
    // A folder that cannot be listed answers an empty list.
    const QStringList names =
        QDir(result.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    const auto isOtherCandidate = [&oldPath](const structLinkImageItem& record, const QString& name) {
        return !record.fileExist() && record.thumbPath() != oldPath && QFileInfo(record.thumbPath()).fileName() == name;
    };
    bool hasCandidate = false;
    for (const QString& name : names) {
        hasCandidate = std::any_of(m_records.cbegin(), m_records.cend(),
                                   [&](const structLinkImageItem& record) { return isOtherCandidate(record, name); });
        if (hasCandidate)
            break;
    }
    // The question is put only when a candidate was found and a callback was given; an empty
    // askOthers counts as a refusal.
    result.otherFlag = hasCandidate && askOthers && askOthers();

    for (structLinkImageItem& record : m_records) {
        if (!record.fileExist() && record.thumbPath() == oldPath) {
            record.setThumbPath(newPath);
            record.setThumbExist(true);
        }
    }
    if (result.otherFlag) {
        const QSet<QString> listed(names.cbegin(), names.cend());
        // This pass has to follow the one above. There the records of oldPath became present and
        // are skipped here; otherwise a folder that also holds the old file name would draw them
        // to that file instead of the chosen one.
        for (structLinkImageItem& record : m_records) {
            if (record.fileExist())
                continue;
            const QString name = QFileInfo(record.thumbPath()).fileName();
            if (!listed.contains(name))
                continue;
            record.setThumbPath(result.folder + QLatin1Char('/') + name);
            record.setThumbExist(true);
            ++result.othersLinked;
        }
    }
    result.stillMissing = missingCount();
    return result;
}

} // namespace app
