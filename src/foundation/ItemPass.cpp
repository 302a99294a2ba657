#include "foundation/ItemPass.h"

#include "foundation/WorkerThread.h"

#include <algorithm>
#include <atomic>

namespace foundation {

qsizetype runItemPass(qsizetype count, int requestedThreads, const std::function<bool()>& cancelled,
                      const std::function<void(qsizetype)>& work)
{
    if (count <= 0 || cancelled())
        return 0;
    std::atomic<qsizetype> next{0};
    runOnThreadPool(thumbnailPassThreadCount(requestedThreads, count), [&] {
        for (;;) {
            if (cancelled())
                return;
            const qsizetype k = next++;
            if (k >= count)
                return;
            work(k);
        }
    });
    // Every index handed out was worked.
    return std::min(next.load(), count);
}

} // namespace foundation
