/*
 * Loads the panes' pictures and finds a pane's property window by casting its top-level widget.
 */
#include "editors/MenuPane.h"

#include "editors/AppMenuWindow.h"
#include "foundation/UiPictures.h"

namespace editors {

QPixmap uiImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

AppMenuWindow* MenuPane::appMenuWindow() const { return qobject_cast<AppMenuWindow*>(window()); }

} // namespace editors
