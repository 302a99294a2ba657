#pragma once

#include "palettes/PalettesProofServices.h"

namespace server {

// The proof server and the order system as the palettes and the output reach
// them: the proof-book linkages and web page over the open book, the service's
// LINK pages and the order-system sign-in. A call without a book is cancelled.
class ProofLinkServices : public PalettesProofServices {
public:
    int linkageOfProofBook(const std::shared_ptr<TKRAlbumObject>& album) override;
    int linkageOfPage(const std::shared_ptr<TKRAlbumObject>& album, const QList<qint64>& pageIndexes) override;
    int showWebPage(const std::shared_ptr<TKRAlbumObject>& album) override;
    int linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>& album, const QString& path,
                             bool isPdfFile) override;
    bool openLinkPage(const QString& param) override;
};

} // namespace server
