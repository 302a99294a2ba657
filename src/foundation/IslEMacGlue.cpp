#include "foundation/IslEMacGlue.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"

#include <QThread>
#include <QThreadPool>

#include <mutex>

namespace {

std::mutex s_mutex;
std::shared_ptr<QThreadPool> s_host;

} // namespace

void IslEMacGlue::Initialize()
{
    const QString cache = TKRUtils::islLibCashePath();
    TKRUtils::deleteDirectory(cache);
    TKRUtils::makeDirectory(cache);

    auto host = std::make_shared<QThreadPool>();
    host->setMaxThreadCount(QThread::idealThreadCount());
    // The host is released by whichever thread lets go of it last; without a
    // thread of its own it may be deleted from any of them.
    host->moveToThread(nullptr);
    {
        std::lock_guard lock(s_mutex);
        std::swap(s_host, host);
    }
    // The earlier host, if any, goes here, outside the lock: its threads are joined.
}

void IslEMacGlue::Finalize()
{
    std::shared_ptr<QThreadPool> host;
    {
        std::lock_guard lock(s_mutex);
        std::swap(s_host, host);
    }
}

std::shared_ptr<QThreadPool> IslEMacGlue::host()
{
    std::lock_guard lock(s_mutex);
    return s_host;
}
