#include "output/ExpotJpegPIController.h"

#include "PageFixtures.h"
#include "ModalAnswers.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/OutputShellServices.h"
#include "palettes/PalettesProofServices.h"
#include "platform/ColorSpace.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Hands out whatever album the fixture built last, since book() overwrites the field and the
// getter reads it on each call.
struct JpegTaskShell : OutputShellServices {
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> album;
};

// Records calls to the order system and plays back scripted results. Answers are used up from the
// front, and an empty queue gives 0, so a test lists only the replies that matter to it.
struct JpegTaskProof : PalettesProofServices {
    int linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>&, const QString& path, bool isPdfFile) override
    {
        signIns << std::make_pair(path, isPdfFile);
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
    bool openLinkPage(const QString& param) override
    {
        links << param;
        return true;
    }
    QList<std::pair<QString, bool>> signIns;
    QList<int> answers;
    QStringList links;
};

// The task with hooks before each page's rendering (1 is the first) and each
// target's replace, and its window's end state readable.
class ScriptedJpegTask : public ExpotJpegPIController {
public:
    // Called on the pool's workers, several at once.
    bool renderPage(TKRPageObject& page, const QString& stagingPath, double budget) override
    {
        // The number is taken under the lock, so it is unique and counts the order in which
        // renderings start, not page indexes. With several workers, count 2 need not be the second
        // page of the book.
        int count = 0;
        {
            const std::lock_guard lock(mutex);
            count = ++rendered;
            staged << stagingPath;
        }
        // Runs outside the lock, so a slow hook does not hold up the other workers. A hook that
        // returns false fails the page before the real renderer is called, though its staging path
        // is already recorded.
        if (beforeRender && !beforeRender(count))
            return false;
        return ExpotJpegPIController::renderPage(page, stagingPath, budget);
    }
    bool replaceTarget(const QString& stagingPath, const QString& target) override
    {
        // Recorded before the attempt, so a replace that fails is counted too.
        replaced << target;
        return ExpotJpegPIController::replaceTarget(stagingPath, target);
    }
    // What the cancel question's first button does.
    void confirmCancel()
    {
        // Sets the state directly, so a hook can cancel from inside a page's rendering without a
        // question being answered.
        m_cancelFlag = true;
        setThreadStateFlag(kThreadStop);
    }
    // Sums the steps before passing them on, which lets runs with different worker counts be
    // compared by their total.
    void incrementPI(double amount) override
    {
        progress += amount;
        ExpotJpegPIController::incrementPI(amount);
    }
    QString guidance() const { return m_guidanceLabel->text(); }
    // Uses isHidden() and not isVisible(), because a child of a closed window is never visible,
    // while isHidden() still tells whether the button itself was hidden.
    bool otherEnabled() const { return m_otherButton->isEnabled() && !m_otherButton->isHidden(); }

    std::mutex mutex;
    double progress = 0;
    int rendered = 0;
    QStringList staged;
    QStringList replaced;
    std::function<bool(int)> beforeRender;
};

int runJpegTask(ExpotJpegPIController& task) { return testsupport::execWithOkWhenDone(task); }

// A file that cannot be opened gives an empty array, the same as an empty file, so callers that
// need the file must check for its presence in another way.
QByteArray jpegTaskBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<platform::JpegCodec::Header> jpegTaskHeader(const QString& path)
{
    const QByteArray bytes = jpegTaskBytes(path);
    return platform::JpegCodec::readHeader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

class JpegExportTask : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        pagefixtures::useBookColorSpace(QStringLiteral("AdobeRGB"), QStringLiteral("wide-rgb.icc"));
        m_folder = testsupport::sandboxDir() + QStringLiteral("/jpeg-export");
        // Starts from an empty folder even if an earlier run was interrupted, as the tests compare
        // the complete list of files.
        QDir(m_folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }
    void TearDown() override
    {
        QDir(m_folder).removeRecursively();
        BookTest::TearDown();
    }

    // Pages of 400 x 300 pixels at 300 dpi, output names "io0" ...
    std::shared_ptr<TKRAlbumObject> book(int pages)
    {
        const QString path = bookfixtures::writeSpec(
            QStringLiteral("jpegtask.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 400, 300) + "</files>"
                                   + bookfixtures::pageSet("ALL", pages)));
        // The album is kept in the shell as well as returned, so the task and the test work on the
        // same object. A second call replaces it with a fresh one.
        m_shell.album = TKRAlbumObject::albumWithSpecXml(path);
        return m_shell.album;
    }

    // Earlier files in the folder: name -> bytes.
    QMap<QString, QByteArray> oldFiles(const QStringList& names)
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : names) {
            // The content includes the name, so "io0.jpg" holds "earlier io0.jpg" and files that
            // got swapped would be noticed as well as overwritten ones.
            files.insert(name, "earlier " + name.toUtf8());
            EXPECT_TRUE(testsupport::writeFile(QDir(m_folder).filePath(name), files.value(name)));
        }
        return files;
    }
    // Every file of the folder, hidden ones too, with its bytes.
    QMap<QString, QByteArray> folderFiles() const
    {
        QMap<QString, QByteArray> files;
        // Directories are left out, so a folder that stands in a target's place does not appear in
        // the result.
        for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, jpegTaskBytes(QDir(m_folder).filePath(name)));
        return files;
    }

    // Each slot holds a pointer to the member declared before it. Members are destroyed in reverse
    // order, so every slot is gone before the object it points to; keep each pair in this order.
    JpegTaskShell m_shell;
    OutputShellServices::Scoped m_shellSlot{&m_shell};
    JpegTaskProof m_proof;
    PalettesProofServices::Scoped m_proofSlot{&m_proof};
    ScriptedUiServices m_ui;
    platform::UiServices::Scoped m_uiSlot{&m_ui};
    QString m_folder;
};

} // namespace

TEST_F(JpegExportTask, OnePageToANameWithoutExtensionWritesDotJpg)
{
    book(2);
    const QString target = QDir(m_folder).filePath(QStringLiteral("cover"));
    ScriptedJpegTask task;
    task.setPath(target, m_shell.album->getPageObjectAtPage(1));
    task.setOutputSize(7);
    EXPECT_EQ(runJpegTask(task), 0);
    EXPECT_TRUE(task.output());
    EXPECT_EQ(folderFiles().keys(), QStringList{QStringLiteral("cover.jpg")}) << "nothing staged stays";
    const auto header = jpegTaskHeader(target + QStringLiteral(".jpg"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 400) << "any size but 0 and 1 is full size";
    EXPECT_EQ(task.guidance(), platform::LocalizedStrings::localized(QStringLiteral("STR_PRG_EXPORT_JPEG_MSG_END")));
    EXPECT_FALSE(task.otherEnabled()) << "no Other button outside an order";

    EXPECT_EQ(ExpotJpegPIController::onePageTarget(QStringLiteral("/a/b.jpeg")), QStringLiteral("/a/b.jpeg"));
}

TEST_F(JpegExportTask, ListedPagesWithEqualOutputNamesGiveOneFile)
{
    book(3);
    const auto pages = m_shell.album->getPageArray();
    pages[0]->setIOFileName(QStringLiteral("same"));
    pages[2]->setIOFileName(QStringLiteral("same"));
    ScriptedJpegTask task;
    // Indexes 2 and 0 both lead to "same.jpg": two pages are rendered to two staging paths, but a
    // single replace follows.
    task.setDir(m_folder, {2, 0}, pages);
    task.setOutputSize(2);
    EXPECT_EQ(runJpegTask(task), 0);
    EXPECT_EQ(task.rendered, 2);
    EXPECT_NE(task.staged[0], task.staged[1]) << "pages drawn at once never share a file";
    EXPECT_EQ(folderFiles().keys(), QStringList{QStringLiteral("same.jpg")});
    EXPECT_EQ(task.replaced.size(), 1);

    ScriptedJpegTask noList;
    noList.setDir(m_folder, pages);
    // This setDir() takes no indexes, so forcing the listed type afterwards leaves the task with
    // an empty list.
    noList.setOutputType(ExpotJpegPIController::ListedPagesToFolder);
    EXPECT_EQ(runJpegTask(noList), 1) << "a list export without a list fails at once";
    EXPECT_EQ(noList.rendered, 0);
}

TEST_F(JpegExportTask, ListedIndexesOutsideThePagesAreSkipped)
{
    // The list of pages lost its last one (the book still has it): its old
    // index, now the count, is no page of the list.
    book(4);
    ExpotJpegPIController::PageList pages = m_shell.album->getPageArray();
    pages.removeLast();
    ScriptedJpegTask task;
    // Three pages remain, so the valid indexes are 0 to 2. Of -1, 3, 1 and 4 just 1 passes, which
    // gives one rendering and "io1.jpg".
    task.setDir(m_folder, {-1, 3, 1, 4}, pages);
    task.setOutputSize(2);
    EXPECT_EQ(runJpegTask(task), 0);
    EXPECT_EQ(task.rendered, 1);
    EXPECT_EQ(folderFiles().keys(), QStringList{QStringLiteral("io1.jpg")});

    ScriptedJpegTask none;
    none.setDir(m_folder, {3}, pages);
    EXPECT_EQ(runJpegTask(none), 1) << "a list of no page writes nothing";
    EXPECT_EQ(none.rendered, 0);
}

TEST_F(JpegExportTask, AnOrderOfTwentyPagesAtFullSize)
{
    book(20);
    // The test does not create this folder; the files expected in it below show that the export
    // does.
    const QString orderFolder = QDir(m_folder).filePath(QStringLiteral("order"));
    ScriptedJpegTask task;
    task.setDir(orderFolder, m_shell.album->getPageArray());
    task.setOutputSize(2);
    task.setIsOrder(true);
    task.setIsLoginWeb(true);
    EXPECT_EQ(runJpegTask(task), 0);
    ASSERT_TRUE(task.output());
    // The profile is passed through ColorSpace first, so the comparison is with the bytes that
    // class gives out and not with the raw file.
    const QByteArray profile =
        platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")))->iccData();
    const QStringList written = QDir(orderFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(written.size(), 20) << written.join(u',').toStdString();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const auto header = jpegTaskHeader(QDir(orderFolder).filePath(QStringLiteral("io%1.jpg").arg(i)));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 400);
        EXPECT_EQ(header->height, 300);
        EXPECT_EQ(header->iccProfile, profile);
    }
    EXPECT_EQ(task.guidance(), platform::LocalizedStrings::localized(QStringLiteral("STR_JPEG_CREATE_OK")));
    EXPECT_TRUE(task.otherEnabled());

    // Other signs in to the order system with the folder, again while it asks.
    m_proof.answers = {5, 0};
    task.onOtherButton();
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(m_proof.signIns, (QList<std::pair<QString, bool>>{{orderFolder, false}, {orderFolder, false}}));
    // Without the web login the same button opens a link page instead.
    task.setIsLoginWeb(false);
    task.onOtherButton();
    EXPECT_EQ(m_proof.links, QStringList{QStringLiteral("0006")});
}

TEST_F(JpegExportTask, PagesDrawnAtOnceGiveTheFilesAndProgressOfPagesDrawnOneAfterTheOther)
{
    book(6);
    const auto pages = m_shell.album->getPageArray();
    // The shape moves 3000 further right on each page, from 0 to 15000, so pages differ and a file
    // holding the wrong page's image would fail the comparison.
    for (int p = 0; p < 6; ++p)
        pages[p]->addObjectNotUpdate(pagefixtures::shape(QRectF(3000 * p, 20000, 15000, 12000)));
    QMap<QString, QByteArray> serial;
    double serialProgress = 0;
    // One worker must come first, because the first pass fills the reference that the pass with
    // four workers is compared with.
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        // Clears the first pass's output, which could otherwise pass for files of the second.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        ScriptedJpegTask task;
        task.setDir(m_folder, pages);
        task.setOutputSize(2);
        task.setPageWorkers(workers);
        ASSERT_EQ(runJpegTask(task), 0);
        ASSERT_TRUE(task.output());
        const QMap<QString, QByteArray> files = folderFiles();
        EXPECT_EQ(files.size(), 6);
        if (serial.isEmpty()) {
            serial = files;
            serialProgress = task.progress;
        }
        EXPECT_TRUE(files == serial);
        // Adding the same steps in another order can change the last bits of a double, so the
        // check allows for rounding.
        EXPECT_DOUBLE_EQ(task.progress, serialProgress) << "every page's steps, whatever the order";
    }
}

TEST_F(JpegExportTask, CancelFailureOrAFailedReplaceKeepTheTargets)
{
    const QStringList names = {"io0.jpg", "io1.jpg", "io2.jpg", "io3.jpg", "io4.jpg"};
    struct Case {
        const char* name;
        // Compared with the number of renderings started, which begins at 1, so 0 never matches.
        int failAtPage;  // 0: none
        bool cancel;     // at that page, else the page fails
        bool blockThird; // a folder in the third target's place
        int alerts;
    };
    const Case cases[] = {
        {"cancel during the last page", 5, true, false, 0},
        {"the second page fails", 2, false, false, 1},
        {"the third replace fails", 0, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book(5);
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        const QMap<QString, QByteArray> before = oldFiles(names);
        if (c.blockThird) {
            // The old file has to go before a folder can take its name. The subfolder keeps that
            // folder from being empty, so it cannot simply be removed or replaced by a file.
            QFile::remove(QDir(m_folder).filePath(names[2]));
            QDir().mkpath(QDir(m_folder).filePath(names[2]) + QStringLiteral("/inside"));
        }
        // Alerts are counted per case, so those of the previous case must be cleared and the
        // expected ones queued before the run.
        m_ui.reset();
        for (int i = 0; i < c.alerts; ++i)
            m_ui.expectAlert(0);
        ScriptedJpegTask task;
        task.setDir(m_folder, m_shell.album->getPageArray());
        task.beforeRender = [&task, &c](int page) {
            if (page != c.failAtPage)
                return true;
            if (c.cancel)
                task.confirmCancel();
            return c.cancel; // a cancelled page still asks the renderer, which stops
        };
        EXPECT_EQ(runJpegTask(task), 1);
        EXPECT_FALSE(task.output());
        // A failure must not be reported as a cancel: both return 1, and this flag and the alert
        // tell them apart.
        EXPECT_EQ(task.wasCancelled(), c.cancel);
        EXPECT_EQ(m_ui.alerts().size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(m_ui.alerts()[0].title,
                      platform::LocalizedStrings::localized(QStringLiteral("STR_PRG_ERR_EXPORT_JPEG_TITLE")));
        }
        const QMap<QString, QByteArray> after = folderFiles();
        if (!c.blockThird) {
            EXPECT_EQ(after, before) << "every file as it was, nothing staged left";
            continue;
        }
        // Replaces go in page order and stop at the first failure. Targets 0 and 1 are already
        // new, the third attempt fails, and 3 and 4 are never tried, so three attempts are
        // recorded and finished replaces are not undone.
        EXPECT_EQ(after.keys(), (QStringList{"io0.jpg", "io1.jpg", "io3.jpg", "io4.jpg"})) << "nothing staged left";
        EXPECT_NE(after.value("io0.jpg"), before.value("io0.jpg"));
        EXPECT_NE(after.value("io1.jpg"), before.value("io1.jpg"));
        EXPECT_EQ(after.value("io3.jpg"), before.value("io3.jpg"));
        EXPECT_EQ(after.value("io4.jpg"), before.value("io4.jpg"));
        EXPECT_TRUE(QFileInfo(QDir(m_folder).filePath(names[2])).isDir());
        EXPECT_EQ(task.replaced.size(), 3);
    }
}
