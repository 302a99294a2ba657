#pragma once

#include "platform/ServiceSlot.h"

#include <QStringList>

#include <memory>

class TKRAlbumObject;

// What the main menu and the tool palette's preview button need of the book
// preview; "TOOLPREVIEW" does nothing until it is installed.
class AppPreviewServices : public platform::ServiceSlot<AppPreviewServices> {
public:
    virtual ~AppPreviewServices() = default;
    // Runs the preview of the book from the page index modally.
    virtual void runPreview(const std::shared_ptr<TKRAlbumObject>& album, qint64 initialPage) = 0;
};
