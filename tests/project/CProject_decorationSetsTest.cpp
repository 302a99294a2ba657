/*
 * Covers how the engine writes its mask and sloppy-border images and reads them back. Decorations
 * are added to an engine, saved either as a whole section through a file descriptor or as entries
 * of one page, and compared as text; the save mode decides whether an image is embedded as base64,
 * copied or referenced by path. The later cases build section documents by hand, stamp their
 * checksum and feed them to the reader, which fills the engine's lists. Section and page writers
 * report failures differently, by negative sizes and by marker texts. Staged copies, the cache
 * folder and the chunk limit are files that the tests arrange first.
 */
#include "project/CProject.h"

#include "DecoratedBoxes.h"
#include "TestSupport.h"
#include "foundation/TKRBase64.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "project/EngineUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Gives a repeatable pattern: 5, 18, 31 and so on, modulo 256. A shorter result is the beginning
// of a longer one, so files made here differ by their length.
QByteArray bytesOf(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 13 + 5);
    return bytes;
}

// An engine whose staging disk has no room for anything.
class FullDiskDecorationProject : public CProject {
public:
    // Refuses whatever size is asked for, so a copy that consults this check fails without a disk
    // being filled.
    bool CheckFreeSpace(const std::string&, const std::string&) const override { return false; }
};

// A book written to "<sandbox>/out/Book.vd2": its staging folder is
// "<sandbox>/out/Book", its image folder "/final/Book".
class DecorationSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One descriptor stays open for the whole test, and save() empties and reuses the file
        // behind it.
        m_fd = ::open(qPrintable(sectionPath()), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_fd, 0);
        prepare(m_engine);
    }
    void TearDown() override { ::close(m_fd); }

    // Static and separate from SetUp because the failure cases make further engines that need the
    // same names.
    static void prepare(CProject& engine)
    {
        engine.m_strProjectName = "Book";
        // This path just appears in written references; the copies themselves go below staging().
        engine.m_strRootPath = "/final/Book";
    }
    static QString sectionPath() { return testsupport::sandboxDir() + "/section"; }
    static std::string staging() { return (testsupport::sandboxDir() + "/out/Book").toStdString(); }
    static std::string userRoot() { return TKRUtils::appUserRootFolderPath().toStdString(); }

    // An image file of the given size; its path.
    static std::string image(const QString& path, int length = 10)
    {
        EXPECT_TRUE(testsupport::writeFile(path, bytesOf(length)));
        return path.toStdString();
    }

    static void setChunkLimit(int limit)
    {
        // The limit counts units of 1024 characters of base64 text: a value of 1 cuts after 1024,
        // as the chunk test below shows.
        ASSERT_TRUE(testsupport::writeFile(TKRUtils::systemSettingTKRFilePath(),
                                           "[IMAGE_SEPARATE_LIMIT]\nLIMIT_NUM=" + QByteArray::number(limit) + "\n"));
    }

    // The set written at the start of the scratch file: its size and text.
    std::pair<qint64, QByteArray> save(CProject& engine, bool sloppyBorder)
    {
        // Truncating does not move the file offset. Without the seek that follows, a second save
        // would start where the first one ended and leave a gap of zero bytes before it.
        EXPECT_EQ(::ftruncate(m_fd, 0), 0);
        ::lseek(m_fd, 0, SEEK_SET);
        const qint64 size = sloppyBorder ? engine.SaveSlopyBorderData(staging(), m_fd)
                                         : engine.SaveStencilData(staging(), m_fd);
        // Read by path and not through the return value, so a test can hold the reported size
        // against the bytes that really arrived.
        return {size, testsupport::readFile(sectionPath())};
    }

    // The text between the root line and the closing root line.
    static QByteArray body(const QByteArray& document)
    {
        // The XML declaration ends in a quote, a question mark and a bracket, so the first match
        // is the end of the root line. The 3 steps over the quote, the bracket and the line break.
        const qsizetype start = document.indexOf("\">\n") + 3;
        // The last closing tag of the document belongs to the root, so the entries end right
        // before it.
        const qsizetype end = document.lastIndexOf("</");
        return document.mid(start, end - start);
    }

    CProject m_engine;
    int m_fd = -1;
};

} // namespace

TEST_F(DecorationSets, EmptySetsAreTheirFrame)
{
    const auto [maskSize, maskSet] = save(m_engine, false);
    // The frame adds up to 39 bytes of declaration line, 20 up to the checksum, 64 hex digits, 3
    // to end the root line and 12 for the closing line, 138 in total.
    EXPECT_EQ(maskSize, 138);
    EXPECT_EQ(maskSet.size(), 138);
    EXPECT_TRUE(maskSet.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mask-set checksum=\""));
    EXPECT_TRUE(maskSet.endsWith("\">\n</mask-set>\n"));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(maskSet));

    const auto [sloppySize, sloppySet] = save(m_engine, true);
    // The root name is 9 characters longer than mask-set and occurs twice, so 138 grows by 18.
    EXPECT_EQ(sloppySize, 156);
    EXPECT_EQ(sloppySet.size(), 156);
    EXPECT_TRUE(sloppySet.endsWith("\">\n</sloppy-border-set>\n"));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(sloppySet));
}

TEST_F(DecorationSets, EmbeddedImagesAreCutIntoNumberedChunks)
{
    setChunkLimit(1);
    // 769 bytes make 257 groups of three, the last one padded, and so 1028 base64 characters. That
    // is 4 more than one chunk holds, which forces a second, very short one.
    const QByteArray star = bytesOf(769);
    const std::string starPath = image(testsupport::sandboxDir() + "/masks/Star.png", 769);
    // The same file is added twice with different template flags and gives two entries, each with
    // its own number. The two paths after it do not exist: their entries stay, with a split count
    // of 0 and no value.
    m_engine.AddDecoration(starPath, CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration(starPath, CTKRDecoration::kMask, 0, true);
    m_engine.AddDecoration("/nowhere/Gone.jpg", CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration("/nowhere/no-extension", CTKRDecoration::kMask, 0, false);

    const auto [size, document] = save(m_engine, false);
    EXPECT_EQ(size, document.size());
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(document));
    const QByteArray text = star.toBase64();
    ASSERT_EQ(text.size(), 1028);
    const QByteArray chunks = "<value_1>" + text.left(1024) + "</value_1>\n<value_2>" + text.mid(1024)
                              + "</value_2>\n</data>\n";
    // The index counts from 0 in list order, while the number in the name counts from 1. The
    // extension is taken from the source path, so the file without one becomes plain Mask-4.
    EXPECT_EQ(body(document),
              "  <mask index=\"0\">\n"
              "    <data format-type=\"base64\" name=\"Mask-1.png\" template=\"false\" split-count=\"2\">\n"
                  + chunks
                  + "  </mask>\n"
                    "  <mask index=\"1\">\n"
                    "    <data format-type=\"base64\" name=\"Mask-2.png\" template=\"true\" split-count=\"2\">\n"
                  + chunks
                  + "  </mask>\n"
                    "  <mask index=\"2\">\n"
                    "    <data format-type=\"base64\" name=\"Mask-3.jpg\" template=\"false\" split-count=\"0\">\n"
                    "</data>\n"
                    "  </mask>\n"
                    "  <mask index=\"3\">\n"
                    "    <data format-type=\"base64\" name=\"Mask-4\" template=\"false\" split-count=\"0\">\n"
                    "</data>\n"
                    "  </mask>\n");
    // The image is met twice but listed once.
    EXPECT_EQ(m_engine.m_savedStencilPaths, (std::vector<std::string>{starPath, "/nowhere/Gone.jpg",
                                                                      "/nowhere/no-extension"}));

    // A template project marks every entry.
    m_engine.m_bTemplate = true;
    // Three of the four entries were added with the flag false; the engine's own flag outweighs
    // them. The file is written anew, so nothing of the first save can match here.
    EXPECT_FALSE(save(m_engine, false).second.contains("template=\"false\""));
}

TEST_F(DecorationSets, APackagedBookCopiesAllButTemplateImages)
{
    // In this mode images are copied into the project's folder and referenced from there, except
    // for template images, which are embedded.
    m_engine.m_nSaveMode = 4;
    // Template and ordinary images alternate, so that a single shared counter would give other
    // numbers than the expected 1, 1, 2, 2.
    m_engine.AddDecoration(image(testsupport::sandboxDir() + "/t/a.png"), CTKRDecoration::kMask, 0, true);
    m_engine.AddDecoration(image(testsupport::sandboxDir() + "/m/b.jpg", 20), CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration(image(testsupport::sandboxDir() + "/t/c.png"), CTKRDecoration::kMask, 0, true);
    m_engine.AddDecoration(image(testsupport::sandboxDir() + "/m/d.gif", 30), CTKRDecoration::kMask, 0, false);

    const auto [size, document] = save(m_engine, false);
    ASSERT_EQ(size, document.size());
    const QByteArray text = body(document);
    // Both counters start at 1; only the packaged names are file names.
    EXPECT_TRUE(text.contains("<data format-type=\"base64\" name=\"Mask-1.png\" template=\"true\" split-count=\"1\">"));
    EXPECT_TRUE(text.contains("<data format-type=\"filepath\" name=\"Mask-1.jpg\" template=\"false\" split-count=\"0\""
                              " value=\"/Book/Mask/Mask-1.jpg\"/>\n  </mask>\n"));
    EXPECT_TRUE(text.contains("<data format-type=\"base64\" name=\"Mask-2.png\" template=\"true\" split-count=\"1\">"));
    EXPECT_TRUE(text.contains("name=\"Mask-2.gif\" template=\"false\" split-count=\"0\" value=\"/Book/Mask/Mask-2.gif\"/>"));
    // The reference starts with the project name, /Book/Mask, whereas the copy lies in the staging
    // folder's own Mask folder, because staging() already ends in Book.
    const QString copies = QString::fromStdString(staging()) + "/Mask/";
    // The lengths of 20 and 30 bytes show that each copy came from its own source and that the
    // numbering did not swap them.
    EXPECT_EQ(testsupport::readFile(copies + "Mask-1.jpg"), bytesOf(20));
    EXPECT_EQ(testsupport::readFile(copies + "Mask-2.gif"), bytesOf(30));
    // The name Mask-1.png occurs in the document, but as the label of embedded data, so no such
    // file may appear.
    EXPECT_FALSE(QFile::exists(copies + "Mask-1.png"));
}

TEST_F(DecorationSets, ALinkedBookReferencesItsImages)
{
    // In this mode images stay where they are and the book refers to them. Cache images are the
    // exception and are copied, and template images are embedded.
    m_engine.m_nSaveMode = 3;
    const std::string root = userRoot();
    const std::string inRoot = image(QString::fromStdString(root) + "/Mask/Heart.png");
    // The ampersand has to be escaped both in the name and in the value, or the document would not
    // be well-formed XML.
    const std::string outside = image(testsupport::sandboxDir() + "/photos/a&b.png");
    // The root's path is continued here without a slash, giving a neighbouring folder whose name
    // merely begins like the root's. A bare prefix comparison would wrongly shorten it.
    const std::string beside = image(QString::fromStdString(root) + "Other/c.png");
    const std::string cached = image(TKRCacheData::cacheFolderPath() + "/3F2A.png", 40);
    const std::string templated = image(QString::fromStdString(root) + "/Mask/T.png");
    for (const std::string& path : {inRoot, outside, beside, cached})
        m_engine.AddDecoration(path, CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration(templated, CTKRDecoration::kMask, 0, true);

    const auto [size, document] = save(m_engine, false);
    ASSERT_EQ(size, document.size());
    const QByteArray text = body(document);
    // Expects the value already escaped, since it is pasted in as given.
    const auto entry = [](const char* name, const std::string& value) {
        return QByteArray("<data format-type=\"filepath\" name=\"") + name
               + "\" template=\"false\" split-count=\"0\" value=\"" + QByteArray::fromStdString(value) + "\"/>\n";
    };
    // The user root is cut off, which leaves /Mask/Heart.png. Reading puts the root in front again
    // for files of version 23.
    EXPECT_TRUE(text.contains(entry("Heart.png", "/Mask/Heart.png")));
    std::string escaped = outside;
    // The path contains a single ampersand, from the file name, so replacing the first one is
    // enough.
    escaped.replace(escaped.find('&'), 1, "&amp;");
    EXPECT_TRUE(text.contains(entry("a&amp;b.png", escaped)));
    // Only a path inside the user root's folder counts as below it.
    EXPECT_TRUE(text.contains(entry("c.png", beside)));
    // A cache image goes beside the project under its own name.
    EXPECT_TRUE(text.contains(entry("3F2A.png", "/final/Book/Mask/3F2A.png")));
    // The copy is made in the staging folder although the reference names /final/Book: the written
    // value describes where the project will end up, not where it is being built.
    EXPECT_EQ(testsupport::readFile(QString::fromStdString(staging()) + "/Mask/3F2A.png"), bytesOf(40));
    // A template's image is embedded, first of its counter.
    EXPECT_TRUE(text.contains("<data format-type=\"base64\" name=\"Mask-1.png\" template=\"true\" split-count=\"1\">"));
}

TEST_F(DecorationSets, SloppyBordersCarryTheirTintRedFirst)
{
    m_engine.m_nSaveMode = 3;
    const std::string cached = image(TKRCacheData::cacheFolderPath() + "/Rough.png");
    // Blue sits in the top byte of the number and red in the lowest. 0x3366FF is thus red FF,
    // green 66, blue 33 and is written as FF6633; 0x000001 becomes 010000.
    m_engine.AddDecoration(cached, CTKRDecoration::kSloppyBorder, 0x3366FF, false);
    // The same image with a second tint is an entry of its own, but both refer to one copied file.
    m_engine.AddDecoration(cached, CTKRDecoration::kSloppyBorder, 0x000001, false);

    const auto [size, document] = save(m_engine, true);
    ASSERT_EQ(size, document.size());
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(document));
    EXPECT_EQ(body(document),
              "  <sloppy-border index=\"0\" color=\"FF6633\">\n"
              "    <data format-type=\"filepath\" name=\"Rough.png\" template=\"false\" split-count=\"0\""
              " value=\"/final/Book/Slopy/Rough.png\"/>\n"
              "  </sloppy-border>\n"
              "  <sloppy-border index=\"1\" color=\"010000\">\n"
              "    <data format-type=\"filepath\" name=\"Rough.png\" template=\"false\" split-count=\"0\""
              " value=\"/final/Book/Slopy/Rough.png\"/>\n"
              "  </sloppy-border>\n");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(staging()) + "/Slopy/Rough.png"));
    // The path list holds images, not entries, so the shared image is listed once.
    EXPECT_EQ(m_engine.m_savedSlopyPaths, std::vector<std::string>{cached});
}

TEST_F(DecorationSets, AFailureWritesNothing)
{
    struct Case {
        const char* name;
        int saveMode;
        bool fullDisk;
        bool imageExists;
        bool stagingBlocked;
        // -2 stands for a lack of space and -1 for the other failures, so a caller can tell them
        // apart.
        qint64 result;
    };
    // Both save modes reach the space check because the image lies in the cache folder, which mode
    // 3 copies as well. For a blocked staging folder, a plain file sits under the folder's name.
    const Case cases[] = {
        {"no room for a packaged copy", 4, true, true, false, -2},
        {"no room for a cache copy", 3, true, true, false, -2},
        {"a packaged image that cannot be copied", 4, false, false, false, -1},
        {"a staging folder that cannot be made", 4, false, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftovers of the previous case are cleared. The staging path may be a folder or,
        // after the blocked case, a file, so both ways of removing it are tried.
        QFile::remove(TKRCacheData::cacheFolderPath() + "/p.png");
        QDir(QString::fromStdString(staging())).removeRecursively();
        QFile::remove(QString::fromStdString(staging()));
        const QString path = TKRCacheData::cacheFolderPath() + "/p.png";
        if (c.imageExists)
            image(path);
        if (c.stagingBlocked) {
            ASSERT_TRUE(testsupport::writeFile(QString::fromStdString(staging()), "a file, not a folder"));
        }
        FullDiskDecorationProject full;
        CProject plain;
        // CheckFreeSpace is virtual, so the object chosen here decides whether the copy finds
        // room; the rest of the round treats both alike.
        CProject& engine = c.fullDisk ? static_cast<CProject&>(full) : plain;
        prepare(engine);
        engine.m_nSaveMode = c.saveMode;
        engine.AddDecoration(path.toStdString(), CTKRDecoration::kMask, 0, false);
        const auto [size, document] = save(engine, false);
        EXPECT_EQ(size, c.result);
        // Not even the XML declaration may have reached the file: the images are dealt with before
        // the first byte of the section is written.
        EXPECT_TRUE(document.isEmpty());
    }

    // The set is empty and needs no image, so here it is the writing of the frame itself that
    // fails.
    const int fullFile = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fullFile, 0);
    EXPECT_EQ(m_engine.SaveSlopyBorderData(staging(), fullFile), -1);
    ::close(fullFile);
}

namespace {

// One page with boxes of the test's choice, in a book whose album links its
// images (save mode 3) unless the test says otherwise.
class PageEntries : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        // The base class prepares the page and the album that the tests use, so it runs before the
        // engine is named.
        PageTest::SetUp();
        m_engine.m_strProjectName = "Book";
        m_engine.m_strRootPath = "/final/Book";
    }

    static std::string staging() { return (testsupport::sandboxDir() + "/out/Book").toStdString(); }
    static std::string image(const QString& name, int length = 10)
    {
        const QString path = testsupport::sandboxDir() + "/decorations/" + name;
        EXPECT_TRUE(testsupport::writeFile(path, bytesOf(length)));
        return path.toStdString();
    }
    static QString qt(const std::string& text) { return QString::fromStdString(text); }

    CProject m_engine;
};

} // namespace

// A page embeds just the records that its boxes refer to, picked from the engine's full list by
// path and, for borders, by tint as well.
TEST_F(PageEntries, APageWritesOnlyTheDecorationsItsBoxesWear)
{
    m_engine.m_nSaveMode = 1;
    // Added last to the mask list although it is created first, so its index is 2.
    const std::string third = image("c.png", 10);
    m_engine.AddDecoration(image("a.png"), CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration(image("b.png"), CTKRDecoration::kMask, 0, false);
    m_engine.AddDecoration(third, CTKRDecoration::kMask, 0, false);
    const std::string rough = image("rough.png", 4);
    m_engine.AddDecoration(rough, CTKRDecoration::kSloppyBorder, 0x0000FF, false);
    m_engine.AddDecoration(rough, CTKRDecoration::kSloppyBorder, 0xFF0000, false);

    // The page has no boxes yet: three masks and two borders are registered, and still nothing is
    // written.
    EXPECT_EQ(m_engine.CreateStencilDataForPageData(staging(), CProject::kEventSavePageFile, *page), "");
    EXPECT_EQ(m_engine.CreateSlopyBorderDataForPageData(staging(), CProject::kEventSavePageFile, *page), "");

    // The path is given in capitals to show that a box finds its decoration regardless of case.
    page->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, qt(third).toUpper()));
    // Pure blue is 0xFF0000 in the engine's byte order, which is the second record. The first,
    // 0x0000FF, is red and must not be written.
    page->addObjectNotUpdate(decoratedboxes::decoratedBox(qt(rough), ColorRGB(0, 0, 255), {}));
    // An embedded entry in the page's indentation.
    const auto embedded = [](const std::string& start, const std::string& name, const QByteArray& bytes,
                             const std::string& end) {
        return start + "        <data format-type=\"base64\" name=\"" + name
               + "\" template=\"false\" split-count=\"1\">\n<value_1>" + bytes.toBase64().toStdString()
               + "</value_1>\n</data>\n" + end;
    };
    // The index keeps the place in the engine's list, 2, so that it still fits the full set, while
    // the name is counted afresh for the images written and starts at 1.
    EXPECT_EQ(m_engine.CreateStencilDataForPageData(staging(), CProject::kEventSavePageFile, *page),
              embedded("      <mask index=\"2\">\n", "Mask-1.png", bytesOf(10), "      </mask>\n"));
    // Masks that were registered but not worn leave no trace in the list of met paths.
    EXPECT_EQ(m_engine.m_savedStencilPaths, std::vector<std::string>{third});
    // Only the record of the box's own tint.
    EXPECT_EQ(m_engine.CreateSlopyBorderDataForPageData(staging(), CProject::kEventSavePageFile, *page),
              embedded("      <sloppy-border index=\"1\" color=\"0000FF\">\n", "Slopy-1.png", bytesOf(4),
                       "      </sloppy-border>\n"));
}

TEST_F(PageEntries, ThePageCopyNamesEveryImageByItsFullPath)
{
    // For a section, this mode would embed a template image. The page-copy event takes precedence
    // and refers to the original file instead, with an empty name.
    m_engine.m_nSaveMode = 4;
    const std::string mask = image("m&m.png");
    m_engine.AddDecoration(mask, CTKRDecoration::kMask, 0, true);
    // The last argument marks the box's mask as a template, in line with the flag of the
    // registered decoration.
    page->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, qt(mask), true));
    std::string escaped = mask;
    escaped.replace(escaped.find('&'), 1, "&amp;");
    EXPECT_EQ(m_engine.CreateStencilDataForPageData(staging(), CProject::kEventPageCopy, *page),
              "      <mask index=\"0\">\n"
              "        <data format-type=\"filepath\" name=\"\" template=\"true\" split-count=\"0\" value=\""
                  + escaped + "\"/>\n      </mask>\n");
}

TEST_F(PageEntries, ALinkedPageCopiesImagesOnlyForABookThatDoesNotLink)
{
    // The image lies below the user root, so a linked reference drops that part of the path.
    const QString heart = TKRUtils::appUserRootFolderPath() + "/Mask/Heart.png";
    ASSERT_TRUE(testsupport::writeFile(heart, bytesOf(10)));
    const std::string mask = heart.toStdString();
    page->addObjectNotUpdate(decoratedboxes::decoratedBox({}, {}, qt(mask)));

    struct Case {
        const char* name;
        int albumMode;
        std::string expected;
    };
    const Case cases[] = {
        {"the open book links", 3,
         "<data format-type=\"filepath\" name=\"Heart.png\" template=\"false\" split-count=\"0\" value=\"/Mask/Heart.png\"/>"},
        // Numbered by the image's place among those met, not by a counter;
        // and without a look at the disk's free space.
        {"the open book embeds", 1,
         "<data format-type=\"filepath\" name=\"Mask-2.png\" template=\"false\" split-count=\"0\""
         " value=\"/final/Book/Mask/Mask-2.png\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is the mode of the open book, which may differ from the engine's own save mode set
        // below. The page is saved as linked both times, and the book's mode decides whether the
        // image is copied.
        m_album.mode = c.albumMode;
        // The space check of this engine refuses everything, so the successful copy in the second
        // case shows that this path does not ask it.
        FullDiskDecorationProject engine;
        engine.m_strRootPath = "/final/Book";
        engine.m_nSaveMode = 3;
        // One image counts as met already. The heart becomes the second, which is where the 2 in
        // Mask-2.png comes from.
        engine.m_savedStencilPaths = {"/elsewhere/first.png"};
        engine.AddDecoration(mask, CTKRDecoration::kMask, 0, false);
        const std::string entries = engine.CreateStencilDataForPageData(staging(), CProject::kEventSavePageFile, *page);
        EXPECT_NE(entries.find(c.expected), std::string::npos) << entries;
    }
    // Just the second case copies, so this file proves that the reference it wrote points to real
    // data.
    EXPECT_EQ(testsupport::readFile(qt(staging()) + "/Mask/Mask-2.png"), bytesOf(10));
}

// The page writers return their entries as text and have no number to signal an error with, so a
// failure comes back as one of two marker texts in place of the entries. A caller has to compare
// before using the result.
TEST_F(PageEntries, AFailedCopyGivesTheMarkerText)
{
    struct Case {
        const char* name;
        int saveMode;
        int albumMode;
        bool fullDisk;
        bool imageExists;
        std::string marker;
    };
    // The third case needs a book that does not link, mode 1, because a linking one would refer to
    // the image without trying to copy it.
    const Case cases[] = {
        {"no room for a packaged copy", 4, 4, true, true, "ErrorSaveDiskfull"},
        {"a packaged image that cannot be copied", 4, 4, false, false, "ErrorCreateData"},
        {"a linked image that cannot be copied", 3, 1, false, false, "ErrorCreateData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::sandboxDir() + "/decorations/p.png";
        // The previous case may have created the file, and two cases depend on its absence.
        QFile::remove(path);
        if (c.imageExists)
            image("p.png");
        m_album.mode = c.albumMode;
        FullDiskDecorationProject full;
        CProject plain;
        CProject& engine = c.fullDisk ? static_cast<CProject&>(full) : plain;
        engine.m_nSaveMode = c.saveMode;
        engine.AddDecoration(path.toStdString(), CTKRDecoration::kSloppyBorder, 0, false);
        // A page of its own for each round, hiding the fixture's page, so that boxes do not pile
        // up from case to case.
        TKRPageObject page(0, pagefixtures::pageInfo(), nullptr);
        // Black equals the tint 0 registered above; with another colour the box would match no
        // record and no copy would be tried.
        page.addObjectNotUpdate(decoratedboxes::decoratedBox(path, ColorRGB(0, 0, 0), {}));
        EXPECT_EQ(engine.CreateSlopyBorderDataForPageData(staging(), CProject::kEventSavePageFile, page), c.marker);
    }
}

// ---- reading the sets back ----

namespace {

// A set document of the body's entries, stamped with its checksum.
QByteArray setDocument(bool sloppyBorder, const QByteArray& body)
{
    // The checksum attribute first holds a fixed constant, which the stamping below replaces.
    // Stamping therefore has to come last, after the body is in place.
    const QByteArray root = sloppyBorder ? "sloppy-border-set" : "mask-set";
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " checksum=\""
                          + QByteArray(foundation::kXmlChecksumConstant) + "\">\n" + body + "</" + root + ">\n";
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(document));
    return document;
}

QByteArray maskEntry(int index, const QByteArray& data)
{
    return "  <mask index=\"" + QByteArray::number(index) + "\">\n    " + data + "\n  </mask>\n";
}

// A negative split count means the real number of chunks. Passing another value lets the attribute
// disagree with the values that follow.
QByteArray embeddedData(const QByteArray& name, const QByteArrayList& chunks, int splitCount = -1)
{
    QByteArray data = "<data format-type=\"base64\" name=\"" + name + "\" template=\"false\" split-count=\""
                      + QByteArray::number(splitCount < 0 ? chunks.size() : splitCount) + "\">\n";
    // Element names count from 1 while the list counts from 0.
    for (int i = 0; i < chunks.size(); ++i)
        data += "<value_" + QByteArray::number(i + 1) + ">" + chunks[i] + "</value_" + QByteArray::number(i + 1)
                + ">\n";
    return data + "</data>";
}

// Name and value go in unescaped, so callers pass text that is already valid inside an attribute.
QByteArray pathData(const QByteArray& name, const QByteArray& value)
{
    return "<data format-type=\"filepath\" name=\"" + name + "\" template=\"false\" split-count=\"0\" value=\""
           + value + "\"/>";
}

class DecorationSetReading : public ::testing::Test {
protected:
    // Opening a project makes the cache folder before any section is read.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(project::GetUserDirectory(4)))); }
    static QString sectionPath() { return testsupport::sandboxDir() + "/section"; }

    // Reads the document (or a size given for it) as a section of a file of that version.
    bool read(const QByteArray& document, bool sloppyBorder, quint8 version = 28, qint64 size = -1)
    {
        EXPECT_TRUE(testsupport::writeFile(sectionPath(), document));
        const int fd = ::open(qPrintable(sectionPath()), O_RDONLY);
        EXPECT_GE(fd, 0);
        // Masks and borders use different set types with a common base, and version and folder are
        // set through that base. They steer how values are interpreted, so they must be in place
        // before the reading starts.
        CTKRXmlDecorationSet& set = sloppyBorder ? static_cast<CTKRXmlDecorationSet&>(m_engine.m_slopyBorderData)
                                                 : m_engine.m_stencilData;
        set.version = version;
        // Packaged images are looked up below this folder, so a value /Book/Mask/x.png means
        // project/Book/Mask/x.png in the sandbox.
        set.folderPath = testsupport::sandboxDir().toStdString() + "/project";
        // A size of -1 stands for the document's true length; the tests for bad sections pass
        // other sizes.
        const bool done = sloppyBorder ? m_engine.SetSlopyBorderData(fd, quint64(size < 0 ? document.size() : size))
                                       : m_engine.SetStencilData(fd, quint64(size < 0 ? document.size() : size));
        ::close(fd);
        return done;
    }

    CProject m_engine;
};

} // namespace

TEST_F(DecorationSetReading, WrittenSetsReadBackIntoTheEngineLists)
{
    // The two images differ in length, so a mix-up of the lists would show in the final
    // comparison.
    const QByteArray mask = bytesOf(5000);
    const QByteArray border = bytesOf(300);
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/m.png", mask));
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/b.png", border));
    CProject writer;
    writer.m_nSaveMode = 1;
    writer.AddDecoration((testsupport::sandboxDir() + "/m.png").toStdString(), CTKRDecoration::kMask, 0, false);
    // Colour and template flag are given values other than their defaults, so that losing them on
    // the way would be noticed.
    writer.AddDecoration((testsupport::sandboxDir() + "/b.png").toStdString(), CTKRDecoration::kSloppyBorder,
                         0x0080FF, true);
    for (const bool sloppyBorder : {false, true}) {
        SCOPED_TRACE(sloppyBorder ? "sloppy borders" : "masks");
        const int fd = ::open(qPrintable(sectionPath()), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const qint64 size = sloppyBorder ? writer.SaveSlopyBorderData("", fd) : writer.SaveStencilData("", fd);
        ::close(fd);
        ASSERT_GT(size, 0);
        m_engine.m_nSaveMode = 1;
        ASSERT_TRUE(read(testsupport::readFile(sectionPath()), sloppyBorder));
        // The reader is a second engine and its lists start out empty, so the one element found
        // comes from the document.
        const CProject::DecorationList& list = sloppyBorder ? m_engine.m_slopyArray : m_engine.m_stencilArray;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->index, 0);
        EXPECT_EQ(list[0]->kind, sloppyBorder ? CTKRDecoration::kSloppyBorder : CTKRDecoration::kMask);
        // The tint is written as FF8000 and turned round again on reading. Masks carry no colour
        // and come back as 0.
        EXPECT_EQ(list[0]->color, sloppyBorder ? 0x0080FFu : 0u);
        EXPECT_EQ(list[0]->isTemplate, sloppyBorder);
        // The image does not return to its old path: it is unpacked into a file in the cache
        // folder that keeps just the extension.
        EXPECT_TRUE(list[0]->filePath.starts_with(project::GetUserDirectory(4) + "/"));
        EXPECT_TRUE(list[0]->filePath.ends_with(".png"));
        EXPECT_EQ(testsupport::readFile(QString::fromStdString(list[0]->filePath)), sloppyBorder ? border : mask);
    }
}

TEST_F(DecorationSetReading, EmbeddedImagesByVersionChunkOrderAndOwnFiles)
{
    m_engine.m_nSaveMode = 1;
    const QByteArray image = bytesOf(40);
    const QByteArray b64 = image.toBase64();
    // Version 16 carries the image in "value" itself.
    const QByteArray old = "<data format-type=\"base64\" name=\"old.png\" template=\"false\" value=\"" + b64 + "\"/>";
    // The list is not cleared between reads: this entry stays at position 0 and the four of the
    // next document follow behind it.
    ASSERT_TRUE(read(setDocument(false, maskEntry(0, old)), false, 16));
    // Chunks numbered 2 then 1 are joined as they come; the same image twice
    // goes into two files; a split count of 0 gives no image.
    const QByteArray chunked = "<data format-type=\"base64\" name=\"c\" template=\"false\" split-count=\"2\">\n"
                               "<value_2>" + b64.left(20) + "</value_2>\n<value_1>" + b64.mid(20)
                               + "</value_1>\n</data>";
    ASSERT_TRUE(read(setDocument(false, maskEntry(1, chunked) + maskEntry(2, embeddedData("d.png", {b64}))
                                            + maskEntry(3, embeddedData("e.png", {b64}))
                                            + maskEntry(4, embeddedData("f.png", {b64}, 0))),
                     false));
    const CProject::DecorationList& list = m_engine.m_stencilArray;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(testsupport::readFile(QString::fromStdString(list[0]->filePath)), image);
    EXPECT_TRUE(list[0]->filePath.ends_with(".png"));
    EXPECT_EQ(list[1]->index, 1);
    // The stored name c has no extension, so the unpacked file gets none either.
    EXPECT_EQ(project::Util::PathExtension(list[1]->filePath), "");
    // value_2 holds the first 20 of the 56 characters and stands first, so joining in document
    // order restores the image. Sorting by number would put the 36 others in front.
    EXPECT_EQ(testsupport::readFile(QString::fromStdString(list[1]->filePath)),
              QByteArray::fromBase64(b64.left(20) + b64.mid(20)));
    EXPECT_EQ(testsupport::readFile(QString::fromStdString(list[2]->filePath)), image);
    EXPECT_EQ(testsupport::readFile(QString::fromStdString(list[3]->filePath)), image);
    // Equal content does not lead to a shared file, so one decoration's image can change without
    // affecting the other.
    EXPECT_NE(list[2]->filePath, list[3]->filePath);
    // The entry does contain a value, but the split count of 0 outweighs it. The decoration itself
    // stays in the list.
    EXPECT_TRUE(list[4]->filePath.empty());
    EXPECT_TRUE(list[4]->base64Text.empty());
}

TEST_F(DecorationSetReading, LinkedAndPackagedImages)
{
    const std::string root = TKRUtils::appUserRootFolderPath().toStdString();
    struct Case {
        const char* name;
        qint32 saveMode;
        // The version matters for linked images: up to 22 the value is the path as written, from
        // 23 on the user root is put in front.
        quint8 version;
        QByteArray value;
        std::string expected; // "copy" for a cache copy
    } cases[] = {
        {"linked, version 22: the value as it stands", 3, 22, "/Mask/a.png", "/Mask/a.png"},
        {"linked, version 23: below the user root", 3, 23, "/Mask/a.png", root + "/Mask/a.png"},
        {"undetermined: the first entry says packaged", -1, 28, "/Book/Mask/Mask-1.png", "copy"},
        {"packaged image missing", 4, 28, "/Book/Mask/none.png", ""},
        {"packaged value leading out of the folder", 4, 28, "/../secret.png", ""},
    };
    const QByteArray image = bytesOf(64);
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/project/Book/Mask/Mask-1.png", image));
    // This file really exists one level above the project folder, so the empty result of the last
    // case comes from refusing to leave the folder and not from a missing file.
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/secret.png", image));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.m_stencilArray.clear();
        // The set remembers the save mode it worked out, so it is replaced together with the list;
        // otherwise the undetermined case could inherit an earlier answer.
        m_engine.m_stencilData = CTKRXmlStencilData();
        m_engine.m_nSaveMode = c.saveMode;
        ASSERT_TRUE(read(setDocument(false, maskEntry(7, pathData("Mask-1.png", c.value))), false, c.version));
        // An image that cannot be had does not fail the section: reading succeeds and the
        // decoration keeps its index, with an empty path.
        ASSERT_EQ(m_engine.m_stencilArray.size(), 1u);
        const CTKRDecoration& mask = *m_engine.m_stencilArray[0];
        EXPECT_EQ(mask.index, 7);
        if (c.expected == "copy") {
            // The engine's mode was -1 in this case, so the 4 was derived from the entry and is
            // kept in the set.
            EXPECT_EQ(m_engine.m_stencilData.saveMode, 4);
            EXPECT_TRUE(mask.filePath.starts_with(project::GetUserDirectory(4) + "/"));
            EXPECT_EQ(testsupport::readFile(QString::fromStdString(mask.filePath)), image);
        } else {
            EXPECT_EQ(mask.filePath, c.expected);
        }
    }
}

TEST_F(DecorationSetReading, SloppyBorderTintsAreReadRedFirst)
{
    m_engine.m_nSaveMode = 3;
    const QByteArray body = "  <sloppy-border index=\"0\" color=\"FF8000\">\n    " + pathData("s.png", "/x/s.png")
                            + "\n  </sloppy-border>\n  <sloppy-border index=\"1\" color=\"0080ff\">\n    "
                            + pathData("t.png", "/x/t.png") + "\n  </sloppy-border>\n";
    ASSERT_TRUE(read(setDocument(true, body), true, 22));
    ASSERT_EQ(m_engine.m_slopyArray.size(), 2u);
    // FF8000 is red FF, green 80, blue 00 and becomes 0x0080FF with red in the lowest byte. The
    // second tint, in small letters, shows that the case of the hex digits does not matter.
    EXPECT_EQ(m_engine.m_slopyArray[0]->color, 0x0080FFu);
    EXPECT_EQ(m_engine.m_slopyArray[1]->color, 0xFF8000u);
    EXPECT_EQ(m_engine.m_slopyArray[1]->kind, CTKRDecoration::kSloppyBorder);
    // Borders go into their own list and leave the masks alone.
    EXPECT_TRUE(m_engine.m_stencilArray.empty());
}

TEST_F(DecorationSetReading, BadSectionsAndEmptySets)
{
    m_engine.m_nSaveMode = 3;
    // Size 0: nothing is read, the set is absent.
    EXPECT_TRUE(read("", false, 28, 0));
    EXPECT_TRUE(m_engine.m_stencilArray.empty());
    // An absent set counts as success, so it must not leave an error text behind either.
    EXPECT_TRUE(m_engine.m_errorMessage.isEmpty());

    QByteArray document = setDocument(false, maskEntry(0, pathData("a", "/a")));
    // A size beyond the file's bytes is refused before anything is allocated.
    EXPECT_FALSE(read(document, false, 28, document.size() + 1));
    // A length no buffer could have: the call can return false in good order because the size is
    // held against the file first. The cast is needed as an int cannot be shifted by 62.
    EXPECT_FALSE(read(document, false, 28, qint64(1) << 62));
    // A changed byte fails the checksum.
    QByteArray changed = document;
    // Turns the value /a into ba. The length stays the same and the XML stays well-formed, so the
    // checksum alone can notice the change.
    changed[changed.indexOf("/a\"")] = 'b';
    EXPECT_FALSE(read(changed, false));
    EXPECT_EQ(m_engine.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
    EXPECT_TRUE(m_engine.m_stencilArray.empty());

    // A document that breaks off after a right checksum is refused whole, for
    // masks and sloppy borders alike: its complete entries are not kept either.
    for (const bool sloppyBorder : {false, true}) {
        SCOPED_TRACE(sloppyBorder);
        const QByteArray entry = sloppyBorder ? "sloppy-border" : "mask";
        // The first entry is complete, while the second contains an element that is not closed, so
        // the parser has already accepted one entry when it meets the error.
        QByteArray broken = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + entry + "-set checksum=\""
                            + QByteArray(foundation::kXmlChecksumConstant) + "\">\n  <" + entry
                            + " index=\"0\" color=\"FF0000\">\n    " + pathData("a", "/a") + "\n  </" + entry + ">\n  <"
                            + entry + " index=\"1\">\n    " + pathData("b", "/b") + "\n  <oops></" + entry + ">\n</"
                            + entry + "-set>\n";
        // Stamped after the damage was built in, so the checksum is right and the refusal must
        // come from the parser.
        ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(broken));
        // The previous failure left the same text here; without clearing it, the comparison below
        // would prove nothing.
        m_engine.m_errorMessage.clear();
        EXPECT_FALSE(read(broken, sloppyBorder, 22));
        EXPECT_EQ(m_engine.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
        // Both lists are checked in both rounds: entries parsed before the error may not reach the
        // engine, so they can be handed over only once the whole document has been read.
        EXPECT_TRUE(m_engine.m_stencilArray.empty());
        EXPECT_TRUE(m_engine.m_slopyArray.empty());
    }
}
