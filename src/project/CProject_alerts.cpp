#include "project/CProject.h"

#include "foundation/TKRUtils_system.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

namespace {

// The worker waits for the person: whatever it does next may depend on the
// alert having been seen (the reader ends its operation after it).
void showOnMainThread(const QString& text)
{
    platform::runOnMainThread([text] { TKRUtils::showAlertMessage(text); }, true);
}

void showLocalized(const char* key)
{
    showOnMainThread(platform::LocalizedStrings::localized(QString::fromLatin1(key)));
}

} // namespace

void CProject::FontAlert()
{
    showLocalized("STR_WARNING_NOT_AVAILABLE_FONT");
}

void CProject::ChangeFontSizeAlert()
{
    showLocalized("STR_WARNING_FONTSIZE_UNDER_MINSIZE");
}

void CProject::DifferentOSVersionAlert()
{
    showLocalized("STR_WARNING_OPEN_DIFFERENT_OS");
}

void CProject::InvisibleBookAlert() const
{
    showOnMainThread(m_strOpenMessage);
}
