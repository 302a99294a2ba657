#pragma once

#include <QtGlobal>

// The in-place editor a text object is edited in, as the object asks it: the
// editor is a widget over the canvas, owned by it; the object only points to
// it while editing is open.
class ObjectsTextEditor {
public:
    virtual ~ObjectsTextEditor() = default;

    // Takes the object's alignment (0 left, 1 centre, 2 right) and moves so
    // that its alignment anchor stays where it was.
    virtual void changeAlignment(qint64 align) = 0;
};
