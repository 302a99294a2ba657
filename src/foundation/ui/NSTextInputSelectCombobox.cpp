/*
 * Makes the combo box editable, giving it a line to type in.
 */
#include "foundation/ui/NSTextInputSelectCombobox.h"

NSTextInputSelectCombobox::NSTextInputSelectCombobox(QWidget* parent)
    : InputSourceSelecting(parent)
{
    setEditable(true);
}
