#include "editors/MenuPane.h"

#include "editors/AppMenuWindow.h"

namespace editors {

QPixmap uiImage(const QString& name)
{
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

AppMenuWindow* MenuPane::appMenuWindow() const { return qobject_cast<AppMenuWindow*>(window()); }

} // namespace editors
