#pragma once

#include "platform/ServiceSlot.h"

#include <memory>

class TKRAlbumObject;

// What the output asks of the application shell. The application installs
// it; with none installed there is no open book.
class OutputShellServices : public platform::ServiceSlot<OutputShellServices> {
public:
    virtual ~OutputShellServices() = default;

    // The delegate's open book; null when none is open.
    virtual std::shared_ptr<TKRAlbumObject> getAlbumObject() const = 0;
};
