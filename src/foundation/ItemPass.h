#pragma once

#include <QtGlobal>

#include <functional>

namespace foundation {

// Works the items 0 .. count-1 once each, in order of handing out, on a
// bounded pool (thumbnailPassThreadCount of requestedThreads) at background
// priority, the calling thread among them. Once cancelled() answers true no
// further item is handed out; an item begun is finished. Answers how many
// items were worked: they are always the first ones, all of them unless
// cancelled.
qsizetype runItemPass(qsizetype count, int requestedThreads, const std::function<bool()>& cancelled,
                      const std::function<void(qsizetype)>& work);

// Works the items 0 .. count-1 on threads worker threads (at least one, never
// more than there are items) at background priority, handed out in order, and
// hands each item to deliver on the calling thread in item order, as soon as
// it and every item before it are worked (no item is handed out twice the
// workers or more beyond the one deliver waits for): work(k) answers whether item k went
// well, deliver(k, ok) whether to go on. Once deliver answers false no further
// item is handed out and the items begun are finished (work polls its own
// stop); the pass returns when every worker has returned, so that nothing of
// it outlives the call. On the main thread the waits serve hand-offs, so
// work may hand steps to the main thread. Answers how many items were
// delivered and went on: always the first ones.
qsizetype runOrderedItemPass(qsizetype count, int threads, const std::function<bool(qsizetype)>& work,
                             const std::function<bool(qsizetype, bool)>& deliver);

// How many pages a job may draw at once: requested when above 0, else one
// per core but no more than half the memory now available holds at
// bytesPerPage each; never more than there are pages, at least one.
int pageWorkerCount(int requested, qsizetype pages, qint64 bytesPerPage);

} // namespace foundation
