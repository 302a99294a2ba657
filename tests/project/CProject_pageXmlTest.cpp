/*
 * Checks the XML that CProject writes for a single page, from the whole checksummed document down
 * to the text of its separate parts. Several tests change the fixture's page, write it for an
 * event such as saving the project, saving a page file or copying a page, and query the parsed
 * result by XPath; others call one of the Create methods and compare the returned string. The
 * event decides how the page is nested and which sets it gets, while the save mode helps decide
 * whether the board image is embedded, copied or linked. The last test feeds a written document
 * back to the page reader.
 */
#include "project/CProject.h"

#include "PageDocuments.h"
#include "foundation/FoundationKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRTextObject.h"
#include "project/CTKRXmlPageData.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace pagedocuments;

namespace {

// The page also has its IDs.
class PageXml : public PageWriting {
protected:
    void SetUp() override
    {
        // The base fixture is set up before its page is touched. The two IDs come out as the page
        // tag's pageID and fileID, and "cover" is also the key under which the proof test finds
        // its link option.
        PageWriting::SetUp();
        page->setFileId("P-1");
        page->setPageFileId("cover");
    }

    // Hides the base overload, so a test of this fixture names just the event and always writes
    // the fixture's own page.
    Written write(qint64 event) { return PageWriting::write(*page, event); }

    // A board image in the user root's material folder.
    static QString board(const QString& name = "Board.png")
    {
        // The image lies below the user root so that a linked book can refer to it by the
        // shortened path "/Board/Board.png".
        const QString path = TKRUtils::appUserRootFolderPath() + "/Board/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The board as the page shows it, its path kept as it is.
    void setBoard(const QString& path, const QString& originalPath, bool templateBoard)
    {
        page->setBoard(QString(), QString(), false, false);
        page->setBoardFirst(path, originalPath, templateBoard, true);
        // A failed ASSERT leaves only this helper; the calling test would go on with the wrong
        // board.
        ASSERT_EQ(page->getBoardImagePath(), path);
    }
};

} // namespace

TEST_F(PageXml, ABarePageStillHasEverySet)
{
    for (const qint64 event : {CProject::kEventSaveProject, CProject::kEventSavePageFile}) {
        SCOPED_TRACE(event);
        // With no colours at all both fill areas must still be written, which together with the
        // board gives the three children of whitebase counted below.
        page->setBackColorArray({});
        const Written written = write(event);
        ASSERT_EQ(written.code, 0);
        EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(written.document));
        const ParsedXml xml(written.document);
        ASSERT_TRUE(xml.ok());
        // A page file wraps its page in a book element, a project save puts the page directly
        // below the root.
        const QString pagePath =
            event == CProject::kEventSaveProject ? "/VuzavUzodZoriv/page" : "/VuzavUzodZoriv/book/page";
        for (const char* set : {"whitebase", "object-set", "guideline-set", "group-set"})
            EXPECT_EQ(xml.count(pagePath + "/" + set), 1) << set;
        // The page's two fill areas are white until coloured.
        EXPECT_EQ(xml.count(pagePath + "/whitebase/*"), 3);
        // The five attributes are format-type, original-path, name, value and template;
        // split-count is missing as long as the page has no board image.
        EXPECT_EQ(xml.count(pagePath + "/whitebase/board/@*"), 5);
        EXPECT_EQ(xml.text(pagePath + "/whitebase/board/@format-type"), "");
        EXPECT_EQ(xml.count(pagePath + "/whitebase/board/@split-count"), 0);
        // Counts cannot be negative, so a sum of zero proves that each of the three sets is empty.
        EXPECT_EQ(xml.count(pagePath + "/object-set/*") + xml.count(pagePath + "/guideline-set/*")
                      + xml.count(pagePath + "/group-set/*"),
                  0);
        // The organizer and proof sets belong to the project save and are left out of a page file.
        EXPECT_EQ(xml.count(pagePath + "/organizer-set"), event == CProject::kEventSaveProject ? 1 : 0);
        EXPECT_EQ(xml.count(pagePath + "/proof-set"), event == CProject::kEventSaveProject ? 1 : 0);
    }
}

TEST_F(PageXml, ASmallPageIsWrittenByteForByte)
{
    page->setBackColorArray({ColorRGB(255, 0, 16), ColorRGB(1, 2, 3)});
    // The fractions show that coordinates are cut towards zero and that the far edges are summed
    // first: left -1500.7 gives -1500, right is -1500.7 + 3000.5 = 1499.8 and gives 1499, bottom
    // is 2000.9 + 1000.2 = 3001.1 and gives 3001. Cutting before adding would give 1500 and 3000.
    auto rectangle = pagefixtures::shape(QRectF(-1500.7, 2000.9, 3000.5, 1000.2));
    // The angle keeps one decimal, and 30.25 is expected as 30.2, not 30.3.
    rectangle->setRotateDegree(30.25);
    rectangle->imageEffect()->setIsEnableDropShadow(0);
    rectangle->imageEffect()->setDropShadowSize(12.9);
    page->addObjectNotUpdate(rectangle);
    page->setGuideLineH({1000.9});
    page->setGuideLineV({-20.5});
    page->setOldPageNum(3);

    const Written written = write(CProject::kEventSaveProject);
    ASSERT_EQ(written.code, 0);
    // The uneven indentation and the tabs before the layout element are part of the expected
    // bytes, so tidying the writer's strings breaks this comparison.
    const std::string pinned =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<VuzavUzodZoriv version=\"1.0\" checksum=\"CHECKSUM\">\n"
        "    <page pageID=\"P-1\" fileID=\"cover\">\n"
        "      <whitebase>\n"
        "      <board format-type=\"\" original-path=\"\" name=\"\" value=\"\" template=\"\"/>\n"
        "      <fill-area index=\"0\" bkcolor=\"FF0010\"/>\n"
        "      <fill-area index=\"1\" bkcolor=\"010203\"/>\n"
        "       </whitebase>\n"
        "      <object-set>\n"
        "      <object index=\"0\" description=\"false\" type=\"rectangle\" left=\"-1500\" top=\"2000\" "
        "right=\"1499\" bottom=\"3001\" rotate=\"30.2\" lock=\"false\">\n"
        "        <color>FF0000</color>\n"
        "        <reverse horizontal=\"false\" vertical=\"false\"/>\n"
        "        <effect>\n"
        "          <dropshadow enable=\"false\" size=\"12\" length=\"10\" transparency=\"50\" diffusion=\"5\" "
        "rotate=\"-45\"/>\n"
        "          <keyline enable=\"false\" color=\"000000\" width=\"6\"/>\n"
        "          <transparency enable=\"false\" application=\"50\">\n"
        "            <gradation enable=\"false\" angle=\"-45\" application=\"100\" fade-in=\"100\"/>\n"
        "          </transparency>\n"
        "        </effect>\n"
        "      </object>\n"
        "      </object-set>\n"
        "      <organizer-set>\n"
        "\t\t\t<layout layout-path=\"\"/>\n"
        "      </organizer-set>\n"
        "      <guideline-set>\n"
        "      <guideline type=\"horizontal\" locate=\"1000\"/>\n"
        "      <guideline type=\"vertical\" locate=\"-20\"/>\n"
        "      </guideline-set>\n"
        "      <proof-set>\n"
        "      <proof update=\"false\" proof-num=\"3\" proof-time=\"\" option=\"0\"/>\n"
        "       </proof-set>\n"
        "      <group-set>\n"
        "      </group-set>\n"
        "  </page>\n"
        "</VuzavUzodZoriv>\n";
    QByteArray document = written.document;
    // The 10 skips the characters of checksum=" so that the 64 hex digits of the SHA-256 can be
    // masked. Only the copy is masked; the check at the end needs the document as it was written.
    const qsizetype at = document.indexOf("checksum=\"") + 10;
    document.replace(at, 64, "CHECKSUM");
    EXPECT_EQ(document.toStdString(), pinned);
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(written.document));
}

TEST_F(PageXml, PageAndBookTagsTakeTheirIdsEscaped)
{
    page->setFileId("a&b");
    page->setPageName("Front");
    // Without an ID section the tag takes the page's own file ID. With one, the entry under the
    // page's name replaces it, so "Front" yields "X<1>" and "a&b" is not used.
    EXPECT_EQ(m_engine.CreatePageData(*page), "    <page pageID=\"a&amp;b\" fileID=\"cover\">\n");
    const TKRUtils::IniSection ids{{"Front", "X<1>"}, {"Back", "Y"}};
    EXPECT_EQ(m_engine.CreatePageData(*page, &ids), "    <page pageID=\"X&lt;1&gt;\" fileID=\"cover\">\n");

    m_engine.m_album = std::make_shared<TKRAlbumObject>();
    m_engine.m_album->setFileId("F\"1");
    // The book tag combines two sources: the file ID comes from the album, the other attributes
    // from the book attributes in the user defaults. No finish is stored here, so it is written as
    // an empty attribute and not dropped.
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, "HC'"}, {settings::kSizeKey, "A4"},
                                               {settings::kPageKey, "24"}, {foundation::kColorSpaceKey, "RGB"}});
    EXPECT_EQ(m_engine.CreateBookData(), "  <book fileID=\"F&quot;1\" booktype=\"HC&apos;\" size=\"A4\" page=\"24\" "
                                         "finish=\"\" colorspace=\"RGB\">\n");
}

TEST_F(PageXml, TheBoardTravelsAsTheSaveModeSays)
{
    const QString ownBoard = board();
    const std::string stagingBoard = (staging() + "/BackGround/p1.png").toStdString();
    // Embedding leaves value empty and puts the bytes in a child element; packaging copies the
    // file to staging and writes its place in the book. A template board is embedded even in mode
    // 4. In mode 3 the album's mode matters too: a linked album refers to the file under the user
    // root without a copy, while a page file saved from an album in mode 1 gets a copy below its
    // final folder. A page copy keeps the full path and an empty name.
    const struct {
        const char* name;
        qint32 saveMode;
        int albumMode;
        qint64 event;
        bool templateBoard;
        const char* formatType;
        QString value;
        const char* name_;
        bool copied;
    } cases[] = {
        {"embedded", 1, 1, CProject::kEventSaveProject, false, "base64", "", "p1.png", false},
        {"packaged", 4, 4, CProject::kEventSaveProject, false, "filepath", "/Book/BackGround/p1.png", "p1.png", true},
        {"packaged template", 4, 4, CProject::kEventSaveProject, true, "base64", "", "p1.png", false},
        {"linked in a linked book", 3, 3, CProject::kEventSaveProject, false, "filepath", "/Board/Board.png",
         "Board.png", false},
        {"linked page file of another book", 3, 1, CProject::kEventSavePageFile, false, "filepath",
         "/final/Book/BackGround/p1.png", "p1.png", true},
        {"page copy", -1, 1, CProject::kEventPageCopy, false, "filepath", ownBoard, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy left by an earlier case, so that the existence check speaks for this
        // case alone.
        QFile::remove(QString::fromStdString(stagingBoard));
        m_album.mode = c.albumMode;
        m_engine.m_nSaveMode = c.saveMode;
        setBoard(ownBoard, "/orig/Board.png", c.templateBoard);
        const Written written = write(c.event);
        ASSERT_EQ(written.code, 0);
        const ParsedXml xml(written.document);
        ASSERT_TRUE(xml.ok());
        EXPECT_EQ(xml.text("//board/@format-type"), c.formatType);
        EXPECT_EQ(xml.text("//board/@value"), c.value);
        EXPECT_EQ(xml.text("//board/@name"), c.name_);
        EXPECT_EQ(xml.text("//board/@template"), c.templateBoard ? "true" : "false");
        EXPECT_EQ(QFile::exists(QString::fromStdString(stagingBoard)), c.copied);
        if (QString(c.formatType) == "base64") {
            // The small test image fits into one part, so its whole base64 text is expected in
            // value_1. A board that is not embedded has a split count of 0, unlike a page without
            // a board, which lacks the attribute.
            EXPECT_EQ(xml.text("//board/@split-count"), "1");
            EXPECT_EQ(xml.text("//board/value_1"), testsupport::readFile(ownBoard).toBase64());
        } else {
            EXPECT_EQ(xml.text("//board/@split-count"), "0");
        }
    }
    // In a linked book the original path is written against the user root.
    m_album.mode = 3;
    m_engine.m_nSaveMode = 3;
    // The expected attribute names Board.png, the image the page shows, although Orig.png is
    // handed over as the original path.
    setBoard(ownBoard, TKRUtils::appUserRootFolderPath() + "/Board/Orig.png", false);
    EXPECT_NE(m_engine.CreateWhiteBaseData(*page, staging().toStdString(), CProject::kEventSaveProject)
                  .find("original-path=\"/Board/Board.png\""),
              std::string::npos);
}

TEST_F(PageXml, ABoardThatCannotBeCopiedGivesTheFailureTexts)
{
    setBoard(board(), "/orig/Board.png", false);
    // Mode 4 with a board that is no template forces a copy into staging, the step that has to
    // fail in both halves of this test.
    m_engine.m_nSaveMode = 4;
    FullDiskProject full;
    prepare(full);
    full.m_nSaveMode = 4;
    // The failure comes back through the same string that otherwise holds the XML, so a caller has
    // to compare the result with the error texts before using it.
    EXPECT_EQ(full.CreateWhiteBaseData(*page, staging().toStdString(), CProject::kEventSaveProject),
              project::kErrorSaveDiskfull);
    // The staging folder cannot be made below a file.
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/file", "x"));
    // "file" is a regular file, so no folder can be created below it and the result is the general
    // creation error, not the full-disk one.
    EXPECT_EQ(m_engine.CreateWhiteBaseData(*page, (testsupport::sandboxDir() + "/file/Book").toStdString(),
                                           CProject::kEventSaveProject),
              project::kErrorCreateData);
}

TEST_F(PageXml, OnlyAPageCopyCarriesTheRulerOriginAndZoom)
{
    // 2.99999999 is 3 in single precision, as the page reads it back.
    page->setGuideLineH({10.9, 5});
    // The order matters: narrowing to float first gives 3, whereas cutting the double directly
    // would give 2. By contrast 10.9 stays below 11 in either precision and is written as 10.
    page->setGuideLineV({2.99999999});
    page->setOriginPoint(QPointF(12.5, -3));
    page->setScaleRatio(1.5);
    for (const qint64 event : {CProject::kEventSaveProject, CProject::kEventSavePageFile, CProject::kEventPageCopy}) {
        SCOPED_TRACE(event);
        const ParsedXml xml(write(event).document);
        ASSERT_TRUE(xml.ok());
        // Horizontal guides are written before vertical ones, so the vertical guide is the third.
        EXPECT_EQ(xml.count("//guideline"), 3);
        EXPECT_EQ(xml.text("//guideline[1]/@locate"), "10");
        EXPECT_EQ(xml.text("//guideline[2]/@locate"), "5");
        EXPECT_EQ(xml.text("//guideline[3]/@type"), "vertical");
        EXPECT_EQ(xml.text("//guideline[3]/@locate"), "3");
        const bool copy = event == CProject::kEventPageCopy;
        EXPECT_EQ(xml.count("//guideline-set/origin") + xml.count("//guideline-set/disp"), copy ? 2 : 0);
        if (copy) {
            // Origin and scale keep six decimals, unlike the guide positions, which are cut to
            // whole numbers.
            EXPECT_EQ(xml.text("//origin/@X"), "12.500000");
            EXPECT_EQ(xml.text("//origin/@Y"), "-3.000000");
            EXPECT_EQ(xml.text("//disp/@fit"), "false");
            EXPECT_EQ(xml.text("//disp/@scale"), "1.500000");
        }
    }
    // Page files indent their members deeper.
    EXPECT_NE(m_engine.CreateGuideLineData(*page, 0, CProject::kEventSavePageFile)
                  .find("\n        <guideline type=\"horizontal\" locate=\"10\"/>\n"),
              std::string::npos);
}

TEST_F(PageXml, TheProofLineTakesThePageStateAndItsLinkOption)
{
    page->undoManager().setProofBookEditFlag(true);
    page->setOldPageNum(7);
    page->setLastLinkageTime("20260102030405");
    // The link option is looked up by page file ID: "cover" finds 2, while "back", set further
    // down, has no entry and falls back to 0.
    TKRConfigurationData::sharedInstance().setConfigurationData(QVariantMap{{"cover", 2}, {"inner", 1}},
                                                                TKRConfigurationData::kProofBookInfo,
                                                                TKRConfigurationData::ProofBookInfoKey::LinkOption);
    EXPECT_EQ(m_engine.CreateProofSystemData(*page, CProject::kEventSaveProject),
              "      <proof-set>\n"
              "      <proof update=\"true\" proof-num=\"7\" proof-time=\"20260102030405\" option=\"2\"/>\n"
              "       </proof-set>\n");
    page->setPageFileId("back");
    EXPECT_NE(m_engine.CreateProofSystemData(*page, CProject::kEventSaveProject).find("option=\"0\""),
              std::string::npos);
}

TEST_F(PageXml, GroupsListTheirLeavesAmongTheWrittenObjects)
{
    // A description object below the grouped ones shifts their written positions.
    auto description = pagefixtures::shape(QRectF(0, 0, 1000, 1000));
    description->setIsDescription(true);
    page->addObjectNotUpdate(description);
    const TKRPageObject::ObjectList placed = shapes(4);
    // The members are deliberately not neighbours, so a writer that emitted a range instead of the
    // single positions would be caught.
    auto inner = TKRGroupObject::initWithObjectArray({placed[1], placed[3]});
    ASSERT_TRUE(inner);
    auto outer = TKRGroupObject::initWithObjectArray({placed[0], inner});
    ASSERT_TRUE(outer);
    // Both groups are on the page, yet only the outer one is written. The inner group is resolved
    // into its leaves 1 and 3, which join 0 to give "0,1,3".
    page->addGroupObject(inner);
    page->addGroupObject(outer);
    // The frame is the members' corners turned with the group: their row
    // along x stands along y in the group's own axes.
    outer->setRotateDegree(90);

    const ParsedXml xml(write(CProject::kEventSaveProject).document);
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.count("//group"), 1);
    EXPECT_EQ(xml.text("//group/@object-array"), "0,1,3");
    EXPECT_EQ(xml.text("//group/@rotate"), "90.0");
    const QRectF bounds = outer->getRect();
    EXPECT_EQ(xml.text("//group/@right").toLongLong() - xml.text("//group/@left").toLongLong(), 15000);
    EXPECT_EQ(xml.text("//group/@bottom").toLongLong() - xml.text("//group/@top").toLongLong(), 75000);
    // Right and bottom are computed from the uncut left plus width and top plus height and cut to
    // whole numbers last, the same order as for single objects.
    EXPECT_EQ(xml.text("//group/@left").toLongLong(), qint64(bounds.left()));
    EXPECT_EQ(xml.text("//group/@top").toLongLong(), qint64(bounds.top()));
    EXPECT_EQ(xml.text("//group/@right").toLongLong(), qint64(bounds.left() + bounds.width()));
    EXPECT_EQ(xml.text("//group/@bottom").toLongLong(), qint64(bounds.top() + bounds.height()));

    // A tester's page file keeps the description object, and the positions follow.
    AppDelegateState::sharedInstance().setIsTestMode(true);
    const ParsedXml test(write(CProject::kEventSavePageFile).document);
    AppDelegateState::sharedInstance().setIsTestMode(false);
    EXPECT_EQ(test.count("//object"), 5);
    EXPECT_EQ(test.text("//group/@object-array"), "1,2,4");
}

TEST_F(PageXml, ThePageReaderGetsBackWhatWasWritten)
{
    auto text = std::make_shared<TKRTextObject>();
    text->setRect(QRectF(100, 200, 5000, 2000));
    text->setTextNotCalc("Tom & \"Jerry\"\nline 2");
    text->setAttribute(12.5, objects::kAppMenuFontSize);
    text->setAttribute(true, objects::kAppMenuVerticalText);
    text->setAttribute(QVariantMap{{objects::kTextAlignAlignKey, 2}, {objects::kTextAlignEqualSpacingKey, false}},
                       objects::kAppMenuTextAlign);
    auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(-100, 200), QPointF(3000, 4000));
    // The values are chosen to survive the writer's cuts: whole coordinates, and an angle with a
    // single decimal. A value such as 30.25 would not come back equal.
    auto rectangle = pagefixtures::shape(QRectF(-1500, 2000, 3000, 1000));
    rectangle->setRotateDegree(90.5);
    rectangle->imageEffect()->setIsEnableDropShadow(1);
    rectangle->imageEffect()->setDropShadowSize(42);
    auto description = pagefixtures::shape();
    description->setIsDescription(true);
    // The description object goes first but is not written, so line, rectangle and text are read
    // back at 0, 1 and 2, and the group refers to 0 and 1.
    for (const TKRPageObject::ObjectRef& object : TKRPageObject::ObjectList{description, line, rectangle, text})
        page->addObjectNotUpdate(object);
    auto group = TKRGroupObject::initWithObjectArray({line, rectangle});
    ASSERT_TRUE(group);
    page->addGroupObject(group);
    page->setGuideLineH({300});
    page->setGuideLineV({400, 500});
    page->setOldPageNum(4);
    page->setBackColorArray({ColorRGB(18, 52, 86)});

    const Written written = write(CProject::kEventSaveProject);
    ASSERT_EQ(written.code, 0);
    // The event type is static and shared by all CProject objects, so it is set for the read and
    // put back to 0 afterwards. The record's payload mode and version are likewise set before
    // ReadXMLFile runs.
    CProject::m_nEventType = CProject::kEventOpenProject;
    CTKRXmlPageData record;
    record.payloadMode = 1;
    record.version = CProject::kFormatVersion;
    record.ReadXMLFile(written.document);
    CProject::m_nEventType = 0;

    EXPECT_EQ(record.pageID, "P-1");
    EXPECT_EQ(record.pageFileID, "cover");
    // Only one colour was set, yet both fill areas are read back. The reader keeps red in the
    // lowest byte: 18, 52, 86 is 12, 34, 56 in hex and becomes 0x563412.
    ASSERT_EQ(record.fillAreaColors.size(), 2u);
    EXPECT_EQ(record.fillAreaColors[0], 0x563412u);
    ASSERT_EQ(record.objects.size(), 3u);
    const TTKRObjectData& readLine = record.objects[0];
    EXPECT_EQ(readLine.type, TTKRObjectData::kLine);
    EXPECT_EQ(readLine.lineData.begin, QPointF(-100, 200));
    EXPECT_EQ(readLine.lineData.end, QPointF(3000, 4000));
    const TTKRObjectData& readRectangle = record.objects[1];
    EXPECT_EQ(readRectangle.type, TTKRObjectData::kRectangle);
    EXPECT_EQ(readRectangle.rect, QRectF(-1500, 2000, 3000, 1000));
    EXPECT_DOUBLE_EQ(readRectangle.rotate, 90.5);
    EXPECT_TRUE(readRectangle.dropShadow.enable);
    EXPECT_EQ(readRectangle.dropShadow.param.size, 42);
    EXPECT_EQ(readRectangle.color, 0x0000FFu);
    const TTKRObjectData& readText = record.objects[2];
    EXPECT_EQ(readText.textData.text, "Tom & \"Jerry\"\nline 2");
    // The size was set to 12.5 and is expected as 13, so it is rounded on its way through the file
    // and not cut like the coordinates.
    EXPECT_EQ(readText.textData.fontSize, 13);
    EXPECT_EQ(readText.textData.textType, 1);
    EXPECT_EQ(readText.textData.textMode, 2);
    ASSERT_EQ(record.groups.size(), 1u);
    EXPECT_EQ(record.groups[0].objectIndices, (std::vector<qint64>{0, 1}));
    ASSERT_EQ(record.guideLines.size(), 3u);
    // The horizontal guide comes first, so index 2 is the second vertical one, at 500.
    EXPECT_EQ(record.guideLines[2].locate, 500);
    EXPECT_EQ(record.proofSystem.proofNum, 4);
}
