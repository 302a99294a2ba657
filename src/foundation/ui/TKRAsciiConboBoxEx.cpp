/*
 * Installs a line edit that selects all its text on click.
 */
#include "foundation/ui/TKRAsciiConboBoxEx.h"

#include "foundation/ui/SelectAllLineEdit.h"

TKRAsciiConboBoxEx::TKRAsciiConboBoxEx(QWidget* parent)
    : NSAsciiCombobox(parent)
{
    setLineEdit(new foundation::SelectAllLineEdit(this));
}
