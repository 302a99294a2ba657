#pragma once

#include <QStringList>

// A window that takes the folder events of thumbnail grids while it is the
// application's modal window: the grid hands it each batch before acting on it
// itself. The windows that write materials into the user's folders implement it
// to see their own writes.
class FoundationFolderEventWindow {
public:
    virtual ~FoundationFolderEventWindow() = default;
    // One batch: the folders whose entries changed, each event without flags.
    virtual void catchObserveEventCallBack(const QStringList& pathArray) = 0;
};
