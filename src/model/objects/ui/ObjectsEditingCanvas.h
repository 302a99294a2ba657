#pragma once

// What the in-place text editor asks of the widget it is laid over (the
// canvas): the editor finds it on its parent widget; a parent without it
// leaves the editor's requests to stop unanswered.
class ObjectsEditingCanvas {
public:
    virtual ~ObjectsEditingCanvas() = default;

    // Ends the in-place editing: cancel puts back the text from before it,
    // otherwise the edited text is kept.
    virtual void stopEditing(bool cancel) = 0;
};
