#include "catalogue/BookIndexService.h"
#include "foundation/ui/QtUiServices.h"
#include "platform/ApplicationIdentity.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);
    QApplication::setApplicationVersion(QStringLiteral(VZ_APP_VERSION));

    foundation::QtUiServices uiServices;
    platform::UiServices::install(&uiServices);
    catalogue::BookIndexService bookIndex;
    ProjectBookIndexServices::install(&bookIndex);

    QMainWindow window;
    window.setWindowTitle(platform::LocalizedStrings::localized(QStringLiteral("STR_APP_NAME")));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
