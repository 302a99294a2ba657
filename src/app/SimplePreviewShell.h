#pragma once

#include "app/services/AppSimplePreviewServices.h"

namespace app {

// "SimplePreview" from the photo lists runs the simple preview full screen
// over the given files; no book is needed.
class SimplePreviewShell : public AppSimplePreviewServices {
public:
    void runSimplePreview(const QStringList& filePaths, qint64 startIndex) override;
};

} // namespace app
