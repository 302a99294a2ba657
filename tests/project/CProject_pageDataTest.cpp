#include "project/CProject.h"

#include "PageDocuments.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/FontFaces.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRTextObject.h"
#include "settings/AppDelegateState.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace pagedocuments;

namespace {

// The log lines written while it lives.
class LogLines {
public:
    LogLines() { s_lines.clear(), m_previous = qInstallMessageHandler(&LogLines::handle); }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); }
    inline static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

TTKRObjectData objectOf(qint64 type, const QRectF& rect = QRectF(1000, 2000, 30000, 20000))
{
    TTKRObjectData object;
    object.type = type;
    object.rect = rect;
    object.textData.fontName = "DejaVuSans";
    object.textData.fontSize = 12;
    object.textData.text = "Hello";
    return object;
}

class PageData : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_engine.m_nSaveMode = 3;
        m_engine.m_nSaveFormatVersion = CProject::kFormatVersion;
        CProject::m_nEventType = CProject::kEventOpenProject;
    }
    void TearDown() override
    {
        CProject::m_nEventType = 0;
        AppDelegateState::sharedInstance().setIsTestMode(false);
        PageTest::TearDown();
    }

    // A fresh page built from the record with the operation code.
    TKRPageObject& apply(qint64 eventType = CProject::kEventOpenProject)
    {
        CProject::m_nEventType = eventType;
        page = std::make_unique<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
        EXPECT_EQ(m_engine.SetPageData(*page, 0), 1);
        return *page;
    }
    int count(qint64 type) const
    {
        int n = 0;
        for (const auto& object : page->getObjectArray())
            n += object->objectType() == type;
        return n;
    }
    CTKRXmlPageData& record() { return m_engine.m_pageData; }
    // The first object of the kind on the page.
    TKRBaseObject* ofType(int type) const
    {
        for (const auto& object : page->getObjectArray()) {
            if (object->objectType() == type)
                return object.get();
        }
        ADD_FAILURE() << "no object of type " << type;
        static TKRBaseObject none;
        return &none;
    }

    CProject m_engine;
};

} // namespace

TEST_F(PageData, AWrittenPageIsBuiltAgain)
{
    auto text = std::make_shared<TKRTextObject>();
    text->setRect(QRectF(100, 200, 50000, 20000));
    text->setTextNotCalc("Tom & Jerry");
    text->setAttribute(QStringLiteral("DejaVuSans"), objects::kAppMenuFontFamily);
    text->setAttribute(14, objects::kAppMenuFontSize);
    auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(-100, 200), QPointF(3000, 4000));
    auto rectangle = pagefixtures::shape(QRectF(-1500, 2000, 3000, 1000));
    rectangle->setRotateDegree(90.5);
    rectangle->imageEffect()->setIsEnableDropShadow(1);
    rectangle->imageEffect()->setDropShadowSize(42);
    auto box = pagefixtures::photoBox();
    for (const TKRPageObject::ObjectRef& object : TKRPageObject::ObjectList{line, rectangle, box, text})
        page->addObjectNotUpdate(object);
    auto group = TKRGroupObject::initWithObjectArray({line, text});
    ASSERT_TRUE(group);
    group->setRotateDegree(12);
    page->addGroupObject(group);
    page->setGuideLineH({300});
    page->setGuideLineV({400, 500});
    page->setOldPageNum(4);
    page->setLastLinkageTime("2024-01-02 03:04:05");
    page->setBackColorArray({ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)});
    page->setFileId("P-1");

    CProject writer;
    writer.m_strProjectName = "Book";
    writer.m_strRootPath = "/final/Book";
    writer.m_nSaveMode = 3;
    const Written written = writePage(writer, *page, CProject::kEventSaveProject,
                                      (testsupport::sandboxDir() + "/out/Book").toStdString());
    ASSERT_EQ(written.code, 0);
    CProject::m_nEventType = CProject::kEventOpenProject;
    record().payloadMode = 3;
    record().version = CProject::kFormatVersion;
    record().Clear();
    record().ReadXMLFile(written.document);
    const TKRPageObject& built = apply();

    EXPECT_EQ(built.getFileId(), "P-1");
    EXPECT_EQ(built.getBackColorArray(), (QList<ColorRGB>{ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)}));
    const TKRPageObject::ObjectList& objects = built.getObjectArray();
    ASSERT_EQ(objects.size(), 4);
    auto* builtLine = dynamic_cast<TKRLineObject*>(objects[0].get());
    ASSERT_TRUE(builtLine);
    EXPECT_EQ(builtLine->getRect(), line->getRect());
    EXPECT_EQ(objects[1]->getRect(), rectangle->getRect());
    EXPECT_DOUBLE_EQ(objects[1]->rotateDegree(), 90.5);
    EXPECT_EQ(*objects[1]->imageEffect(), *rectangle->imageEffect());
    auto* builtBox = dynamic_cast<TKRBoxObject*>(objects[2].get());
    ASSERT_TRUE(builtBox);
    EXPECT_EQ(builtBox->getRect(), box->getRect());
    EXPECT_EQ(builtBox->imagePath(), box->imagePath());
    EXPECT_EQ(builtBox->isFixed(), box->isFixed());
    auto* builtText = dynamic_cast<TKRTextObject*>(objects[3].get());
    ASSERT_TRUE(builtText);
    EXPECT_EQ(builtText->text(), "Tom & Jerry");
    EXPECT_EQ(builtText->attribute(objects::kAppMenuFontFamily).toString(), "DejaVuSans");
    EXPECT_EQ(builtText->getRect().topLeft(), text->getRect().topLeft());
    ASSERT_EQ(built.groupObjects().size(), 1);
    EXPECT_EQ(built.groupObjects()[0]->allObjects(), (TKRGroupObject::LeafList{objects[0], objects[3]}));
    EXPECT_DOUBLE_EQ(built.groupObjects()[0]->rotateDegree(), 12);
    EXPECT_EQ(built.getGuideLineH(), QList<double>{300});
    EXPECT_EQ(built.getGuideLineV(), (QList<double>{400, 500}));
    EXPECT_EQ(built.getOldPageNum(), 4);
    EXPECT_EQ(built.getLastLinkageTime(), "2024-01-02 03:04:05");
    EXPECT_FALSE(built.thumbnailData().isNull());
    EXPECT_FALSE(m_engine.m_bNotAvailableFont);
    EXPECT_FALSE(m_engine.m_bFontSizeUnderMin);
}

TEST_F(PageData, ObjectLimits)
{
    LogLines log;
    for (int i = 0; i < 300; ++i)
        record().objects.push_back(objectOf(TTKRObjectData::kRectangle));
    apply();
    EXPECT_EQ(page->getObjectArray().size(), 255);
    EXPECT_EQ(log.lines().count("Object count is over !!"), 1);

    // A kind over its own limit is left out; later objects are still made.
    for (const qint64 kind : {TTKRObjectData::kPhotoBox, TTKRObjectData::kIllustration}) {
        SCOPED_TRACE(kind);
        record().objects.clear();
        for (int i = 0; i < 120; ++i)
            record().objects.push_back(objectOf(kind));
        for (int i = 0; i < 10; ++i)
            record().objects.push_back(objectOf(TTKRObjectData::kText));
        apply();
        EXPECT_EQ(count(kind == TTKRObjectData::kPhotoBox ? TKRBaseObject::BoxType : TKRBaseObject::IllustType), 100);
        EXPECT_EQ(count(TKRBaseObject::TextType), 10);
        EXPECT_EQ(page->getObjectArray().size(), 110);
    }
    EXPECT_EQ(log.lines().count("Object count is over !!"), 3);
}

TEST_F(PageData, DescriptionObjectsByOperationAndTestMode)
{
    TTKRObjectData description = objectOf(TTKRObjectData::kText);
    description.description = true;
    description.lock = false;
    TTKRObjectData shape = objectOf(TTKRObjectData::kRectangle);
    shape.description = true;
    shape.lock = false;
    TTKRObjectData locked = objectOf(TTKRObjectData::kEllipse);
    locked.lock = true;
    record().objects = {description, shape, locked};
    struct Case {
        const char* name;
        qint64 eventType;
        bool testMode;
        int objects;
        bool textLocked;
    } cases[] = {
        {"opening", CProject::kEventOpenProject, false, 1, false},
        {"page file", CProject::kEventLoadPageFile, false, 1, false},
        {"page copy", CProject::kEventPageCopy, true, 1, false},
        {"default page", CProject::kEventDefaultPage, false, 3, true},
        {"default page in test mode", CProject::kEventDefaultPage, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppDelegateState::sharedInstance().setIsTestMode(c.testMode);
        apply(c.eventType);
        ASSERT_EQ(page->getObjectArray().size(), c.objects);
        EXPECT_TRUE(ofType(TKRBaseObject::EllipseType)->isLocked());
        if (c.objects == 3) {
            EXPECT_TRUE(ofType(TKRBaseObject::TextType)->isDescription());
            EXPECT_EQ(ofType(TKRBaseObject::TextType)->isLocked(), c.textLocked);
            // A description shape takes its own lock.
            EXPECT_FALSE(ofType(TKRBaseObject::RectType)->isLocked());
        }
    }
}

TEST_F(PageData, TextsRaiseSmallSizesAndReplaceMissingFonts)
{
    TTKRObjectData tiny = objectOf(TTKRObjectData::kText);
    tiny.textData.fontSize = 4;
    TTKRObjectData later = objectOf(TTKRObjectData::kText);
    later.textData.fontSize = 12;
    later.rect = QRectF(1000, 2000, 80000, 40000);

    // Before any text was raised, a text is fitted to its frame.
    record().objects = {later};
    apply();
    const double fitted = page->getObjectArray()[0]->attribute(objects::kAppMenuFontSize).toDouble();
    EXPECT_GT(fitted, 13);
    EXPECT_FALSE(m_engine.m_bFontSizeUnderMin);

    record().objects = {tiny, later};
    apply();
    const TKRPageObject::ObjectList& objects = page->getObjectArray();
    ASSERT_EQ(objects.size(), 2);
    EXPECT_NEAR(objects[0]->attribute(objects::kAppMenuFontSize).toDouble(), 6, 0.05);
    EXPECT_TRUE(m_engine.m_bFontSizeUnderMin);
    // From then on texts keep the size their attributes give.
    EXPECT_NEAR(objects[1]->attribute(objects::kAppMenuFontSize).toDouble(), 12, 0.05);
    EXPECT_FALSE(m_engine.m_bNotAvailableFont);

    TTKRObjectData missing = objectOf(TTKRObjectData::kText);
    missing.textData.fontName = "NoSuchFont-Regular";
    record().objects = {missing};
    apply();
    EXPECT_EQ(page->getObjectArray()[0]->attribute(objects::kAppMenuFontFamily).toString(),
              objects::defaultFontFaceName());
    EXPECT_TRUE(m_engine.m_bNotAvailableFont);
}

TEST_F(PageData, OrganizerPhotosOnlyWhenOpeningAProject)
{
    record().layoutPath = "/layouts/a.xml";
    for (int i = 0; i < 3; ++i) {
        CTKROrganizer entry;
        entry.index = i;
        entry.rotate = 90 * i;
        entry.originalPath = "/photos/" + std::to_string(i) + ".jpg";
        entry.filePath = "/cache/" + std::to_string(i) + ".jpg";
        record().organizers.push_back(entry);
    }
    TTKRObjectData box = objectOf(TTKRObjectData::kPhotoBox);
    box.pict.organizerIndex = 1;
    const CTKRXmlPageData read = record();

    record().objects = {box};
    apply(CProject::kEventOpenProject);
    auto* built = dynamic_cast<TKRBoxObject*>(page->getObjectArray()[0].get());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->imagePath(), "/cache/1.jpg");
    EXPECT_EQ(built->imageOriginalPath(), "/photos/1.jpg");
    EXPECT_EQ(page->boxTemplateFilePath(), "/layouts/a.xml");
    const TKRPageObject::OrganizerDataList& kept = page->organizerData();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[2]->cachePath(), "/cache/2.jpg");
    EXPECT_EQ(kept[2]->originalPath(), "/photos/2.jpg");
    EXPECT_EQ(kept[2]->rotation(), 180);

    m_engine.m_pageData = read;
    record().objects = {box};
    apply(CProject::kEventLoadPageFile);
    built = dynamic_cast<TKRBoxObject*>(page->getObjectArray()[0].get());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->imagePath(), "");
    EXPECT_TRUE(page->organizerData().isEmpty());
}

TEST_F(PageData, DecorationsAreFoundByTheirIndex)
{
    const QString maskPath = boxtest::writePng("mask.png", 40, 30);
    for (int i = 0; i < 3; ++i) {
        auto border = std::make_shared<CTKRDecoration>();
        border->index = i;
        border->kind = CTKRDecoration::kSloppyBorder;
        border->filePath = "/borders/" + std::to_string(i) + ".png";
        border->color = 0x0080FF;
        m_engine.m_slopyArray.push_back(border);
    }
    auto mask = std::make_shared<CTKRDecoration>();
    mask->index = 5;
    mask->kind = CTKRDecoration::kMask;
    mask->filePath = maskPath.toStdString();
    mask->isTemplate = true;
    m_engine.m_stencilArray.push_back(mask);

    TTKRObjectData bordered = objectOf(TTKRObjectData::kPhotoBox);
    bordered.pict.filePath = pagefixtures::photoBox()->imagePath().toStdString();
    bordered.pict.decorationKind = CTKRDecoration::kSloppyBorder;
    bordered.pict.decorationIndex = 2;
    bordered.pict.decorationOriginalPath = "/original/2.png";
    TTKRObjectData unknownBorder = bordered;
    unknownBorder.pict.decorationIndex = 3;
    TTKRObjectData masked = bordered;
    masked.pict.decorationKind = CTKRDecoration::kMask;
    masked.pict.decorationIndex = 5;
    record().objects = {bordered, unknownBorder, masked};
    apply();
    const TKRPageObject::ObjectList& objects = page->getObjectArray();
    ASSERT_EQ(objects.size(), 3);
    auto* first = dynamic_cast<TKRBoxObject*>(objects[0].get());
    auto* second = dynamic_cast<TKRBoxObject*>(objects[1].get());
    auto* third = dynamic_cast<TKRBoxObject*>(objects[2].get());
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->sloppyImagePath(), "/borders/2.png");
    EXPECT_EQ(first->sloppyImageOriginalPath(), "/original/2.png");
    EXPECT_EQ(first->sloppyColor(), ColorRGB(255, 128, 0));
    EXPECT_EQ(second->sloppyImagePath(), "");
    EXPECT_EQ(third->stencilImagePath(), maskPath);
    EXPECT_TRUE(third->isStencilTemplateImage());
}

TEST_F(PageData, OnlyEnabledEffectsAreApplied)
{
    TTKRObjectData overlaid = objectOf(TTKRObjectData::kPhotoBox);
    overlaid.overlay.enable = true;
    overlaid.overlay.param.color = 0x0080FF;
    overlaid.overlay.param.application = 70;
    TTKRObjectData plain = objectOf(TTKRObjectData::kPhotoBox);
    plain.dropShadow.param.size = 77; // kept while the effect is off
    record().objects = {overlaid, plain};
    apply();
    const ImageEffect& first = *page->getObjectArray()[0]->imageEffect();
    const ImageEffect& second = *page->getObjectArray()[1]->imageEffect();
    EXPECT_EQ(first.isEnableOverlay(), 1);
    EXPECT_EQ(first.isEnableDropShadow(), 0);
    EXPECT_EQ(first.isEnableTone(), 0);
    EXPECT_EQ(first.overlayColor(), (RGBColor{255, 128, 0}));
    EXPECT_DOUBLE_EQ(first.overlayApplyRate(), 70);
    for (const qint64 flag : {second.isEnableDropShadow(), second.isEnableKeyLine(), second.isEnableTone(),
                              second.isEnableOverlay(), second.isEnableInvisible()})
        EXPECT_EQ(flag, 0);
    EXPECT_NE(second.dropShadowSize(), 77);
}

TEST_F(PageData, DisplaySettingsProofStateAndThumbnail)
{
    record().guideOrigin = QPointF(1000, 2000);
    record().guideScale = 0.5;
    record().guideFit = false;
    record().proofSystem.update = true;
    record().proofSystem.proofNum = 9;
    record().proofSystem.proofTime = "t";
    struct Case {
        const char* name;
        qint64 eventType;
        qint64 version;
        qint32 saveMode;
        bool displaySettings;
        bool proofState;
        bool thumbnail;
    } cases[] = {
        {"page copy", CProject::kEventPageCopy, 28, 1, true, true, true},
        {"page file", CProject::kEventLoadPageFile, 28, 1, false, true, true},
        {"version 7", CProject::kEventOpenProject, 7, 3, false, true, true},
        {"version 6", CProject::kEventOpenProject, 6, 3, false, false, true},
        {"page split", CProject::kEventOpenProject, 28, 2, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.m_nSaveFormatVersion = c.version;
        m_engine.m_nSaveMode = c.saveMode;
        page = std::make_unique<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
        page->setFitRatio(true);
        const QPointF origin = page->originPoint();
        const double scale = page->getScaleRatio();
        CProject::m_nEventType = c.eventType;
        m_engine.SetPageData(*page, 0);
        EXPECT_EQ(page->originPoint(), c.displaySettings ? QPointF(1000, 2000) : origin);
        EXPECT_DOUBLE_EQ(page->getScaleRatio(), c.displaySettings ? 0.5 : scale);
        EXPECT_EQ(page->isFitRatio(), !c.displaySettings);
        EXPECT_EQ(page->isProofBookEditFlag(), c.proofState);
        EXPECT_EQ(page->getOldPageNum(), c.proofState ? 9 : 0);
        EXPECT_EQ(page->thumbnailData().isNull(), !c.thumbnail);
    }
}

TEST_F(PageData, GroupsTakeTheObjectsAtTheirPositions)
{
    for (int i = 0; i < 3; ++i)
        record().objects.push_back(objectOf(TTKRObjectData::kRectangle, QRectF(1000 + 10000 * i, 2000, 5000, 5000)));
    CTKRGroup firstAndThird;
    firstAndThird.objectIndices = {0, 2};
    firstAndThird.rotate = 30;
    CTKRGroup outside;
    outside.objectIndices = {-1, 3, 1, 1};
    CTKRGroup none;
    none.objectIndices = {7, -2};
    record().groups = {firstAndThird, outside, none};
    apply();
    const TKRPageObject::ObjectList& objects = page->getObjectArray();
    ASSERT_EQ(page->groupObjects().size(), 2);
    EXPECT_EQ(page->groupObjects()[0]->allObjects(), (TKRGroupObject::LeafList{objects[0], objects[2]}));
    EXPECT_DOUBLE_EQ(page->groupObjects()[0]->rotateDegree(), 30);
    EXPECT_EQ(page->groupObjects()[1]->allObjects(), (TKRGroupObject::LeafList{objects[1]}));
}
