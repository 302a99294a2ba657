/*
 * Installs a line edit that selects all its text on click.
 */
#include "foundation/ui/TKRConboBoxEx.h"

#include "foundation/ui/SelectAllLineEdit.h"

TKRConboBoxEx::TKRConboBoxEx(QWidget* parent)
    : QComboBox(parent)
{
    setLineEdit(new foundation::SelectAllLineEdit(this));
}
