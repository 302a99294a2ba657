/*
 * Sends the user to the LINK page of a parameter, or hands the written order with the open book,
 * null when there is none, to the order linkage.
 */
#include "output/OrderSystemLink.h"

#include "output/OutputShellServices.h"
#include "palettes/PalettesProofServices.h"

namespace output {

void openOrderSystem(bool isLoginWeb, const QString& param, const QString& orderPath, bool isPdfFile)
{
    PalettesProofServices* proof = PalettesProofServices::instance();
    if (!proof)
        return;
    if (!isLoginWeb) {
        proof->openLinkPage(param);
        return;
    }
    const OutputShellServices* shell = OutputShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    // Code 5 repeats the call with the same arguments; another code ends the loop.
    while (proof->linkageOfOrderSystem(album, orderPath, isPdfFile) == 5) {
    }
}

} // namespace output
