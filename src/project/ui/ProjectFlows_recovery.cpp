/*
 * Runs the recovery task and makes its book the current one; without a book the current one
 * becomes null and the result is false.
 */
#include "project/ui/ProjectFlows.h"

#include "model/book/TKRAlbumObject.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlowServices.h"
#include "project/ui/RecoveryProjectPIController.h"

bool ProjectFlows::createAlbumObjectWithCashData()
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    std::shared_ptr<TKRAlbumObject> album;
    {
        // The inner block destroys the task before its book becomes the current one.
        RecoveryProjectPIController task;
        task.exec();
        album = task.outputAlbum();
    }
    services.book.setAlbumObject(album);
    if (!album) {
        // The next start must not offer the same failing recovery again.
        removeBookDefaults();
        return false;
    }
    services.palettes.updateFolderTab();
    announceNewAlbum(album);
    return true;
}
