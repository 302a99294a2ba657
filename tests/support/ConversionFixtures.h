#pragma once

#include "BookFixtures.h"

#include "foundation/ProgressTask.h"
#include "model/book/BookProjectServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"

#include <QStringList>

// Books of a few pages for product changes: each page of a given page file ID,
// the old pages told apart by their file identifier ("old0", "old1", ...).
namespace conversionfixtures {

// A book spec of one page set for every product whose documents are of the
// given data files in order; every data file names the default page file
// "/pages/<id>.vdpage" (which exists only when a test writes it).
inline QString writeBook(const QString& name, const QList<QByteArray>& ids, const QByteArray& convertsXml = {})
{
    QByteArray files;
    QList<QByteArray> seen;
    QByteArray documents;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!seen.contains(ids[i])) {
            seen << ids[i];
            files += "<datafile id=\"" + ids[i] + "\" filepath=\"/pages/" + ids[i] + ".vdpage\"><name>" + ids[i]
                     + "</name><whitebase width=\"1000\" height=\"800\" dpi=\"300\"/></datafile>";
        }
        const QByteArray n = QByteArray::number(i);
        documents += "<document file=\"" + ids[i] + "\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">Page " + n
                     + "</document>";
    }
    return bookfixtures::writeSpec(name, bookfixtures::bookSpec("<files>" + files + "</files>"
                                                                 "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
                                                                 + documents + "</page-set>" + convertsXml));
}

// The album of such a book; its pages carry "old<i>" as file identifier.
inline std::shared_ptr<TKRAlbumObject> oldBook(const QList<QByteArray>& ids)
{
    auto album = TKRAlbumObject::albumWithSpecXml(writeBook("old.xml", ids));
    if (album) {
        for (qsizetype i = 0; i < album->getPageArray().size(); ++i)
            album->getPageArray().at(i)->setFileId("old" + QString::number(i));
    }
    return album;
}

// The file identifiers of the album's pages, "-" for an empty one.
inline QStringList fileIds(const TKRAlbumObject& album)
{
    QStringList ids;
    for (const auto& page : album.getPageArray())
        ids << (page->getFileId().isEmpty() ? QStringLiteral("-") : page->getFileId());
    return ids;
}

// Default page contents: loading a page file marks the page "default".
struct DefaultContents : BookProjectServices {
    Scoped guard{this};
    ProjectTaskOutput runProjectTask(const ProjectTask&) override { return {}; }
    bool loadPageData(TKRAlbumObject& album, const QString&, const QList<qint64>& pages, foundation::ProgressTask*,
                      int) override
    {
        for (qint64 n : pages)
            album.getPageArray().at(n)->setFileId("default");
        return true;
    }
    bool savePageData(TKRAlbumObject&, const QString&, const QString&, qint64, foundation::ProgressTask*, int,
                      int) override
    {
        return false;
    }
};

// A progress task run on the test's own thread, recording what reaches the bar.
struct RecordedProgress : foundation::ProgressTask {
    RecordedProgress() { m_runThreadFlag = true; }
    void incrementPI(double amount) override
    {
        steps << amount;
        ProgressTask::incrementPI(amount);
    }
    QList<double> steps;
};

} // namespace conversionfixtures
