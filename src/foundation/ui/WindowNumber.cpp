/*
 * Numbers top-level windows on demand from one counter and keeps each number in a dynamic property
 * of the window, so the widgets inside one window share it.
 */
#include "foundation/ui/WindowNumber.h"

#include <QVariant>
#include <QWidget>

namespace foundation {

namespace {

const char* const kWindowNumberProperty = "vzWindowNumber";

} // namespace

qint64 windowNumber(const QWidget* widget)
{
    if (!widget)
        return -1;
    QWidget* window = widget->window();
    const QVariant stored = window->property(kWindowNumberProperty);
    if (stored.isValid())
        return stored.toLongLong();
    static qint64 s_lastNumber = 0;
    window->setProperty(kWindowNumberProperty, ++s_lastNumber);
    return s_lastNumber;
}

} // namespace foundation
