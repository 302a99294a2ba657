/*
 * Puts questions and warnings to the user through the installed UI service. The two warnings go
 * through askUser with a single OK button and ignore the answer.
 */
#include "model/book/BookAlerts.h"

#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QDebug>

#include <algorithm>

namespace book {

int askUser(const QString& titleKey, const QString& message, const QStringList& buttonKeys, bool hasDefaultButton)
{
    // The answer when no UI is installed: 1 for two buttons; an empty list gives -1, which the max
    // below raises to 0.
    const int cancelLike = int(buttonKeys.size()) - 1;
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui) {
        qWarning() << titleKey << message;
        return std::max(cancelLike, 0);
    }
    platform::AlertRequest request;
    request.title = platform::LocalizedStrings::localized(titleKey);
    request.message = message;
    for (const QString& key : buttonKeys)
        request.buttons.append(platform::LocalizedStrings::localized(key));
    request.hasDefaultButton = hasDefaultButton;
    return ui->alert(request).button;
}

void warnMissingImage(const QString& messageKey, const QString& missingPath, bool hasDefaultButton)
{
    // Plain replacement: the path never passes through a format function.
    QString message = platform::LocalizedStrings::localized(messageKey);
    // Each occurrence of the mark is replaced; a text without it is shown as it stands, without
    // the path.
    message.replace(QLatin1String("%@"), missingPath);
    askUser(kStrCommonWarningTitle, message, {kStrCommonOkBtn}, hasDefaultButton);
}

void warnIfEarlierFormat(qint64 saveFormatVersion)
{
    // The bound is inclusive: 23 still asks, 24 does not.
    constexpr qint64 kLastFormatNeedingCheck = 23;
    if (saveFormatVersion < 0 || saveFormatVersion > kLastFormatNeedingCheck)
        return;
    askUser(kStrCommonWarningTitle, platform::LocalizedStrings::localized(kStrWarningOpenVer24Earlier),
            {kStrCommonOkBtn});
}

} // namespace book
