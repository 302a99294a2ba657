#pragma once

#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QStringList>

namespace app {

// One alert of the shell's commands, its buttons given by their string keys;
// the answer's button index (0 when no one can be asked).
inline int alertWithButtonKeys(const QString& title, const QString& message, const QStringList& buttonKeys)
{
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return 0;
    platform::AlertRequest request;
    request.title = title;
    request.message = message;
    for (const QString& key : buttonKeys)
        request.buttons << platform::localized(key);
    return ui->alert(request).button;
}

} // namespace app
