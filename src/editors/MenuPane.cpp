#include "editors/MenuPane.h"

#include "editors/AppMenuWindow.h"

namespace editors {

AppMenuWindow* MenuPane::appMenuWindow() const { return qobject_cast<AppMenuWindow*>(window()); }

} // namespace editors
