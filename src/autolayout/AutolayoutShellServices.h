#pragma once

#include "platform/ServiceSlot.h"

#include <memory>

class TKRAlbumObject;

// What the autolayouts need of the application delegate that carries the
// book's own type: the open album. The display flags they read
// (isFirstDisplayThreeType, isMoveOrganizerFromTemplate,
// isMoveAutolayoutFromTemplate) are the delegate's state (AppDelegateState).
// The application installs it; with none installed there is no open book.
class AutolayoutShellServices : public platform::ServiceSlot<AutolayoutShellServices> {
public:
    virtual ~AutolayoutShellServices() = default;

    // The delegate's open album; none when no book is open.
    virtual std::shared_ptr<TKRAlbumObject> getAlbumObject() const = 0;
};

namespace autolayout {

// The open album; none without a book or without the application.
inline std::shared_ptr<TKRAlbumObject> openAlbum()
{
    const AutolayoutShellServices* shell = AutolayoutShellServices::instance();
    return shell ? shell->getAlbumObject() : nullptr;
}

} // namespace autolayout
