#pragma once

#include "platform/ServiceSlot.h"

#include <QStringList>

// What the photo lists' "SimplePreview" needs of the simple image preview;
// the request does nothing until it is installed.
class AppSimplePreviewServices : public platform::ServiceSlot<AppSimplePreviewServices> {
public:
    virtual ~AppSimplePreviewServices() = default;
    // Runs the preview of the image files from the index modally.
    virtual void runSimplePreview(const QStringList& filePaths, qint64 startIndex) = 0;
};
