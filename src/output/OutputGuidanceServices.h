#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

#include <memory>
#include <optional>

class TKRAlbumObject;

// What the output guidance's order road asks of the application shell. The
// application installs it; with none installed the road ends at its first
// question.
class OutputGuidanceServices : public platform::ServiceSlot<OutputGuidanceServices> {
public:
    virtual ~OutputGuidanceServices() = default;

    // The save prompt for the open book; false when cancelled or the save failed.
    virtual bool overwriteConfirmationAlbumObject() = 0;
    // A new folder for the order's JPEG files; nullopt when cancelled.
    virtual std::optional<QString> orderJpegFolder() = 0;
    // Runs the order-form window over the book modally, centred; its code
    // (1 after an order PDF was written).
    virtual int runOrderFormWindow(const std::shared_ptr<TKRAlbumObject>& album) = 0;
};
