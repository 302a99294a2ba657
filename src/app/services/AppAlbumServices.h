#pragma once

#include "platform/ServiceSlot.h"

class TKRAlbumObject;

// What the application delegate needs of the open book beyond holding it.
class AppAlbumServices : public platform::ServiceSlot<AppAlbumServices> {
public:
    virtual ~AppAlbumServices() = default;

    // Whether the book has edits not yet saved.
    virtual bool isEdited(const TKRAlbumObject& album) const = 0;
    // Forgets the book's unsaved edits.
    virtual void cancelEditedFlag(TKRAlbumObject& album) = 0;
};
