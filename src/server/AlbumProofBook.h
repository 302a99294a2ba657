#pragma once

#include "server/ProofBook.h"

#include <memory>

class TKRAlbumObject;

// The open book as the proof-server link sees it: the album's calls and its
// pages', pages by their index in book order. It keeps the album alive while
// a linkage runs.
class AlbumProofBook : public ProofBook {
public:
    explicit AlbumProofBook(std::shared_ptr<TKRAlbumObject> album);

    QString getAlbumFilePath() const override;
    bool isProofBookEditedFlagForAllPage() const override;
    bool isProofBookPageSort() const override;
    void setEditFlagOfProofSystem(bool linked) override;
    void setProofBookEditFlag() override;

    int pageCount() const override;
    QString dataFileName(int page) const override;
    QString getIOFileName(int page) const override;
    QString getPageFileId(int page) const override;
    QString getPageName(int page) const override;
    qint64 getPageNum(int page) const override;
    qint64 getOldPageNum(int page) const override;
    void setOldPageNum(int page, qint64 number) override;
    QVariantList getProofAreaArray(int page) const override;
    bool isProofBookEditFlag(int page) const override;
    void setProofBookEditFlag(int page) override;
    void cancelProofBookEditFlag(int page) override;
    void setLastLinkageTime(int page, const QString& time) override;
    QImage thumbnailData(int page) const override;
    QImage thumbnailImageInRect(int page, const QSize& size) const override;
    bool exportJpeg(int page, const QString& jpegPath, bool forPdf, const QSize& size, const QRectF& rect,
                    const std::atomic<int>* threadStateFlag, double maxPIValuePerObject) override;

private:
    std::shared_ptr<TKRAlbumObject> m_album;
};
