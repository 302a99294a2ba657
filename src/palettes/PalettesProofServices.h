#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

#include <memory>

class TKRAlbumObject;

// What the palettes and the output ask of the proof server and the order
// system. The server installs it; every call ends in a result code (0 done,
// 6 cancelled, 7 communication failure, other values ask the caller to call
// again), and a call nobody answers is cancelled.
class PalettesProofServices : public platform::ServiceSlot<PalettesProofServices> {
public:
    static constexpr int kCancelled = 6;

    virtual ~PalettesProofServices() = default;

    // Callers: repeat linkageOfProofBook while it answers 1. On 1 from
    // linkageOfPage, repeat linkageOfProofBook while that answers 1; repeat
    // linkageOfPage while it answers 2. A final 0 from either marks the album
    // as linked since its last save (setEditFlagOfProofSystem(true)).
    //
    // Uploads the whole book; 1 asks to be called again after the settings were fixed.
    virtual int linkageOfProofBook(const std::shared_ptr<TKRAlbumObject>& album)
    {
        Q_UNUSED(album);
        return kCancelled;
    }
    // Uploads those pages of a linked book again; 2 asks to be called again,
    // 1 to link the whole book first.
    virtual int linkageOfPage(const std::shared_ptr<TKRAlbumObject>& album, const QList<qint64>& pageIndexes)
    {
        Q_UNUSED(album);
        Q_UNUSED(pageIndexes);
        return kCancelled;
    }
    // Opens the linked book's proof web page; 1 the book is not linked, 3 call again.
    virtual int showWebPage(const std::shared_ptr<TKRAlbumObject>& album)
    {
        Q_UNUSED(album);
        return kCancelled;
    }
    // Signs in to the order system and opens its upload page for the order
    // at path, a PDF or JPEG files; 5 asks to be called again.
    virtual int linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>& album, const QString& path,
                                     bool isPdfFile)
    {
        Q_UNUSED(album);
        Q_UNUSED(path);
        Q_UNUSED(isPdfFile);
        return kCancelled;
    }
    // Hands the service's LINK page with that code to the browser; false when
    // nothing was opened.
    virtual bool openLinkPage(const QString& param)
    {
        Q_UNUSED(param);
        return false;
    }
};
