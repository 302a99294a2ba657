#pragma once

#include "app/ApplicationServices.h"

#include "PickerFixtures.h"
#include "ScriptedUiServices.h"
#include "FreshHomeLaunch.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookShellServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

namespace endtoend {

// The user defaults that describe the open book; none outlives its close.
inline QStringList openBookDefaultKeys()
{
    return {settings::kCurrentSaveMode,
            foundation::kBookAttributes,
            settings::kBookSpecFilePath,
            settings::kOrderFormFilePath,
            settings::kXMLFormatFilePath,
            settings::kUIFilePath,
            TKRConfigurationData::categoryString(TKRConfigurationData::kProofBookInfo)};
}

// Notes the class of every window as it is shown.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList classes;

    // Where the first window of the class showed; -1 when none did. The
    // classes are the windows' own (type information), not their nearest
    // class with meta-object.
    qsizetype first(const char* className) const
    {
        for (qsizetype i = 0; i < classes.size(); ++i)
            if (classes.at(i).contains(QLatin1String(className)))
                return i;
        return -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                const QString name = widget->windowType() == Qt::SplashScreen ? QStringLiteral("SplashScreen")
                                                                             : QString::fromLatin1(typeid(*widget).name());
                if (classes.isEmpty() || classes.last() != name)
                    classes.append(name);
            }
        }
        return false;
    }
};

// Whole runs of the built application's classes over one home, which starts
// fresh: the launch's questions are answered as on a first run; tasks and the
// windows a test drives itself are left to run.
class EndToEnd : public freshhome::FreshHomeLaunch {
protected:
    void SetUp() override
    {
        FreshHomeLaunch::SetUp();
        answerModal = [](QWidget& modal) {
            const QString name = QString::fromLatin1(typeid(modal).name());
            return name.contains(QLatin1String("PIController")) || name.contains(QLatin1String("CreateNewBook"))
                || name.contains(QLatin1String("PreviewWindowController"))
                || name.contains(QLatin1String("PreviewGuidanceWindowController"))
                || name.contains(QLatin1String("SelectLayoutBoxWindow"));
        };
    }

    void launch()
    {
        delegate().applicationWillFinishLaunching();
        ASSERT_FALSE(delegate().isTerminating());
        delegate().applicationDidFinishLaunching();
        ASSERT_FALSE(delegate().isTerminating());
    }

    // Quits as the user does, then launches the next run of the same home.
    void quitAndLaunchAgain()
    {
        ASSERT_NE(delegate().applicationShouldTerminate(), TKRAppllicationDelegate::TerminateCancel);
        delegate().applicationWillTerminate();
        endRun();
        deleteFloatingPalettes();
        startRun();
        launch();
    }

    // Ends the run as a crash would: what it wrote stays on disk, and the
    // next run starts over the same home.
    void crashAndStartAnotherRun()
    {
        if (const auto book = delegate().getAlbumObject())
            book->waitForPageCashWrites();
        const QString cacheFolder = TKRUtils::pageCashFolderPath();
        std::map<QString, QByteArray> cache;
        for (const QString& name : QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(cacheFolder + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                cache[name] = file.readAll();
        }
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        std::map<QString, QVariant> bookDefaults;
        for (const QString& key : openBookDefaultKeys())
            if (defaults.contains(key))
                bookDefaults[key] = defaults.value(key);

        endRun();
        deleteFloatingPalettes();

        QDir().mkpath(cacheFolder);
        for (const auto& [name, data] : cache)
            ASSERT_TRUE(testsupport::writeFile(cacheFolder + QLatin1Char('/') + name, data));
        for (const auto& [key, value] : bookDefaults)
            defaults.setValue(key, value);
        defaults.synchronize();
        startRun();
    }

    // A launch, a new book with a rectangle on page 0, the page's window
    // closed so that the edit reaches the recovery cache, and a crash.
    void crashAfterAnEdit()
    {
        launch();
        ASSERT_TRUE(newBook());
        drawRectangle();
        ASSERT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
        m_untitledPath = delegate().getAlbumObject()->albumFilePath();
        BookShellServices::instance()->closeWindowControllersWithPage(0);
        crashAndStartAnotherRun();
        ASSERT_TRUE(TKRAlbumObject::existCashData());
    }

    QAction* fileItem(const char* action)
    {
        for (QAction* item : services().mainMenu().menu(1)->actions())
            if (app::MainMenu::actionOf(item) == QLatin1String(action))
                return item;
        ADD_FAILURE() << "no File item " << action;
        return nullptr;
    }
    // As a person chooses it: the File menu opens, which validates its
    // items, and the item fires. An item the menu last showed disabled
    // ignores a trigger without it.
    void choose(const char* action)
    {
        emit services().mainMenu().menu(1)->aboutToShow();
        if (QAction* item = fileItem(action))
            item->trigger();
    }

    // The File menu's history entry for path, as the menu shows it when it opens.
    QAction* historyItem(const QString& path)
    {
        QList<QMenu*> menus{services().mainMenu().menu(1)};
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            services().mainMenu().validateMenu(menu);
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    menus.append(item->menu());
                else if (app::MainMenu::actionOf(item) == QLatin1String("openProjectHistory:")
                         && item->data().toString() == path)
                    return item;
            }
        }
        return nullptr;
    }

    bool newBook()
    {
        return runfixture::RunTest::runNewBookWindow(
            [&] { choose("createNewProject:"); },
            [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
    }

    static TKRWindowController& pageWindow() { return *TKRDocument::existingDocument()->windowControllers().at(0); }
    static TKRDocumentView& canvas() { return *pageWindow().documentView(pageWindow().activePage()); }

    // A rectangle drawn with the tool palette's shape tool on the page shown.
    static void drawRectangle()
    {
        pageWindow().window()->resize(1000, 800);
        canvas().grab();
        ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
        const QPointF from(200, 200);
        const QPointF to(320, 290);
        const auto send = [](QEvent::Type type, const QPointF& at) {
            QMouseEvent event(type, at, canvas().mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(&canvas(), &event);
        };
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        canvas().grab();
    }

    // File > Save As… (or the given save) answered with name as one file in
    // the sandbox's "books" folder; the path of the project file.
    QString saveAsOneFile(const QString& name, const std::function<void()>& save = {})
    {
        const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
        QDir().mkpath(folder);
        app::OpenSavePanels::RunnerHook::install([&](QFileDialog& dialog) {
            if (auto* popUp =
                    dialog.findChild<QComboBox*>(QString::fromLatin1(app::OpenSavePanels::kSaveFormatPopUp)))
                popUp->setCurrentIndex(popUp->findData(foundation::SingleFile));
            return app::OpenSavePanels::RunResult{true, {folder + QLatin1Char('/') + name}};
        });
        if (save)
            save();
        else
            choose("saveProjectAsOtherName:");
        app::OpenSavePanels::RunnerHook::install({});
        return folder + QLatin1Char('/') + name + QStringLiteral(".vd2");
    }

    // The open book's first page's objects' types.
    QList<int> pageZeroObjectTypes()
    {
        QList<int> types;
        if (const auto book = delegate().getAlbumObject())
            for (const auto& object : book->getPageArray().value(0)->getObjectArray())
                types.append(object->objectType());
        return types;
    }

    // What a new book not saved yet answers as its path.
    const QString& untitledPath() const { return m_untitledPath; }

private:
    QString m_untitledPath;
};

} // namespace endtoend
