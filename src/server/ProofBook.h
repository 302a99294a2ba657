#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantList>

#include <atomic>

// What the proof-server link needs of the open book, so that the server code
// reaches the book without knowing it: the book's own calls and its pages',
// pages addressed by their index in book order. The owner of the book
// implements it; tests give a small fake.
class ProofBook {
public:
    virtual ~ProofBook() = default;

    // The book's project file path (for a book never saved, the untitled name).
    virtual QString getAlbumFilePath() const = 0;
    // Some page carries its proof-book edit flag.
    virtual bool isProofBookEditedFlagForAllPage() const = 0;
    // Some page's position differs from its position at the last linkage.
    virtual bool isProofBookPageSort() const = 0;
    // Marks the book as linked to the proof server since it was last saved.
    virtual void setEditFlagOfProofSystem(bool linked) = 0;
    // Raises every page's proof-book edit flag.
    virtual void setProofBookEditFlag() = 0;

    virtual int pageCount() const = 0;
    virtual QString dataFileName(int page) const = 0;
    virtual QString getIOFileName(int page) const = 0;
    virtual QString getPageFileId(int page) const = 0;
    // The name as the book spec gives it (may be a "#" id of the text table).
    virtual QString getPageName(int page) const = 0;
    // Positions counted from 0: now, and at the last linkage.
    virtual qint64 getPageNum(int page) const = 0;
    virtual qint64 getOldPageNum(int page) const = 0;
    virtual void setOldPageNum(int page, qint64 number) = 0;
    // Maps with "Proof-Area" (rectangle text in page pixels) and "ProofArea-Name".
    virtual QVariantList getProofAreaArray(int page) const = 0;
    virtual bool isProofBookEditFlag(int page) const = 0;
    virtual void setProofBookEditFlag(int page) = 0;
    virtual void cancelProofBookEditFlag(int page) = 0;
    // The last-linkage time, "yyyyMMddHHmmss" in UTC.
    virtual void setLastLinkageTime(int page, const QString& time) = 0;
    virtual QImage thumbnailData(int page) const = 0;
    virtual QImage thumbnailImageInRect(int page, const QSize& size) const = 0;
    // Renders rect (page pixels) into a JPEG of at most size; false when drawing
    // failed or threadStateFlag read 2 (stop). Posts "IncrementPI" per drawn
    // object, the budget spread over them.
    virtual bool exportJpeg(int page, const QString& jpegPath, bool forPdf, const QSize& size, const QRectF& rect,
                            const std::atomic<int>* threadStateFlag, double maxPIValuePerObject) = 0;
};
