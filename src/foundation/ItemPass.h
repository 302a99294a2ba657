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

} // namespace foundation
