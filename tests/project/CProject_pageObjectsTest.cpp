/*
 * Puts lines, shapes, illustrations, photos and texts on a page, has the project engine write the
 * page as XML, and checks the document with XPath queries and, for packaged saves, the files left
 * in the staging folder. The fixture holds two pages, an engine and an album. The save modes on
 * engine and album, together with the event passed to write, decide whether an image is embedded,
 * copied or referenced, so they are set before the write they should affect. Image numbers can
 * carry over from one page to the next, which makes the order of writes matter too. The last test
 * calls the engine's section writers directly with a descriptor that cannot be written to.
 */
#include "project/CProject.h"

#include "DecoratedBoxes.h"
#include "PageDocuments.h"
#include "foundation/TKRBase64.h"
#include "model/book/TKRAlbumObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"
#include "project/EngineUtil.h"
#include "settings/AppDelegateState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pagedocuments;

namespace {

// A second page "p2" beside "p1".
class PageObjects : public PageWriting {
protected:
    // The base set-up runs first. The name given here becomes the prefix of image names written
    // for this page, as in p2-1.png.
    void SetUp() override
    {
        PageWriting::SetUp();
        second = std::make_unique<TKRPageObject>(1, pagefixtures::pageInfo(), nullptr);
        second->setIOFileName("p2");
    }

    // A photo box showing a real file, its path kept as it is.
    static std::shared_ptr<TKRBoxObject> photo(const QString& path,
                                               const QRectF& frame = QRectF(1000, 1000, 4000, 3000))
    {
        // A file already at the path is left as it is, so a test can put its own bytes there
        // first. A test that needs a missing file must remove it after this call, since the call
        // would create it again.
        if (!QFile::exists(path)) {
            QDir().mkpath(QFileInfo(path).path());
            QImage image(6, 4, QImage::Format_RGB32);
            // The format is named outright, so the content is PNG whatever suffix the path has.
            image.fill(Qt::blue);
            EXPECT_TRUE(image.save(path, "PNG"));
        }
        auto box = std::make_shared<TKRBoxObject>(false);
        box->setRect(frame);
        // The original path is always /orig/ plus the file name: cache/org.png gives
        // /orig/org.png. The organizer tests build their entries with the same pair of paths.
        box->setImagePath(path, "/orig/" + QFileInfo(path).fileName(), QSizeF(6, 4), false, true);
        return box;
    }

    static std::shared_ptr<TKRIllustObject> illustration(const QString& path)
    {
        // The content is just 30 letters, not a drawing. Unlike a photo, an illustration has the
        // same path as its current and its original one.
        if (!QFile::exists(path)) {
            EXPECT_TRUE(testsupport::writeFile(path, QByteArray(30, 'i')));
        }
        auto illust = std::make_shared<TKRIllustObject>();
        illust->setRect(QRectF(2000, 2000, 1000, 1000));
        illust->setImagePath(path, path, QSizeF(10, 20), false, true);
        return illust;
    }

    static QString sandbox(const QString& name) { return testsupport::sandboxDir() + "/" + name; }

    std::unique_ptr<TKRPageObject> second;
};

} // namespace

TEST_F(PageObjects, EachKindWritesItsChildren)
{
    auto line = std::make_shared<TKRLineObject>();
    // Coordinates lose their fraction toward zero: -100.9 is written as -100, where rounding down
    // would give -101, and 4000.7 as 4000.
    line->setStartPoint(QPointF(-100.9, 200), QPointF(3000, 4000.7));
    auto ellipse = std::make_shared<TKRShapeObject>();
    ellipse->createShape(TKRBaseObject::EllipseType, QPointF(0, 0));
    ellipse->setRect(QRectF(-5000.5, -10, 2000, 2000));
    ellipse->setSelected(false);
    // A disabled effect keeps its values.
    ellipse->imageEffect()->setIsEnableKeyLine(0);
    // The width is cut as well, 7.9 to 7. Each colour part becomes two hex digits with a leading
    // zero where needed, so 255, 16, 1 reads FF1001.
    ellipse->imageEffect()->setKeyLineWidth(7.9);
    ellipse->imageEffect()->setKeyLineColor(255, 16, 1);
    auto illust = illustration(sandbox("Star.ai"));
    auto box = photo(sandbox("a.png"));
    box->setImageAutoFit(true);
    box->imageEffect()->setIsEnableTone(1);
    // Gamma keeps two decimals, 1.234 becoming 1.23, while the saturation below is cut to a whole
    // number, -12.7 becoming -12.
    box->imageEffect()->setToneColorGamma(1.234);
    box->imageEffect()->setToneColorColor(-12.7);
    auto text = std::make_shared<TKRTextObject>();
    text->setRect(QRectF(100, 100, 5000, 2000));
    text->setTextNotCalc("Hello");
    // The size is written as a whole number with the half rounded up, 10.5 to 11, unlike the
    // coordinates, which are cut.
    text->setAttribute(10.5, objects::kAppMenuFontSize);
    text->setAttribute(QVariantMap{{objects::kTextAlignAlignKey, 2}, {objects::kTextAlignEqualSpacingKey, false}},
                       objects::kAppMenuTextAlign);
    // Added as a stored page adds them: partly outside the page.
    for (const TKRPageObject::ObjectRef& object : TKRPageObject::ObjectList{line, ellipse, illust, box, text})
        page->addObjectNotUpdate(object);

    const Written written = write(*page, CProject::kEventSaveProject);
    ASSERT_EQ(written.code, 0);
    const ParsedXml xml(written.document);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.count("//object"), 5);

    EXPECT_EQ(xml.text("//object[@type='line']/@rotate"), "0.0");
    EXPECT_EQ(xml.text("//object[@type='line']/line/@beginx"), "-100");
    EXPECT_EQ(xml.text("//object[@type='line']/line/@endy"), "4000");

    EXPECT_EQ(xml.text("//object[@type='ellipse']/@left"), "-5000");
    EXPECT_EQ(xml.text("//object[@type='ellipse']/@top"), "-10");
    EXPECT_EQ(xml.count("//object[@type='ellipse']/effect/*"), 3);
    // The XPath union counts nodes of either name, so zero means that a shape has neither tone nor
    // overlay.
    EXPECT_EQ(xml.count("//object[@type='ellipse']/effect/tone | //object[@type='ellipse']/effect/overlay"), 0);
    EXPECT_EQ(xml.text("//object[@type='ellipse']/effect/keyline/@enable"), "false");
    EXPECT_EQ(xml.text("//object[@type='ellipse']/effect/keyline/@width"), "7");
    EXPECT_EQ(xml.text("//object[@type='ellipse']/effect/keyline/@color"), "FF1001");

    EXPECT_EQ(xml.text("//object[@type='illust']/color"), "");
    // The count shows that the colour element is written even though it has no text.
    EXPECT_EQ(xml.count("//object[@type='illust']/color"), 1);
    EXPECT_EQ(xml.text("//object[@type='illust']/locate/@top"), "0.0");
    EXPECT_EQ(xml.count("//object[@type='illust']/data/@autofit | //object[@type='illust']/data/@rasterization"), 0);
    EXPECT_EQ(xml.count("//object[@type='illust']/effect/*"), 5);

    EXPECT_EQ(xml.text("//object[@type='image']/data/@autofit"), "true");
    EXPECT_EQ(xml.text("//object[@type='image']/data/@width"), "6");
    EXPECT_EQ(xml.text("//object[@type='image']/effect/tone/@enable"), "true");
    EXPECT_EQ(xml.text("//object[@type='image']/effect/tone/color/@gamma"), "1.23");
    EXPECT_EQ(xml.text("//object[@type='image']/effect/tone/color/@saturation"), "-12");
    EXPECT_EQ(xml.count("//object[@type='image']/effect/tone/channelmixer/*"), 4);

    EXPECT_EQ(xml.text("//object[@type='text']/text"), "Hello");
    EXPECT_EQ(xml.text("//object[@type='text']/font/@size"), "11");
    EXPECT_EQ(xml.text("//object[@type='text']/textmode"), "right");
    // Texts are on top: the written order is the stacking order.
    EXPECT_EQ(xml.text("//object[5]/@type"), "text");
    // XPath positions start at 1 and the index attribute at 0, so the fifth object carries index
    // 4.
    EXPECT_EQ(xml.text("//object[5]/@index"), "4");
}

TEST_F(PageObjects, TextModeNamesTheAlignmentByDirection)
{
    // The written word depends on both values: 2 gives right for horizontal text and bottom for
    // vertical text, while 1 gives center for both.
    const struct {
        int align;
        bool vertical;
        const char* mode;
    } cases[] = {
        {0, false, "left"}, {1, false, "center"}, {2, false, "right"},
        {0, true, "top"},   {1, true, "center"},  {2, true, "bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.align) + (c.vertical ? " vertical" : " horizontal"));
        auto text = std::make_shared<TKRTextObject>();
        text->setAttribute(c.vertical, objects::kAppMenuVerticalText);
        text->setAttribute(
            QVariantMap{{objects::kTextAlignAlignKey, c.align}, {objects::kTextAlignEqualSpacingKey, false}},
            objects::kAppMenuTextAlign);
        // One page serves all the rounds. Without clearing it, texts of earlier rounds would stay
        // in the document and the queries would match more than one element.
        page->clearPage();
        page->addObjectNotUpdate(text);
        const ParsedXml xml(write(*page, CProject::kEventSaveProject).document);
        EXPECT_EQ(xml.text("//textmode"), c.mode);
        EXPECT_EQ(xml.text("//texttype"), c.vertical ? "vertical" : "horizontal");
    }
}

TEST_F(PageObjects, ATextKeepsWhatXmlCanCarry)
{
    auto text = std::make_shared<TKRTextObject>();
    // XML 1.0 forbids 0x01, a lone surrogate such as 0xD800, and 0xFFFE, but allows tab, carriage
    // return and line feed. The ampersand also ends the hex escape; a hex digit in its place would
    // be read as part of the number.
    text->setTextNotCalc(QString("A\x01&B") + QChar(0xD800) + "\tC\r\nD" + QChar(0xFFFE));
    auto later = pagefixtures::shape();
    page->addObjectNotUpdate(later);
    page->addObjectNotUpdate(text);
    const Written written = write(*page, CProject::kEventSaveProject);
    // The raw document is searched here because an XML parser turns a carriage return and line
    // feed into a single line feed, which would hide whether the return was written.
    EXPECT_NE(written.document.indexOf("<text>A&amp;B\tC\r\nD</text>"), -1);
    EXPECT_EQ(written.document.indexOf('\x01'), -1);
    const ParsedXml xml(written.document);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.count("//object"), 2);
    // The checksum has to match the text as written, after the forbidden characters were dropped.
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(written.document));
}

TEST_F(PageObjects, EmbeddedPhotosShareTheirNumberAcrossPages)
{
    // With this limit a chunk holds 1024 characters, so a small file is enough to need several.
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::systemSettingTKRFilePath(), "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=1\n"));
    const QString big = sandbox("Big.JPG");
    // The array starts uninitialized and the loop sets each byte. Cut to a char, i * 7 passes
    // through all 256 values before it repeats.
    QByteArray bytes(1600, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    ASSERT_TRUE(testsupport::writeFile(big, bytes));
    auto first = photo(sandbox("a.png"));
    // Big.JPG already exists, so the helper keeps the bytes written above instead of saving a PNG
    // over them.
    place(first, photo(big));
    second->addObjectNotUpdate(photo(big));

    // This page must be written first. It gives Big.JPG the number 2, and the second page reuses
    // that number under its own prefix although the photo is its only object.
    const ParsedXml one(write(*page, CProject::kEventSaveProject).document);
    const ParsedXml two(write(*second, CProject::kEventSaveProject).document);
    ASSERT_TRUE(one.ok() && two.ok());
    EXPECT_EQ(one.text("//object[1]/data/@name"), "p1-1.png");
    EXPECT_EQ(one.text("//object[2]/data/@name"), "p1-2.JPG");
    EXPECT_EQ(two.text("//object[1]/data/@name"), "p2-2.JPG");
    // Blocks of 768 bytes make 1024 characters, a whole chunk each; the rest starts a third.
    EXPECT_EQ(two.text("//data/@split-count"), "3");
    // 1600 bytes fill two chunks with 1536 and leave 64 for the third. As 768 is divisible by
    // three, padding can occur only at the very end, so the joined chunks equal the base64 of the
    // whole file.
    EXPECT_EQ(two.text("//data/value_1") + two.text("//data/value_2") + two.text("//data/value_3"),
              QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(two.text("//data/@format-type"), "base64");
    EXPECT_EQ(two.count("//data/@value"), 0);

    // A photo whose file is gone embeds as no chunk.
    QFile::remove(big);
    const ParsedXml gone(write(*second, CProject::kEventSaveProject).document);
    EXPECT_EQ(gone.text("//data/@split-count"), "0");
    EXPECT_EQ(gone.count("//data/*"), 0);
}

TEST_F(PageObjects, PackagedCopiesAreCountedPerPage)
{
    m_engine.m_nSaveMode = 4;
    m_album.mode = 4;
    const QString a = sandbox("a.png");
    // The same photo placed twice gets two numbers and two copies, and illustrations draw from the
    // same counter: 1, 2, 3. The second page starts again at 1.
    place(photo(a), illustration(sandbox("Star.ai")), photo(a));
    second->addObjectNotUpdate(photo(a));

    const Written written = write(*page, CProject::kEventSaveProject);
    ASSERT_EQ(written.code, 0);
    const ParsedXml one(written.document);
    const ParsedXml two(write(*second, CProject::kEventSaveProject).document);
    EXPECT_EQ(one.text("//object[1]/data/@value"), "/Book/Picture/p1-1.png");
    EXPECT_EQ(one.text("//object[2]/data/@value"), "/Book/Illust/p1-2.ai");
    EXPECT_EQ(one.text("//object[3]/data/@value"), "/Book/Picture/p1-3.png");
    EXPECT_EQ(one.text("//object[3]/data/@format-type"), "filepath");
    EXPECT_EQ(one.text("//object[3]/data/@split-count"), "0");
    EXPECT_EQ(two.text("//object[1]/data/@value"), "/Book/Picture/p2-1.png");
    // The document names copies below /Book, while during the save they lie directly below the
    // staging folder.
    for (const char* copy : {"/Picture/p1-1.png", "/Picture/p1-3.png", "/Illust/p1-2.ai", "/Picture/p2-1.png"})
        EXPECT_TRUE(QFile::exists(staging() + copy)) << copy;
}

TEST_F(PageObjects, PackagedSavesReportWhatIsMissingOrDoesNotFit)
{
    m_engine.m_nSaveMode = 4;
    m_album.mode = 4;
    const QString gonePhoto = sandbox("gone.png");
    auto box = photo(gonePhoto);
    // Building the box created the file, so it can only be removed now. The box keeps its path.
    QFile::remove(gonePhoto);
    place(box);
    EXPECT_EQ(write(*page, CProject::kEventSaveProject).code, -3);

    page->clearPage();
    const QString goneIllust = sandbox("gone.ai");
    auto illust = illustration(goneIllust);
    QFile::remove(goneIllust);
    page->addObjectNotUpdate(illust);
    // The code tells the kinds apart: a missing photo gives -3, a missing illustration -1.
    EXPECT_EQ(write(*page, CProject::kEventSaveProject).code, -1);

    page->clearPage();
    page->addObjectNotUpdate(photo(sandbox("a.png")));
    // This is a separate engine, so the mode set on m_engine does not reach it and is set again
    // below. The photo exists this time, which leaves the copying as the step that fails, with -2.
    FullDiskProject full;
    prepare(full);
    full.m_nSaveMode = 4;
    EXPECT_EQ(write(*page, CProject::kEventSaveProject, &full).code, -2);
}

TEST_F(PageObjects, LinkedPageFilesOfAnotherBookTakeCopies)
{
    // The engine's mode differs from the album's here, and the images are copied. Once the album's
    // mode is 3 as well, they are referenced instead.
    m_engine.m_nSaveMode = 3;
    m_album.mode = 1;
    const QString a = sandbox("a.png");
    place(photo(a), illustration(TKRUtils::appUserRootFolderPath() + "/Illust/Star.ai"));
    const ParsedXml xml(write(*page, CProject::kEventSavePageFile).document);
    ASSERT_TRUE(xml.ok());
    // The path written is the final place of the book, although the copy is still in the staging
    // folder. The original path names the copy too, so the document no longer points at the
    // source.
    EXPECT_EQ(xml.text("//object[1]/data/@value"), "/final/Book/Picture/p1-1.png");
    EXPECT_EQ(xml.text("//object[1]/data/@original-path"), "/final/Book/Picture/p1-1.png");
    EXPECT_EQ(xml.text("//object[2]/data/@value"), "/final/Book/Illust/p1-2.ai");
    EXPECT_TRUE(QFile::exists(staging() + "/Picture/p1-1.png"));
    EXPECT_TRUE(QFile::exists(staging() + "/Illust/p1-2.ai"));

    // The linked book itself references its images where they lie.
    m_album.mode = 3;
    const ParsedXml linked(write(*page, CProject::kEventSaveProject).document);
    // The photo still gives its source path, so the copying write above did not change the object
    // on the page.
    EXPECT_EQ(linked.text("//object[1]/data/@value"), a);
    EXPECT_EQ(linked.text("//object[1]/data/@name"), "a.png");
    EXPECT_EQ(linked.text("//object[1]/data/@original-path"), a);
    // A file below the user root folder is written without that root, whereas the photo above
    // keeps its full path.
    EXPECT_EQ(linked.text("//object[2]/data/@value"), "/Illust/Star.ai");
    EXPECT_EQ(linked.text("//object[2]/data/@original-path"), "/Illust/Star.ai");

    // A page copy names the file and nothing else.
    const ParsedXml copy(write(*page, CProject::kEventPageCopy).document);
    EXPECT_EQ(copy.text("//object[1]/data/@format-type"), "");
    EXPECT_EQ(copy.text("//object[1]/data/@value"), a);
    EXPECT_EQ(copy.text("//object[1]/data/@name"), "");
}

TEST_F(PageObjects, OrganizerPhotosTravelWithTheirEntry)
{
    const QString cached = sandbox("cache/org.png");
    auto box = photo(cached);
    place(photo(sandbox("a.png")), box);
    // The second entry has the same cached and original path as the box, so the box refers to it.
    // The photo a.png has no entry here.
    page->setOrganizerData({organizerPhoto("/orig/x.png", sandbox("cache/x.png"), 90),
                            organizerPhoto("/orig/org.png", cached, -90)});

    const ParsedXml project(write(*page, CProject::kEventSaveProject).document);
    ASSERT_TRUE(project.ok());
    EXPECT_EQ(project.text("//object[2]/data/@format-type"), "organizer");
    // For an organizer photo the value is the zero-based position of its entry, so 1 means the
    // second one.
    EXPECT_EQ(project.text("//object[2]/data/@value"), "1");
    EXPECT_EQ(project.text("//object[2]/data/@name"), "p1-2.png");
    EXPECT_EQ(project.count("//organizer"), 2);
    EXPECT_EQ(project.text("//organizer[2]/@index"), "1");
    // A negative rotation is written as the equal angle within a full turn: -90 becomes 270.
    EXPECT_EQ(project.text("//organizer[2]/@rotate"), "270");
    EXPECT_EQ(project.text("//organizer[2]/@format-type"), "base64");
    EXPECT_EQ(project.text("//organizer[2]/value_1"), QString::fromLatin1(testsupport::readFile(cached).toBase64()));
    // A cache file that is gone gives no chunk.
    EXPECT_EQ(project.text("//organizer[1]/@split-count"), "0");

    const ParsedXml pageFile(write(*page, CProject::kEventSavePageFile).document);
    // A page file carries no entries to refer to, so the photo's own data is embedded in the
    // object.
    EXPECT_EQ(pageFile.text("//object[2]/data/@format-type"), "base64");
    EXPECT_EQ(pageFile.count("//organizer"), 0);

    // A template embeds it, marks every payload and writes no entry.
    m_engine.m_bTemplate = true;
    const ParsedXml templ(write(*page, CProject::kEventSaveProject).document);
    EXPECT_EQ(templ.text("//object[2]/data/@format-type"), "base64");
    EXPECT_EQ(templ.count("//data[@template='true']"), 2);
    EXPECT_EQ(templ.count("//organizer"), 0);
    EXPECT_EQ(templ.count("//organizer-set/layout"), 1);
}

TEST_F(PageObjects, PackagedOrganizerPhotosLeaveMarkersAndCopies)
{
    m_engine.m_nSaveMode = 4;
    m_album.mode = 4;
    const QString cached = sandbox("cache/org.png");
    place(photo(cached));
    page->setOrganizerData({organizerPhoto("/orig/org.png", cached)});
    // The ampersand has to be escaped in the attribute; the parsed value below shows that it comes
    // back unchanged.
    page->setBoxTemplateFilePath("/t/Box&1.ini");

    const ParsedXml xml(write(*page, CProject::kEventSaveProject).document);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.text("//object/data/@format-type"), "organizer");
    // The object leaves only an empty marker, whose name holds the picture's name twice. The
    // picture itself goes to the Organizer folder, and the entry points there.
    EXPECT_TRUE(QFile::exists(staging() + "/Picture/p1-1.png.p1-1.png.lnk"));
    EXPECT_EQ(QFileInfo(staging() + "/Picture/p1-1.png.p1-1.png.lnk").size(), 0);
    EXPECT_EQ(xml.text("//organizer/@format-type"), "filepath");
    // An entry stored as a file counts its path as one chunk in value_1, while an object's file
    // path stands in the value attribute with a count of 0.
    EXPECT_EQ(xml.text("//organizer/@split-count"), "1");
    EXPECT_EQ(xml.text("//organizer/value_1"), "/Book/Picture/Organizer/p1-1.png");
    EXPECT_TRUE(QFile::exists(staging() + "/Picture/Organizer/p1-1.png"));
    EXPECT_EQ(xml.text("//layout/@layout-path"), "/t/Box&1.ini");

    FullDiskProject full;
    prepare(full);
    full.m_nSaveMode = 4;
    EXPECT_EQ(write(*page, CProject::kEventSaveProject, &full).code, -2);
}

TEST_F(PageObjects, DecorationsReferToTheirEntryInTheBookList)
{
    const ColorRGB red(255, 0, 0);
    auto bordered = decoratedboxes::decoratedBox("/frames/F.png", red, {});
    // Same frame file as the first box, but another tint; file and tint must both match an entry.
    auto retinted = decoratedboxes::decoratedBox("/frames/F.png", ColorRGB(0, 0, 255), {});
    auto masked = decoratedboxes::decoratedBox({}, red, "/masks/M.png");
    place(bordered, retinted, masked);
    // Masks and borders are numbered separately: the border is added third yet has index 0, while
    // the mask that matches is the second mask and has index 1.
    m_engine.AddDecoration("/masks/Other.png", CTKRDecoration::kMask, 0, false);
    // Differs from the box's /masks/M.png only in case and is still found.
    m_engine.AddDecoration("/MASKS/m.png", CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration("/frames/F.png", CTKRDecoration::kSloppyBorder, project::getColorRef(red), false);

    const ParsedXml xml(write(*page, CProject::kEventSaveProject).document);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.text("//object[1]/sloppy-border/@index"), "0");
    EXPECT_EQ(xml.text("//object[1]/sloppy-border/@original-path"), "/frames/F.png");
    // A tint the list does not hold gives no element.
    EXPECT_EQ(xml.count("//object[2]/sloppy-border | //object[2]/mask"), 0);
    EXPECT_EQ(xml.text("//object[3]/mask/@index"), "1");
}

TEST_F(PageObjects, AFailedWriteEndsTheSet)
{
    place(pagefixtures::shape());
    // On Linux this device opens normally but fails every write with a no-space error, so the
    // failure comes from writing, not from opening.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    SHA256 digest;
    EXPECT_EQ(m_engine.SaveObjectData(*page, CProject::kEventSaveProject, staging().toStdString(), digest, full), -1);
    // This test gives the page no organizer photos, yet the call fails, so something is written
    // even for an empty set.
    EXPECT_EQ(m_engine.SaveOrganizerData(*page, 0, staging().toStdString(), digest, full), -1);
    ::close(full);
}
