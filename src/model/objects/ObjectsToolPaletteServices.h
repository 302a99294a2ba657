#pragma once

#include "platform/ServiceSlot.h"

// What a page's undo manager needs of the floating tool palette: switching its
// undo and redo buttons. The canvas implements it and installs it at start-up;
// without one installed, button updates go nowhere.
class ObjectsToolPaletteServices : public platform::ServiceSlot<ObjectsToolPaletteServices> {
public:
    enum Button { UndoButton = 0, RedoButton = 1 };

    virtual ~ObjectsToolPaletteServices() = default;

    // Called on the main thread.
    virtual void enableButton2(int button, bool enable) = 0;
};
