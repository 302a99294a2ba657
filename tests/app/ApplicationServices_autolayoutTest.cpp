#include "EndToEndRun.h"

#include "app/AppAutolayoutServices.h"
#include "autolayout/TKRAutolayoutImageView.h"
#include "autolayout/TKRAutolayoutThumbnailViewController.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/TKRBoxObject.h"

#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using endtoend::EndToEnd;

// Runs of the autolayout window through the real delegate, services and windows.
class AutolayoutRun : public EndToEnd {
protected:
    void TearDown() override
    {
        // The window goes while the commands its menu reaches still exist.
        delegate().releaseAutolayoutWindowController();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndToEnd::TearDown();
    }

    static TKRAutolayoutWindow* shownAutolayout()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TKRAutolayoutWindow*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    // The window's widgets of a class without meta-object of its own.
    template <class Widget>
    static QList<Widget*> widgetsOf(TKRAutolayoutWindow& window)
    {
        QList<Widget*> found;
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (auto* typed = dynamic_cast<Widget*>(widget))
                found.append(typed);
        return found;
    }
    static TKRAutolayoutThumbnailViewController* photoPane(TKRAutolayoutWindow& window)
    {
        const auto panes = widgetsOf<TKRAutolayoutThumbnailViewController>(window);
        return panes.isEmpty() ? nullptr : panes.first();
    }
    static QPushButton* barButton(TKRAutolayoutWindow& window, const char* titleKey)
    {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->toolTip() == platform::localized(titleKey))
                return button;
        return nullptr;
    }
    static QStringList bannerTexts(TKRAutolayoutWindow& window)
    {
        QStringList texts;
        for (const TKRAutolayoutImageView* banner : widgetsOf<TKRAutolayoutImageView>(window))
            texts.append(banner->text());
        return texts;
    }

    bool newAutolayoutBook()
    {
        return runfixture::RunTest::runNewBookWindow(
            [&] { choose("createNewProjectByAutolayout:"); },
            [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
    }

    // Photos of distinct colours in the sandbox.
    static QStringList writePhotos(const QStringList& names)
    {
        const QString folder = testsupport::sandboxDir() + QStringLiteral("/Photos");
        QDir().mkpath(folder);
        QStringList paths;
        const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (qsizetype i = 0; i < names.size(); ++i) {
            QImage image(60, 40, QImage::Format_RGB32);
            image.fill(colours[i % 4]);
            paths.append(folder + QLatin1Char('/') + names.at(i));
            EXPECT_TRUE(image.save(paths.last(), "JPEG"));
        }
        return paths;
    }

    // The photos chosen with the pane's file button, in the open panel.
    static void addThroughPanel(TKRAutolayoutThumbnailViewController& pane, const QStringList& paths)
    {
        app::OpenSavePanels::setRunner([&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, paths}; });
        QTest::mouseClick(pane.fileReferButton(), Qt::LeftButton);
        app::OpenSavePanels::setRunner({});
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return pane.isCanOperateThumbnail() && pane.pathQueue().readImageItemArray().isEmpty(); }, 20000));
    }

    // The source of each photo box of the open book's first pages, page by page.
    QStringList placedPhotos(qsizetype pages)
    {
        QStringList placed;
        const auto book = delegate().getAlbumObject();
        for (qsizetype p = 0; book && p < std::min<qsizetype>(pages, book->getPageArray().size()); ++p)
            for (const auto& box : book->getPageArray().at(p)->boxObjectArray())
                if (box->hasImage())
                    placed.append(QFileInfo(box->imageOriginalPath()).fileName());
        return placed;
    }
};

} // namespace

TEST_F(AutolayoutRun, ANewBookByAutolayoutFinishedTakesThePhotosIntoTheChosenPageCount)
{
    launch();
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::AutolayoutMode);
    const auto made = delegate().getAlbumObject();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(delegate().autolayoutCacheManager(), nullptr);

    // The shipped layout set gives every page of the fresh install its boxes.
    EXPECT_TRUE(bannerTexts(*window).contains("Basic"));
    for (const auto& page : made->getPageArray())
        EXPECT_FALSE(page->boxObjectArray().isEmpty()) << page->getPageName().toStdString();

    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    addThroughPanel(*pane, writePhotos({"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return placedPhotos(3).size() == 3; }, 20000));
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    const QString step = delegate().autolayoutWindowController()->getSelectXmlPageSet();
    EXPECT_EQ(step, "p24") << "three photos fit the first page count";

    // Next, and OK to the question: the book takes the step's page count and
    // opens at its first page with the photos.
    scriptedUi().expectAlert(0);
    QTest::mouseClick(barButton(*window, "STR_AUTO_NEXT_BTN"), Qt::LeftButton);
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_AUTO_WARNING_IMAGE_NOT_ENOUGH"));
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getPageArray().size(), 25) << "the cover and 24 pages";
    EXPECT_EQ(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes).value(settings::kPageKey),
              "p24");
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !TKRDocument::existingDocument()->windowControllers().isEmpty(); }));
    EXPECT_EQ(pageWindow().activePage(), 0);
    EXPECT_TRUE(pageWindow().window()->isVisible());
}

TEST_F(AutolayoutRun, WithABookOpenCancelBringsItBackUnedited)
{
    launch();
    ASSERT_TRUE(newBook());
    drawRectangle();
    const QString saved = saveAsOneFile(QStringLiteral("Kept"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    const auto old = delegate().getAlbumObject();
    const QVariantMap oldProduct = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    ASSERT_FALSE(delegate().editedFlag());

    // No photo boxes on its pages: no question before the window opens.
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_NE(delegate().getAlbumObject(), old);
    EXPECT_FALSE(pageWindow().window()->isVisible());

    scriptedUi().expectAlert(0);
    QTest::mouseClick(barButton(*window, "STR_AUTO_CANCEL_BTN"), Qt::LeftButton);
    EXPECT_EQ(scriptedUi().alerts().size(), 1) << "a new book: the cancel is confirmed";
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject(), old);
    EXPECT_EQ(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes), oldProduct);
    EXPECT_FALSE(delegate().editedFlag());
    EXPECT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    EXPECT_TRUE(testsupport::waitUntil([&] { return pageWindow().window()->isVisible(); }));
}

TEST_F(AutolayoutRun, ABookWithPhotosIsAskedAboutAndItsPhotosComeIntoTheAutolayout)
{
    launch();
    ASSERT_TRUE(newBook());
    const QStringList photos = writePhotos({"p.jpg", "q.jpg"});
    const auto book = delegate().getAlbumObject();
    for (const QString& photo : photos) {
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(10000, 10000, 40000, 30000));
        box->setImagePath(photo);
        book->getPageArray().at(1)->addObjectNotUpdate(box);
    }

    // The warning's Cancel leaves the book as it was.
    scriptedUi().expectAlert(1);
    choose("createNewProjectByAutolayout:");
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_AUTO_MESSAGE_FROM_MAIN_TRANSITION"));
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject(), book);

    // Tool > the autolayout on this book: the book is made again for it with
    // its own product, and its photos are the autolayout's.
    scriptedUi().expectAlert(0);
    QAction* edit = services().mainMenu().item({4, 7});
    ASSERT_NE(edit, nullptr);
    services().mainMenu().validateMenu(services().mainMenu().menu(4));
    ASSERT_TRUE(edit->isEnabled());
    edit->trigger();
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::AutolayoutMode);
    EXPECT_NE(delegate().getAlbumObject(), book);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return pane->isCanOperateThumbnail() && pane->currentThumbnailInfo().size() == 2; }, 20000));
    QStringList listed;
    for (const auto& record : pane->currentThumbnailInfo())
        listed.append(record->originalPath());
    EXPECT_EQ(listed, photos);

    // The window's File menu runs the application's commands under its rules.
    QMenu* file = nullptr;
    for (QAction* title : window->menuBar()->actions())
        if (title->text() == platform::localized("STR_AUTO_MENU_FILE"))
            file = title->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    QMap<QString, bool> enabled;
    for (QAction* item : file->actions())
        if (!item->isSeparator() && !item->objectName().isEmpty())
            enabled.insert(item->objectName(), item->isEnabled());
    EXPECT_TRUE(enabled.value("createNewProject:"));
    EXPECT_TRUE(enabled.value("openBookPropertyForAuto:"));
    EXPECT_FALSE(enabled.value("saveProject:")) << "nothing is saved while the autolayout runs";
}
