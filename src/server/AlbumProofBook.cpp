/*
 * Answers the proof-server link's questions about a book by passing them to the album or to one of
 * its pages. Page calls go through one lookup that checks the index, so a bad index gives an empty
 * value, -1 or false, and setters do nothing. Plain page data is read from the live page, while
 * both drawing calls work on a copy of it. The shared pointer to the album is the only state.
 */
#include "server/AlbumProofBook.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"

namespace {

// Index to page, counted from 0: with 10 pages, 0 to 9 give a page, while -1 and 10 give null. The
// pointer is borrowed from the album's list, so use it at once and don't store it.
TKRPageObject* albumProofPage(const TKRAlbumObject& album, int page)
{
    const TKRAlbumObject::PageList& pages = album.getPageArray();
    return page >= 0 && page < pages.size() ? pages.at(page).get() : nullptr;
}

} // namespace

// The album must not be null: the methods dereference it without a check.
AlbumProofBook::AlbumProofBook(std::shared_ptr<TKRAlbumObject> album)
    : m_album(std::move(album))
{
}

QString AlbumProofBook::getAlbumFilePath() const { return m_album->albumFilePath(); }

bool AlbumProofBook::isProofBookEditedFlagForAllPage() const { return m_album->isProofBookEditedFlagForAllPage(); }

bool AlbumProofBook::isProofBookPageSort() const { return m_album->isProofBookPageSort(); }

void AlbumProofBook::setEditFlagOfProofSystem(bool linked) { m_album->setEditFlagOfProofSystem(linked); }

// This overload marks the album as a whole; the one with an index marks a single page.
void AlbumProofBook::setProofBookEditFlag() { m_album->setProofBookEditFlag(); }

int AlbumProofBook::pageCount() const { return int(m_album->getPageArray().size()); }

QString AlbumProofBook::dataFileName(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->dataFileName() : QString();
}

QString AlbumProofBook::getIOFileName(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getIOFileName() : QString();
}

QString AlbumProofBook::getPageFileId(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getPageFileId() : QString();
}

QString AlbumProofBook::getPageName(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getPageName() : QString();
}

// -1 stands for an index outside the book, so callers can tell it from page number 0.
qint64 AlbumProofBook::getPageNum(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getPageNum() : -1;
}

qint64 AlbumProofBook::getOldPageNum(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getOldPageNum() : -1;
}

// The number is stored in the page itself and is what getOldPageNum() reads back.
void AlbumProofBook::setOldPageNum(int page, qint64 number)
{
    if (TKRPageObject* object = albumProofPage(*m_album, page))
        object->setOldPageNum(number);
}

QVariantList AlbumProofBook::getProofAreaArray(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->getProofAreaArray() : QVariantList();
}

// An index outside the book counts as not edited.
bool AlbumProofBook::isProofBookEditFlag(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object && object->isProofBookEditFlag();
}

void AlbumProofBook::setProofBookEditFlag(int page)
{
    if (TKRPageObject* object = albumProofPage(*m_album, page))
        object->setProofBookEditFlag();
}

void AlbumProofBook::cancelProofBookEditFlag(int page)
{
    if (TKRPageObject* object = albumProofPage(*m_album, page))
        object->cancelProofBookEditFlag();
}

void AlbumProofBook::setLastLinkageTime(int page, const QString& time)
{
    if (TKRPageObject* object = albumProofPage(*m_album, page))
        object->setLastLinkageTime(time);
}

// Hands out the image the page already holds; thumbnailImageInRect() is the call that draws one at
// a given size.
QImage AlbumProofBook::thumbnailData(int page) const
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    return object ? object->thumbnailData() : QImage();
}

QImage AlbumProofBook::thumbnailImageInRect(int page, const QSize& size) const
{
    // The link's steps run on a worker: the page stays the main thread's, and a
    // copy made there is drawn.
    const TKRPageObject* object = albumProofPage(*m_album, page);
    // The drawing area starts at the origin and covers the whole requested size: 200 by 150 gives
    // the rectangle (0, 0, 200, 150).
    return object ? object->drawingCopy()->thumbnailImageInRect(QRectF(QPointF(0, 0), QSizeF(size))) : QImage();
}

// False for an index outside the book, in which case no file is written. The state flag is passed
// on as a pointer, so it must stay valid until the call returns.
bool AlbumProofBook::exportJpeg(int page, const QString& jpegPath, bool forPdf, const QSize& size, const QRectF& rect,
                                const std::atomic<int>* threadStateFlag, double maxPIValuePerObject)
{
    const TKRPageObject* object = albumProofPage(*m_album, page);
    // The JPEG is a scratch file: it is sent and deleted. Drawn from a copy,
    // as the thumbnail.
    return object
        && object->drawingCopy()->exportJpeg(jpegPath, forPdf, QSizeF(size), rect, threadStateFlag,
                                             maxPIValuePerObject, TKRPageObject::JpegFile::ScratchFile);
}
