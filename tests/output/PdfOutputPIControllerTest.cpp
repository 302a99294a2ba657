/*
 * Runs the PDF task from book to finished file and checks the file's bytes, its geometry, its
 * rendered pages and what is left on disk. A test loads a book into the fixture's shell, prepares
 * a task through orderTask for an order or setSaveFileName for a confirmation, and runs it modally
 * with OK pressed at the end. The helper classes record progress, sign-ins and links, and can stop
 * the run at a chosen step. Shared state is the target file, the scratch folder and the user
 * defaults, so tests restore write permission before reusing the target.
 */
#include "output/PdfOutputPIController.h"

#include "PageFixtures.h"
#include "TextTestObjects.h"
#include "PdfChecks.h"
#include "ModalAnswers.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "canvas/TKRDocumentView.h"
#include "foundation/CodePages.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRTextObject.h"
#include "output/OutputShellServices.h"
#include "palettes/PalettesProofServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Hands the task the current book. It holds none until a test loads one, which is how the case
// without a book arises.
struct PdfTaskShell : OutputShellServices {
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> album;
};

// Records sign-ins and opened pages, and plays back prepared sign-in answers from the front of the
// list. Once the list is empty it answers 0, which ends the task's repeated sign-ins instead of
// looping for ever.
struct PdfTaskProof : PalettesProofServices {
    int linkageOfOrderSystem(const std::shared_ptr<TKRAlbumObject>& album, const QString& path,
                             bool isPdfFile) override
    {
        signIns << std::make_tuple(album, path, isPdfFile);
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
    bool openLinkPage(const QString& param) override
    {
        links << param;
        return true;
    }
    QList<std::tuple<std::shared_ptr<TKRAlbumObject>, QString, bool>> signIns;
    QList<int> answers;
    QStringList links;
};

// The task with its progress steps recorded; afterStep may stop or disturb
// the run at a chosen step (1 is the first).
class RecordingPdfTask : public PdfOutputPIController {
public:
    void incrementPI(double amount) override
    {
        // Recorded before the hook runs, so the list's size is the number of the current step,
        // counted from 1.
        steps << amount;
        PdfOutputPIController::incrementPI(amount);
        // Called from within the task's own step, so the task does not go on until the hook
        // returns. What the hook changes is in place before the next stage.
        if (afterStep)
            afterStep(int(steps.size()));
    }
    // What the cancel question's first button does.
    void confirmCancel()
    {
        // Marks the stop as a cancel, which wasCancelled later tells apart from a failure. It is
        // set before the state that makes the task stop.
        m_cancelFlag = true;
        setThreadStateFlag(kThreadStop);
    }
    QList<double> steps;
    std::function<void(int)> afterStep;
};

using testsupport::execWithOkWhenDone;

// Every page of the file as pdftoppm draws it.
QList<QImage> pdfTaskRenderedPages(const QString& path, int pages)
{
    QList<QImage> images;
    // At 36 dpi the pictures stay small. The page number in the prefix keeps the picture files
    // apart, and the images are loaded into memory, so a later call may overwrite those files.
    for (int page = 1; page <= pages; ++page)
        images << pdfchecks::renderedPage(path, page, testsupport::sandboxDir() + QStringLiteral("/task-render%1").arg(page), 36);
    return images;
}

// The names of the task's page pictures and text masks still in its scratch folder. An empty list
// means that the run cleaned up.
QStringList pdfScratchLeft()
{
    return QDir(PdfOutputPIController::GetTempFilePath()).entryList({QStringLiteral("PDFOutputImage*")}, QDir::Files);
}

int pdfTaskMode(const QString& path)
{
    struct stat info {};
    // Keeps the permission bits and drops the file type. The result -1 equals no real mode, so a
    // missing file fails a comparison instead of passing by chance.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so callers
// that compare two results need one known to hold data.
QByteArray pdfTaskFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 600 x 400 pixels at 300 dpi in a PDF page 30 pixels larger on each side,
// with a red line, a hatched rectangle and a closed path as guide marks.
QByteArray pdfTaskDataFile()
{
    // The PDF page is the picture plus 30 pixels on both sides: 600 + 60 = 660 and 400 + 60 = 460.
    // The two-digit fill colour is deliberately short, which makes the fill take the stroke's
    // colour.
    return bookfixtures::dataFile(
        "P", 600, 400,
        "<pdf-pagesize width=\"660\" height=\"460\" offset-x=\"30\" offset-y=\"30\"/>"
        "<pdf-line x1=\"0\" y1=\"20\" x2=\"660\" y2=\"20\" color=\"FF0000\" opacity=\"100\" dash=\"5,3\"/>"
        "<pdf-quadrangle x=\"40\" y=\"40\" width=\"200\" height=\"100\" type=\"SLANT-LEFT\" s-color=\"0000FF\" "
        "s-opacity=\"100\" f-color=\"00\" f-opacity=\"50\"/>");
}

// A rectangle in points, to the hundredth the file holds.
void expectPdfRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

// Sets up what a PDF run needs: a colour profile, the metadata definition and a free target path.
// It also puts the recording shell and the scripted alerts in place of the real services.
class PdfOutputTask : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The task needs a readable profile; the cancel and failure test removes this setting to
        // make a run fail.
        pagefixtures::useBookColorSpace(QStringLiteral("srgb"), QStringLiteral("wide-rgb.icc"));
        setSystemSetting(QStringLiteral("PDF"), QVariantMap{{"WIDTH", "300pixel"}, {"HEIGHT", "300pixel"}});
        // The item is XML inside XML, so its markup is escaped and reaches the task as a meta
        // element ending in a backslash and an n. The parameter is read as Anna & Bob and escaped
        // again when it fills the item.
        writeXmlFormat("<stream><item>&lt;meta user=\"%s\"/&gt;\\n</item><param>Anna &amp; Bob</param></stream>");
        m_target = testsupport::sandboxDir() + QStringLiteral("/book.pdf");
        QFile::remove(m_target);
    }
    void TearDown() override
    {
        if (QFileInfo::exists(m_target)) {
            // An order leaves its file read-only, so write permission is given back before the
            // file is deleted.
            QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(m_target);
        }
        BookTest::TearDown();
    }

    // Writes the metadata definition and points the user setting at it. Another root element lets
    // a test offer a file that is well formed but is not such a definition.
    static void writeXmlFormat(const QByteArray& body, const QByteArray& root = "xmlformat")
    {
        bookfixtures::writeSpec(QStringLiteral("xmlformat.xml"), bookfixtures::bookSpec(body, "version=\"1\"", root));
        platform::UserDefaults::standard().setValue(settings::kXMLFormatFilePath, QStringLiteral("/xmlformat.xml"));
    }

    // Loads a book whose pages share the one data file and puts it into the shell, replacing the
    // earlier book. It must run before orderTask, which reads the pages from there.
    std::shared_ptr<TKRAlbumObject> book(int pages)
    {
        const QString path = bookfixtures::writeSpec(
            QStringLiteral("task.xml"),
            bookfixtures::bookSpec("<files>" + pdfTaskDataFile() + "</files>" + bookfixtures::pageSet("ALL", pages)));
        m_shell.album = TKRAlbumObject::albumWithSpecXml(path);
        return m_shell.album;
    }

    static void addText(TKRPageObject& page, const QString& string, bool description = false)
    {
        auto text = makeTextObject(string);
        // In micrometres: 20 x 8 mm, starting 10 mm from the left and top. The page of 600 x 400
        // pixels at 300 dpi is about 50.8 x 33.9 mm, so the text lies fully on it.
        text->setRect(QRectF(10000, 10000, 20000, 8000));
        text->setIsDescription(description);
        page.addObjectNotUpdate(text);
    }

    void orderTask(PdfOutputPIController& task, const QList<QVariantMap>& orderForm = {})
    {
        // The font is registered as F1, the name that an order form's text commands must use to
        // select it.
        const QVariantMap font{{PdfOutputPIController::kFontId, "F1"},
                               {PdfOutputPIController::kFontName, "Helvetica"},
                               {PdfOutputPIController::kFontSubtype, "Type1"},
                               {PdfOutputPIController::kFontEncoding, "WinAnsiEncoding"}};
        task.setPageArray(m_shell.album->getPageArray(), {font}, {QStringLiteral("<order/>")}, orderForm, m_target);
    }

    // An earlier order PDF at the target: read-only, as the task leaves it.
    QByteArray oldTarget()
    {
        const QByteArray old = "%PDF-1.4 an earlier order\n";
        // The target must be writable at this point. Loops that come back here restore its
        // permissions first, because the previous round left it at 0444.
        EXPECT_TRUE(testsupport::writeFile(m_target, old));
        ::chmod(QFile::encodeName(m_target).constData(), 0444);
        return old;
    }

    // Finds the temporary files written next to the target before the rename. Their names start
    // with a dot, so the listing must ask for hidden files.
    QStringList hiddenBesideTarget() const
    {
        return QDir(QFileInfo(m_target).absolutePath()).entryList({QStringLiteral(".temporary*")},
                                                                   QDir::Files | QDir::Hidden);
    }

    PdfTaskShell m_shell;
    // The slots come after the objects they point to, so they are destroyed before them.
    OutputShellServices::Scoped m_shellSlot{&m_shell};
    ScriptedUiServices m_ui;
    platform::UiServices::Scoped m_uiSlot{&m_ui};
    QString m_target;
};

} // namespace

TEST(PdfOrderFormText, ValuesFillTheTemplateInTheirCodePage)
{
    // Values are used up from left to right; a placeholder without a value becomes empty, which
    // leaves the dash at the end.
    EXPECT_EQ(PdfOutputPIController::orderformItemStr("%s-%s", {"X"}), "X-");
    EXPECT_EQ(PdfOutputPIController::orderformItemStr("(%s)(%s)", {"%s", "Y"}), "(%s)(Y)") << "a typed %s stays";
    EXPECT_EQ(PdfOutputPIController::orderformItemStr("none", {"X"}), "none");

    // U+30BD is 83 5C in Shift-JIS: its backslash is doubled for the PDF string.
    const auto record = [](const QString& value, int encoding) {
        // An encoding of -1 leaves the choice to the code page passed to the call; another number
        // overrides it for that value alone.
        return QVariantMap{{PdfOutputPIController::kOrderFormItem, "(%s)"},
                           {PdfOutputPIController::kOrderFormParam,
                            QVariantList{QVariantMap{{PdfOutputPIController::kOrderFormParam, value},
                                                     {PdfOutputPIController::kOrderFormEncoding, encoding}}}}};
    };
    EXPECT_EQ(PdfOutputPIController::orderFormString(record(QStringLiteral("\u30BD"), -1), 932),
              QByteArray("(\x83\x5C\x5C)"));
    // In code page 1252 the value is E9 5C. E9 would be a lead byte in Shift-JIS, so a doubled
    // backslash would show that the escape was applied to the wrong code page.
    EXPECT_EQ(PdfOutputPIController::orderFormString(record(QStringLiteral("\u00E9\\"), -1), 1252),
              QByteArray("(\xE9\\)")) << "one byte, nothing doubled";
    EXPECT_EQ(PdfOutputPIController::orderFormString(record(QStringLiteral("\u00E9"), 1252), 932), QByteArray("(\xE9)"))
        << "the entry's own code page";
    EXPECT_EQ(PdfOutputPIController::orderFormString(record(QStringLiteral("\u30BD"), 1252), 932), QByteArray("()"))
        << "a value the code page cannot hold is empty";
    EXPECT_EQ(PdfOutputPIController::orderFormString(record(QStringLiteral("x"), 99999), 77777), QByteArray("()"))
        << "an unknown code page gives an empty value";
    EXPECT_EQ(PdfOutputPIController::escapeShiftJisString("\x83"), QByteArray("\x83")) << "a lead byte at the end";
    // The byte before the backslash is plain ASCII, so the backslash is a character of its own and
    // stays single.
    EXPECT_EQ(PdfOutputPIController::escapeShiftJisString("a\\b"), QByteArray("a\\b"));

    // Lead bytes are 81-9F and E0-FC; the bytes around them stand alone,
    // and so does the backslash after them.
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray escaped;
    } leads[] = {
        {"81, the first lead", "\x81\\", "\x81\\\\"},
        {"9F, the last of the first row", "\x9F\\", "\x9F\\\\"},
        {"E0, the first of the second row", "\xE0\\", "\xE0\\\\"},
        {"FC, the last lead", "\xFC\\", "\xFC\\\\"},
        {"80, before the first", "\x80\\", "\x80\\"},
        {"A0, a half-width kana", "\xA0\\", "\xA0\\"},
        {"DF, the last half-width kana", "\xDF\\", "\xDF\\"},
        {"FD, after the last", "\xFD\\", "\xFD\\"},
        {"a trail byte that is a lead byte's value", "\x81\x81\\", "\x81\x81\\"},
    };
    // The escape must walk the bytes in pairs. In 81 81 5C the first two bytes form one character,
    // so the backslash stands alone; looking only at the byte before it would double it wrongly.
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.name);
        EXPECT_EQ(PdfOutputPIController::escapeShiftJisString(lead.bytes), lead.escaped);
    }
}

TEST(PdfGuideMarks, ColoursOpacitiesAndHatches)
{
    using Task = PdfOutputPIController;
    EXPECT_EQ(Task::markColor(QStringLiteral("FF8000")), (std::array<unsigned char, 3>{255, 128, 0}));
    // The first six digits give the colour and the rest is ignored: 80 hex is 128.
    EXPECT_EQ(Task::markColor(QStringLiteral("ff8000aa")), (std::array<unsigned char, 3>{255, 128, 0}));
    EXPECT_FALSE(Task::markColor(QStringLiteral("FF80")).has_value()) << "shorter: black, or the stroke's for a fill";
    // A mark without the attribute is fully opaque.
    EXPECT_EQ(Task::markOpacity({}, QStringLiteral("Opacity")), 100);
    EXPECT_EQ(Task::markOpacity({{"Opacity", "40"}}, QStringLiteral("Opacity")), 40);
    EXPECT_EQ(Task::hatchType(QStringLiteral("SLANT-LEFT")), 1);
    EXPECT_EQ(Task::hatchType(QStringLiteral("SLANT-RIGHT")), 2);
    // Names are compared exactly, including case, and one that does not match gives 0, no hatch.
    EXPECT_EQ(Task::hatchType(QStringLiteral("STANDERD")), 0);
    EXPECT_EQ(Task::hatchType(QStringLiteral("slant-left")), 0);
}

TEST(PdfMetadataTemplate, ValuesGoInLeftToRightAndEscapesResolve)
{
    using Task = PdfOutputPIController;
    // The placeholder's letter does not matter, only its order. The value %x is inserted as it is
    // and does not take the next value, and the template's backslash and n become a line break.
    EXPECT_EQ(Task::fillXmlTemplate(QStringLiteral("%a-%b\\n"), {QStringLiteral("%x"), QStringLiteral("Y")}),
              QStringLiteral("%x-Y\n"));
    EXPECT_EQ(Task::fillXmlTemplate(QStringLiteral("%a %b"), {QStringLiteral("\\q")}), QStringLiteral("\\q %b"))
        << "values are never read again; a template without values keeps its %";
    // An escape that the template parser does not know voids the whole result, unlike the same
    // characters inside a value.
    EXPECT_FALSE(Task::fillXmlTemplate(QStringLiteral("a\\qb"), {}).has_value());
}

TEST_F(PdfOutputTask, TheXmlFormatDefinitionGivesTheMetadataOrItsAlert)
{
    PdfOutputPIController task;
    ASSERT_TRUE(task.setXmlDefine());
    // The ampersand is escaped again after the value was read, so the metadata stays well-formed
    // XML.
    EXPECT_EQ(task.xmlDefineArray(), QStringList{QStringLiteral("<meta user=\"Anna &amp; Bob\"/>\n")});

    // A file with another root counts as having no metadata: the call succeeds, and the item read
    // before is gone.
    writeXmlFormat("<other/>", "something");
    EXPECT_TRUE(task.setXmlDefine());
    EXPECT_TRUE(task.xmlDefineArray().isEmpty());

    // The root is right but no stream is in it, so the call fails, and it does so without an
    // alert.
    writeXmlFormat("<nostream/>");
    EXPECT_FALSE(task.setXmlDefine());
    EXPECT_TRUE(m_ui.alerts().isEmpty());

    // Scripted before the call, because the alert is answered while setXmlDefine runs. This time
    // the item holds an unknown escape, and the message must name the file.
    m_ui.expectAlert(0);
    writeXmlFormat("<stream><item>a\\qb</item></stream>");
    EXPECT_FALSE(task.setXmlDefine());
    ASSERT_EQ(m_ui.alerts().size(), 1);
    EXPECT_TRUE(m_ui.alerts()[0].message.contains(QStringLiteral("xmlformat.xml")));
}

TEST_F(PdfOutputTask, AConfirmationPdfOfThreePages)
{
    book(3);
    // Page numbers count from 0, so this is the second page. A description text gets no mask in
    // the PDF, which the ImageMask check below relies on.
    addText(*m_shell.album->getPageObjectAtPage(1), QStringLiteral("Note"), true);
    RecordingPdfTask task;
    task.setSaveFileName(m_target);
    // Giving only a file name takes the pages from the shell's book and makes the run a
    // confirmation rather than an order.
    EXPECT_FALSE(task.isOrderForm());
    // The modal run returns 0 after a good end and 1 after a cancel or failure.
    EXPECT_EQ(execWithOkWhenDone(task), 0);
    ASSERT_TRUE(task.output());
    // The start takes 3, the pages share 77, and two closing steps take 7.5 and 5. That makes 92.5
    // of the bar.
    EXPECT_EQ(task.steps, (QList<double>{3, 77.0 / 3, 77.0 / 3, 77.0 / 3, 7.5, 5})) << "then the base fills the bar";

    const QByteArray pdf = pdfTaskFile(m_target);
    // A confirmation keeps 32 zeros where an order holds its digest.
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4\n%CHECKSUM=" + QByteArray(32, '0') + '\n'));
    // The carriage return keeps the page tree's /Type /Pages from being counted. Three hits also
    // show that a confirmation has no information page.
    EXPECT_EQ(pdf.count("/Type /Page\r"), 3);
    EXPECT_TRUE(pdf.contains("/PageLabels << /Nums [\r0 << /P (t0) >>\r1 << /P (t1) >>"));
    EXPECT_TRUE(pdf.contains("<meta user=\"Anna &amp; Bob\"/>\n"));
    EXPECT_FALSE(pdf.contains("/ImageMask")) << "a description text gets no mask";
    EXPECT_EQ(pdfTaskMode(m_target), 0644) << "the new file's own mode";
    EXPECT_EQ(pdfchecks::qpdfProblems(m_target), "");
    for (const QImage& page : pdfTaskRenderedPages(m_target, 3))
        EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(pdfScratchLeft().isEmpty());
    EXPECT_TRUE(hiddenBesideTarget().isEmpty());
}

TEST_F(PdfOutputTask, ThePageWindowRepaintsItsPageWhileThePdfIsWritten)
{
    book(3);
    for (int p = 0; p < 3; ++p) {
        TKRPageObject& page = *m_shell.album->getPageObjectAtPage(p);
        addText(page, QStringLiteral("Page %1").arg(p));
        page.addObjectNotUpdate(pagefixtures::shape(QRectF(30000, 20000, 15000, 12000)));
    }
    // The window shows the first page with its text selected: handles, icons
    // and the text itself are the canvas's, never the PDF's.
    const std::shared_ptr<TKRPageObject> shown = m_shell.album->getPageArray().first();
    shown->getObjectArray().first()->setSelected(true);
    TKRDocumentView window;
    window.setPageObject(shown);
    window.resize(400, 300);
    // Draws the window into a new picture, as a repaint would, so that frames can be compared
    // pixel by pixel.
    const auto frame = [&window] {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        window.drawRect(painter, QRectF(0, 0, 400, 300));
        return image;
    };
    // Taken before a task has run, so it shows the selected text with its handles undisturbed.
    const QImage atRest = frame();
    RecordingPdfTask reference;
    reference.setSaveFileName(m_target);
    ASSERT_EQ(execWithOkWhenDone(reference), 0);
    ASSERT_TRUE(reference.output());
    // The pages as they come out with no repaint in between; the runs below must match them
    // exactly.
    const QList<QImage> expected = pdfTaskRenderedPages(m_target, 3);

    // Whether drawing for the window meets drawing for the PDF depends on timing, so several runs
    // give it more chances.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        int frames = 0;
        int unlike = 0;
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] {
            ++frames;
            // Counts the frames that differ instead of failing inside the timer, so one run gives
            // one result.
            unlike += frame() != atRest;
        });
        // An interval of 0 fires whenever the event loop has nothing else to do, which gives as
        // many repaints as possible during the modal run.
        repaint.start(0);
        RecordingPdfTask task;
        task.setSaveFileName(m_target);
        EXPECT_EQ(execWithOkWhenDone(task), 0);
        repaint.stop();
        ASSERT_TRUE(task.output());
        // Without a single frame the check for unlike frames would pass without testing anything.
        EXPECT_GT(frames, 0);
        EXPECT_EQ(unlike, 0) << "the window drew its page as the PDF does";
        EXPECT_EQ(pdfTaskRenderedPages(m_target, 3), expected) << "a PDF page came out as the window draws it";
        // The task has to leave the selection out of the PDF without clearing it on the page that
        // the window shares.
        EXPECT_TRUE(shown->getObjectArray().first()->isSelected());
    }
}

TEST_F(PdfOutputTask, AnOrderPdfCarriesTheOrderFormADigestAndEndsReadOnly)
{
    book(2);
    addText(*m_shell.album->getPageObjectAtPage(0), QStringLiteral("Hi"));
    // Text commands of a PDF page: font F1 at 18 points, placed at 50, 780, with the value filled
    // in for the placeholder. F1 is the font that orderTask registers.
    const QVariantMap record{{PdfOutputPIController::kOrderFormItem, "BT /F1 18 Tf 50 780 Td (%s) Tj ET\r"},
                             {PdfOutputPIController::kOrderFormParam,
                              QVariantList{QVariantMap{{PdfOutputPIController::kOrderFormParam, "Order 7"},
                                                       {PdfOutputPIController::kOrderFormEncoding, 1252}}}}};
    // A read-only file already lies at the target, so the run must be able to replace one that an
    // earlier order left.
    oldTarget();
    PdfOutputPIController task;
    orderTask(task, {record});
    EXPECT_EQ(execWithOkWhenDone(task), 0);
    ASSERT_TRUE(task.output());

    QByteArray pdf = pdfTaskFile(m_target);
    EXPECT_EQ(pdf.count("/Type /Page\r"), 3) << "the information page first";
    EXPECT_TRUE(pdf.contains("(Order 7) Tj"));
    EXPECT_TRUE(pdf.contains("/ImageMask true"));
    EXPECT_TRUE(pdf.contains("/BaseFont /Helvetica"));
    // The digest starts after the 9 bytes of the version line and the 10 of its label, 9 + 10 =
    // 19, and is 32 hex digits long.
    const QByteArray digest = pdf.mid(19, 32);
    // The digest cannot cover itself, so it is taken with 32 X characters in its place. Another
    // filler, such as a confirmation's zeros, would give a different sum.
    pdf.replace(19, 32, QByteArray(32, 'X'));
    EXPECT_EQ(digest, QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(pdfTaskMode(m_target), 0444);
    EXPECT_EQ(pdfchecks::qpdfProblems(m_target), "");
    const QList<QImage> pages = pdfTaskRenderedPages(m_target, 3);
    for (const QImage& page : pages)
        EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(pdfScratchLeft().isEmpty());
}

TEST_F(PdfOutputTask, PagesDrawnAtOnceGiveTheBytesOfPagesDrawnOneAfterTheOther)
{
    book(7);
    // The pages differ in text, in the shape's place and in the number of texts, so a page or mask
    // that ended up in the wrong place changes the bytes.
    for (int p = 0; p < 7; ++p) {
        TKRPageObject& page = *m_shell.album->getPageObjectAtPage(p);
        addText(page, QStringLiteral("Page %1").arg(p));
        if (p % 2)
            addText(page, QStringLiteral("Odd"));
        page.addObjectNotUpdate(pagefixtures::shape(QRectF(3000 * p, 20000, 15000, 12000)));
    }
    QByteArray serial;
    // One worker comes first and gives the file that the parallel runs are compared with. Seven is
    // one worker for each page.
    for (const int workers : {1, 3, 7}) {
        SCOPED_TRACE(workers);
        RecordingPdfTask task;
        orderTask(task);
        task.setPageWorkers(workers);
        // A fixed time stamp; otherwise runs made at different moments would differ in their bytes
        // and so in their digest.
        task.setStampTime(QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)));
        ASSERT_EQ(execWithOkWhenDone(task), 0);
        ASSERT_TRUE(task.output());
        // After the start, 77 is shared by 7 pages, 11 each. The step comes once per page however
        // many workers draw.
        EXPECT_EQ(task.steps.mid(0, 8), (QList<double>{3, 11, 11, 11, 11, 11, 11, 11})) << "one step per page";
        // The finished order is read-only; this lets the next round replace it.
        QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray pdf = pdfTaskFile(m_target);
        ASSERT_FALSE(pdf.isEmpty());
        if (serial.isEmpty())
            serial = pdf;
        // The first 51 bytes are the header and the digest, 19 + 32. A difference here is reported
        // apart from one in the rest of the file.
        EXPECT_EQ(pdf.mid(0, 51), serial.mid(0, 51)) << "the digest";
        EXPECT_TRUE(pdf == serial) << "the whole file";
        EXPECT_TRUE(pdfScratchLeft().isEmpty());
    }
    // Each of the 7 pages has one text, and the odd pages 1, 3 and 5 have a second one; every text
    // gives one mask.
    EXPECT_EQ(serial.count("/ImageMask true"), 7 + 3);
}

TEST_F(PdfOutputTask, EachPageIsItsPdfSizeInPointsWithThePictureAtItsOffset)
{
    // Pages at 300 dpi: 600 pixels are 144 points.
    struct Case {
        const char* name;
        QByteArray dataFile;
        bool order;
        QRectF mediaBox;
        QRectF picture; // from the bottom-left
    };
    // In the second case 700 x 500 pixels are 168 x 120 points, and the offset of 50 and 25 pixels
    // is 12 and 6 points. The offset counts from the top but the PDF from the bottom, so the
    // picture's lower edge is at 120 - 6 - 96 = 18.
    const Case cases[] = {
        {"as products ship it: the PDF page is the page picture", bookfixtures::pdfDataFile("G", 600, 300), true,
         QRectF(0, 0, 144, 72), QRectF(0, 0, 144, 72)},
        {"a PDF page larger than the picture, order",
         bookfixtures::dataFile("G", 600, 400,
                                "<pdf-pagesize width=\"700\" height=\"500\" offset-x=\"50\" offset-y=\"25\"/>"),
         true, QRectF(0, 0, 168, 120), QRectF(12, 120 - 6 - 96, 144, 96)},
        {"the same, confirmation (its pictures are smaller, their places the same)",
         bookfixtures::dataFile("G", 600, 400,
                                "<pdf-pagesize width=\"700\" height=\"500\" offset-x=\"50\" offset-y=\"25\"/>"),
         false, QRectF(0, 0, 168, 120), QRectF(12, 120 - 6 - 96, 144, 96)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell.album = TKRAlbumObject::albumWithSpecXml(bookfixtures::writeSpec(
            QStringLiteral("geometry.xml"),
            bookfixtures::bookSpec("<files>" + c.dataFile + "</files>" + bookfixtures::pageSet("ALL", 2, "G"))));
        ASSERT_TRUE(m_shell.album);
        QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
        // Removes the previous case's file, so the geometry read below belongs to this run.
        QFile::remove(m_target);
        PdfOutputPIController task;
        if (c.order) {
            orderTask(task);
        } else {
            task.setSaveFileName(m_target);
        }
        ASSERT_EQ(execWithOkWhenDone(task), 0);
        ASSERT_TRUE(task.output());
        EXPECT_EQ(pdfchecks::qpdfProblems(m_target), "");

        const pdfchecks::ReadDocument read = pdfchecks::readBack(m_target);
        // An order starts with its information page, so the book's pages begin at index 1; in a
        // confirmation they begin at 0.
        const int first = c.order ? 1 : 0;
        ASSERT_EQ(read.pages.size(), first + 2);
        if (c.order) {
            SCOPED_TRACE("the information page is A4");
            expectPdfRect(read.pages[0].mediaBox, QRectF(0, 0, 595, 842));
        }
        for (int p = first; p < read.pages.size(); ++p) {
            SCOPED_TRACE(p);
            expectPdfRect(read.pages[p].mediaBox, c.mediaBox);
            // Pictures are numbered by book page from 1, without the information page: in an
            // order, page index 1 holds Im1.
            expectPdfRect(read.pages[p].drawn.value(QStringLiteral("Im%1").arg(p - first + 1)), c.picture);
        }
    }
}

TEST_F(PdfOutputTask, GuideMarksAndTextsAreInPointsOfThePdfPage)
{
    // At 300 dpi a PDF page of 700 x 500 pixels is 168 x 120 points; the
    // picture lies 12 points from its left and 6 from its top.
    m_shell.album = TKRAlbumObject::albumWithSpecXml(bookfixtures::writeSpec(
        QStringLiteral("marks.xml"),
        bookfixtures::bookSpec(
            "<files>"
            + bookfixtures::dataFile(
                "M", 600, 400,
                "<pdf-pagesize width=\"700\" height=\"500\" offset-x=\"50\" offset-y=\"25\"/>"
                "<pdf-line x1=\"0\" y1=\"50\" x2=\"700\" y2=\"50\" color=\"FF0000\"/>"
                "<pdf-quadrangle x=\"100\" y=\"75\" width=\"250\" height=\"125\" s-color=\"0000FF\" "
                "f-color=\"00\" f-opacity=\"50\"/>"
                "<pdf-path><line x1=\"0\" y1=\"0\" x2=\"300\" y2=\"0\"/>"
                "<line x1=\"300\" y1=\"0\" x2=\"300\" y2=\"150\"/></pdf-path>")
            + "</files>" + bookfixtures::pageSet("ALL", 1, "M"))));
    ASSERT_TRUE(m_shell.album);
    TKRPageObject& page = *m_shell.album->getPageObjectAtPage(0);
    auto text = makeTextObject(QStringLiteral("Hi"));
    // In micrometres and relative to the picture, not to the larger PDF page, so the offset is
    // added when the mask is checked below.
    text->setRect(QRectF(20000, 5000, 10000, 8000));
    page.addObjectNotUpdate(text);
    PdfOutputPIController task;
    orderTask(task);
    ASSERT_EQ(execWithOkWhenDone(task), 0);
    ASSERT_TRUE(task.output());
    EXPECT_EQ(pdfchecks::qpdfProblems(m_target), "");

    const pdfchecks::ReadDocument read = pdfchecks::readBack(m_target);
    ASSERT_EQ(read.pages.size(), 2);
    // The guide marks are a form of their own, separate from the page picture, numbered by book
    // page from 1.
    const QString marks = read.forms.value(QStringLiteral("Imprintable1"));
    // A pixel is 0.24 points, and y is turned over. The line at y 50 lands at 120 - 12 = 108. The
    // rectangle's lower edge is 120 - 18 - 30 = 72, from its top at 75 and height of 125 pixels.
    // The path goes down 150 pixels, to 120 - 36 = 84.
    const struct {
        const char* mark;
        const char* drawn;
    } rows[] = {
        {"the line, 12 points below the top", "0.00 108.00 m 168.00 108.00 l S"},
        {"the line's colour", "1.00 0.00 0.00 RG"},
        {"the rectangle", "24.00 72.00 60.00 30.00 re S"},
        {"the rectangle's fill, of the stroke's colour when its own is short", "0.00 0.00 1.00 RG 0.00 0.00 1.00 rg"},
        {"the path", "0.00 120.00 m 72.00 120.00 l 72.00 84.00 l "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mark);
        EXPECT_TRUE(marks.contains(QLatin1String(row.drawn))) << marks.toStdString();
    }

    // The text's mask covers its raster area, from the picture's corner.
    const QRectF area = TKRPageObject::textRasterArea(*text);
    // An inch is 25400 micrometres and 72 points, so 25.4 mm become 72 points.
    const auto points = [](double micrometres) { return micrometres / 25400 * 72; };
    // Index 1 is the book's first page, since the order's information page is index 0.
    const QRectF mask = read.pages[1].drawn.value(QStringLiteral("Text1"));
    EXPECT_NEAR(mask.x(), 12 + points(area.x()), 0.1);
    // The area's bottom edge, measured downwards, gives the mask's lower edge, measured upwards:
    // page height less the 6 points of offset less that distance.
    EXPECT_NEAR(mask.y(), 120 - 6 - points(area.bottom()), 0.1);
    EXPECT_NEAR(mask.width(), points(area.width()), 0.1);
    EXPECT_NEAR(mask.height(), points(area.height()), 0.1);
}

TEST_F(PdfOutputTask, CancelOrFailureLeavesTheOldTargetAndNoScratchFiles)
{
    book(10);
    for (int p = 0; p < 10; ++p)
        addText(*m_shell.album->getPageObjectAtPage(p), QStringLiteral("Text"));
    struct Case {
        const char* name;
        int step;          // the progress step after which it happens
        bool cancel;       // else page 0's text mask disappears
        bool noProfile;
    };
    // Steps: 1 the start, 2-11 the pages, 12 embedded, 13 guide marks.
    const Case cases[] = {
        {"cancel at the start", 1, true, false},
        {"cancel while page 5 of 10 renders", 6, true, false},
        {"cancel after embedding", 12, true, false},
        {"cancel just before the rename", 13, true, false},
        {"a text mask that went missing", 6, false, false},
        {"no readable profile", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile setting is not put back inside the loop, so this case has to stay last; a
        // case after it would fail for the wrong reason.
        if (c.noProfile) {
            QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
            attributes.remove(foundation::kColorSpaceFile);
            platform::UserDefaults::standard().setValue(foundation::kBookAttributes, attributes);
        }
        // The round before left the target at 0444, and oldTarget has to write it anew. In the
        // first round there is no file yet and the call has no effect.
        QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray old = oldTarget();
        RecordingPdfTask task;
        orderTask(task);
        // Pages drawn at once, whatever the machine's cores.
        task.setPageWorkers(4);
        QStringList scratchAtCancel;
        // The case without a profile has step 0, which never comes, as steps count from 1; the
        // hook then does nothing.
        task.afterStep = [&](int step) {
            if (step != c.step)
                return;
            // Taken before the cancel, because the task deletes its scratch files on the way out.
            scratchAtCancel = pdfScratchLeft();
            if (c.cancel)
                task.confirmCancel();
            else
                QFile::remove(PdfOutputPIController::textBitmapPrefix(0) + "Text00.bmp");
        };
        EXPECT_EQ(execWithOkWhenDone(task), 1);
        EXPECT_FALSE(task.output());
        // Both kinds of end return 1 and give no output; this flag alone tells a cancel from a
        // failure.
        EXPECT_EQ(task.wasCancelled(), c.cancel);
        EXPECT_EQ(pdfTaskFile(m_target), old);
        // The old order keeps its mode as well as its bytes, which shows that the target was not
        // touched before the rename.
        EXPECT_EQ(pdfTaskMode(m_target), 0444);
        EXPECT_TRUE(pdfScratchLeft().isEmpty()) << pdfScratchLeft().join(' ').toStdString();
        EXPECT_TRUE(hiddenBesideTarget().isEmpty());
        // Step 6 is the start plus five pages, so pages 0 to 4 have been written into the file at
        // that point.
        if (c.step == 6 && c.cancel) {
            // Every page's masks come first; each picture is in the file, and
            // its scratch image gone, as soon as it and those before it are.
            for (int p = 0; p < 10; ++p) {
                SCOPED_TRACE(p);
                const auto left = [&](const QString& path) {
                    // The snapshot holds bare file names, so the folder is cut off the path before
                    // the lookup.
                    return scratchAtCancel.contains(QFileInfo(path).fileName());
                };
                // Later pages are not checked: with four workers their pictures may or may not be
                // on disk already at this moment.
                if (p < 5) {
                    EXPECT_FALSE(left(PdfOutputPIController::pageImagePath(p))) << "already in the file";
                }
                // Masks stay on disk until after the pages, even for pages whose picture is
                // already in the file. Removing page 0's mask at this step therefore makes the run
                // fail.
                EXPECT_TRUE(left(PdfOutputPIController::textBitmapPrefix(p) + "Text00.bmp"));
            }
        }
    }
}

TEST_F(PdfOutputTask, APageWithoutAPdfPageSizeIsRefusedByNameBeforeAnythingIsDrawn)
{
    struct Case {
        const char* name;
        QByteArray pdfPageSize; // of the second page's data file
        bool order;
    };
    // The first page's data file is good and only the second's is broken, so the task must look at
    // the whole book before it draws. A missing size, a zero and a negative number are refused
    // alike, for orders and confirmations.
    const Case cases[] = {
        {"no PDF page size, order", "", true},
        {"no PDF page size, confirmation", "", false},
        {"no width", "<pdf-pagesize width=\"0\" height=\"460\"/>", true},
        {"a negative height", "<pdf-pagesize width=\"660\" height=\"-4\"/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell.album = TKRAlbumObject::albumWithSpecXml(bookfixtures::writeSpec(
            QStringLiteral("sizes.xml"),
            bookfixtures::bookSpec("<files>" + pdfTaskDataFile() + bookfixtures::dataFile("Q", 600, 400, c.pdfPageSize)
                                   + "</files>" + bookfixtures::pageSetOfFiles({"P", "Q"}))));
        ASSERT_TRUE(m_shell.album);
        ASSERT_EQ(m_shell.album->getPageCount(), 2);
        QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray old = oldTarget();
        RecordingPdfTask task;
        if (c.order)
            orderTask(task);
        else
            task.setSaveFileName(m_target);
        EXPECT_EQ(execWithOkWhenDone(task), 1);
        EXPECT_FALSE(task.output());
        EXPECT_FALSE(task.wasCancelled());
        // The message counts pages from 0, so Page 1 is the second page, the broken one.
        EXPECT_TRUE(task.failureText().contains(QStringLiteral("Page 1"))) << task.failureText().toStdString();
        // The one step is the start; a drawn page would have added another.
        EXPECT_EQ(task.steps.size(), 1) << "no page was drawn";
        EXPECT_EQ(pdfTaskFile(m_target), old);
        EXPECT_TRUE(pdfScratchLeft().isEmpty());
        EXPECT_TRUE(hiddenBesideTarget().isEmpty());
    }
}

TEST_F(PdfOutputTask, AFailedRenameKeepsWhatIsAtTheTarget)
{
    book(1);
    // A folder with something in it cannot be replaced by renaming a file over it, so the run gets
    // through its work and fails at the last move.
    ASSERT_TRUE(QDir().mkpath(m_target + QStringLiteral("/inside")));
    PdfOutputPIController task;
    orderTask(task);
    EXPECT_EQ(execWithOkWhenDone(task), 1);
    EXPECT_FALSE(task.output());
    EXPECT_FALSE(task.wasCancelled());
    EXPECT_TRUE(QFileInfo(m_target + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(hiddenBesideTarget().isEmpty());
    EXPECT_TRUE(pdfScratchLeft().isEmpty());
    // TearDown removes the target as a file, which does not work on a folder, so the test deletes
    // it itself.
    QDir(m_target).removeRecursively();
}

TEST_F(PdfOutputTask, TheOtherButtonSignsInAgainWhileAskedOrOpensTheOrderPage)
{
    book(1);
    PdfTaskProof proof;
    PalettesProofServices::Scoped proofSlot(&proof);
    {
        PdfOutputPIController task;
        orderTask(task);
        // Without a web login the button opens the order page and signs nobody in.
        task.onOtherButton();
        EXPECT_EQ(proof.links, QStringList{PdfOutputPIController::kOrderPageParam});
        EXPECT_TRUE(proof.signIns.isEmpty());
    }
    PdfOutputPIController task;
    orderTask(task);
    task.setIsLoginWeb(true);
    // An answer of 5 asks for another sign-in and 0 ends it. The sequence 5, 5, 0 makes three
    // calls and leaves the last 5 unused, which shows that the task stops at the 0.
    proof.answers = {5, 5, 0, 5};
    task.onOtherButton();
    ASSERT_EQ(proof.signIns.size(), 3);
    for (const auto& [album, path, isPdf] : proof.signIns) {
        EXPECT_EQ(album, m_shell.album);
        EXPECT_EQ(path, m_target);
        EXPECT_TRUE(isPdf);
    }
    // Still the one link from the first block; signing in opens no page.
    EXPECT_EQ(proof.links.size(), 1);
}

TEST_F(PdfOutputTask, NoBookNoConfirmationPdf)
{
    PdfOutputPIController task;
    // With no book in the shell the call changes nothing: neither the pages nor the name is taken
    // over.
    task.setSaveFileName(m_target);
    EXPECT_TRUE(task.pageArray().isEmpty());
    EXPECT_TRUE(task.saveFileName().isEmpty());
    book(1);
    // The same task works once a book is there, and an empty name is replaced by tmp.pdf.
    task.setSaveFileName(QString());
    EXPECT_EQ(task.saveFileName(), QStringLiteral("tmp.pdf"));
    EXPECT_EQ(task.pageArray().size(), 1);
}
