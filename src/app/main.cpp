#include "app/AlbumOrganizerPhotos.h"
#include "app/AppKeys.h"
#include "app/FloatingToolPalettes.h"
#include "app/PageWindowShell.h"
#include "app/ProjectFlowShell.h"
#include "app/PropertyWindowShell.h"
#include "app/SingleInstance.h"
#include "app/TKRApplication.h"
#include "app/TKRAppllicationDelegate.h"
#include "app/TKRDocument.h"
#include "app/AppPaletteServices.h"
#include "app/AppPropertyWindowServices.h"
#include "canvas/BookCanvasService.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "catalogue/BookIndexService.h"
#include "editors/AppMenuWindow.h"
#include "foundation/ui/QtUiServices.h"
#include "model/book/ui/QtBookTaskServices.h"
#include "platform/ApplicationIdentity.h"
#include "project/ui/ProjectTaskServices.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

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
    if (!instance.claim(handOver))
        return 0;

    foundation::QtUiServices uiServices;
    platform::UiServices::install(&uiServices);
    catalogue::BookIndexService bookIndex;
    ProjectBookIndexServices::install(&bookIndex);
    book::QtBookTaskServices bookTasks;
    BookTaskServices::install(&bookTasks);
    ProjectTaskServices projectTasks;
    BookProjectServices::install(&projectTasks);
    app::AlbumOrganizerPhotos organizerPhotos;
    ProjectOrganizerServices::install(&organizerPhotos);

    TKRAppllicationDelegate delegate;
    application.setDelegate(&delegate);
    AppTemplateCacheServices::install(&delegate.boxTemplateCache());
    app::ProjectFlowShell projectFlows(delegate);
    ProjectFlowServices::install(&projectFlows);
    FloatingToolPalettes toolPalettes;
    AppToolPaletteServices::install(&toolPalettes);
    app::PageWindowShell canvasShell;
    CanvasShellServices::install(&canvasShell);
    AppDocumentServices::install(&canvasShell);
    BookShellServices::install(&canvasShell);
    canvas::BookCanvasService bookCanvas;
    BookCanvasServices::install(&bookCanvas);
    // The property window itself is made when the launch first shows it; it
    // then answers the canvas's editor services too.
    app::PropertyWindowShell propertyWindow({
        [&delegate] { delegate.newBook(); },
        [&delegate] { delegate.closeBook(); },
        [&delegate] { delegate.terminate(); },
        [&delegate] { return delegate.getAlbumObject(); },
    });
    AppPropertyWindowServices::install(&propertyWindow);
    TKRDocument::Environment documentEnvironment;
    documentEnvironment.album = [&delegate] { return delegate.getAlbumObject(); };
    documentEnvironment.releaseAlbum = [&delegate] { delegate.setAlbumObject(nullptr); };
    documentEnvironment.propertyWindowFrame = []() -> std::optional<QRectF> {
        const AppPropertyWindowServices* property = AppPropertyWindowServices::instance();
        return property ? property->frame() : std::nullopt;
    };
    documentEnvironment.paletteFrames = [&delegate] {
        QList<QRectF> frames;
        if (const AppPaletteServices* palettes = delegate.dockingManager())
            frames = palettes->getWndPosArray();
        if (const ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance(); tools && tools->isVisible())
            frames.append(tools->frame());
        if (const TKRAlignButtonsPanel* align = TKRAlignButtonsPanel::existingInstance(); align && align->isVisible())
            frames.append(align->frame());
        return frames;
    };
    documentEnvironment.freeDisplaySpace = [&delegate] { return delegate.freeDisplaySpaceFrame(); };
    documentEnvironment.setDragCursor = [&delegate](int type) { delegate.setCursor(type); };
    TKRDocument::setEnvironment(std::move(documentEnvironment));
    instance.setReceiver([&delegate](const app::InstanceMessage& message) {
        if (message.name == appkeys::kOpenFiles) {
            for (const QVariant& path : message.userInfo.value(appkeys::kCommands).toList())
                delegate.application(path.toString());
        } else if (message.name == appkeys::kLaunchWithCommand) {
            delegate.interprocessCommunication(message.userInfo);
        }
    });
    if (command)
        instance.deliver(*command);

    const int status = application.run(files, [&instance] { instance.setReady(); });
    TKRDocument::closeDocument();
    TKRDocument::setEnvironment({});
    AppPropertyWindowServices::install(nullptr);
    delete propertyWindow.window();
    BookCanvasServices::install(nullptr);
    BookShellServices::install(nullptr);
    AppDocumentServices::install(nullptr);
    CanvasShellServices::install(nullptr);
    AppToolPaletteServices::install(nullptr);
    AppTemplateCacheServices::install(nullptr);
    ProjectFlowServices::install(nullptr);
    application.setDelegate(nullptr);
    ProjectOrganizerServices::install(nullptr);
    BookProjectServices::install(nullptr);
    BookTaskServices::install(nullptr);
    ProjectBookIndexServices::install(nullptr);
    platform::UiServices::install(nullptr);
    return status;
}
