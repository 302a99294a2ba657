/*
 * Launches the application in a fresh home with a Pirolex selection file and checks what the
 * palette tab lists, first after the launch and again after the file has changed. The fixture
 * writes real JPEG files and a JSON selection that refers to them, and shownGrid waits until the
 * palette has finished listing. For a reload the file data must be read again before the
 * notification is posted, since the notification only tells the palette to show it.
 */
#include "app/ApplicationServices.h"

#include "PirolexPaletteFixtures.h"
#include "FreshHomeLaunch.h"
#include "TestSupport.h"

#include "app/windows/AppKeys.h"
#include "app/windows/DockingPalettes.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/AppDelegateServices.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPirolexThumbnailView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class PirolexLaunch : public freshhome::FreshHomeLaunch {
protected:
    void TearDown() override
    {
        // The run-wide state outlives this test.
        AppDelegateState& state = delegate().state();
        state.setIsPirolexCollabo(false);
        state.setPirolexInfoDict({});
        state.setPirolexFilePath(QString());
        FreshHomeLaunch::TearDown();
    }

    // The folder must exist before this is called, or the save fails; the test creates it first.
    // The failure is recorded with EXPECT because the method returns a value.
    QString photo(const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }

    // A selection file of the folders, each with its photos.
    void writeSelection(const QList<std::pair<QString, QStringList>>& folders)
    {
        QString list;
        QString files;
        for (const auto& [name, photos] : folders) {
            QStringList quoted;
            for (const QString& path : photos) {
                quoted.append(QLatin1Char('"') + path + QLatin1Char('"'));
                // Each photo goes into two lists: its quoted path into its folder's PhotoList, and
                // an entry of its own into the flat ImageFiles list across all folders.
                files += QStringLiteral(R"({"Path": "%1", "Rate": 2},)").arg(path);
            }
            list += QStringLiteral(R"({"Name": "%1", "PhotoList": [%2]},)").arg(name, quoted.join(QLatin1Char(',')));
        }
        // Every entry was written with a comma after it, and JSON allows none after the last. On
        // an empty string chop does nothing.
        list.chop(1);
        files.chop(1);
        ASSERT_TRUE(testsupport::writeFile(selection, QStringLiteral(R"({"AppVersion": "7.0",
            "Folder": {"FolderList": [%1]}, "ImageFiles": [%2]})")
                                                          .arg(list, files)
                                                          .toUtf8()));
    }

    DockingPirolexThumbnailView* shownGrid()
    {
        DockingManager& manager = services().dockingPalettes().dockingManager();
        auto* grid = dynamic_cast<DockingPirolexThumbnailView*>(manager.thumbnailView(palettes::kTabPirolexFolder));
        if (!grid)
            return nullptr;
        const QDeadlineTimer deadline(10000);
        // Listing goes on in the background, so events are processed until it ends or ten seconds
        // pass. After a time-out the grid is still returned, and the caller's comparison of the
        // lines shows the failure.
        while (grid->isListing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return grid;
    }

    QString folder = testsupport::sandboxDir() + QStringLiteral("/sel");
    QString selection = folder + QStringLiteral("/s.pxv");
};

} // namespace

TEST_F(PirolexLaunch, ASelectionFileOpenedAtLaunchShowsItsFoldersInThePaletteAndAReloadShowsNewPhotos)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString beach = photo("beach.jpg");
    const QString city = photo("city.jpg");
    const QString dinner = photo("dinner.jpg");
    writeSelection({{"Trip", {city, beach}}, {"Evening", {dinner}}});

    // Opened at launch; the start window that follows is closed without a choice.
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_TRUE(delegate().application(selection));
    ASSERT_TRUE(delegate().state().isPirolexCollabo());
    QCoreApplication::processEvents();

    DockingPirolexThumbnailView* grid = shownGrid();
    ASSERT_NE(grid, nullptr) << "the collaboration's palette tab is open";
    auto* window = qobject_cast<DockingWindowController*>(grid->window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The photos of a folder come out sorted by name, though "Trip" was written with city before
    // beach. The folders keep the order of the file.
    EXPECT_EQ(pirolexfixtures::categoryLines(*grid), (QStringList{"Trip: beach.jpg, city.jpg", "Evening: dinner.jpg"}));

    // The file changes and is read again: the palette lists the new photos.
    const QString dessert = photo("dessert.jpg");
    writeSelection({{"Trip", {city}}, {"Evening", {dinner, dessert}}, {"Home", {beach}}});
    ASSERT_TRUE(AppDelegateServices::instance()->makePirolexFileData());
    platform::NotificationCenter::defaultCenter().post(appkeys::kReloadPirolexFolder);
    // Called again both to wait for the new listing and to avoid relying on the earlier pointer
    // after the reload.
    grid = shownGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(pirolexfixtures::categoryLines(*grid), (QStringList{"Trip: city.jpg", "Evening: dessert.jpg, dinner.jpg", "Home: beach.jpg"}));
}
