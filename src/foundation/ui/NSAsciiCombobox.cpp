/*
 * Chooses the ASCII-capable input source once, at construction.
 */
#include "foundation/ui/NSAsciiCombobox.h"

NSAsciiCombobox::NSAsciiCombobox(QWidget* parent)
    : NSTextInputSelectCombobox(parent)
{
    setInputSourceRef(foundation::InputSource::AsciiCapable);
}
