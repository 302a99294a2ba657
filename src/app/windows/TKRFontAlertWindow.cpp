#include "app/windows/TKRFontAlertWindow.h"

#include "server/ServerQueries.h"

namespace {

// The LINK page on fonts.
const QString kFontDetailsPage = QStringLiteral("0003");

} // namespace

void TKRFontAlertWindow::onCancelButton() { server::openLinkPage(kFontDetailsPage); }
