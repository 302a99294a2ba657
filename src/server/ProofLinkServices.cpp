#include "server/ProofLinkServices.h"

#include "server/ProofAPI.h"
#include "server/ServerQueries.h"

namespace server {

int ProofLinkServices::linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>&, const QString& path,
                                            bool isPdfFile)
{
    return ProofAPI::linkageOfOrderSystem(path, isPdfFile);
}

bool ProofLinkServices::openLinkPage(const QString& param) { return server::openLinkPage(param); }

} // namespace server
