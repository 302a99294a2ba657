/*
 * Sets up a small book whose surroundings are fakes, so that tests can send it commands and check
 * what it asked for. AlbumCommandTest installs the fakes through scoped guards, makeAlbum builds
 * the book from a written spec file, and post delivers a command as a notification. The fakes
 * append their calls to lists and answer with values that the test sets beforehand. Page copying
 * is the exception: it really writes a page archive to disk and reads it back into the target
 * pages.
 */
#pragma once

#include "BookFixtures.h"
#include "FakeBookShell.h"
#include "BoxTestSupport.h"

#include "model/book/BookCanvasServices.h"
#include "model/book/BookOutputServices.h"
#include "model/book/BookProjectServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationKeys.h"

#include <QFile>

namespace albumcommands {

// Canvases of the pages in openPages; what the album asked of them.
struct FakeCanvases : BookCanvasServices {
    // Empty at first, so redraw and clear requests answer false and leave no record until a test
    // adds page indexes here.
    QSet<qint64> openPages;
    QList<qint64> redrawn;
    QList<qint64> cleared;
    QList<std::pair<int, bool>> buttons;
    bool setNeedsDisplay(qint64 pageIndex) override
    {
        if (openPages.contains(pageIndex))
            redrawn.append(pageIndex);
        return openPages.contains(pageIndex);
    }
    // Shares the redrawn list, so a page whose canvas and ruler are both refreshed appears there
    // twice.
    bool rulerViewSetNeedDisplay(qint64 pageIndex) override { return setNeedsDisplay(pageIndex); }
    bool clearPage(qint64 pageIndex) override
    {
        if (openPages.contains(pageIndex))
            cleared.append(pageIndex);
        return openPages.contains(pageIndex);
    }
    bool reloadThumbnailFromFilePath(qint64, const QString&) override { return false; }
    void enableToolButton(int button, bool enable) override { buttons.append({button, enable}); }
};

// The project files as the album sees them. The page-copy pair really moves a
// page: the copy writes the page's archive, the paste gives it to each target.
struct FakeProject : BookProjectServices {
    QList<ProjectTask> tasks;
    // Returned by every task run. A test that needs a failure sets success to false before it
    // sends the command.
    ProjectTaskOutput output;
    // Events of the task runs that mark their selected pages read.
    bool marksPagesRead = true;
    // Page-file paths the wrapper fails to read; every call's path.
    QStringList failingLoads;
    QList<std::pair<QString, QList<qint64>>> loads;

    ProjectTaskOutput runProjectTask(const ProjectTask& task) override
    {
        tasks.append(task);
        // The paste happens whatever output says, so a run that reports failure has still changed
        // the target pages.
        if (task.eventType == LoadPageCopyEvent)
            pastePageCopy(task);
        // Stands in for the real reading of pages: the selected ones count as read only if the run
        // is to succeed. Clearing marksPagesRead gives a run that succeeds but leaves its pages
        // unread.
        if (task.eventType == ReadPageSplitEvent && marksPagesRead && output.success) {
            for (qint64 index : task.selectPageArray)
                task.pageArray.at(index)->setIsReadPageData(true);
        }
        return output;
    }
    bool loadPageData(TKRAlbumObject&, const QString& path, const QList<qint64>& pages, foundation::ProgressTask*,
                      int eventType) override
    {
        EXPECT_EQ(eventType, DefaultPageDataEvent);
        // Recorded before the answer is chosen, so failed loads appear in the list as well.
        loads.append({path, pages});
        return !failingLoads.contains(path);
    }
    bool savePageData(TKRAlbumObject& album, const QString& path, const QString&, qint64 pageIndex,
                      foundation::ProgressTask*, int eventType, int) override
    {
        EXPECT_EQ(eventType, PageCopyEvent);
        const auto& page = album.getPageArray().at(pageIndex);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page->archive().encodedData()) < 0)
            return false;
        // Set only after the archive has been written, so a failed write leaves the album's copy
        // id as it was.
        album.setPagecopyFileID(page->getPageFileId());
        return true;
    }

private:
    // Returns void because the ASSERT macros need it. A failed one leaves only this function;
    // runProjectTask carries on and still returns its output.
    static void pastePageCopy(const ProjectTask& task)
    {
        QFile file(task.fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto coder = platform::ArchiveDecoder::fromData(file.readAll(), TKRPageObject::archiveClasses());
        ASSERT_TRUE(coder);
        for (qint64 index : task.selectPageArray) {
            // Decoded anew for every target, so no two pages are given the same copy object.
            const auto copy = TKRPageObject::initWithCoder(*coder);
            ASSERT_TRUE(copy);
            task.pageArray.at(index)->setCashInfo(*copy);
        }
    }
};

// A shell whose panels answer what the test put in and record what they were asked.
struct ScriptedShell : FakeBookShell {
    // The three answers start out as nullopt, so a panel gives no choice unless the test has set
    // one.
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    std::optional<SaveChoice> saveChoice;
    struct Panel {
        // The page-multi panel is given no kind and is recorded as -1, which tells it apart in
        // panels.
        int kind = 0;
        QString defaultName;
        QStringList names;
    };
    QList<Panel> panels;
    // Holds page numbers taken from the page objects, whereas closed holds the page indexes passed
    // in.
    QList<qint64> made;
    QList<qint64> closed;
    int updates = 0;

    std::optional<QString> openPanel(int kind, const QString&) override
    {
        panels.append({kind, {}, {}});
        return openAnswer;
    }
    std::optional<QString> savePanel(int kind, const QString& name, const QStringList& names) override
    {
        panels.append({kind, name, names});
        return saveAnswer;
    }
    std::optional<SaveChoice> savePanelOfPageMulti(const QStringList& names) override
    {
        panels.append({-1, {}, names});
        return saveChoice;
    }
    std::optional<SaveChoice> savePanelOfSelectSaveType(int kind, const QString& name, const QStringList& names) override
    {
        panels.append({kind, name, names});
        return saveChoice;
    }
    void makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page) override
    {
        made.append(page->getPageNum());
    }
    void closeWindowControllersWithPage(qint64 pageIndex) override { closed.append(pageIndex); }
    void updateWindowControllers() override { ++updates; }
};

struct FakeOutput : BookOutputServices {
    QList<JpegExport> exports;
    void exportJpeg(const JpegExport& request) override { exports.append(request); }
};

// A book of documents of the data files given, one page each, with every
// service the page commands reach installed as a fake.
class AlbumCommandTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Replaces the fake's default save mode of 1 for every test of this fixture.
        m_objects.mode = 3;
    }

    // files: one data file per page (its id); extraFiles: data-file elements
    // besides "P" (300 dpi).
    std::shared_ptr<TKRAlbumObject> makeAlbum(const QList<QByteArray>& files, const QByteArray& extraFiles = {})
    {
        const QByteArray set = bookfixtures::pageSetOfFiles(files);
        const QString path = bookfixtures::writeSpec(
            "album.xml", bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P") + extraFiles + "</files>" + set));
        // Also kept in the member, which page and post work on; a second call replaces the earlier
        // album there.
        album = TKRAlbumObject::albumWithSpecXml(path);
        EXPECT_TRUE(album);
        // EXPECT_TRUE does not stop the function, so a spec that failed to load must be kept from
        // being dereferenced here.
        if (album)
            album->waitForPageCashWrites();
        return album;
    }
    // All pages share the data file "P": makeAlbum(3) gives three pages with the same file id.
    std::shared_ptr<TKRAlbumObject> makeAlbum(int pages) { return makeAlbum(QList<QByteArray>(pages, "P")); }

    // Needs a loaded album and an index within its pages; neither is checked.
    TKRPageObject& page(qint64 index) { return *album->getPageArray().at(index); }

    void post(const QString& name, const QVariant& object = {})
    {
        QVariantMap userInfo;
        // Without an object the key is left out altogether, so the receiver sees a missing entry
        // and not an invalid value.
        if (object.isValid())
            userInfo.insert(platform::kNotificationObjectKey, object);
        platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
        // Page writes started by the command must be finished before the test checks their
        // results.
        if (album)
            album->waitForPageCashWrites();
    }

    static QVariantList indexes(std::initializer_list<qint64> list)
    {
        QVariantList result;
        for (qint64 index : list)
            result.append(index);
        return result;
    }

    // Each fake is declared before the guard that points to it. Members are destroyed in reverse
    // order, so a guard goes before its fake and is not left with a dangling pointer.
    boxtest::FakeAlbum m_objects;
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
    FakeCanvases canvases;
    BookCanvasServices::Scoped m_canvasGuard{&canvases};
    FakeProject project;
    BookProjectServices::Scoped m_projectGuard{&project};
    ScriptedShell shell;
    BookShellServices::Scoped m_shellGuard{&shell};
    FakeOutput output;
    BookOutputServices::Scoped m_outputGuard{&output};
    // Declared last, so this reference is released first, while the fakes and their guards still
    // exist.
    std::shared_ptr<TKRAlbumObject> album;
};

} // namespace albumcommands
