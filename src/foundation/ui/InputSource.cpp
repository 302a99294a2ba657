#include "foundation/ui/InputSource.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>

namespace foundation {

void applyInputSource(QWidget* widget, InputSource source)
{
    if (!widget)
        return;
    const bool ascii = source == InputSource::AsciiCapable;
    widget->setAttribute(Qt::WA_InputMethodEnabled, !ascii);
    Qt::InputMethodHints hints = widget->inputMethodHints();
    hints.setFlag(Qt::ImhLatinOnly, ascii);
    widget->setInputMethodHints(hints);
    // A combo box holds the focus; its line edit answers the input method.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        applyInputSource(combo->lineEdit(), source);
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

} // namespace foundation
