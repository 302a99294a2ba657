/*
 * Selects the whole text after the base class has handled the press, so that handling cannot undo
 * the selection.
 */
#include "foundation/ui/TKRTextFieldEx.h"

TKRTextFieldEx::TKRTextFieldEx(QWidget* parent)
    : NSAsciiTextField(parent)
{
}

void TKRTextFieldEx::mousePressEvent(QMouseEvent* event)
{
    NSAsciiTextField::mousePressEvent(event);
    selectAll();
}
