/*
 * Feeds hand-built XML pages to CTKRXmlPageData and checks the record and the image files that
 * come out. The builder functions wrap small fragments into a project page or a page file;
 * PageReader::read() then sets the payload mode, version and folder on the record and the event
 * code in the static CProject::m_nEventType before it calls ReadXMLFile(). Those four inputs
 * decide which sections are read and where an image comes from. Embedded and packaged images end
 * up as files in the cache folder, so the tests compare file contents and not generated names. The
 * later tests cover paths that leave the folder, odd values, repeated sections, cut documents and
 * malformed base64.
 */
#include "project/TKRXmlPageDataParserDelegate.h"

#include "TestSupport.h"
#include "foundation/TKRBase64.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_folders.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "project/CProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

// The event code selects what a parse takes in: kOpen reads the organizer and proof sets,
// kPageFile the book and its decorations, and kPageCopy the guide origin and display. The same
// document can therefore give different records.
constexpr qint64 kOpen = CProject::kEventOpenProject;
constexpr qint64 kPageFile = CProject::kEventLoadPageFile;
constexpr qint64 kPageCopy = CProject::kEventPageCopy;
constexpr qint64 kDefaultPage = CProject::kEventDefaultPage;

QByteArray base64(const QByteArray& bytes)
{
    return foundation::base64Encode(bytes.constData(), bytes.size());
}

// A page document of the project shape around the page's children.
QByteArray projectPage(const QByteArray& children)
{
    // The children go inside the page element, so callers pass complete sections such as an
    // object-set. The ids P-7 and F-7 are the ones the tests look for in the record.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<VuzavUzodZoriv version=\"1.0\" checksum=\"0\">\n"
           "    <page pageID=\"P-7\" fileID=\"F-7\">\n"
        + children + "  </page>\n</VuzavUzodZoriv>\n";
}

// The page-file shape: "book" around the page and the page's decoration sets.
QByteArray pageFile(const QByteArray& children, const QByteArray& sloppyBorders = {}, const QByteArray& masks = {})
{
    // The decoration sets follow the page inside the book, so the reader meets them after the
    // page's objects have ended. Left out, they are still written as empty sets.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<VuzavUzodZoriv version=\"1.0\" checksum=\"0\">\n"
           "  <book fileID=\"B-1\" booktype=\"bdp\" size=\"a4\" page=\"p24\" finish=\"matt\" colorspace=\"rgb\">\n"
           "    <page pageID=\"P-7\" fileID=\"F-7\">\n"
        + children + "    </page>\n    <sloppy-border-set>\n" + sloppyBorders + "    </sloppy-border-set>\n"
        + "    <mask-set>\n" + masks + "    </mask-set>\n  </book>\n</VuzavUzodZoriv>\n";
}

QByteArray objectSet(const QByteArray& objects)
{
    return "      <object-set>\n" + objects + "      </object-set>\n";
}

// A photo box (or illustration) holding only its picture.
QByteArray pictureObject(const QByteArray& dataElement, const QByteArray& type = "image")
{
    // The index is 0 for each object built here, even when several are joined into one set; the
    // tests go by the order in the record's list. The default type "image" reads back as a photo
    // box.
    return "      <object index=\"0\" description=\"false\" type=\"" + type
        + "\" left=\"0\" top=\"0\" right=\"100\" bottom=\"100\" rotate=\"0.0\" lock=\"false\">\n" + dataElement
        + "      </object>\n";
}

// Stands in for the current album where a test needs one. The save mode is its one real answer;
// the observing and thumbnail calls do nothing, and thumbImage() returns a null image.
class FakeAlbum : public ObjectsAlbumServices {
public:
    explicit FakeAlbum(int mode) : m_mode(mode) {}
    void addObservedPath(const QString&) override {}
    void removeObservedPath(const QString&) override {}
    QImage thumbImage(const QString&) const override { return {}; }
    void addThumbImage(const QImage&, const QString&) override {}
    int saveMode() const override { return m_mode; }

private:
    int m_mode;
};

// Gives the tests a user root folder, a folder to read from and a short way to run a parse. Its
// helpers are static and keep no state of their own; what a parse leaves behind is the static
// event type and the files in the cache folder.
class PageReader : public ::testing::Test {
protected:
    // The launch makes the user root; the cache folder goes inside it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(TKRUtils::appUserRootFolderPath())); }
    // The event type is static and outlives the test, so without this reset the next one would
    // start with the code of the last parse.
    void TearDown() override { CProject::m_nEventType = 0; }

    // The folder of the file being read; packaged images lie in "Trip" below it.
    static QString folder() { return testsupport::sandboxDir() + "/a/books"; }

    // whole: whether the document parses to its end (the reader's answer).
    static CTKRXmlPageData read(qint64 code, qint32 mode, int version, const QByteArray& document, bool whole = true)
    {
        // Starts from a fresh record and sets what the reader needs before the parse. Mode -1
        // means not yet decided: the reader then settles it from the document, or needs none, as
        // with a page copy.
        CTKRXmlPageData page;
        page.payloadMode = mode;
        page.version = quint8(version);
        page.folderPath = folder().toStdString();
        read(page, code, document, whole);
        return page;
    }

    // Parses into a record the caller already has and does not clear it, which lets a test read
    // twice into the same one. The event code has to be set before ReadXMLFile(), which is not
    // given it as an argument.
    static void read(CTKRXmlPageData& page, qint64 code, const QByteArray& document, bool whole = true)
    {
        CProject::m_nEventType = code;
        EXPECT_EQ(page.ReadXMLFile(document), whole);
    }

    static QStringList cacheFiles()
    {
        // Bare file names without their folder, good for counting and for checking that nothing
        // was written.
        return QDir(TKRCacheData::cacheFolderPath()).entryList(QDir::Files);
    }

    static bool inCache(const std::string& path)
    {
        return TKRCacheData::isInCacheFolder(QString::fromStdString(path));
    }

    static QByteArray contents(const std::string& path) { return testsupport::readFile(QString::fromStdString(path)); }
};

// Every object kind with every effect, as a whole-project save writes one page.
const QByteArray kPhoto = "JPEG photo bytes \x01\x02\x03 of some length";
// Each picture has its own bytes, so an image decoded into the wrong holder shows up when the
// contents are compared.
const QByteArray kIllust = "PNG illustration";
const QByteArray kBoard = "board picture bytes";
const QByteArray kOrganizerPhoto = "organizer photo";

// Builds the large sample page shared by several tests. The photo and the illustration carry the
// five effects with opposite enable flags, the rectangle and the ellipse carry three of them, and
// the text and the line none. A flag or effect that leaks from one object into the next therefore
// changes a checked value.
QByteArray everyKindPage()
{
    const QByteArray photo = base64(kPhoto);
    const QByteArray board = base64(kBoard);
    // Chunks cut inside a four-character group.
    const qsizetype photoCut = 9;
    // Base64 groups have four characters: a cut at 6 leaves two of the second group for the next
    // chunk, and the photo's cut at 9 leaves three of the third. Decoding chunk by chunk would
    // spoil the bytes, so the reader has to join them first.
    const qsizetype boardCut = 6;
    // Colours are written as RRGGBB in upper and lower case, and some texts hold entities such as
    // &amp; that the parser must resolve. The rectangle and ellipse have indexes 4 and 5, the two
    // that the group at the end refers to.
    return projectPage(
        "      <whitebase>\n"
        "        <board format-type=\"base64\" original-path=\"/boards/wood &amp; stone.png\" name=\"P1.png\" "
        "template=\"false\" split-count=\"2\">\n"
        "<value_1>" + board.left(boardCut) + "</value_1>\n"
        "<value_2>" + board.mid(boardCut) + "</value_2>\n"
        "        </board>\n"
        "        <fill-area index=\"0\" bkcolor=\"FF8000\"/>\n"
        "        <fill-area index=\"1\" bkcolor=\"00ff10\"/>\n"
        "       </whitebase>\n"
        "      <object-set>\n"
        "      <object index=\"0\" description=\"false\" type=\"image\" left=\"1000\" top=\"-2000\" right=\"11000\" "
        "bottom=\"7000\" rotate=\"12.5\" lock=\"true\">\n"
        "        <data format-type=\"base64\" original-path=\"/photos/a.jpg\" name=\"P1-1.jpg\" split-count=\"2\" "
        "template=\"false\" autofit=\"true\" rasterization=\"false\" width=\"640\" height=\"480\">\n"
        "         <value_1>" + photo.left(photoCut) + "</value_1>\n"
        "         <value_2>" + photo.mid(photoCut) + "</value_2>\n"
        "        </data>\n"
        "        <locate X=\"-150\" Y=\"250\" rotate=\"90.0\" movable=\"false\" magnification=\"1.250\" top=\"180.0\"/>\n"
        "        <reverse horizontal=\"true\" vertical=\"false\"/>\n"
        "        <sloppy-border index=\"1\" original-path=\"/frames/f.png\"/>\n"
        "        <effect>\n"
        "          <dropshadow enable=\"true\" size=\"80\" length=\"12\" transparency=\"40\" diffusion=\"7\" rotate=\"-30\"/>\n"
        "          <keyline enable=\"false\" color=\"FF8000\" width=\"9\"/>\n"
        "          <tone enable=\"true\">\n"
        "            <color exposure=\"1\" saturation=\"2\" contrast=\"3\" sharpness=\"4\" gamma=\"1.25\" luminance=\"5\" "
        "hue=\"-6\" union=\"true\"/>\n"
        "            <channelmixer monochrome=\"false\">\n"
        "              <red r=\"90\" g=\"5\" b=\"5\"/>\n"
        "              <green r=\"1\" g=\"98\" b=\"1\"/>\n"
        "              <blue r=\"2\" g=\"3\" b=\"95\"/>\n"
        "              <gray r=\"30\" g=\"59\" b=\"11\"/>\n"
        "            </channelmixer>\n"
        "          </tone>\n"
        "          <overlay enable=\"true\" color=\"00ff10\" application=\"60\">\n"
        "            <gradation enable=\"true\" angle=\"45\" application=\"70\" fade-in=\"20\"/>\n"
        "          </overlay>\n"
        "          <transparency enable=\"false\" application=\"55\">\n"
        "            <gradation enable=\"false\" angle=\"-90\" application=\"80\" fade-in=\"90\"/>\n"
        "          </transparency>\n"
        "        </effect>\n"
        "      </object>\n"
        "      <object index=\"1\" description=\"false\" type=\"illust\" left=\"0\" top=\"0\" right=\"500\" "
        "bottom=\"400\" rotate=\"0.0\" lock=\"false\">\n"
        "        <data format-type=\"base64\" original-path=\"/Illust/star.png\" name=\"P1-2.png\" split-count=\"1\" "
        "template=\"true\" width=\"50\" height=\"40\">\n"
        "         <value_1>" + base64(kIllust) + "</value_1>\n"
        "        </data>\n"
        "        <locate X=\"0\" Y=\"0\" rotate=\"0.0\" movable=\"true\" magnification=\"1.000\" top=\"0.0\"/>\n"
        "        <color></color>\n"
        "        <reverse horizontal=\"false\" vertical=\"false\"/>\n"
        "        <effect>\n"
        "          <dropshadow enable=\"false\" size=\"100\" length=\"10\" transparency=\"50\" diffusion=\"5\" rotate=\"-45\"/>\n"
        "          <keyline enable=\"true\" color=\"0000FF\" width=\"3\"/>\n"
        "          <tone enable=\"false\">\n"
        "            <color exposure=\"0\" saturation=\"0\" contrast=\"0\" sharpness=\"0\" gamma=\"1.00\" luminance=\"0\" "
        "hue=\"0\" union=\"false\"/>\n"
        "            <channelmixer monochrome=\"true\">\n"
        "              <red r=\"100\" g=\"0\" b=\"0\"/>\n"
        "              <green r=\"0\" g=\"100\" b=\"0\"/>\n"
        "              <blue r=\"0\" g=\"0\" b=\"100\"/>\n"
        "              <gray r=\"100\" g=\"100\" b=\"100\"/>\n"
        "            </channelmixer>\n"
        "          </tone>\n"
        "          <overlay enable=\"false\" color=\"000000\" application=\"50\">\n"
        "            <gradation enable=\"false\" angle=\"-45\" application=\"100\" fade-in=\"0\"/>\n"
        "          </overlay>\n"
        "          <transparency enable=\"true\" application=\"30\">\n"
        "            <gradation enable=\"true\" angle=\"10\" application=\"20\" fade-in=\"40\"/>\n"
        "          </transparency>\n"
        "        </effect>\n"
        "      </object>\n"
        "      <object index=\"2\" description=\"true\" type=\"text\" left=\"100\" top=\"200\" right=\"300\" "
        "bottom=\"400\" rotate=\"-7.5\" lock=\"false\">\n"
        "        <text>Tom &amp; Jerry &lt;3\nsecond line</text>\n"
        "        <font name=\"Noto Sans\" size=\"11\" bold=\"true\" italic=\"false\" underline=\"true\"/>\n"
        "        <color>1A2B3C</color>\n"
        "        <kerning>-3</kerning>\n"
        "<equalspacing>true</equalspacing>\n"
        "        <texttype>vertical</texttype>\n"
        "        <textmode>bottom</textmode>\n"
        "        <reverse horizontal=\"false\" vertical=\"true\"/>\n"
        "      </object>\n"
        "      <object index=\"3\" description=\"false\" type=\"line\" left=\"10\" top=\"20\" right=\"110\" "
        "bottom=\"220\" rotate=\"0.0\" lock=\"false\">\n"
        "        <line beginx=\"10\" beginy=\"220\" endx=\"110\" endy=\"20\" width=\"4\"/>\n"
        "        <color>FFFFFF</color>\n"
        "        <reverse horizontal=\"true\" vertical=\"true\"/>\n"
        "      </object>\n"
        "      <object index=\"4\" description=\"false\" type=\"rectangle\" left=\"0\" top=\"0\" right=\"10\" "
        "bottom=\"10\" rotate=\"45.0\" lock=\"false\">\n"
        "        <color>00FF00</color>\n"
        "        <reverse horizontal=\"false\" vertical=\"false\"/>\n"
        "        <effect>\n"
        "          <dropshadow enable=\"true\" size=\"1\" length=\"2\" transparency=\"3\" diffusion=\"4\" rotate=\"5\"/>\n"
        "          <keyline enable=\"true\" color=\"ABCDEF\" width=\"2\"/>\n"
        "          <transparency enable=\"true\" application=\"10\">\n"
        "            <gradation enable=\"false\" angle=\"0\" application=\"0\" fade-in=\"0\"/>\n"
        "          </transparency>\n"
        "        </effect>\n"
        "      </object>\n"
        "      <object index=\"5\" description=\"false\" type=\"ellipse\" left=\"5\" top=\"5\" right=\"15\" "
        "bottom=\"25\" rotate=\"0.0\" lock=\"false\">\n"
        "        <color>0000FF</color>\n"
        "        <reverse horizontal=\"false\" vertical=\"false\"/>\n"
        "        <effect>\n"
        "          <dropshadow enable=\"false\" size=\"100\" length=\"10\" transparency=\"50\" diffusion=\"5\" rotate=\"-45\"/>\n"
        "          <keyline enable=\"false\" color=\"000000\" width=\"6\"/>\n"
        "          <transparency enable=\"false\" application=\"50\">\n"
        "            <gradation enable=\"false\" angle=\"-45\" application=\"100\" fade-in=\"100\"/>\n"
        "          </transparency>\n"
        "        </effect>\n"
        "      </object>\n"
        "      </object-set>\n"
        "      <organizer-set>\n"
        "\t\t\t<layout layout-path=\"/layouts/two.ini\"/>\n"
        "          <organizer index=\"0\" format-type=\"base64\" original-path=\"/photos/o.tif\" rotate=\"270\" "
        "split-count=\"1\">\n"
        "            <value_1>" + base64(kOrganizerPhoto) + "</value_1>\n"
        "          </organizer>\n"
        "      </organizer-set>\n"
        "      <guideline-set>\n"
        "      <guideline type=\"horizontal\" locate=\"15000\"/>\n"
        "      <guideline type=\"vertical\" locate=\"-250\"/>\n"
        "      </guideline-set>\n"
        "      <proof-set>\n"
        "      <proof update=\"true\" proof-num=\"3\" proof-time=\"20261201093000\" option=\"2\"/>\n"
        "       </proof-set>\n"
        "      <group-set>\n"
        "      <group rotate=\"15.0\" object-array=\"4,5\" left=\"0\" top=\"0\" right=\"15\" bottom=\"25\"/>\n"
        "      </group-set>\n");
}

TEST_F(PageReader, AWholePageReadsBackEveryObjectKindAndEffect)
{
    // Code kOpen with mode 1 and version 28: images are embedded, and the organizer and proof sets
    // are read as well.
    const CTKRXmlPageData page = read(kOpen, 1, 28, everyKindPage());

    EXPECT_EQ(page.pageID, "P-7");
    EXPECT_EQ(page.pageFileID, "F-7");
    EXPECT_EQ(page.bookFileID, ""); // only page files carry a book
    EXPECT_EQ(page.payloadMode, 1);
    EXPECT_EQ(page.board.originalPath, "/boards/wood & stone.png");
    EXPECT_TRUE(inCache(page.board.filePath));
    // The cache file keeps an extension that fits the image.
    EXPECT_TRUE(page.board.filePath.ends_with(".png"));
    EXPECT_EQ(contents(page.board.filePath), kBoard);
    // Colours are stored with red in the lowest byte: "FF8000" has red FF, green 80 and blue 00
    // and becomes 0x0080FF. Lower-case digits count as well, so "00ff10" gives 0x10FF00.
    EXPECT_EQ(page.fillAreaColors, std::vector<quint32>({0x0080FF, 0x10FF00}));

    ASSERT_EQ(page.objects.size(), 6u);
    const TTKRObjectData& photo = page.objects[0];
    EXPECT_EQ(photo.type, TTKRObjectData::kPhotoBox);
    // The document gives edges and the record a position with a size: from 1000 to 11000 is a
    // width of 10000, and from -2000 to 7000 a height of 9000.
    EXPECT_EQ(photo.rect, QRectF(1000, -2000, 10000, 9000));
    EXPECT_EQ(photo.rotate, 12.5);
    EXPECT_TRUE(photo.lock);
    EXPECT_FALSE(photo.description);
    EXPECT_EQ(photo.pict.originalPath, "/photos/a.jpg");
    EXPECT_EQ(contents(photo.pict.filePath), kPhoto);
    EXPECT_TRUE(photo.pict.filePath.ends_with(".jpg"));
    // The chunk texts are dropped once the image file is written, while the declared count stays
    // in the record.
    EXPECT_TRUE(photo.pict.chunks.isEmpty());
    EXPECT_EQ(photo.pict.splitCount, 2);
    // -1 marks a picture that does not come from an organizer entry.
    EXPECT_EQ(photo.pict.organizerIndex, -1);
    EXPECT_TRUE(photo.pict.autoFit);
    EXPECT_FALSE(photo.pict.rasterization);
    EXPECT_FALSE(photo.pict.isTemplate);
    EXPECT_EQ(photo.pict.width, 640);
    EXPECT_EQ(photo.pict.height, 480);
    // The locate element feeds several fields: X and Y become the offset, rotate the image's own
    // rotation, and the attribute called top the offset rotation, here 180.
    EXPECT_EQ(photo.pict.offset, QPointF(-150, 250));
    EXPECT_EQ(photo.pict.imageRotate, 90);
    EXPECT_FALSE(photo.pict.movable);
    EXPECT_EQ(photo.pict.magnification, 1.25);
    EXPECT_EQ(photo.pict.offsetRotate, 180);
    EXPECT_EQ(photo.reverse, TTKRObjectData::kReverseHorizontal);
    EXPECT_EQ(photo.pict.decorationKind, CTKRDecoration::kSloppyBorder);
    EXPECT_EQ(photo.pict.decorationIndex, 1);
    EXPECT_EQ(photo.pict.decorationOriginalPath, "/frames/f.png");
    EXPECT_TRUE(photo.dropShadow.enable);
    const DropShadowData& shadow = photo.dropShadow.param;
    // The values are compared as one list, so a mismatch prints the five numbers side by side and
    // shows at once if two were swapped.
    EXPECT_EQ(std::vector<qint64>({shadow.size, shadow.length, shadow.transparency, shadow.diffusion, shadow.rotate}),
              std::vector<qint64>({80, 12, 40, 7, -30}));
    EXPECT_FALSE(photo.keyLine.enable);
    // A disabled effect still has its parameters read, so switching it on later finds the saved
    // colour and width.
    EXPECT_EQ(photo.keyLine.param.color, 0x0080FFu);
    EXPECT_EQ(photo.keyLine.param.width, 9);
    EXPECT_TRUE(photo.effect.enable);
    const EffectData& tone = photo.effect.param;
    // The attribute named "union" ends up in the field unify, as 1 for true.
    EXPECT_EQ(std::vector<qint64>({tone.exposure, tone.saturation, tone.contrast, tone.sharpness, tone.luminance,
                                   tone.hue, tone.unify}),
              std::vector<qint64>({1, 2, 3, 4, 5, -6, 1}));
    EXPECT_EQ(tone.gamma, 1.25);
    EXPECT_EQ(tone.channelMix.monochrome, 0);
    // For red, green and blue the checks take each row's own channel, and for gray the three
    // weights, which here add up to 100.
    EXPECT_EQ(std::vector<qint64>({tone.channelMix.red.r, tone.channelMix.green.g, tone.channelMix.blue.b,
                                   tone.channelMix.gray.r, tone.channelMix.gray.g, tone.channelMix.gray.b}),
              std::vector<qint64>({90, 98, 95, 30, 59, 11}));
    EXPECT_TRUE(photo.overlay.enable);
    const OverlayData& overlay = photo.overlay.param;
    // The overlay and its nested gradation both have an attribute called application. They must
    // land in separate fields: 60 for the overlay and 70 for the gradation.
    EXPECT_EQ(std::vector<qint64>({overlay.gradation, qint64(overlay.color), overlay.application, overlay.angle,
                                   overlay.gradationApplication, overlay.fadeIn}),
              std::vector<qint64>({1, 0x10FF00, 60, 45, 70, 20}));
    EXPECT_FALSE(photo.transparent.enable);
    const TransparentData& transparent = photo.transparent.param;
    // The outer flag and the gradation's flag are both false here, yet the angle of -90 and the
    // other numbers are kept.
    EXPECT_EQ(std::vector<qint64>({transparent.gradation, transparent.application, transparent.angle,
                                   transparent.gradationApplication, transparent.fadeIn}),
              std::vector<qint64>({0, 55, -90, 80, 90}));

    const TTKRObjectData& illust = page.objects[1];
    EXPECT_EQ(illust.type, TTKRObjectData::kIllustration);
    EXPECT_EQ(contents(illust.pict.filePath), kIllust);
    EXPECT_TRUE(illust.pict.isTemplate);
    // The illustration has no autofit attribute and must not take over the true of the photo
    // before it. The same holds for the decoration further down: the photo had one, and this
    // object has to read -1.
    EXPECT_FALSE(illust.pict.autoFit);
    // An empty color element gives 0.
    EXPECT_EQ(illust.color, 0u);
    EXPECT_EQ(illust.reverse, TTKRObjectData::kReverseNone);
    EXPECT_EQ(illust.pict.decorationKind, -1);
    EXPECT_TRUE(illust.keyLine.enable);
    // Pure blue "0000FF" becomes 0xFF0000, because blue is the highest of the three bytes.
    EXPECT_EQ(illust.keyLine.param.color, 0xFF0000u);
    EXPECT_EQ(illust.effect.param.channelMix.monochrome, 1);
    EXPECT_EQ(illust.effect.param.gamma, 1.0);
    EXPECT_TRUE(illust.transparent.enable);
    EXPECT_EQ(illust.transparent.param.gradation, 1);
    EXPECT_EQ(illust.transparent.param.fadeIn, 40);

    const TTKRObjectData& text = page.objects[2];
    EXPECT_EQ(text.type, TTKRObjectData::kText);
    EXPECT_TRUE(text.description);
    EXPECT_EQ(text.rotate, -7.5);
    // The entities are resolved and the line break inside the element is kept as it stands.
    EXPECT_EQ(text.textData.text, "Tom & Jerry <3\nsecond line");
    EXPECT_EQ(text.textData.fontName, "Noto Sans");
    EXPECT_EQ(text.textData.fontSize, 11);
    EXPECT_TRUE(text.textData.bold);
    EXPECT_FALSE(text.textData.italic);
    EXPECT_TRUE(text.textData.underline);
    // "1A2B3C" with its bytes in reverse order, 3C 2B 1A.
    EXPECT_EQ(text.color, 0x3C2B1Au);
    EXPECT_EQ(text.textData.kerning, -3);
    EXPECT_TRUE(text.textData.equalSpacing);
    // The words are stored as numbers: vertical is 1 for the text type and bottom is 2 for the
    // text mode.
    EXPECT_EQ(text.textData.textType, 1);
    EXPECT_EQ(text.textData.textMode, 2);
    EXPECT_EQ(text.reverse, TTKRObjectData::kReverseVertical);

    const TTKRObjectData& line = page.objects[3];
    EXPECT_EQ(line.type, TTKRObjectData::kLine);
    // The line runs from the lower left to the upper right corner of its rectangle, so its ends
    // have to come from the line element; the rectangle's top left and bottom right would give the
    // other diagonal.
    EXPECT_EQ(line.lineData.begin, QPointF(10, 220));
    EXPECT_EQ(line.lineData.end, QPointF(110, 20));
    EXPECT_EQ(line.lineData.width, 4);
    EXPECT_EQ(line.color, 0xFFFFFFu);
    EXPECT_EQ(line.reverse, TTKRObjectData::kReverseBoth);

    const TTKRObjectData& rectangle = page.objects[4];
    EXPECT_EQ(rectangle.type, TTKRObjectData::kRectangle);
    EXPECT_EQ(rectangle.color, 0x00FF00u);
    EXPECT_EQ(rectangle.dropShadow.param.rotate, 5);
    // "ABCDEF" in reversed byte order.
    EXPECT_EQ(rectangle.keyLine.param.color, 0xEFCDABu);
    EXPECT_TRUE(rectangle.transparent.enable);
    EXPECT_EQ(rectangle.transparent.param.application, 10);
    EXPECT_FALSE(rectangle.effect.enable); // shapes have no tone
    EXPECT_EQ(page.objects[5].type, TTKRObjectData::kEllipse);
    EXPECT_EQ(page.objects[5].rect, QRectF(5, 5, 10, 20));

    EXPECT_EQ(page.layoutPath, "/layouts/two.ini");
    ASSERT_EQ(page.organizers.size(), 1u);
    const CTKROrganizer& organizer = page.organizers[0];
    EXPECT_EQ(organizer.index, 0);
    EXPECT_EQ(organizer.rotate, 270);
    EXPECT_EQ(organizer.originalPath, "/photos/o.tif");
    // The organizer element has no name attribute, so this extension can only come from its
    // original path.
    EXPECT_TRUE(organizer.filePath.ends_with(".tif"));
    EXPECT_EQ(contents(organizer.filePath), kOrganizerPhoto);

    ASSERT_EQ(page.guideLines.size(), 2u);
    // The guide's direction is a number, 1 for "horizontal" and 0 for "vertical", and its position
    // may be negative.
    EXPECT_EQ(page.guideLines[0].isHorizontal, 1);
    EXPECT_EQ(page.guideLines[0].locate, 15000);
    EXPECT_EQ(page.guideLines[1].isHorizontal, 0);
    EXPECT_EQ(page.guideLines[1].locate, -250);
    EXPECT_EQ(page.guideScale, 1); // only page copies carry the display

    // The proof element holds no id; the record takes over the fileID of the page.
    EXPECT_EQ(page.proofSystem.pageFileID, "F-7");
    EXPECT_TRUE(page.proofSystem.update);
    EXPECT_EQ(page.proofSystem.proofNum, 3);
    // The time stays the text of the document and is not turned into a date.
    EXPECT_EQ(page.proofSystem.proofTime, "20261201093000");
    EXPECT_EQ(page.proofSystem.option, 2);

    ASSERT_EQ(page.groups.size(), 1u);
    EXPECT_EQ(page.groups[0].rotate, 15);
    // The comma-separated list becomes numbers that index the page's objects, here the rectangle
    // and the ellipse.
    EXPECT_EQ(page.groups[0].objectIndices, std::vector<qint64>({4, 5}));

    // Board, photo, illustration and organizer photo: four new cache files.
    EXPECT_EQ(cacheFiles().size(), 4);
}

TEST_F(PageReader, OnlyAnOpeningReadsTheOrganizerAndProofSetsAndOnlyPageFilesTheBook)
{
    const QByteArray document = everyKindPage();
    // The same document as in the test above, read under another code. The organizer and proof
    // fields must keep their defaults while the objects come through, which shows that sections
    // are skipped and not the whole page.
    const CTKRXmlPageData loaded = read(kPageFile, 1, 28, document);
    EXPECT_TRUE(loaded.organizers.empty());
    EXPECT_EQ(loaded.layoutPath, "");
    EXPECT_EQ(loaded.proofSystem.proofNum, 0);
    EXPECT_EQ(loaded.objects.size(), 6u);

    const CTKRXmlPageData file = read(kPageFile, 1, 28, pageFile(""));
    EXPECT_EQ(file.bookFileID, "B-1");
    EXPECT_EQ(file.bookInfo.bookType, "bdp");
    EXPECT_EQ(file.bookInfo.size, "a4");
    EXPECT_EQ(file.bookInfo.page, "p24");
    EXPECT_EQ(file.bookInfo.finish, "matt");
    EXPECT_EQ(file.bookInfo.colorSpace, "rgb");
    EXPECT_EQ(file.pageID, "P-7");
    // An opening passes over the book element's attributes but still has to get through it to the
    // page inside.
    EXPECT_EQ(read(kOpen, 1, 28, pageFile("")).bookFileID, "");
}

TEST_F(PageReader, EmbeddedPicturesDecodeAtOnceOrFromTheirChunksAtTheEndTag)
{
    const QByteArray text = base64(kPhoto);
    // The older form keeps the complete base64 text in the value attribute of an element without
    // children, so the image can be decoded as soon as the start tag is read. The chunked form has
    // to wait for the end tag.
    const QByteArray whole = pictureObject("        <data format-type=\"base64\" name=\"a.jpg\" value=\"" + text
                                           + "\" template=\"false\" width=\"1\" height=\"1\"/>\n");
    // Three chunks, the middle one splitting groups at both ends.
    const QByteArray chunks = pictureObject(
        "        <data format-type=\"base64\" name=\"a.jpg\" split-count=\"3\" template=\"false\" width=\"1\" "
        "height=\"1\">\n<value_1>" + text.left(5) + "</value_1>\n<value_2>" + text.mid(5, 7) + "</value_2>\n<value_3>"
        + text.mid(12) + "</value_3>\n        </data>\n");
    // Both forms must give the same photo, the chunked one under three event codes. Its first cut
    // comes after 5 characters, one into the second group, so the chunks have to be joined before
    // they are decoded.
    const struct {
        const char* name;
        qint64 code;
        int version;
        QByteArray object;
    } cases[] = {
        {"version 16, whole value", kOpen, 16, whole},
        {"three chunks, opening", kOpen, 28, chunks},
        {"three chunks, page file", kPageFile, 28, chunks},
        {"three chunks, default page", kDefaultPage, 28, chunks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTKRXmlPageData page = read(c.code, 1, c.version, projectPage(objectSet(c.object)));
        ASSERT_EQ(page.objects.size(), 1u);
        EXPECT_TRUE(inCache(page.objects[0].pict.filePath));
        EXPECT_EQ(contents(page.objects[0].pict.filePath), kPhoto);
    }
}

TEST_F(PageReader, BoardsOfVersion16TakeTheirValueAndOfVersion17TheirChunks)
{
    const QByteArray text = base64(kBoard);
    // This board has a split count of 0 and a value as well. In version 16 the count does not keep
    // the value from being read.
    const QByteArray valueBoard = "      <whitebase>\n        <board format-type=\"base64\" name=\"b.png\" template=\"false\" "
                                  "split-count=\"0\" value=\"" + text + "\"/>\n      </whitebase>\n";
    const QByteArray emptyCount = "      <whitebase>\n        <board format-type=\"base64\" name=\"b.png\" "
                                  "template=\"false\" split-count=\"0\">\n        </board>\n      </whitebase>\n";

    const CTKRXmlPageData old = read(kOpen, 1, 16, projectPage(valueBoard));
    EXPECT_EQ(contents(old.board.filePath), kBoard);

    // From version 17 the count decides: 0 means that there is no embedded image, so the path
    // stays empty and no cache file is made.
    const CTKRXmlPageData newer = read(kOpen, 1, 17, projectPage(emptyCount));
    EXPECT_EQ(newer.board.filePath, "");

    // A page file without a board keeps empty paths and decodes nothing.
    const CTKRXmlPageData bare = read(kPageFile, 1, 28, pageFile("      <whitebase>\n       </whitebase>\n"));
    EXPECT_EQ(bare.board.filePath, "");
    EXPECT_EQ(bare.board.originalPath, "");
    // The one file is the board of version 16; the other two parses added none.
    EXPECT_EQ(cacheFiles().size(), 1);
}

TEST_F(PageReader, PayloadFormsAndModesChooseWhereAnImageComesFrom)
{
    const QString root = TKRUtils::appUserRootFolderPath();
    // The packaged photo lies where the value "/Trip/Picture/p.jpg" leads from the folder being
    // read. The linked paths in the table have no file behind them, so the reader has to hand them
    // on as text.
    ASSERT_TRUE(testsupport::writeFile(folder() + "/Trip/Picture/p.jpg", kPhoto));
    // The original path, size and split count are the same in each case; form and value are what
    // varies.
    const auto data = [](const QByteArray& form, const QByteArray& value) {
        return "        <data format-type=\"" + form + "\" original-path=\"/orig/p.jpg\" name=\"p.jpg\" split-count=\"0\" "
               "template=\"false\" value=\"" + value + "\" width=\"3\" height=\"2\"/>\n";
    };
    // An organizer entry takes its value as an index and leaves both paths empty. Linked photos
    // keep the value as their path; a linked illustration gets the user root in front in version
    // 23 but not in version 22. A packaged photo is copied into the cache, a page copy takes the
    // value as it is though its form is empty, and mode 7 gives no path but keeps the original
    // one.
    const struct {
        const char* name;
        qint64 code;
        qint32 mode;
        int version;
        QByteArray object;
        std::string path;      // "cache" for a new cache copy of the photo
        std::string original;
        qint64 organizerIndex;
    } cases[] = {
        {"organizer entry", kOpen, 1, 28, pictureObject(data("organizer", "2")), "", "", 2},
        {"linked photo, version 23", kOpen, 3, 23, pictureObject(data("filepath", "/Pictures/p.jpg")),
         "/Pictures/p.jpg", "/orig/p.jpg", -1},
        {"linked illustration, version 23", kOpen, 3, 23,
         pictureObject(data("filepath", "/Illust/s.png"), "illust"), (root + "/Illust/s.png").toStdString(),
         "/orig/p.jpg", -1},
        {"linked illustration, version 22", kOpen, 3, 22,
         pictureObject(data("filepath", "/Illust/s.png"), "illust"), "/Illust/s.png", "/orig/p.jpg", -1},
        {"packaged photo", kPageFile, 4, 28, pictureObject(data("filepath", "/Trip/Picture/p.jpg")), "cache",
         "/orig/p.jpg", -1},
        {"page copy", kPageCopy, -1, 28, pictureObject(data("", "/anywhere/p.jpg")), "/anywhere/p.jpg",
         "/orig/p.jpg", -1},
        {"unknown mode", kOpen, 7, 28, pictureObject(data("filepath", "/Trip/Picture/p.jpg")), "", "/orig/p.jpg",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTKRXmlPageData page = read(c.code, c.mode, c.version, projectPage(objectSet(c.object)));
        ASSERT_EQ(page.objects.size(), 1u);
        const TTKRPictData& pict = page.objects[0].pict;
        // A cache file's name is not known beforehand, so this case checks the place and the bytes
        // in place of an exact path.
        if (c.path == "cache") {
            EXPECT_TRUE(inCache(pict.filePath));
            EXPECT_EQ(contents(pict.filePath), kPhoto);
        } else {
            EXPECT_EQ(pict.filePath, c.path);
        }
        EXPECT_EQ(pict.originalPath, c.original);
        EXPECT_EQ(pict.organizerIndex, c.organizerIndex);
        // The width is read whichever way the image comes, even when no path results.
        EXPECT_EQ(pict.width, 3);
    }
}

TEST_F(PageReader, TheFirstPayloadDecidesAnUndeterminedMode)
{
    ASSERT_TRUE(testsupport::writeFile(folder() + "/Trip/Picture/p.jpg", kPhoto));
    ASSERT_TRUE(testsupport::writeFile(folder() + "/Trip/Illust/s.png", kIllust));
    // The order matters. The organizer entry comes first and must leave the mode open, the
    // "filepath" photo then settles it, and the "base64" illustration shows that the decision
    // holds for what follows.
    const QByteArray objects = objectSet(
        pictureObject("        <data format-type=\"organizer\" value=\"0\" split-count=\"0\"/>\n")
        + pictureObject("        <data format-type=\"filepath\" name=\"p.jpg\" value=\"/Trip/Picture/p.jpg\"/>\n")
        + pictureObject("        <data format-type=\"base64\" name=\"s.png\" value=\"/Trip/Illust/s.png\"/>\n",
                        "illust"));
    const CTKRXmlPageData page = read(kPageFile, -1, 28, pageFile(objects));
    // The first "filepath" payload turns -1 into 4, the packaged mode.
    EXPECT_EQ(page.payloadMode, 4);
    ASSERT_EQ(page.objects.size(), 3u);
    // The photo that settles the mode is itself already read as packaged.
    EXPECT_EQ(contents(page.objects[1].pict.filePath), kPhoto);
    // Everything after the decision is read as packaged, whatever it says.
    EXPECT_EQ(contents(page.objects[2].pict.filePath), kIllust);

    // An empty board says nothing of "filepath": the mode becomes one file.
    const CTKRXmlPageData boardFirst = read(
        kPageFile, -1, 28, pageFile("      <whitebase>\n        <board format-type=\"\" value=\"\"/>\n      </whitebase>\n"));
    EXPECT_EQ(boardFirst.payloadMode, 1);
}

TEST_F(PageReader, PackagedValuesMustStayBelowTheFolderBeingRead)
{
    // "/../../secret.png" from <sandbox>/a/books names <sandbox>/secret.png.
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/secret.png", "secret"));
    // The target file exists, so an empty path below means that the value was refused and not
    // merely that nothing was found there.
    const QByteArray escape = "/../../secret.png";
    // The same value goes into four holders: a board, a photo, a mask and an organizer. The first
    // three fit in one page file; the organizer needs a parse with kOpen, which is why each round
    // reads two documents.
    const QByteArray board = "      <whitebase>\n        <board format-type=\"filepath\" name=\"s.png\" value=\"" + escape
        + "\"/>\n      </whitebase>\n";
    const QByteArray photo = objectSet(
        pictureObject("        <data format-type=\"filepath\" name=\"s.png\" value=\"" + escape + "\"/>\n"));
    const QByteArray mask = "      <mask index=\"0\">\n        <data format-type=\"filepath\" name=\"s.png\" value=\""
        + escape + "\"/>\n      </mask>\n";
    // An organizer has its path inside a value_1 element, with a split count of 1, and not in an
    // attribute.
    const QByteArray organizer = "      <organizer-set>\n          <organizer index=\"0\" format-type=\"filepath\" "
                                 "original-path=\"/o/s.png\" split-count=\"1\">\n            <value_1>"
        + escape + "</value_1>\n          </organizer>\n      </organizer-set>\n";

    // The two album modes run with the same packaged mode 4 on the page, so the outcome must not
    // depend on how the album stores its own images.
    for (const int albumMode : {1, 3}) {
        FakeAlbum album(albumMode);
        // Declared after the album and so destroyed before it at the end of each round; the album
        // is alive for as long as the guard is.
        ObjectsAlbumServices::Scoped guard(&album);
        SCOPED_TRACE(albumMode == 3 ? "album links its images" : "album embeds its images");

        const CTKRXmlPageData file = read(kPageFile, 4, 28, pageFile(board + photo, {}, mask));
        EXPECT_EQ(file.board.filePath, "");
        ASSERT_EQ(file.objects.size(), 1u);
        // A refused image does not drop its holder: the object stays in the list with an empty
        // path, and the mask and the organizer do the same.
        EXPECT_EQ(file.objects[0].pict.filePath, "");
        ASSERT_EQ(file.masks.size(), 1u);
        EXPECT_EQ(file.masks[0]->filePath, "");

        const CTKRXmlPageData opened = read(kOpen, 4, 28, projectPage(organizer));
        ASSERT_EQ(opened.organizers.size(), 1u);
        EXPECT_EQ(opened.organizers[0].filePath, "");
        // Nothing was copied on the way either, as a leftover in the cache would show.
        EXPECT_TRUE(cacheFiles().isEmpty());
    }
}

TEST_F(PageReader, LinkedBoardsOutsideTheUserRootReadBackAtTheirFullPath)
{
    const QString outside = testsupport::sandboxDir() + "/outside/board.png";
    ASSERT_TRUE(testsupport::writeFile(outside, kBoard));
    // Mode 3 with version 28 puts the user root in front of some linked paths. The full path of
    // this board lies outside that root, so a prefix would lead nowhere, and the value has to come
    // back exactly as written.
    const CTKRXmlPageData page =
        read(kOpen, 3, 28,
             projectPage("      <whitebase>\n        <board format-type=\"filepath\" original-path=\"" + outside.toUtf8()
                         + "\" name=\"board.png\" template=\"false\" split-count=\"0\" value=\"" + outside.toUtf8()
                         + "\"/>\n      </whitebase>\n"));
    EXPECT_EQ(page.board.filePath, outside.toStdString());
    EXPECT_EQ(page.board.originalPath, outside.toStdString());
}

TEST_F(PageReader, PageFilesReadTheirOwnDecorations)
{
    const QByteArray text = base64(kIllust);
    // The text is cut after three characters, inside its very first group.
    const QByteArray sloppy = "      <sloppy-border index=\"0\" color=\"FF8000\">\n        <data format-type=\"base64\" "
                              "name=\"Slopy-1.png\" template=\"false\" split-count=\"2\">\n<value_1>"
        + text.left(3) + "</value_1>\n<value_2>" + text.mid(3) + "</value_2>\n</data>\n      </sloppy-border>\n";
    // The first mask declares no chunks and has none. The second is linked by a path below the
    // user root.
    const QByteArray masks = "      <mask index=\"0\">\n        <data format-type=\"base64\" name=\"Mask-1.png\" "
                             "template=\"true\" split-count=\"0\">\n</data>\n      </mask>\n"
                             "      <mask index=\"1\">\n        <data format-type=\"filepath\" name=\"m.png\" "
                             "template=\"false\" split-count=\"0\" value=\"/Mask/m.png\"/>\n      </mask>\n";
    // Version 23 in mode 3 is the lowest pairing in these tests for which a linked path gets the
    // user root in front.
    const CTKRXmlPageData page = read(kPageFile, 3, 23, pageFile("", sloppy, masks));
    ASSERT_EQ(page.sloppyBorders.size(), 1u);
    const CTKRDecoration& border = *page.sloppyBorders[0];
    EXPECT_EQ(border.kind, CTKRDecoration::kSloppyBorder);
    EXPECT_EQ(border.color, 0x0080FFu);
    // Linked page, but the frame is embedded: it cannot be linked, it is not a template.
    EXPECT_EQ(border.filePath, "");
    ASSERT_EQ(page.masks.size(), 2u);
    // The kind comes from the set in which the decoration stands.
    EXPECT_EQ(page.masks[0]->kind, CTKRDecoration::kMask);
    EXPECT_TRUE(page.masks[0]->isTemplate);
    EXPECT_EQ(page.masks[0]->filePath, ""); // a template image without chunks
    EXPECT_EQ(page.masks[1]->index, 1);
    // The short path "/Mask/m.png" is completed with the user root, as for a linked illustration
    // of the same version.
    EXPECT_EQ(page.masks[1]->filePath, (TKRUtils::appUserRootFolderPath() + "/Mask/m.png").toStdString());

    // The same frame in an embedding page is decoded, which shows that the empty path above came
    // from the mode and not from the data.
    const CTKRXmlPageData embedded = read(kPageFile, 1, 28, pageFile("", sloppy));
    ASSERT_EQ(embedded.sloppyBorders.size(), 1u);
    EXPECT_EQ(contents(embedded.sloppyBorders[0]->filePath), kIllust);
    // The collected base64 text is released after decoding, so the image is not held in memory a
    // second time.
    EXPECT_TRUE(embedded.sloppyBorders[0]->base64Text.empty());
    // A project's page leaves its decorations to the project's sets.
    EXPECT_TRUE(read(kOpen, 1, 28, pageFile("", sloppy)).sloppyBorders.empty());
}

TEST_F(PageReader, ValuesReadByTheirRules)
{
    // Writes no attributes of its own, so a case can leave out whichever it wants to see
    // defaulted.
    const auto object = [](const QByteArray& attributes, const QByteArray& children) {
        return "      <object " + attributes + ">\n" + children + "      </object>\n";
    };
    const auto textObject = [&](const QByteArray& children) {
        return object("type=\"text\" left=\"0\" top=\"0\" right=\"1\" bottom=\"1\"", children);
    };
    // Each case holds one object and the check for it. Both reverse flags as "false" give 3, while
    // leaving them out gives 0, so a missing flag is not the same as a false one. An empty text
    // mode counts as center, 1. The characters \r\n written out in a text become one line break. A
    // colour of four digits gives 0, and the lock is read from version 2 on, where "YES" counts as
    // true.
    const struct {
        const char* name;
        QByteArray object;
        int version;
        std::function<void(const TTKRObjectData&)> check;
    } cases[] = {
        {"both reverse flags false", textObject("<reverse horizontal=\"false\" vertical=\"false\"/>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.reverse, 3); }},
        {"only vertical", textObject("<reverse horizontal=\"false\" vertical=\"true\"/>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.reverse, 2); }},
        {"reverse flags left out", textObject("<reverse/>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.reverse, 0); }},
        {"textmode center", textObject("<textmode>center</textmode>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.textMode, 1); }},
        {"textmode empty", textObject("<textmode></textmode>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.textMode, 1); }},
        {"textmode bottom", textObject("<textmode>bottom</textmode>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.textMode, 2); }},
        {"textmode left", textObject("<textmode>left</textmode>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.textMode, 0); }},
        {"texttype horizontal", textObject("<texttype>horizontal</texttype>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.textType, 0); }},
        {"escaped line break", textObject("<text>one\\r\\ntwo\nthree</text>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.textData.text, "one\ntwo\nthree"); }},
        {"colour of the wrong length", textObject("<color>FF80</color>\n"), 28,
         [](const TTKRObjectData& o) { EXPECT_EQ(o.color, 0u); }},
        {"lock in version 1", object("type=\"line\" lock=\"true\"", ""), 1,
         [](const TTKRObjectData& o) { EXPECT_FALSE(o.lock); }},
        {"lock as YES in version 2", object("type=\"line\" lock=\"YES\"", ""), 2,
         [](const TTKRObjectData& o) { EXPECT_TRUE(o.lock); }},
        {"type left out reads as a photo box", object("left=\"-5\"", ""), 28,
         [](const TTKRObjectData& o) {
             // A missing type gives 1, the photo box. Missing edges read as 0, so left -5 and
             // right 0 make a width of 5 with a height of 0.
             EXPECT_EQ(o.type, 1);
             EXPECT_EQ(o.rect, QRectF(-5, 0, 5, 0));
         }},
        {"unknown type", object("type=\"star\"", "<color>00FF00</color>\n<data format-type=\"base64\" value=\"QUJD\"/>\n"),
         28,
         [](const TTKRObjectData& o) {
             // An object of unknown type is kept as -1 with its colour, but its picture is not
             // decoded: "QUJD" would have given a file with "ABC".
             EXPECT_EQ(o.type, -1);
             EXPECT_EQ(o.color, 0x00FF00u);
             EXPECT_EQ(o.pict.filePath, "");
         }},
        {"numbers that are no numbers", object("type=\"line\" left=\"abc\" right=\"1e999\" rotate=\"nan\"",
                                               "<line beginx=\"12.9px\" width=\"2.7\"/>\n"),
         28,
         [](const TTKRObjectData& o) {
             // "abc" and the overflowing "1e999" both count as 0, and so does the rotation "nan".
             // No infinity or NaN gets into the geometry this way.
             EXPECT_EQ(o.rect, QRectF());
             EXPECT_EQ(o.rotate, 0);
             // A number followed by other text counts up to where it stops, so "12.9px" gives
             // 12.9. The width is cut and not rounded: 2.7 becomes 2.
             EXPECT_EQ(o.lineData.begin, QPointF(12.9, 0));
             EXPECT_EQ(o.lineData.width, 2);
         }},
        {"effect flags left out", object("type=\"rectangle\"", "<effect>\n<dropshadow/>\n<keyline color=\"GG0000\"/>\n</effect>\n"),
         28,
         [](const TTKRObjectData& o) {
             // An effect without an enable flag is on, while its missing size is 0. The colour
             // "GG0000" has the right length but no valid digits and gives 0.
             EXPECT_TRUE(o.dropShadow.enable);
             EXPECT_EQ(o.dropShadow.param.size, 0);
             EXPECT_EQ(o.keyLine.param.color, 0u);
         }},
        {"first decoration only",
         object("type=\"image\"", "<mask index=\"4\" original-path=\"/m.png\"/>\n<sloppy-border index=\"2\"/>\n"), 28,
         [](const TTKRObjectData& o) {
             // The mask comes first and wins with its index 4; the border after it must change
             // neither the kind nor the index.
             EXPECT_EQ(o.pict.decorationKind, 1);
             EXPECT_EQ(o.pict.decorationIndex, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With version 28 as the usual choice, the cases that depend on the version name their
        // own.
        const CTKRXmlPageData page = read(kOpen, 1, c.version, projectPage(objectSet(c.object)));
        ASSERT_EQ(page.objects.size(), 1u);
        c.check(page.objects[0]);
    }
}

TEST_F(PageReader, SectionsAreReadOncePerParse)
{
    const QByteArray line = "      <object type=\"line\"/>\n";
    // Each section occurs twice with different content, so the counts and values below tell which
    // of the two was read. The first object set has one line and the second two: a result of 1
    // means the first alone, 2 the second alone and 3 both.
    const QByteArray document = projectPage(
        objectSet(line) + objectSet(line + line)
        + "      <guideline-set>\n      <guideline type=\"vertical\" locate=\"10\"/>\n"
          "      <origin X=\"1000.500000\" Y=\"-2000.000000\"/>\n      <disp fit=\"false\" scale=\"0.500000\"/>\n"
          "      </guideline-set>\n      <guideline-set>\n      <guideline locate=\"20\"/>\n      </guideline-set>\n"
          "      <group-set>\n      <group object-array=\"0,x,2\"/>\n      </group-set>\n"
          "      <group-set>\n      <group object-array=\"1\"/>\n      </group-set>\n");
    // Read as a page copy, the code for which the guides' origin and display are taken in.
    const CTKRXmlPageData page = read(kPageCopy, -1, 28, document);
    EXPECT_EQ(page.objects.size(), 1u);
    ASSERT_EQ(page.guideLines.size(), 1u);
    EXPECT_EQ(page.guideLines[0].isHorizontal, 0);
    EXPECT_EQ(page.guideOrigin, QPointF(1000.5, -2000));
    EXPECT_FALSE(page.guideFit);
    EXPECT_EQ(page.guideScale, 0.5);
    ASSERT_EQ(page.groups.size(), 1u);
    // "x" is no number but keeps its place as 0, so the entries after it do not move up.
    EXPECT_EQ(page.groups[0].objectIndices, std::vector<qint64>({0, 0, 2}));

    // A reused record appends; Clear() starts the next page.
    CTKRXmlPageData reused = page;
    // Adds one object to the one already there. The second parse again takes the first object set
    // alone, so the mark for a section already read has to start afresh with each parse.
    read(reused, kPageCopy, document);
    EXPECT_EQ(reused.objects.size(), 2u);
}

TEST_F(PageReader, BadSizesAndBrokenDocumentsNeverCrash)
{
    // A chunk count far beyond the chunks sizes nothing.
    const CTKRXmlPageData huge = read(
        kOpen, 1, 28,
        projectPage("      <whitebase>\n        <board format-type=\"base64\" name=\"b.png\" split-count=\"2147483647\">\n"
                    "<value_1>QUJD</value_1>\n        </board>\n       </whitebase>\n"
                    + objectSet(pictureObject("        <data format-type=\"base64\" name=\"a.jpg\" "
                                              "split-count=\"9223372036854775807\">\n<value_1>QUJD</value_1>\n"
                                              "        </data>\n"))));
    EXPECT_EQ(contents(huge.board.filePath), "ABC");
    ASSERT_EQ(huge.objects.size(), 1u);
    EXPECT_EQ(contents(huge.objects[0].pict.filePath), "ABC");

    // Cut at every tag: no crash, the reader says so, and only objects whose
    // end tag came are kept.
    const QByteArray document = everyKindPage();
    // Starts with the empty document and ends just before the closing tag of the root, so each cut
    // is incomplete and ReadXMLFile() must return false.
    for (qsizetype at = document.indexOf('<'); at >= 0; at = document.indexOf('<', at + 1)) {
        const QByteArray cut = document.left(at);
        SCOPED_TRACE(cut.right(40).toStdString());
        const CTKRXmlPageData page = read(kOpen, 1, 28, cut, false);
        // The search text ends in ">", so the closing tags of the sets are not counted. With three
        // object ends before the cut, three objects must be in the record, and the one that was
        // still open is dropped.
        EXPECT_EQ(page.objects.size(), size_t(cut.count("</object>")));
        EXPECT_EQ(page.organizers.size(), size_t(cut.count("</organizer>")));
    }
}

} // namespace

// Whatever the chunks of an embedded image hold, each holder turns them into
// the same file (or the same missing file) whichever way the reader is built:
// the chunks are one text, characters outside the alphabet take no place in a
// group, a group holding "=" stands alone, an unfinished last group is dropped,
// and the declared count only says whether chunks are read at all.
TEST_F(PageReader, HostileChunksGiveTheBytesOrTheMissingFileTheyAlwaysGave)
{
    using Chunks = QList<QByteArray>;
    // Chunks are numbered from 1 and written without escaping, so character references in the test
    // data reach the XML parser as such. A case with an empty list writes no chunk element.
    const auto chunkLines = [](const Chunks& chunks) {
        QByteArray lines;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            const QByteArray tag = "value_" + QByteArray::number(i + 1);
            lines += "<" + tag + ">" + chunks[i] + "</" + tag + ">\n";
        }
        return lines;
    };
    // The four places in a page that can hold an embedded image.
    enum Holder { Picture, Board, Organizer, Decoration };
    // Puts the chunks into the chosen holder. The count is a separate argument, so that it can
    // disagree with the number of chunks. The decoration needs the page-file shape, and the others
    // use the project shape.
    const auto document = [&](Holder holder, const Chunks& chunks, int count) {
        const QByteArray split = "split-count=\"" + QByteArray::number(count) + "\"";
        switch (holder) {
        case Picture:
            return projectPage(objectSet(pictureObject("        <data format-type=\"base64\" name=\"a.jpg\" " + split
                                                       + " template=\"false\" width=\"1\" height=\"1\">\n"
                                                       + chunkLines(chunks) + "        </data>\n")));
        case Board:
            return projectPage("      <whitebase>\n        <board format-type=\"base64\" name=\"b.png\" "
                               "template=\"false\" " + split + ">\n" + chunkLines(chunks)
                               + "        </board>\n       </whitebase>\n");
        case Organizer:
            return projectPage("      <organizer-set>\n          <organizer index=\"0\" format-type=\"base64\" "
                               "original-path=\"/photos/o.jpg\" rotate=\"0\" " + split + ">\n" + chunkLines(chunks)
                               + "          </organizer>\n      </organizer-set>\n");
        case Decoration:
            return pageFile("", "      <sloppy-border index=\"0\" color=\"FF8000\">\n        <data format-type=\"base64\" "
                                "name=\"s.png\" template=\"false\" " + split + ">\n" + chunkLines(chunks)
                                + "</data>\n      </sloppy-border>\n");
        }
        return QByteArray();
    };
    // Finds the image path in the part of the record that belongs to the holder. A missing object,
    // organizer or border gives an empty path, so the test fails on its assertion and does not
    // index into an empty list.
    const auto imagePath = [](Holder holder, const CTKRXmlPageData& page) -> std::string {
        switch (holder) {
        case Picture:
            return page.objects.empty() ? std::string() : page.objects[0].pict.filePath;
        case Board:
            return page.board.filePath;
        case Organizer:
            return page.organizers.empty() ? std::string() : page.organizers[0].filePath;
        case Decoration:
            return page.sloppyBorders.empty() ? std::string() : page.sloppyBorders[0]->filePath;
        }
        return {};
    };
    // An empty optional stands for a path whose file does not exist, which differs from a file of
    // zero bytes.
    const std::optional<QByteArray> missing;
    // In "QUJDR" the fifth character starts a group that never fills, so "ABC" remains. "QQ==QUJD"
    // decodes as two separate groups, "A" and "ABC". In "QQ=A" the one padding sign takes away one
    // byte of three and leaves "A" and a zero byte; that expected value needs its length of 5,
    // since the literal has a zero inside. "====" and a chunk of foreign characters both give an
    // empty file, whereas empty chunks give no file.
    const struct {
        const char* name;
        Chunks chunks;
        int count;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"plain", {"QUJD", "RA=="}, 2, QByteArray("ABCD")},
        {"characters outside the alphabet", {"QU*J-D_", "R\xc3\xa9" "A=="}, 2, QByteArray("ABCD")},
        {"only characters outside the alphabet", {"*-_!"}, 1, QByteArray("")},
        {"a group cut across chunks", {"Q", "UJ", "DR", "A=="}, 4, QByteArray("ABCD")},
        {"a cut last group", {"QUJDR"}, 1, QByteArray("ABC")},
        {"a cut group before padding", {"QUJDRA"}, 1, QByteArray("ABC")},
        {"line breaks inside groups", {"QU\nJD\r\nR", "A=\n="}, 2, QByteArray("ABCD")},
        {"character references inside a group", {"QU&#10;JD&#x9;RA&#61;="}, 1, QByteArray("ABCD")},
        {"padding inside the text", {"QQ==QUJD"}, 1, QByteArray("AABC")},
        {"a group holding padding stands alone", {"QQ=A", "QUJD"}, 2, QByteArray("A\0ABC", 5)},
        {"only padding", {"===="}, 1, QByteArray("")},
        {"more chunks than declared", {"QUJD", "REVG"}, 1, QByteArray("ABCDEF")},
        {"fewer chunks than declared", {"QUJD"}, 5, QByteArray("ABC")},
        {"a chunk far longer than a chunk may be", {QByteArray("QUJD").repeated(20000)}, 1,
         QByteArray("ABC").repeated(20000)},
        {"empty chunks", {"", ""}, 2, missing},
        {"no chunk", {}, 1, missing},
    };
    for (const Holder holder : {Picture, Board, Organizer, Decoration}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "holder " << int(holder) << ", " << c.name);
            // Decorations are read from page files, and organizers from an opening.
            const qint64 code = holder == Decoration ? kPageFile : kOpen;
            const CTKRXmlPageData page = read(code, 1, 28, document(holder, c.chunks, c.count));
            const std::string path = imagePath(holder, page);
            // A path is set even in the two cases that expect no file, so its absence has to be
            // tested on disk.
            ASSERT_FALSE(path.empty());
            EXPECT_TRUE(inCache(path));
            const bool exists = QFileInfo::exists(QString::fromStdString(path));
            // Compares presence on both sides first; the bytes are looked at only when a file was
            // expected and is there.
            EXPECT_EQ(exists, c.bytes.has_value());
            if (exists && c.bytes) {
                EXPECT_EQ(contents(path), *c.bytes);
            }
        }
    }
    // A holder that declares no chunk reads none, whatever follows.
    for (const Holder holder : {Picture, Board, Decoration}) {
        SCOPED_TRACE(int(holder));
        const qint64 code = holder == Decoration ? kPageFile : kOpen;
        const CTKRXmlPageData page = read(code, 1, 28, document(holder, {"QUJD"}, 0));
        // With a count of 0 the path itself is empty, unlike the case above with a count of 1 and
        // no chunk, where a path is given but no file exists.
        EXPECT_EQ(imagePath(holder, page), "");
    }
}
