/*
 * Runs the file and folder helpers largely against real files: a test asks freshFolder for a root,
 * lays out its files there with writeFile and then questions the helpers about them. Checks on
 * typed names and extensions pass plain strings instead. The longer tests are tables of cases,
 * traced by name so that a failure points to its row. The last test works in the user's root
 * folder and has to create that folder first.
 */
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/TemporaryFolder.h"

#include "FileFixtures.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

using filefixtures::freshFolder;
using filefixtures::posixMode;
using filefixtures::writeFile;

TEST(FileOperations, MakeDirectoryCreatesEveryMissingFolder)
{
    const QString root = freshFolder(QStringLiteral("mkdir"));
    EXPECT_TRUE(TKRUtils::makeDirectory(root + QStringLiteral("/b/c")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/b/c")).isDir());

    // An existing path answers yes and is left alone, even when it is a file.
    writeFile(root + QStringLiteral("/file"), "x");
    EXPECT_TRUE(TKRUtils::makeDirectory(root + QStringLiteral("/file")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/file")).isFile());
    // A file in the way of a folder to create fails.
    EXPECT_FALSE(TKRUtils::makeDirectory(root + QStringLiteral("/file/sub")));

    // The last component is taken as a file name and not created: d and d/e appear, photo.jpg does
    // not.
    EXPECT_TRUE(TKRUtils::makeDirectoryFromFilePath(root + QStringLiteral("/d/e/photo.jpg")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/d/e")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/d/e/photo.jpg")));
}

TEST(FileOperations, DeleteDirectoryRemovesATreeButNotAFileNorALinkedFolder)
{
    const QString root = freshFolder(QStringLiteral("rmdir"));
    writeFile(root + QStringLiteral("/tree/a.txt"), "a");
    writeFile(root + QStringLiteral("/tree/sub/b.txt"), "b");
    writeFile(root + QStringLiteral("/outside/keep.txt"), "keep");
    // Following this link while deleting would take keep.txt with it; only the link itself may go.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/tree/link")));
    // The target /gone is not created, so an existence test that follows links says no for this
    // entry. It must still be removed, since a folder has to be empty before it can be deleted.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/tree/dangling")));

    EXPECT_FALSE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/tree/a.txt")));

    EXPECT_TRUE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/tree")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/outside/keep.txt")));
    EXPECT_FALSE(TKRUtils::deleteDirectory(root + QStringLiteral("/tree")));
}

TEST(FileOperations, RenameAndFreeSpace)
{
    const QString root = freshFolder(QStringLiteral("space"));
    writeFile(root + QStringLiteral("/small"), QByteArray(1000, 'x'));
    EXPECT_TRUE(TKRUtils::renameFrom(root + QStringLiteral("/small"), root + QStringLiteral("/renamed")));
    EXPECT_FALSE(TKRUtils::renameFrom(root + QStringLiteral("/small"), root + QStringLiteral("/again")));

    // The destination does not exist yet: its nearest existing folder decides.
    const QString destination = root + QStringLiteral("/not/yet/there/book.vd2");
    EXPECT_TRUE(TKRUtils::checkDirectoryFreeSizeOfFileData(destination, root + QStringLiteral("/renamed")));

    // A sparse file far larger than the disk.
    QFile huge(root + QStringLiteral("/huge"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Setting the length writes no data, so the file takes hardly any space where sparse files are
    // supported. The cast comes before the shift because 1 << 43 overflows an int.
    if (!huge.resize(qint64(1) << 43))
        GTEST_SKIP() << "this file system takes no sparse file of 8 TiB";
    huge.close();
    // The answer has to follow the file's length of 8 TiB, not the few blocks it occupies.
    EXPECT_FALSE(TKRUtils::checkDirectoryFreeSizeOfFileData(destination, huge.fileName()));
    QFile::remove(huge.fileName());
}

TEST(FileOperations, TemporaryAndCacheNames)
{
    // Upper-case hex in groups of 8, 4, 4, 4 and 12 with four dashes, 36 characters in all. The
    // anchors make stray characters before or after the id fail.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(TKRUtils::stringWithUUID()).hasMatch());
    EXPECT_NE(TKRUtils::stringWithUUID(), TKRUtils::stringWithUUID());

    const QString folder = platform::TemporaryFolder::path() + QLatin1Char('/');
    const QString icc = TKRUtils::tempFilePath(QStringLiteral("icc"));
    ASSERT_TRUE(icc.startsWith(folder));
    EXPECT_TRUE(icc.endsWith(QStringLiteral(".icc")));
    EXPECT_TRUE(uuid.match(icc.mid(folder.size()).chopped(4)).hasMatch());
    const QString bare = TKRUtils::tempFilePath();
    // Without an extension the name is the bare id; the $ of the pattern would reject a trailing
    // dot.
    EXPECT_TRUE(uuid.match(bare.mid(folder.size())).hasMatch()) << qPrintable(bare);
}

TEST(FileOperations, TypedNamesAreChecked)
{
    for (const char* refused : {".hidden", "a:b", "a/b", "a*b", "a\"b", "a<b", "a>b", "a?b", "a|b", "a\\b"})
        EXPECT_FALSE(TKRUtils::checkInputString(QString::fromUtf8(refused))) << refused;
    // The yen sign is refused along with the backslash, whose place it takes in Japanese character
    // sets.
    EXPECT_FALSE(TKRUtils::checkInputString(QStringLiteral("a\u00A5b")));
    // A dot is refused at the start of a name but not inside it, so "a.b" passes. The empty string
    // passes too, so a caller that needs a name has to check for that itself.
    for (const char* accepted : {"My book 1", "", "a.b", "写真"})
        EXPECT_TRUE(TKRUtils::checkInputString(QString::fromUtf8(accepted))) << accepted;

    // Slashes separate components here, and a trailing one is accepted. The dot rule holds inside
    // the path as well, so ".cache" in the middle is enough to refuse it.
    EXPECT_TRUE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/My book/")));
    EXPECT_FALSE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/.cache/x")));
    EXPECT_FALSE(TKRUtils::checkFolderAndFilePath(QStringLiteral("/Users/me/a:b")));
}

TEST(FileOperations, LastPathComponent)
{
    // Trailing and doubled slashes do not yield an empty component: "/a//b//" gives "b". The root
    // gives "/" and an empty path an empty string.
    const struct {
        const char* path;
        const char* last;
    } cases[] = {
        {"/a/b/photo.jpg", "photo.jpg"}, {"/a/b/", "b"}, {"/a//b//", "b"}, {"name", "name"}, {"/", "/"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(foundation::lastPathComponent(QString::fromUtf8(c.path)), QString::fromUtf8(c.last));
    }
}

TEST(FileOperations, DocumentExtensions)
{
    // Modes 1 and 2 share ".vdpage", so a page's extension alone does not tell the two apart.
    const struct {
        int mode;
        const char* project;
        const char* page;
    } modes[] = {{1, ".vd2", ".vdpage"}, {2, ".vd2m", ".vdpage"}, {3, ".vd2l", ".vdpagel"}, {4, ".vd2p", ".vdpagep"}};
    for (const auto& m : modes) {
        EXPECT_EQ(TKRUtils::getProjectXtension(m.mode), QLatin1String(m.project));
        EXPECT_EQ(TKRUtils::getPageXtension(m.mode), QLatin1String(m.page));
    }
    // Outside 1 to 4 the result is a null string; isNull is stricter than isEmpty, which an empty
    // literal would pass.
    EXPECT_TRUE(TKRUtils::getProjectXtension(0).isNull());
    EXPECT_TRUE(TKRUtils::getProjectXtension(5).isNull());

    // One known extension is removed, in any letter case, and from the end of the path only:
    // "/b/x.vd2.vd2l" becomes "/b/x.vd2" and the folder "/b.vd2" keeps its name. ".vdpagetpl"
    // begins like a page extension but is not one, so it stays.
    const struct {
        const char* in;
        const char* out;
    } paths[] = {
        {"/b/book.VD2M", "/b/book"},          {"/b/book.vd2", "/b/book"},
        {"/b/t.vd2template", "/b/t"},         {"/b/p.vdpagel", "/b/p"},
        {"/b/p.VdPageP", "/b/p"},             {"/b/page.vdpagetpl", "/b/page.vdpagetpl"},
        {"/b/photo.jpg", "/b/photo.jpg"},     {"/b.vd2/book", "/b.vd2/book"},
        {"/b/x.vd2.vd2l", "/b/x.vd2"},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.in);
        EXPECT_EQ(TKRUtils::deleteTKRFileExtension(QString::fromUtf8(p.in)), QLatin1String(p.out));
    }
}

TEST(FileOperations, FileTypesByNameAndByContent)
{
    const QString root = freshFolder(QStringLiteral("types"));
    const auto encoded = [](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The lambda returns a value, so ASSERT_TRUE, which returns without one, would not compile
        // here.
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    };
    const QByteArray jpeg = encoded("JPEG");
    writeFile(root + QStringLiteral("/scan.dat"), encoded("TIFF"));
    writeFile(root + QStringLiteral("/really-jpeg.png"), jpeg);
    writeFile(root + QStringLiteral("/photo.jpg"), jpeg);
    // The length is given because the data has a NUL after "8BPS", where a plain C string would
    // end.
    writeFile(root + QStringLiteral("/layers.psd"), QByteArray("8BPS\x00\x01", 6) + QByteArray(40, '\0'));
    writeFile(root + QStringLiteral("/notes.txt"), "plain text\n");
    writeFile(root + QStringLiteral("/doc.pdf"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    writeFile(root + QStringLiteral("/book.VD2M"), "x");
    writeFile(root + QStringLiteral("/page.vdpagel"), "x");
    writeFile(root + QStringLiteral("/t.vd2template"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/photo.jpg"), root + QStringLiteral("/alias")));

    EXPECT_TRUE(TKRUtils::getUti(QString()).isEmpty());
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/layers.psd")));
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/photo.jpg")));
    EXPECT_TRUE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/alias")));
    EXPECT_FALSE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/notes.txt")));
    // Given the type the database gives the file, the same answer; a project's
    // name wins over picture content.
    writeFile(root + QStringLiteral("/jpeg-inside.vd2"), jpeg);
    for (const char* name : {"/layers.psd", "/photo.jpg", "/alias", "/notes.txt", "/really-jpeg.png", "/scan.dat",
                             "/jpeg-inside.vd2", "/book.VD2M"}) {
        SCOPED_TRACE(name);
        const QString path = root + QString::fromLatin1(name);
        // canonicalFilePath resolves the link, so /alias is looked up as photo.jpg.
        const QString type = QMimeDatabase().mimeTypeForFile(QFileInfo(path).canonicalFilePath()).name();
        EXPECT_EQ(TKRUtils::isImageFileOfMimeType(path, type), TKRUtils::isImageFileWithUti(path));
    }
    EXPECT_FALSE(TKRUtils::isImageFileWithUti(root + QStringLiteral("/jpeg-inside.vd2")));
    EXPECT_TRUE(TKRUtils::isPdfFileWithUti(root + QStringLiteral("/doc.pdf")));
    EXPECT_FALSE(TKRUtils::isPdfFileWithUti(root + QStringLiteral("/photo.jpg")));

    // By content, whatever the name says.
    EXPECT_TRUE(TKRUtils::isJpegFileWithUti(root + QStringLiteral("/really-jpeg.png")));
    EXPECT_FALSE(TKRUtils::isTiffFileWithUti(root + QStringLiteral("/really-jpeg.png")));
    EXPECT_TRUE(TKRUtils::isTiffFileWithUti(root + QStringLiteral("/scan.dat")));
    EXPECT_FALSE(TKRUtils::isJpegFileWithUti(root + QStringLiteral("/scan.dat")));
    // Empty stands for both a readable file that is no image and a file that isn't there; a name
    // ending in .jpg does not help.
    EXPECT_TRUE(TKRUtils::getUtiForImage(root + QStringLiteral("/notes.txt")).isEmpty());
    EXPECT_TRUE(TKRUtils::getUtiForImage(root + QStringLiteral("/missing.jpg")).isEmpty());

    EXPECT_TRUE(TKRUtils::isTKR2ProjectFileWithUti(root + QStringLiteral("/book.VD2M")));
    EXPECT_TRUE(TKRUtils::isTKR2PageFileWithUti(root + QStringLiteral("/page.vdpagel")));
    EXPECT_TRUE(TKRUtils::isTKR2TemplateProjectFileWithUti(root + QStringLiteral("/t.vd2template")));
    EXPECT_FALSE(TKRUtils::isTKR2ProjectFileWithUti(root + QStringLiteral("/page.vdpagel")));

    // The names differ but mean the same format: one is a MIME type, the other an identifier in
    // reversed-domain form.
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("image/vnd.adobe.photoshop"),
                                     QStringLiteral("com.adobe.photoshop-image")));
    // The match runs one way. C source is a kind of plain text in the MIME database, but plain
    // text is not C source, so the order of arguments matters.
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("text/x-csrc"), QStringLiteral("text/plain")));
    EXPECT_FALSE(TKRUtils::isMatchUti(QStringLiteral("text/plain"), QStringLiteral("text/x-csrc")));
    EXPECT_FALSE(TKRUtils::isMatchUti(QStringLiteral("image/png"), QStringList{}));
    EXPECT_TRUE(TKRUtils::isMatchUti(QStringLiteral("image/png"),
                                     QStringList{QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
}

TEST(FileOperations, DefinitionFileVersionScan)
{
    const QString root = freshFolder(QStringLiteral("versions"));
    // The scan takes 256 bytes at a time and needs the id and, after it, the version in the same
    // chunk. In plain.xml the prolog's version="1.0" stands before the id and is passed over. In
    // split.xml the tag start is 12 characters long, so 244 spaces fill the chunk and version
    // falls into the next.
    const struct {
        const char* name;
        QByteArray content;
        bool ok;
        const char* id;
        const char* version;
    } cases[] = {
        {"plain.xml", "<?xml version=\"1.0\"?>\n<bookindex id=\"BOOKIDX\" version=\"2.3.1\">", true, "BOOKIDX", "2.3.1"},
        // version before id in the first chunk: no "version" follows the id there.
        {"reversed.xml", "<?xml version=\"1.0\"?><definition version=\"4\" id=\"DEF\">", false, "", ""},
        {"no-id.xml", "<definition version=\"4\">", false, "", ""},
        {"open-quote.xml", "<definition id=\"DEF", false, "", ""},
        // The id's chunk ends before "version": the next chunk has no "id" of its own.
        {"split.xml", "<spec id=\"S\"" + QByteArray(256 - 12, ' ') + " version=\"1\">", false, "", ""},
        // A later chunk with both counts.
        {"later.xml", QByteArray(256, ' ') + "<spec id=\"L\" version=\"9\">", true, "L", "9"},
        {"empty.xml", "", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.content);
        QString id, version;
        EXPECT_EQ(TKRUtils::getXmlFileVersion(path, &id, &version), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, QLatin1String(c.id));
            EXPECT_EQ(version, QLatin1String(c.version));
        }
    }
    EXPECT_FALSE(TKRUtils::getXmlFileVersion(root + QStringLiteral("/missing.xml"), nullptr, nullptr));
}

TEST(FileOperations, DefinitionFolderKeepsTheFirstOfAnIdWhileItsChecksumHolds)
{
    const QString root = freshFolder(QStringLiteral("definitions"));
    // Writes a definition carrying its own checksum. An invalid one is changed after stamping, so
    // the stored sum no longer fits the content.
    const auto definition = [](const QString& path, const char* id, const char* version, bool valid) {
        QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<spec id=\"") + id
            + "\" version=\"" + version + "\" checksum=\"" + foundation::kXmlChecksumConstant + "\">\n<page/>\n</spec>\n";
        ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(xml));
        if (!valid)
            xml.replace("<page/>", "<page changed=\"1\"/>");
        writeFile(path, xml);
    };
    // In listing order a.xml comes before b.xml.
    definition(root + QStringLiteral("/valid-first/a.xml"), "SPEC", "1", true);
    definition(root + QStringLiteral("/valid-first/b.xml"), "SPEC", "2", true);
    definition(root + QStringLiteral("/invalid-first/a.xml"), "SPEC", "1", false);
    definition(root + QStringLiteral("/invalid-first/b.xml"), "SPEC", "2", true);
    definition(root + QStringLiteral("/invalid-first/sub/C.XML"), "INDEX", "7.1", false);
    definition(root + QStringLiteral("/invalid-first/sub/d.txt"), "TEXT", "1", true);

    // Both files are valid and share an id, so the first listed stays although b.xml has the
    // higher version.
    const QVariantMap first = TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/valid-first"));
    EXPECT_EQ(first.value(QStringLiteral("SPEC")).toMap(),
              (QVariantMap{{QStringLiteral("file_path"), root + QStringLiteral("/valid-first/a.xml")},
                           {QStringLiteral("file_version"), QStringLiteral("1")}}));

    // SPEC moves on to b.xml because the checksum of a.xml fails. INDEX has no rival, so it is
    // reported in spite of its bad checksum. The scan enters subfolders and takes .XML in
    // capitals, while d.txt is passed over although its content is valid.
    const QVariantMap later = TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/invalid-first"));
    EXPECT_EQ(later.keys(), (QStringList{QStringLiteral("INDEX"), QStringLiteral("SPEC")}));
    EXPECT_EQ(later.value(QStringLiteral("SPEC")).toMap().value(QStringLiteral("file_version")), QStringLiteral("2"));
    EXPECT_EQ(later.value(QStringLiteral("INDEX")).toMap().value(QStringLiteral("file_path")),
              root + QStringLiteral("/invalid-first/sub/C.XML"));
    EXPECT_TRUE(TKRUtils::getXmlFileVersionForDirectory(root + QStringLiteral("/missing")).isEmpty());
}

TEST(FileOperations, ReadJsonFileTakesFragmentsAndRefusesTheRest)
{
    const QString root = freshFolder(QStringLiteral("json"));
    // A file must hold exactly one JSON value, which may be a bare number, string or null. "1, 2"
    // has to fail even though it becomes a valid array once brackets are put round it. The lone
    // byte E9 in latin1.json is not valid UTF-8.
    const struct {
        const char* name;
        QByteArray content;
        bool ok;
    } cases[] = {
        {"number.json", "42", true},       {"string.json", " \"text\"\n", true},
        {"object.json", "{\"a\": [1, 2]}", true}, {"null.json", "null", true},
        {"two.json", "1, 2", false},       {"trailing.json", "1,", false},
        {"broken.json", "{\"a\": ", false}, {"empty.json", "", false},
        {"escape.json", "1] [2", false},   {"latin1.json", "\"caf\xE9\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.content);
        EXPECT_EQ(TKRUtils::readJsonFile(path).has_value(), c.ok);
    }
    EXPECT_EQ(TKRUtils::readJsonFile(root + QStringLiteral("/number.json"))->toInt(), 42);
    EXPECT_EQ(TKRUtils::readJsonFile(root + QStringLiteral("/string.json"))->toString(), QStringLiteral("text"));
    // JSON null is a successful read: the optional holds a value, and that value is null. An empty
    // optional means the read failed.
    EXPECT_TRUE(TKRUtils::readJsonFile(root + QStringLiteral("/null.json"))->isNull());
    EXPECT_FALSE(TKRUtils::readJsonFile(root + QStringLiteral("/missing.json")).has_value());
    EXPECT_FALSE(TKRUtils::readJsonFile(QString()).has_value());
}

TEST(FileOperationsInUserRoot, CacheFilePathNamesAFreshFileInTheCacheFolder)
{
    ASSERT_TRUE(TKRUtils::makeDirectory(TKRUtils::appUserRootFolderPath()));
    const QString folder = TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache/");
    const QString pxv = TKRUtils::cacheFilePath(QStringLiteral("pxv"));
    EXPECT_TRUE(pxv.startsWith(folder));
    // 36 characters of id plus 4 for ".pxv"; without an extension the id stands alone, with no
    // dot.
    EXPECT_EQ(pxv.size(), folder.size() + 36 + 4);
    // The folder has to exist once a name is handed out, so that a caller can write there at once.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(TKRUtils::cacheFilePath().size(), folder.size() + 36);
}
