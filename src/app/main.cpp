/*
 * Starts the application: reads the command line, lets a running instance take over the request if
 * there is one, and otherwise sets up the services and the delegate and runs the event loop.
 * Requests from later starts arrive through the receiver installed on the instance and end up at
 * the same delegate.
 */
#include "app/windows/AppKeys.h"
#include "app/ApplicationServices.h"
#include "app/windows/SingleInstance.h"
#include "app/windows/TKRApplication.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/ui/QtUiServices.h"
#include "platform/ApplicationIdentity.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// Relative paths are resolved here because the instance that opens them may run in another working
// directory.
QStringList absolutePaths(const QStringList& paths)
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    return absolute;
}

} // namespace

int main(int argc, char** argv)
{
    TKRApplication application(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);
    QApplication::setApplicationVersion(QStringLiteral(VZ_APP_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption launchWithCommand(
        QStringLiteral("launch-with-command"),
        QStringLiteral("Hands a selection file of the photo-selection product to the application."),
        QStringLiteral("file"));
    parser.addOption(launchWithCommand);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Projects or selection files to open."),
                                 QStringLiteral("[files...]"));
    // Ends the process itself for help, version or a wrong option, so none of these reaches a
    // running instance.
    parser.process(application);

    const QStringList files = absolutePaths(parser.positionalArguments());
    std::optional<app::InstanceMessage> command;
    if (parser.isSet(launchWithCommand))
        command = app::InstanceMessage{
            appkeys::kLaunchWithCommand,
            {{appkeys::kCommands, absolutePaths(parser.values(launchWithCommand))}}};

    // One instance per user: a later start hands over what it was given and
    // ends before touching the user's folders or settings.
    QList<app::InstanceMessage> handOver;
    if (!files.isEmpty())
        handOver.append({appkeys::kOpenFiles, {{appkeys::kCommands, files}}});
    if (command)
        handOver.append(*command);
    app::SingleInstance instance;
    // The list may be empty, when the program was started without files or command.
    if (!instance.claim(handOver))
        return 0;

    foundation::QtUiServices uiServices;
    platform::UiServices::install(&uiServices);
    TKRAppllicationDelegate delegate;
    application.setDelegate(&delegate);
    std::optional<app::ApplicationServices> services(std::in_place, delegate);
    instance.setReceiver([&delegate](const app::InstanceMessage& message) {
        if (message.name == appkeys::kOpenFiles) {
            for (const QVariant& path : message.userInfo.value(appkeys::kCommands).toList())
                delegate.application(path.toString());
        } else if (message.name == appkeys::kLaunchWithCommand) {
            delegate.interprocessCommunication(message.userInfo);
        }
    });
    // The first instance sends its own command through the same receiver as one from a later
    // start; its files go to run() instead.
    if (command)
        instance.deliver(*command);

    const int status = application.run(files, [&instance] { instance.setReady(); });
    // Taken down in reverse order of set-up: the services were built on the delegate, so they go
    // while it is still in place.
    services.reset();
    application.setDelegate(nullptr);
    platform::UiServices::install(nullptr);
    return status;
}
