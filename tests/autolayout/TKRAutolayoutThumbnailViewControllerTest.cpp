#include "autolayout/TKRAutolayoutThumbnailViewController.h"

#include "AutolayoutFillFixtures.h"
#include "FakeAppDelegate.h"
#include "ScriptedUiServices.h"
#include "Watchdog.h"
#include "ImageFixtures.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "autolayout/TKRAutolayoutSetPagePIController.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"
#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"
#include "foundation/IslFilter.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKROrganizerData.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include <sys/time.h>

namespace {

using Pane = TKRAutolayoutThumbnailViewController;
using Photos = TKRAutolayoutThumbnailItem::ItemList;

// Answers the pane's open panels from a script and notes what it opens.
struct PaneAppDelegate : testsupport::FakeAppDelegate {
    std::optional<OpenPanelChoice> openPanel(int type, const QString&) override
    {
        types.append(type);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) override
    {
        opened.append({application, files, skipCache});
    }
    struct Opening {
        QString application;
        QStringList files;
        bool skipCache = false;
    };
    QList<int> types;
    std::deque<std::optional<OpenPanelChoice>> answers;
    QList<Opening> opened;
};

// Moves a file's modification time a minute on.
void touchLater(const QString& path)
{
    const QDateTime later = QFileInfo(path).lastModified().addSecs(60);
    struct timeval times[2] = {{later.toSecsSinceEpoch(), 0}, {later.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

// A minimal uncompressed CMYK TIFF of one pixel.
QString writeCmykTiff(const QString& name)
{
    QByteArray b("II*\0", 4);
    const auto le16 = [&b](quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto le32 = [&](quint32 v) { le16(quint16(v & 0xffff)); le16(quint16(v >> 16)); };
    const quint32 entries = 10;
    const quint32 bitsAt = 8 + 2 + entries * 12 + 4;
    const quint32 pixelsAt = bitsAt + 8;
    le32(8);
    le16(quint16(entries));
    const auto entry = [&](quint16 tag, quint16 type, quint32 value, quint32 count = 1) {
        le16(tag);
        le16(type);
        le32(count);
        le32(value);
    };
    entry(256, 3, 1);            // width
    entry(257, 3, 1);            // height
    entry(258, 3, bitsAt, 4);    // 8 bits per sample
    entry(259, 3, 1);            // no compression
    entry(262, 3, 5);            // separated: CMYK
    entry(273, 4, pixelsAt);     // strip offset
    entry(277, 3, 4);            // samples per pixel
    entry(278, 3, 1);            // rows per strip
    entry(279, 4, 4);            // strip bytes
    entry(284, 3, 1);            // chunky
    le32(0);
    for (int k = 0; k < 4; ++k)
        le16(8);
    b.append(QByteArray(4, '\0'));
    const QString path = alphotos::sandboxPath(name);
    EXPECT_TRUE(testsupport::writeFile(path, b));
    return path;
}

// Tells of every widget shown.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void(QObject*)> onShow) : m_onShow(std::move(onShow)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow(watched);
        return false;
    }

private:
    std::function<void(QObject*)> m_onShow;
};

class AutolayoutPane : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        pane = std::make_unique<Pane>();
        pane->setThumbCacheManager(&cache);
        // The kernel reports file changes whenever it gets to them; the tests
        // hand the pane its file events themselves.
        pane->fileObserver().setDelegate(nullptr);
        pane->resize(800, 600);
        auto& center = platform::NotificationCenter::defaultCenter();
        const auto note = [&](const QString& name, QList<QVariantMap>& into) {
            guards.emplace_back(center, center.addObserver(name, pane.get(), [&into](const platform::Notification& n) {
                                    into.append(n.userInfo);
                                }));
        };
        note(autolayout::kAutoSetThumbnailsNotification, lists);
        note(autolayout::kAutoSelectThumbnailChanged, selections);
        note(autolayout::kAutoMutiSelectPageThumbnailChanged, multiSelections);
        note(autolayout::kAutoActiveThumbnailChanged, actives);
        note(autolayout::kAutoPreviewImageCreated, previews);
    }
    void TearDown() override
    {
        guards.clear();
        pane.reset();
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        AppDelegateState::sharedInstance().setPirolexInfoDict({});
        PageTest::TearDown();
    }

    // Lets the worker the pane started take every record and thumbnail.
    void settle()
    {
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return pane->isCanOperateThumbnail() && pane->pathQueue().readImageItemArray().isEmpty(); }, 20000));
        QCoreApplication::processEvents();
    }
    TKRAutolayoutThumbnailAllModeView& grid() const { return *pane->allModeView(); }
    Photos list() const { return *grid().thumbArray(); }
    // The listed files, relative to the sandbox, in list order.
    QStringList listed() const
    {
        QStringList names;
        for (const auto& photo : list())
            names.append(QDir(testsupport::sandboxDir()).relativeFilePath(photo->filePath()));
        return names;
    }
    // Selects the photos at these list positions and lets the pane hear it.
    void select(const QList<qint64>& positions)
    {
        pane->selectedThumbnailModeView()->selectThumbnailOfIndex(positions);
        pane->selectedThumbnails(pane->selectedThumbnailModeView()->selectedThumbnail());
    }
    AppDelegateServices::OpenPanelChoice folderChoice(const QString& path, bool subFolders) const
    {
        AppDelegateServices::OpenPanelChoice choice;
        choice.selectPath = path;
        choice.isAddSubFolder = subFolders;
        return choice;
    }
    int alertsWithTitle(const char* key) const
    {
        int count = 0;
        for (const auto& alert : scriptedUi().alerts())
            count += alert.title == platform::localized(QLatin1String(key));
        return count;
    }

    PaneAppDelegate app;
    AppDelegateServices::Scoped installed{&app};
    TKRAutoLayoutThumbnailCache cache;
    std::unique_ptr<Pane> pane;
    QList<QVariantMap> lists;
    QList<QVariantMap> selections;
    QList<QVariantMap> multiSelections;
    QList<QVariantMap> actives;
    QList<QVariantMap> previews;
    std::vector<platform::ObserverGuard> guards;
};

} // namespace

TEST_F(AutolayoutPane, TheEmptyPaneStandsInWhileNoNormalPhotoIsListed)
{
    alfill::FillAlbum book({2});
    const QString locked = alphotos::writeJpeg("locked.jpg", QSize(30, 20), Qt::red);
    const QString described = alphotos::writeJpeg("described.jpg", QSize(30, 20), Qt::red);
    book.boxes.first()[0]->setImagePath(locked, locked, QSizeF(30, 20), false, true);
    book.boxes.first()[0]->setLocked(true);
    book.boxes.first()[1]->setImagePath(described, described, QSizeF(30, 20), false, true);
    book.boxes.first()[1]->setIsDescription(true);
    pane->setInitialOrgData(*book.album);
    settle();
    EXPECT_EQ(list().size(), 2) << "fixed photos are listed";
    EXPECT_EQ(pane->shownTab(), Pane::kInitialTab);
    EXPECT_TRUE(pane->isShowInitial());
    EXPECT_FALSE(pane->thumbnailSlider()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->statusBar()->text(), "0 photos, 0 selected");
    EXPECT_EQ(pane->currentThumbnailInfo().size(), 0) << "fixed photos are the album's, not the list's";

    const QString photo = alphotos::writeJpeg("a.jpg", QSize(30, 20), Qt::blue);
    pane->addThumbnail(photo);
    settle();
    EXPECT_EQ(pane->shownTab(), Pane::kAllMode);
    EXPECT_TRUE(pane->thumbnailSlider()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->statusBar()->text(), "1 photos, 0 selected");
    ASSERT_EQ(pane->currentThumbnailInfo().size(), 1);
    EXPECT_EQ(pane->currentThumbnailInfo().first()->originalPath(), photo);

    pane->removeThumbnails({locked, photo}, {0, 0});
    settle();
    EXPECT_EQ(listed(), (QStringList{"described.jpg", "locked.jpg"})) << "removal by path leaves the fixed photos";
    EXPECT_EQ(pane->shownTab(), Pane::kInitialTab);

    // Without an expand view the pane offers the all-photos view alone.
    EXPECT_FALSE(pane->viewModeButton(3)->isEnabled());
    pane->changeExpandView();
    pane->changeViewModeOfDoubleClick();
    EXPECT_EQ(pane->selectedThumbnailViewMode(), Pane::kAllMode);
}

TEST_F(AutolayoutPane, RepeatsAreListedOnceUntilAnImportListsThemAgain)
{
    const QString photo = alphotos::writeJpeg("same.jpg", QSize(30, 20), Qt::green);
    pane->addThumbnails({photo, photo});
    settle();
    pane->addThumbnail(photo);
    settle();
    EXPECT_EQ(list().size(), 1);
    EXPECT_TRUE(lists.last().value(autolayout::kShowProgressIndicatorKey).toBool());

    auto box = std::make_shared<TKRBoxObject>();
    box->setImagePath(photo, photo, QSizeF(30, 20), false, true);
    pane->setThumbnailsOfDocWnd({box});
    settle();
    EXPECT_EQ(list().size(), 2) << "the document's photos come again";
    EXPECT_EQ(pane->thumbSortType(), Pane::kSortNone);
    EXPECT_EQ(pane->sortPopUpButton()->currentIndex(), 0);
    EXPECT_TRUE(pane->isSameFileCheck()) << "a worker that took everything checks again";

    pane->setThumbnailsOfOrganizer({{{photo, QString(), 90}}});
    settle();
    ASSERT_EQ(list().size(), 3);
    EXPECT_EQ(list().last()->rotate(), 90);

    // The Pirolex photos are queued with the album's and worked by its worker.
    TKRPirolexCollaboItem record;
    record.setFilePath(photo);
    record.setAngle(3);
    record.setLable(TKRPirolexCollaboItem::LabelRed);
    record.setRate(5);
    record.setKeywords();
    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    AppDelegateState::sharedInstance().setPirolexInfoDict(
        {{settings::kPirolexFileArray, QVariantList{QVariant::fromValue(record)}}});
    alfill::FillAlbum book({1});
    pane->setInitialOrgData(*book.album);
    pane->addImageFromPirolex();
    EXPECT_FALSE(pane->isSameFileCheck());
    settle();
    ASSERT_EQ(list().size(), 1);
    EXPECT_EQ(list().first()->rotate(), 180);
    EXPECT_EQ(list().first()->pirolexKeywords(), record.keywords());
}

TEST_F(AutolayoutPane, TheSubFolderQuestionReadsSkipsAndReadsEachFolderOnce)
{
    alphotos::writeJpeg("drop/a.jpg", QSize(8, 8), Qt::red);
    alphotos::writeJpeg("drop/sub1/b.jpg", QSize(8, 8), Qt::red);
    alphotos::writeJpeg("drop/sub1/deep/c.jpg", QSize(8, 8), Qt::red);
    alphotos::writeJpeg("drop/sub2/d.jpg", QSize(8, 8), Qt::red);
    alphotos::writeText("drop/notes.txt", "notes");
    // A link back to the dropped folder would otherwise be read without end.
    ASSERT_TRUE(QFile::link(alphotos::sandboxPath("drop"), alphotos::sandboxPath("drop/sub1/loop")));
    using Answer = foundation::SubFolderAnswer;
    struct Row {
        const char* name;
        QList<int> answers;
        QStringList listed;
    };
    const QList<Row> rows = {
        // All reads the first sub-folder and what lies below it without asking;
        // the drop asked for no sub-folders, so the second one stays out.
        {"all at the first", {Answer::SubFolderAll}, {"drop/a.jpg", "drop/sub1/b.jpg", "drop/sub1/deep/c.jpg"}},
        // No skips the folder and the next one is asked about again.
        {"no, then yes", {Answer::SubFolderNo, Answer::SubFolderYes}, {"drop/a.jpg", "drop/sub2/d.jpg"}},
        {"yes, then no inside", {Answer::SubFolderYes, Answer::SubFolderNo, Answer::SubFolderNo, Answer::SubFolderNo},
         {"drop/a.jpg", "drop/sub1/b.jpg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int questionsBefore = alertsWithTitle("STR_COMMON_CONFIRMATION");
        for (const int answer : row.answers)
            scriptedUi().expectAlert(answer);
        pane->removeThumbnails(grid().allFilePathArray(), QList<qint64>(grid().allFilePathArray().size(), 0));
        settle();
        EXPECT_TRUE(pane->initialModeView()->dropFilePaths({alphotos::sandboxPath("drop")}));
        settle();
        QStringList names = listed();
        names.sort();
        EXPECT_EQ(names, row.listed);
        EXPECT_EQ(alertsWithTitle("STR_COMMON_CONFIRMATION") - questionsBefore, row.answers.size());
    }
    EXPECT_EQ(alertsWithTitle("STR_COMMON_WARNING_TITLE"), 0) << "a text file is passed over silently";
}

TEST_F(AutolayoutPane, FileEventsRemoveAndReloadAndAKeywordWriteIsReadAgainAtOnce)
{
    const QString kept = alphotos::writeJpeg("w/kept.jpg", QSize(20, 20), Qt::red);
    const QString gone = alphotos::writeJpeg("w/gone.jpg", QSize(20, 20), Qt::red);
    pane->addThumbnails({kept, gone});
    settle();
    ASSERT_EQ(list().size(), 2);
    EXPECT_GE(pane->fileObserver().requestCount(kept), 1) << "listed files are watched";

    struct Row {
        const char* name;
        QString event;
        QString path;
        QStringList listed;
    };
    ASSERT_TRUE(QFile::remove(gone));
    const QList<Row> rows = {
        {"an unknown path", "WatchingDeleteFile", alphotos::sandboxPath("w/other.jpg"), {"w/gone.jpg", "w/kept.jpg"}},
        {"a file still there", "WatchingDeleteFile", kept, {"w/gone.jpg", "w/kept.jpg"}},
        {"an added file", "WatchingAddFile", kept, {"w/gone.jpg", "w/kept.jpg"}},
        {"a deleted file", "WatchingDeleteFile", gone, {"w/kept.jpg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pane->watcher(&pane->fileObserver(), row.event, row.path);
        settle();
        EXPECT_EQ(listed(), row.listed);
    }

    // A touched file is read again: a new record with the new picture.
    const auto before = list().first();
    alphotos::writeJpeg("w/kept.jpg", QSize(20, 20), Qt::blue);
    pane->watcher(&pane->fileObserver(), "WatchingRenewFile", kept);
    settle();
    ASSERT_EQ(list().size(), 1);
    EXPECT_NE(list().first(), before);
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(list().first()->smallThumbCGImage()), Qt::blue));
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(cache.thumbnail(kept)->smallThumbCGImage()), Qt::blue));

    // The keyword pane's write reads the photo again at once, and arms no
    // echo mark (the writer keeps the modification date, so no echo comes):
    // the next event is a real change.
    ASSERT_TRUE(IslFilter::setIPTCRecord(kept, {"sea"}));
    platform::NotificationCenter::defaultCenter().post(autolayout::kAutoKeywordReplacedNotification, nullptr,
                                                       {{autolayout::kFilePathKey, kept}});
    EXPECT_FALSE(pane->isEditedKeyword());
    settle();
    EXPECT_TRUE(pane->pathQueue().thumbOperateArray().isEmpty());
    EXPECT_EQ(list().first()->propertyIPTCKeywords(), QStringList{"sea"});
    const auto keyworded = list().first();
    pane->watcher(&pane->fileObserver(), "WatchingRenewFile", kept);
    settle();
    EXPECT_NE(list().first(), keyworded) << "a real change is not taken for an echo";
    // An echo mark set by hand is still honoured once.
    pane->setEditedKeywordFlag(true);
    pane->watcher(&pane->fileObserver(), "WatchingRenewFile", kept);
    EXPECT_FALSE(pane->isEditedKeyword());
    EXPECT_TRUE(pane->pathQueue().thumbOperateArray().isEmpty()) << "the echo is ignored";

    pane->setEnableWatcher(false);
    QFile::remove(kept);
    pane->watcher(&pane->fileObserver(), "WatchingDeleteFile", kept);
    settle();
    EXPECT_EQ(listed(), QStringList{"w/kept.jpg"}) << "events are not handled while the watcher is off";
}

TEST_F(AutolayoutPane, StoppingAWorkerThatWaitsForTheMainThreadFinishesAndTheNextWorksTheRest)
{
    const QString photo = alphotos::writeJpeg("stop/a.jpg", QSize(20, 20), Qt::red);
    pane->setSameFileCheckFlag(false);
    for (int k = 0; k < 40; ++k)
        pane->pathQueue().addImage(photo);
    {
        testsupport::Watchdog watchdog(60, "stopping the photo pane's worker");
        pane->pathQueue().operateThumbnailItem();
        pane->cancelOperateThumbnailItemThread();
    }
    EXPECT_TRUE(pane->isCanOperateThumbnail());
    EXPECT_FALSE(pane->pathQueue().thumbOperateArray().isEmpty());
    pane->pathQueue().operateThumbnailItem();
    settle();
    EXPECT_EQ(list().size(), 40);
}

TEST_F(AutolayoutPane, SortOrderAndTheKeywordSortPlaceNewPhotos)
{
    const QString z = alphotos::writeJpeg("sort/z.jpg", QSize(8, 8), Qt::red);
    const QString a = alphotos::writeJpeg("sort/a.jpg", QSize(8, 8), Qt::red, {"tree"});
    const QString m = alphotos::writeJpeg("sort/m.jpg", QSize(8, 8), Qt::red);
    const QString b = alphotos::writeJpeg("sort/b.jpg", QSize(8, 8), Qt::red, {"apple"});
    pane->setSortPopupMenuAtSortInvalid();
    pane->addThumbnails({z, a});
    settle();
    EXPECT_EQ(listed(), (QStringList{"sort/z.jpg", "sort/a.jpg"})) << "without a sort a new photo goes to the end";
    pane->changeSortOrder();
    EXPECT_FALSE(pane->isAscend());
    pane->addThumbnail(m);
    settle();
    EXPECT_EQ(listed(), (QStringList{"sort/m.jpg", "sort/z.jpg", "sort/a.jpg"})) << "descending: to the front";

    pane->changeSortOrder();
    pane->addThumbnail(b);
    settle();
    const qsizetype before = lists.size();
    pane->selectedSortMenu(TKRAutolayoutThumbnailItem::SortByKeyword);
    settle();
    EXPECT_EQ(pane->sortPopUpButton()->currentIndex(), 4);
    EXPECT_EQ(listed(), (QStringList{"sort/m.jpg", "sort/z.jpg", "sort/b.jpg", "sort/a.jpg"}))
        << "photos without keywords first, by name";
    EXPECT_GT(lists.size(), before) << "the sorted list is poured again";
}

TEST_F(AutolayoutPane, SearchByNameKeywordsAndTheCollaborationsBrackets)
{
    const QString rate = platform::localized("STR_PIROLEX_RATE_KEYWORD");
    const QString label = platform::localized("STR_PIROLEX_LABEL_KEYWORD");
    auto photo = std::make_shared<TKRAutolayoutThumbnailItem>();
    photo->setFilePath("/cache/x.jpg");
    photo->setOriginalPath("/photos/Beach.jpg");
    photo->setPirolexKeywords({rate + "Best", label + "Red"});
    struct Row {
        const char* filter;
        int searchType;
        bool collaboration;
        bool shown;
    };
    const Row rows[] = {
        {"", Pane::kSearchFileName, false, true},
        {"beach", Pane::kSearchFileName, false, true},
        {"beach", Pane::kSearchKeyword, false, false},
        {"beach", Pane::kSearchBoth, false, true},
        {"[best]", Pane::kSearchKeyword, true, true},
        {"[red]", Pane::kSearchKeyword, true, true},
        {"[red]", Pane::kSearchFileName, true, false},
        {"[best]", Pane::kSearchKeyword, false, false},
        {"[green]", Pane::kSearchBoth, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        SCOPED_TRACE(row.searchType);
        AppDelegateState::sharedInstance().setIsPirolexCollabo(row.collaboration);
        // The search type is a command: it waits for the worker the text started.
        settle();
        pane->selectedSearchMenu(row.searchType);
        pane->filterTextField()->setText(QString::fromLatin1(row.filter).toUpper());
        EXPECT_EQ(pane->isVisibleThumbnail(*photo), row.shown);
    }
    // Outside a collaboration brackets are searched as they are.
    AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
    photo->setOriginalPath("/photos/a[best].jpg");
    settle();
    pane->selectedSearchMenu(Pane::kSearchFileName);
    pane->filterTextField()->setText("[best]");
    EXPECT_TRUE(pane->isVisibleThumbnail(*photo));
}

TEST_F(AutolayoutPane, TheStatusLineCountsShownPhotosOnly)
{
    alfill::FillAlbum book({1});
    const QString fixed = alphotos::writeJpeg("st/fixed.jpg", QSize(8, 8), Qt::red);
    book.boxes.first().first()->setImagePath(fixed, fixed, QSizeF(8, 8), false, true);
    book.boxes.first().first()->setLocked(true);
    pane->setInitialOrgData(*book.album);
    pane->addThumbnails({alphotos::writeJpeg("st/one.jpg", QSize(8, 8), Qt::red),
                         alphotos::writeJpeg("st/two.jpg", QSize(8, 8), Qt::red)});
    settle();
    pane->selectedSearchMenu(Pane::kSearchFileName);
    pane->filterTextField()->setText("one");
    select({1});
    EXPECT_EQ(pane->statusBar()->text(), "1 photos, 1 selected");
    EXPECT_TRUE(pane->turnLeftButton()->isEnabled());
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().value(autolayout::kThumnailIndexKey).value<QList<qint64>>(), QList<qint64>{1});
    EXPECT_TRUE(multiSelections.last().value(autolayout::kMultiSelectKey).toBool());
}

TEST_F(AutolayoutPane, SliderRatesAndTheRefreshOfTwoChangedPhotos)
{
    EXPECT_DOUBLE_EQ(Pane::thumbnailSizeRate(100), 1.5);
    EXPECT_DOUBLE_EQ(Pane::thumbnailSizeRate(50), 1.0);
    pane->setThumbnailRate(250);
    EXPECT_EQ(pane->thumbnailRate(), pane->thumbnailSlider()->maximum());
    EXPECT_DOUBLE_EQ(grid().thumbnailSizeRate(), 1.5);
    pane->reduceThumbnail();
    EXPECT_DOUBLE_EQ(grid().thumbnailSizeRate(), 1.4);

    const QString first = alphotos::writeJpeg("r/1.jpg", QSize(8, 8), Qt::red);
    const QString second = alphotos::writeJpeg("r/2.jpg", QSize(8, 8), Qt::red);
    pane->addThumbnails({first, second});
    settle();
    touchLater(first);
    touchLater(second);
    select({0, 1});
    // In the selection's order, the current photo last.
    const Photos selected = pane->selectedThumbnailModeView()->selectedThumbnail();
    ASSERT_EQ(selected.size(), 2);
    pane->updateFolder();
    settle();
    ASSERT_EQ(list().size(), 2);
    EXPECT_FALSE(list().contains(selected.at(0))) << "the first changed photo is read again";
    EXPECT_TRUE(list().contains(selected.at(1))) << "the refresh ends there";
}

TEST_F(AutolayoutPane, RotateDeleteAndTheContextMenus)
{
    const QString photo = alphotos::writeJpeg("m/a.jpg", QSize(8, 8), Qt::red);
    QDir().mkpath(TKRUtils::appUserRootFolderPath() + "/cache");
    const QString copy = TKRUtils::appUserRootFolderPath() + "/cache/b.jpg";
    ASSERT_TRUE(QFile::copy(photo, copy));
    pane->show();
    pane->addThumbnails({photo, copy});
    settle();

    const auto menuAt = [&](qint64 shown) {
        const QPointF point = shown < 0 ? QPointF(grid().width() - 2, grid().height() - 2)
                                        : grid().viewArray().at(shown)->thumbnailDisps().backRect.center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), grid().mapToGlobal(point.toPoint()));
        return pane->makeMenu(&event);
    };
    const auto visibleItems = [](QMenu* menu) {
        int count = 0;
        for (QAction* item : menu->actions())
            count += item->isVisible() && !item->isSeparator();
        return count;
    };
    EXPECT_EQ(menuAt(-1), pane->viewMenu()) << "a click beside the photos";
    EXPECT_EQ(menuAt(0), pane->photoMenu());
    EXPECT_EQ(visibleItems(pane->photoMenu()), 7);
    grid().menuClose();
    EXPECT_EQ(menuAt(1), pane->photoMenu());
    EXPECT_EQ(visibleItems(pane->photoMenu()), 3) << "a cached copy: rotate and delete only";
    grid().menuClose();

    // Open with: the chosen application gets the photos, the cached copies left out.
    select({0, 1});
    QAction application;
    application.setData(QVariantMap{{QStringLiteral("url"), QStringLiteral("/usr/share/applications/viewer.desktop")}});
    pane->openOtherApplication(&application);
    ASSERT_EQ(app.opened.size(), 1);
    EXPECT_EQ(app.opened.first().application, "/usr/share/applications/viewer.desktop");
    EXPECT_EQ(app.opened.first().files.size(), 2);
    EXPECT_TRUE(app.opened.first().skipCache);

    select({0});
    pane->cancelEdited();
    pane->turnRight();
    settle();
    EXPECT_EQ(list().first()->rotate(), 90);
    EXPECT_TRUE(pane->isEdited());
    pane->deleteThumbnail();
    settle();
    EXPECT_EQ(listed().size(), 1);
    EXPECT_TRUE(list().first()->filePath() == copy);
}

TEST_F(AutolayoutPane, PageNoticesMarkPhotosAndTheActivePhotoGetsItsPreview)
{
    const QString a = alphotos::writeJpeg("n/a.jpg", QSize(40, 30), Qt::red);
    const QString b = alphotos::writeJpeg("n/b.jpg", QSize(40, 30), Qt::blue);
    pane->addThumbnails({a, b});
    settle();
    auto& center = platform::NotificationCenter::defaultCenter();
    const Photos photos = list();
    for (const bool add : {true, true, false})
        center.post(autolayout::kAutoPageThumbnailChanged, nullptr,
                    {{autolayout::kAddKey, add}, {platform::kNotificationObjectKey, QVariant::fromValue(photos.at(0))}});
    EXPECT_EQ(pane->usedCountOnPageThumbnail(a), 1);
    EXPECT_FALSE(pane->isCanDrawMaskThumbnail(*photos.at(1))) << "no fill has reported yet";
    center.post(autolayout::kAutolayoutUsedImageChanged, nullptr,
                {{autolayout::kUsedImageThumbArrayKey, QVariant::fromValue(Photos{photos.at(0)})}});
    EXPECT_FALSE(pane->isCanDrawMaskThumbnail(*photos.at(0)));
    EXPECT_TRUE(pane->isCanDrawMaskThumbnail(*photos.at(1)));
    center.post(autolayout::kAutoActivePageChanged, nullptr,
                {{autolayout::kThumbnailItemsKey, QVariant::fromValue(Photos{photos.at(1)})},
                 {autolayout::kThumbnailItemsIndexKey, QVariant::fromValue(QList<qint64>{1})}});
    EXPECT_TRUE(pane->containActivePageThumbnail(1));
    EXPECT_FALSE(pane->containActivePageThumbnail(0));

    bool previewOnMainThread = false;
    platform::ObserverGuard previewThread(center, center.addObserver(autolayout::kAutoPreviewImageCreated, pane.get(),
                                                                     [&](const platform::Notification&) {
                                                                         previewOnMainThread = platform::isMainThread();
                                                                     }));
    select({1});
    ASSERT_FALSE(actives.isEmpty());
    EXPECT_EQ(actives.last().value(autolayout::kThumbnailItemKey).value<TKRAutolayoutThumbnailItem::ItemRef>(),
              photos.at(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !previews.isEmpty(); }, 10000));
    const QImage preview = previews.last().value(autolayout::kImageKey).value<QImage>();
    EXPECT_EQ(preview.size(), QSize(40, 30));
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(preview), Qt::blue));
    EXPECT_TRUE(previewOnMainThread);
    const qsizetype announced = actives.size();
    select({1});
    EXPECT_EQ(actives.size(), announced) << "the same photo is announced once";

    pane->addThumbnail(alphotos::writeJpeg("n/c.jpg", QSize(8, 8), Qt::red));
    EXPECT_FALSE(pane->isCanDrawMaskThumbnail(*photos.at(1))) << "a list change drops the last fill's marks";
    settle();
}

TEST_F(AutolayoutPane, APreviewHandedOverAsThePaneGoesReachesNoOne)
{
    const QString photo = alphotos::writeJpeg("gone/a.jpg", QSize(40, 30), Qt::red);
    pane->addThumbnails({photo});
    settle();
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const qsizetype before = threads();
    select({0});
    // The preview's worker hands its picture to the main thread and ends,
    // while the main thread serves nothing.
    const QDeadlineTimer deadline(10000);
    while (threads() > before && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    guards.clear();
    int announced = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard any(center, center.addObserver(autolayout::kAutoPreviewImageCreated, nullptr,
                                                           [&](const platform::Notification&) { ++announced; }));
    pane.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 0) << "from a pane half gone, or taken by the next pane made at its address";
}

// A view's count change asks for the switch to or from the empty pane with the
// view mode of that moment, to be made once the current call is over, as the
// organizer's list does; a view mode chosen in between does not stand.
TEST_F(AutolayoutPane, TheSwitchFromTheEmptyPaneShowsTheViewModeTheCountChangedIn)
{
    guards.clear();
    pane = std::make_unique<Pane>(TKRAutolayoutThumbnailExpandModeView::makeModeView());
    pane->fileObserver().setDelegate(nullptr);
    ASSERT_TRUE(pane->isShowInitial());
    ASSERT_EQ(pane->selectedThumbnailViewMode(), Pane::kAllMode);

    pane->selectedThumbnailModeView()->addThumbnailItem(
        alphotos::photoOf(alphotos::writeJpeg("a.jpg", QSize(30, 20), Qt::blue)));
    EXPECT_EQ(pane->shownTab(), Pane::kInitialTab) << "not before the current call is over";
    pane->changeViewMode(Pane::kExpandMode);
    ASSERT_EQ(pane->shownTab(), Pane::kExpandMode);

    QCoreApplication::processEvents();
    EXPECT_EQ(pane->selectedThumbnailViewMode(), Pane::kAllMode);
    EXPECT_EQ(pane->shownTab(), Pane::kAllMode);
    EXPECT_FALSE(pane->isShowInitial());
}

// The whole road: a folder chosen in the panel is listed with its thumbnails
// and poured into the shown pages.
TEST_F(AutolayoutPane, OffscreenAFolderChosenInThePanelIsListedAndFillsThePages)
{
    alfill::FillAlbum book({2, 2});
    TKRAutolayoutPageViewController area;
    area.resize(600, 200);
    area.show();
    area.setInitialOrgData(book.album, true);
    pane->show();

    const QStringList photos = {alphotos::writeJpeg("chosen/a.jpg", QSize(60, 40), Qt::red),
                                alphotos::writeJpeg("chosen/b.jpg", QSize(60, 40), Qt::green),
                                alphotos::writeJpeg("chosen/c.jpg", QSize(60, 40), Qt::blue),
                                alphotos::writeJpeg("chosen/d.jpg", QSize(60, 40), Qt::yellow)};
    alphotos::writeJpeg("chosen/.hidden.jpg", QSize(60, 40), Qt::red);
    alphotos::writeText("chosen/notes.txt", "notes");
    writeCmykTiff("chosen/cmyk.tif");
    testsupport::writeFile(alphotos::sandboxPath("chosen/deep.psd"), fixtures::psdHeader(30, 20, 16, 3, 3));
    alphotos::writeJpeg("chosen/sub/e.jpg", QSize(60, 40), Qt::red);
    app.answers.push_back(folderChoice(alphotos::sandboxPath("chosen"), false));

    pane->folderRefer();
    settle();
    EXPECT_EQ(app.types, QList<int>{12});
    QStringList names = listed();
    names.sort();
    EXPECT_EQ(names, (QStringList{"chosen/a.jpg", "chosen/b.jpg", "chosen/c.jpg", "chosen/d.jpg"}))
        << "hidden, text, CMYK, 16-bit and sub-folder files are left out";
    for (const auto& photo : list())
        EXPECT_FALSE(photo->smallThumbCGImage().isNull()) << photo->fileName().toStdString();
    EXPECT_EQ(pane->shownTab(), Pane::kAllMode);
    EXPECT_EQ(cache.count(), 4);

    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !book.shown(0).contains(QString()) && !book.shown(1).contains(QString()); }, 20000));
    QStringList placed = book.shown(0) + book.shown(1);
    placed.sort();
    EXPECT_EQ(placed, photos);

    // Photos dropped while the fill's progress window runs: the pane's next
    // list stops that fill and is poured in its place.
    const QString early = alphotos::writeJpeg("late/0.jpg", QSize(60, 40), Qt::cyan);
    const QString another = alphotos::writeJpeg("late/z.jpg", QSize(60, 40), Qt::magenta);
    bool dropped = false;
    ShowWatch watch([&](QObject* shown) {
        if (dropped || !dynamic_cast<TKRAutolayoutSetPagePIController*>(shown))
            return;
        dropped = true;
        QMetaObject::invokeMethod(pane.get(), [&] { pane->insertThumbnails({early}, 0); }, Qt::QueuedConnection);
    });
    qApp->installEventFilter(&watch);
    {
        testsupport::Watchdog watchdog(60, "a drop during a fill");
        pane->addThumbnail(another);
        ASSERT_TRUE(testsupport::waitUntil([&] { return dropped; }, 20000));
        settle();
        ASSERT_TRUE(testsupport::waitUntil([&] { return book.shown(0).first() == early; }, 20000));
    }
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(list().size(), 6);
}
