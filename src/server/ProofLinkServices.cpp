/*
 * Passes the palettes' calls on to ProofAPI, wrapping the open album as a ProofBook where a flow
 * needs one.
 */
#include "server/ProofLinkServices.h"

#include "server/AlbumProofBook.h"
#include "server/ProofAPI.h"
#include "server/ServerQueries.h"

namespace server {

int ProofLinkServices::linkageOfProofBook(const std::shared_ptr<TKRAlbumObject>& album)
{
    if (!album)
        return kCancelled;
    // The adapter lives only for this call; ProofAPI gets it by reference and must not keep it.
    AlbumProofBook book(album);
    return ProofAPI::linkageOfProofBook(book);
}

int ProofLinkServices::linkageOfPage(const std::shared_ptr<TKRAlbumObject>& album, const QList<qint64>& pageIndexes)
{
    if (!album)
        return kCancelled;
    AlbumProofBook book(album);
    return ProofAPI::linkageOfPage(book, pageIndexes);
}

int ProofLinkServices::showWebPage(const std::shared_ptr<TKRAlbumObject>& album)
{
    if (!album)
        return kCancelled;
    AlbumProofBook book(album);
    return ProofAPI::showWebPage(book);
}

int ProofLinkServices::linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>&, const QString& path,
                                            bool isPdfFile)
{
    // The album is ignored, so this works without an open book too.
    return ProofAPI::linkageOfOrderSystem(path, isPdfFile);
}

// The namespace is required: a bare openLinkPage would find this member and recurse.
bool ProofLinkServices::openLinkPage(const QString& param) { return server::openLinkPage(param); }

} // namespace server
