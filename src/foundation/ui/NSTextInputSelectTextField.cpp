/*
 * Only hands the parent to the input-source base class.
 */
#include "foundation/ui/NSTextInputSelectTextField.h"

NSTextInputSelectTextField::NSTextInputSelectTextField(QWidget* parent)
    : InputSourceSelecting(parent)
{
}
