/*
 * Chooses the ASCII-capable input source once, at construction.
 */
#include "foundation/ui/NSAsciiTextField.h"

NSAsciiTextField::NSAsciiTextField(QWidget* parent)
    : NSTextInputSelectTextField(parent)
{
    setInputSourceRef(foundation::InputSource::AsciiCapable);
}
