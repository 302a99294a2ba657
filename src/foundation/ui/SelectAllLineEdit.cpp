/*
 * Selects the whole text after QLineEdit's own press handling, which would otherwise clear the
 * selection.
 */
#include "foundation/ui/SelectAllLineEdit.h"

namespace foundation {

SelectAllLineEdit::SelectAllLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void SelectAllLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    selectAll();
}

} // namespace foundation
