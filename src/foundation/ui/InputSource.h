#pragma once

class QFocusEvent;
class QWidget;

namespace foundation {

// The keyboard input source a text control asks for when it takes the focus.
// The system has no keyboard layouts an application may switch; what a control
// can choose is whether an input method composes text into it. An ASCII-capable
// source switches the input method off and asks for Latin text only, so that
// typing always gives Latin characters.
enum class InputSource { Any, AsciiCapable };

// Makes widget (and a combo box's line edit) take input as the source says.
void applyInputSource(QWidget* widget, InputSource source);

// A text control that asks for its input source each time it takes the focus.
template <class Control>
class InputSourceSelecting : public Control {
public:
    using Control::Control;

    void setInputSourceRef(InputSource source) { m_inputSourceRef = source; }
    InputSource inputSourceRef() const { return m_inputSourceRef; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        applyInputSource(this, m_inputSourceRef);
        Control::focusInEvent(event);
    }

private:
    InputSource m_inputSourceRef = InputSource::Any;
};

} // namespace foundation
