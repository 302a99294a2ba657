#pragma once

#include "palettes/PalettesProofServices.h"

namespace server {

// The proof server and the order system as the palettes and the output reach
// them: the service's LINK pages and the order-system sign-in.
class ProofLinkServices : public PalettesProofServices {
public:
    int linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>& album, const QString& path,
                             bool isPdfFile) override;
    bool openLinkPage(const QString& param) override;
};

} // namespace server
