/*
 * Sends the canvas the notifications that apply materials, replace the page or export it, and
 * checks the page, the undo stack, the alerts and the requests that come out. Fakes take the place
 * of file panels, project tasks, JPEG export and output windows. A scoped guard in the fixture
 * installs each of them, so a test sets the answers first, calls a handler and then reads what the
 * fake recorded. Alerts work the same way: the button is queued before the alert comes up and the
 * recorded request is read afterwards. Input files are written to the test sandbox, where missing,
 * deleted and unreadable paths can be made at will.
 */
#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"
#include "AlbumCommandFixtures.h"
#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasOutputServices.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

// Saves a plain 64 by 48 picture and returns its path. A failed save is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value; the caller then carries on
// with the path.
QString materialsJpeg(const QString& name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    image.fill(QColor(30, 140, 200));
    const QString path = boxtest::sandboxPath(name);
    EXPECT_TRUE(image.save(path, "JPG"));
    return path;
}

// Writes the bytes exactly as given, whatever the extension says, which is how a text gets the
// name of a JPEG. The QFile closes when the function returns, so the content is on disk before the
// caller uses the path.
QString materialsFile(const QString& name, const QByteArray& bytes)
{
    const QString path = boxtest::sandboxPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The output windows answer what the test put in and keep what they were given.
struct FakeCanvasOutput : CanvasOutputServices {
    // Shared by all three windows. The tests use 0 for a window closed without saving and 1 for a
    // save.
    int answer = 0;
    QString templatePath;
    // One entry for each guide line window, in the order they were run.
    QList<int> guideLineUnits;
    int boxRuns = 0;
    int templateRuns = 0;
    int runBoxOutputWindow(const std::shared_ptr<TKRPageObject>&) override
    {
        ++boxRuns;
        return answer;
    }
    int runGuideLineOutputWindow(const std::shared_ptr<TKRPageObject>&, int unitSelectIndex) override
    {
        guideLineUnits.append(unitSelectIndex);
        return answer;
    }
    PageTemplateOutput runPageTemplateOutputWindow(const std::shared_ptr<TKRPageObject>&,
                                                   const std::shared_ptr<TKRAlbumObject>& album) override
    {
        EXPECT_TRUE(album);
        ++templateRuns;
        // The path goes back whatever the answer is, so the canvas has to decide by the answer and
        // not by whether a path came with it.
        return {answer, templatePath};
    }
};

class Materials : public CanvasTest {
protected:
    void SetUp() override
    {
        // The base runs first, so nothing it does to the shell can replace the album set next.
        CanvasTest::SetUp();
        shell.album = std::make_shared<TKRAlbumObject>();
    }
    // Wraps a payload under the single object key, the form used here for borders, stencils and
    // boards. withInfo passes a whole map for the handlers that have keys of their own.
    static platform::Notification withObject(const QVariant& object)
    {
        return {{}, nullptr, {{platform::kNotificationObjectKey, object}}};
    }
    static platform::Notification withInfo(const QVariantMap& info) { return {{}, nullptr, info}; }
    // A photo box whose file is then deleted.
    std::shared_ptr<TKRBoxObject> brokenBox(QString* path)
    {
        *path = boxtest::writePng(QStringLiteral("gone.png"), 40, 30);
        auto box = photoBox();
        box->setImagePath(*path);
        // Removed only after the box has taken the path, so the box keeps a link that was good
        // once and is now broken.
        EXPECT_TRUE(QFile::remove(*path));
        return box;
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const auto& request : scriptedUi().alerts())
            messages.append(request.message);
        return messages;
    }

    // Each fake is declared before the guard that points to it. Members are destroyed in reverse
    // order, so a guard is gone before its fake; swapping a pair would leave the service pointing
    // to a dead object for a moment.
    albumcommands::ScriptedShell bookShell;
    BookShellServices::Scoped bookShellGuard{&bookShell};
    albumcommands::FakeProject project;
    BookProjectServices::Scoped projectGuard{&project};
    albumcommands::FakeOutput jpegOutput;
    BookOutputServices::Scoped jpegOutputGuard{&jpegOutput};
    FakeCanvasOutput output;
    CanvasOutputServices::Scoped outputGuard{&output};
};

} // namespace

TEST_F(Materials, BordersAndMasksNeedASelectedPhotoBoxAndReachTheWholeSelection)
{
    const QString border = materialsJpeg(QStringLiteral("apply-border.jpg"));
    const QString mask = boxtest::writePng(QStringLiteral("apply-mask.png"), 60, 60);
    const auto a = photoBox(QRectF(20000, 20000, 40000, 30000));
    const auto b = photoBox(QRectF(90000, 20000, 40000, 30000));
    const auto t = text();
    place(a, b, t);
    // A border entry is a map of file and colour, while a stencil entry further down is just the
    // path.
    const QVariantList borderEntry = {
        QVariantMap{{canvas::kSloppyFilePathKey, border}, {canvas::kSloppyColorKey, QVariant::fromValue(ColorRGB(10, 20, 30))}}};

    // Only a text selected: nothing happens.
    page->selectObject(2, false);
    canvas().handleApplySloppyBorder(withObject(borderEntry));
    canvas().handleApplyStencil(withObject(QVariantList{mask}));
    // An empty undo stack stands for "no change" here. That works only because place leaves no
    // undo step of its own.
    EXPECT_FALSE(undo().canUndo());

    // Two boxes and the text: the boxes take the border, in one step.
    page->selectObject(0, true);
    page->selectObject(1, true);
    // The selections were added with true, so the text at index 2 is still selected beside the
    // boxes at 0 and 1 and must not stop them from getting the border.
    canvas().handleApplySloppyBorder(withObject(borderEntry));
    for (const auto& box : {a, b}) {
        EXPECT_TRUE(box->isAppliedSloppyBorder());
        EXPECT_EQ(box->sloppyColor(), ColorRGB(10, 20, 30));
        EXPECT_FALSE(box->isSloppyTemplateImage());
    }
    // A single undo has to clear both boxes; it would clear only one if each box recorded its own
    // step.
    undo().undo();
    EXPECT_FALSE(a->isAppliedSloppyBorder());
    EXPECT_FALSE(b->isAppliedSloppyBorder());

    // A mask file that is not there is told with its path and changes nothing.
    const QString missing = boxtest::sandboxPath(QStringLiteral("no-such-mask.png"));
    // Queues the answer to the next alert as a button index: 0 here, 1 for Cancel in the page
    // template test.
    scriptedUi().expectAlert(0);
    canvas().handleApplyStencil(withObject(QVariantList{missing}));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().title, platform::localized("STR_DOCUMENT_UNKNOWN_FILE_TITLE"));
    EXPECT_TRUE(alertMessages().first().contains(missing));
    EXPECT_FALSE(a->isAppliedStencil());

    // A missing path behind a good one does not hold the good one back. The alert queued above is
    // already used up, so none is planned for this call.
    canvas().handleApplyStencil(withObject(QVariantList{mask, missing}));
    EXPECT_TRUE(a->isAppliedStencil());
    EXPECT_TRUE(b->isAppliedStencil());
}

TEST_F(Materials, ABoardWhoseFileWasDeletedIsToldAndLeavesThePage)
{
    const QString board = boxtest::writePng(QStringLiteral("apply-board.png"), 80, 60);
    ASSERT_TRUE(QFile::remove(board));
    scriptedUi().expectAlert(0);
    canvas().handleApplyBoard(withObject(QVariantList{board}));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(alertMessages().first().contains(board));
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());

    // The same name is written again, so the path in board is valid once more and the file's
    // existence is all that differs from the first call.
    boxtest::writePng(QStringLiteral("apply-board.png"), 80, 60);
    canvas().handleApplyBoard(withObject(QVariantList{board}));
    EXPECT_FALSE(page->getBoardImagePath().isEmpty());
}

TEST_F(Materials, APageTemplateAsksBeforeItReplacesThePage)
{
    // The content is no real template. The fake project just records the task, so what counts here
    // is that the file exists.
    const QString file = materialsFile(QStringLiteral("apply.template"), "template");
    const platform::Notification apply = withInfo({{canvas::kTemplateFilePath, file}});

    // A file that is not there: nothing, not even a question.
    canvas().handleApplyPageTemplate(withInfo({{canvas::kTemplateFilePath, file + QStringLiteral(".gone")}}));
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    // An empty page: only the second question, which Return cannot answer.
    scriptedUi().expectAlert(0);
    canvas().handleApplyPageTemplate(apply);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_WARNING_CAUTION_PAGE_TEMPLATE"));
    EXPECT_FALSE(scriptedUi().alerts().first().hasDefaultButton);
    ASSERT_EQ(project.tasks.size(), 1);
    // This refers into the task list, so it is read before the handler runs again and could make
    // the list grow.
    const auto& task = project.tasks.first();
    EXPECT_EQ(task.eventType, BookProjectServices::PageTemplateLoadEvent);
    EXPECT_EQ(task.fileName, file);
    // Load tasks carry -1, while a page export carries the mode chosen in its panel, 2 in the
    // export test.
    EXPECT_EQ(task.saveMode, -1);
    EXPECT_EQ(task.selectPageArray, QList<qint64>{page->getPageNum()});
    EXPECT_EQ(shell.selectedPages, QList<qint64>{page->getPageNum()});

    // A page with objects: the first question's Cancel stops it.
    place(shape());
    // Forgets the alert of the first call, so the size of 1 below counts this call alone.
    scriptedUi().reset();
    scriptedUi().expectAlert(1);
    canvas().handleApplyPageTemplate(apply);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_WARNING_DESTOROY_PAGE"));
    // This is still the task from the empty page. Cancel ended the second attempt before the other
    // question and before a new task.
    EXPECT_EQ(project.tasks.size(), 1);
}

TEST_F(Materials, PhotosLandAtTheVisibleCentreAndOnlyRgbImagesPass)
{
    const QString a = materialsJpeg(QStringLiteral("apply-a.jpg"));
    const QString b = materialsJpeg(QStringLiteral("apply-b.jpg"));
    const QString c = materialsJpeg(QStringLiteral("apply-c.jpg"));
    // Four pixels of four bytes each make 16 bytes for the 2 by 2 image, and 2 * 4 = 8 bytes for
    // one row, the value passed to encodeCmyk.
    const uchar cmykPixels[4 * 4] = {};
    const QString cmyk =
        materialsFile(QStringLiteral("apply-cmyk.jpg"), platform::JpegCodec::encodeCmyk(cmykPixels, 2, 2, 8, {}));
    const QString notes = materialsFile(QStringLiteral("apply-notes.txt"), "no picture\n");
    // The view gets its size before the visible centre is read. That centre is then converted to
    // layer coordinates, because object rects are kept in those.
    canvas().calcViewSize(QRectF(0, 0, 800, 560), true);
    const QPointF centre = page->getLayerPointFromViewPoint(canvas().visibleRect().center());

    // Four organizer photos, one of them CMYK: one alert, three boxes.
    QVariantList entries;
    // The CMYK file comes second, so the count of 4 - 1 = 3 boxes also shows that the photos
    // behind a refused one are still placed.
    for (const QString& path : {a, cmyk, b, c})
        entries.append(QVariantMap{{book::kDropFilePath, path}, {book::kApplyRotation, 0}});
    scriptedUi().expectAlert(0);
    // The payload goes with the type: 9 is sent with a list of maps, 4 further down with plain
    // paths under another key.
    canvas().handleApplyImage(withInfo({{canvas::kApplyImageType, 9}, {canvas::kApplyImageUserInfoDic, entries}}));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(alertMessages().first().contains(cmyk));
    ASSERT_EQ(page->totalObjectCount(), 3);
    EXPECT_EQ(page->getSelectedObjectArray().size(), 3);
    // Only the first box is tied to the centre; the test leaves open where the other two land.
    EXPECT_TRUE(page->getObjectArray().first()->getRect().contains(centre));

    // Files that are no images are left out without a word; none left, nothing happens.
    canvas().handleApplyImage(withInfo({{canvas::kApplyImageType, 4}, {canvas::kApplyImageFilePaths, QStringList{notes}}}));
    canvas().handleApplyIllust(withInfo({{canvas::kThumbItemArray, QStringList{notes}}}));
    EXPECT_EQ(page->totalObjectCount(), 3);
    // The one alert is still the one about the CMYK file, so neither of the two calls above asked
    // anything.
    EXPECT_EQ(scriptedUi().alerts().size(), 1);

    canvas().handleApplyIllust(withInfo({{canvas::kThumbItemArray, QStringList{a}}}));
    ASSERT_EQ(page->totalObjectCount(), 4);
    EXPECT_EQ(page->getObjectArray().last()->objectType(), TKRBaseObject::IllustType);
    // The new illustration takes the place of the three photos that were selected before.
    EXPECT_EQ(page->getSelectedObjectArray().size(), 1);
}

TEST_F(Materials, PhotosPastThePhotoBoxLimitPlaceNothingAndWarn)
{
    const QString photo = materialsJpeg(QStringLiteral("apply-limit.jpg"));
    // Lays out 99 small boxes in rows of ten. Box 37, for example, sits at x = 1000 + 2000 * 7 =
    // 15000 and y = 120000 + 5000 * 3 = 135000.
    for (int i = 0; i < 99; ++i)
        page->addObjectNotUpdate(photoBox(QRectF(1000 + 2000 * (i % 10), 120000 + 5000 * (i / 10), 1500, 1500)));
    undo().removeAllActions();
    canvas().handleApplyImage(
        withInfo({{canvas::kApplyImageType, 4}, {canvas::kApplyImageFilePaths, QStringList{photo, photo}}}));
    // Two more photos would make 101. The count stays at 99 and not 100, so the request is refused
    // as a whole and not filled up to the limit.
    EXPECT_EQ(page->totalObjectCount(), 99);
    // The answer is queued only now because the warning does not come up inside the handler; it
    // waits for the event loop, which processEvents runs.
    scriptedUi().expectAlert(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, QStringLiteral("STR_WARNING_NOT_PUT_ANY_IMAGE"));
}

TEST_F(Materials, ReplacingByAJpegLeavesOnePhotoOverThePageUnlessTheFileGivesNone)
{
    place(shape(), text());
    const QString unreadable = materialsFile(QStringLiteral("apply-broken.jpg"), "not a jpeg at all");

    // Cancel, and a file that gives no photo, leave the page as it is.
    canvas().handleReplaceJpegData({});
    // The call above had no openAnswer, which the fake shell reports as a cancelled panel. From
    // here on the panel returns a path.
    bookShell.openAnswer = unreadable;
    scriptedUi().expectAlert(0);
    canvas().handleReplaceJpegData({});
    // One check serves both calls: the shape and the text survive the cancelled panel as well as
    // the unreadable file.
    EXPECT_EQ(page->totalObjectCount(), 2);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(alertMessages().first().contains(unreadable));

    bookShell.openAnswer = materialsJpeg(QStringLiteral("apply-replace.jpg"));
    canvas().handleReplaceJpegData({});
    ASSERT_EQ(page->totalObjectCount(), 1);
    const auto box = std::dynamic_pointer_cast<TKRBoxObject>(page->getObjectArray().first());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getRect(), page->getLayerRect());
    EXPECT_FALSE(box->isFixed());
    // Three calls gave three panels, so the cancelled one is counted too.
    ASSERT_EQ(bookShell.panels.size(), 3);
    EXPECT_EQ(bookShell.panels.last().kind, BookShellServices::JpegOpenPanel);
}

TEST_F(Materials, ExportsNameTheMissingPhotoAndOpenNoPanel)
{
    QString missing;
    place(brokenBox(&missing));
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* messageKey;
        bool hasDefaultButton;
    } cases[] = {
        {"JPEG", [&] { canvas().handleExportJpegData({}); }, "STR_WARNING_BROKEN_LINK_JPEG", false},
        {"page file", [&] { canvas().handleExportPageData({}); }, "STR_WARNING_BROKEN_LINK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one page and one set of fakes, so the alerts are cleared for each of
        // them.
        scriptedUi().reset();
        scriptedUi().expectAlert(0);
        c.run();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        const platform::AlertRequest alert = scriptedUi().alerts().first();
        EXPECT_EQ(alert.title, platform::localized("STR_COMMON_WARNING_TITLE"));
        // The localized text has %@ where the path belongs. Filling it in here lets the test
        // compare the whole message and not just look for the path in it.
        EXPECT_EQ(alert.message, platform::localized(QString::fromLatin1(c.messageKey)).replace("%@", missing));
        EXPECT_EQ(alert.hasDefaultButton, c.hasDefaultButton);
    }
    // Read after both cases, since these fakes are not cleared in between. An export that asked
    // for a file name before it looked for broken links would fail here.
    EXPECT_TRUE(bookShell.panels.isEmpty());
    EXPECT_TRUE(jpegOutput.exports.isEmpty());
    EXPECT_TRUE(project.tasks.isEmpty());
}

TEST_F(Materials, ExportsHandThisPageToTheirTask)
{
    place(photoBox());
    // The slash would turn the proposed name into a path with a folder; the panel is expected to
    // show a_b.
    page->setIOFileName(QStringLiteral("a/b"));

    canvas().handleExportJpegDataLow({});
    EXPECT_TRUE(jpegOutput.exports.isEmpty()) << "cancelled";
    bookShell.saveAnswer = QStringLiteral("/tmp/out.jpg");
    canvas().handleExportJpegDataLow({});
    ASSERT_EQ(jpegOutput.exports.size(), 1);
    const auto& request = jpegOutput.exports.first();
    EXPECT_EQ(request.outputType, BookOutputServices::OnePageToFile);
    EXPECT_EQ(request.outputSize, BookOutputServices::LowSize);
    EXPECT_EQ(request.path, QStringLiteral("/tmp/out.jpg"));
    // Compared by address, so the request has to hold this very page and not a copy.
    EXPECT_EQ(request.page.get(), page.get());
    // The first panel belongs to the cancelled call, so the name is already proposed there.
    EXPECT_EQ(bookShell.panels.first().kind, BookShellServices::JpegSavePanel);
    // The proposed name stays a file name.
    EXPECT_EQ(bookShell.panels.first().defaultName, QStringLiteral("a_b"));

    // The choice has a mode but an empty path. The mode alone must not start a task.
    bookShell.saveChoice = BookShellServices::SaveChoice{QString(), 1};
    canvas().handleExportPageData({});
    EXPECT_TRUE(project.tasks.isEmpty()) << "no path chosen";
    bookShell.saveChoice = BookShellServices::SaveChoice{QStringLiteral("/tmp/page.vdpage"), 2};
    canvas().handleExportPageData({});
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::SavePageFilesEvent);
    EXPECT_EQ(project.tasks.first().fileName, QStringLiteral("/tmp/page.vdpage"));
    EXPECT_EQ(project.tasks.first().saveMode, 2);
    EXPECT_EQ(project.tasks.first().selectPageArray, QList<qint64>{page->getPageNum()});
    EXPECT_EQ(bookShell.panels.last().kind, BookShellServices::PageFileSaveTypePanel);
}

TEST_F(Materials, AnOldPageFileWarnsAfterItWasRead)
{
    // No such file is created: the path only travels into the recorded task, and project.output
    // below supplies the result of the read.
    bookShell.openAnswer = QStringLiteral("/tmp/old.vdpage");
    // The limit lies between 23 and 24. The third case repeats version 23 with a failed read, so a
    // handler that looked at the version without the success flag would warn there and fail.
    struct Case {
        const char* name;
        bool success;
        qint64 version;
        bool warns;
    } cases[] = {
        {"version 23", true, 23, true},
        {"version 24", true, 24, false},
        {"failed read", false, 23, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        project.tasks.clear();
        // Set before the handler runs, because the result is used within the same call.
        project.output = {c.success, nullptr, -1, c.version};
        if (c.warns)
            scriptedUi().expectAlert(0);
        canvas().handleReplacePageData({});
        ASSERT_EQ(project.tasks.size(), 1);
        EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::LoadPageFileEvent);
        EXPECT_EQ(project.tasks.first().saveMode, -1);
        EXPECT_EQ(project.tasks.first().selectPageArray, QList<qint64>{page->getPageNum()});
        EXPECT_EQ(alertMessages(),
                  c.warns ? QStringList{platform::localized("STR_WARNING_OPEN_VER24_EARLIER")} : QStringList());
    }
    EXPECT_EQ(bookShell.panels.first().kind, BookShellServices::PageFileOpenPanel);
}

TEST_F(Materials, SavingAsMaterialsReloadsThePalettesOnlyAfterASave)
{
    // The recorders start before the first round, so a reload posted without a save would be
    // caught as well.
    Recorder boxes(canvas::kReloadBoxData);
    Recorder guideLines(canvas::kReloadGuideLineData);
    Recorder templates(canvas::kReloadPageTemplateData);
    // The canvas gives the page the settings' unit; the ruler then shows inches.
    canvas().setShowRulerSwitch(true, foundation::Inch);
    output.templatePath = QStringLiteral("/tmp/saved.template");

    output.answer = 0;
    canvas().handleOutputBox({});
    canvas().handleOutputGuideLine({});
    canvas().handleOutputPageTemplate({});
    EXPECT_TRUE(boxes.posts.empty());
    EXPECT_TRUE(guideLines.posts.empty());
    EXPECT_TRUE(templates.posts.empty());
    // The guide line window ran although nothing was saved, and it was given the ruler's unit.
    EXPECT_EQ(output.guideLineUnits, QList<int>{foundation::Inch});

    output.answer = 1;
    canvas().handleOutputBox({});
    canvas().handleOutputGuideLine({});
    canvas().handleOutputPageTemplate({});
    EXPECT_EQ(boxes.posts.size(), 1u);
    EXPECT_EQ(guideLines.posts.size(), 1u);
    ASSERT_EQ(templates.posts.size(), 1u);
    EXPECT_EQ(templates.posts.front().sender, &canvas());
    EXPECT_EQ(templates.posts.front().userInfo.value(canvas::kAddPageTemplatePath).toString(), output.templatePath);
    // Two runs stand against one post: each round opened the window, and only the second one
    // saved.
    EXPECT_EQ(output.boxRuns, 2);
    EXPECT_EQ(output.templateRuns, 2);
}
