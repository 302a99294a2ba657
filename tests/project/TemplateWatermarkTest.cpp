#include "PageFixtures.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_text.h"
#include "project/TemplateWatermark.h"

#include <QFontDatabase>
#include <QImageReader>

using namespace pagefixtures;

namespace {

const QString kText = QStringLiteral("SAMPLE");

class TemplateWatermark : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
        m_page = std::make_shared<TKRPageObject>(0, pageInfo(), nullptr);
    }

    QList<std::shared_ptr<TKRPageObject>> pages() const { return {m_page}; }
    void put(const std::shared_ptr<TKRBaseObject>& object) { ASSERT_TRUE(m_page->addObject(object)); }
    static void useSection(const QVariantMap& section)
    {
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic({{"TEMPLATE_SAVE", section}});
    }

    std::shared_ptr<TKRPageObject> m_page;
};

} // namespace

TEST_F(TemplateWatermark, FontSizeAndSizeLimitFromTheSettings)
{
    const QSizeF kPhoto(400, 300);
    const struct {
        const char* name;
        QVariantMap section;
        double fontSize;
        double ratio;
        QSizeF photo;
        QSizeF limit;
    } cases[] = {
        {"percent font size", {{"TEXT_FONT_SIZE", "50%"}}, -1, 0.5, kPhoto, kPhoto},
        {"points", {{"TEXT_FONT_SIZE", "24"}}, 24, 1.0, kPhoto, kPhoto},
        {"auto", {{"TEXT_FONT_SIZE", "AUTO"}}, -1, 1.0, kPhoto, kPhoto},
        {"zero", {{"TEXT_FONT_SIZE", "0"}}, -1, 1.0, kPhoto, kPhoto},
        {"missing", {}, -1, 1.0, kPhoto, kPhoto},
        {"pixels", {{"JPEG_WIDTH", "800pixel"}, {"JPEG_HEIGHT", "600 Pixel"}}, -1, 1.0, kPhoto, {800, 600}},
        {"percentages", {{"JPEG_WIDTH", "50%"}, {"JPEG_HEIGHT", "50%"}}, -1, 1.0, kPhoto, {200, 150}},
        {"mixed units", {{"JPEG_WIDTH", "800pixel"}, {"JPEG_HEIGHT", "50%"}}, -1, 1.0, kPhoto, kPhoto},
        {"only a width", {{"JPEG_WIDTH", "800pixel"}}, -1, 1.0, kPhoto, kPhoto},
        {"no pixels at all", {{"JPEG_WIDTH", "0pixel"}, {"JPEG_HEIGHT", "600pixel"}}, -1, 1.0, kPhoto, kPhoto},
        {"under one pixel", {{"JPEG_WIDTH", "1%"}, {"JPEG_HEIGHT", "50%"}}, -1, 1.0, {50, 300}, {50, 300}},
        {"no number", {{"JPEG_WIDTH", "wide"}, {"JPEG_HEIGHT", "tall"}}, -1, 1.0, kPhoto, kPhoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useSection(c.section);
        const project::WatermarkSettings settings = project::readWatermarkSettings(kText);
        EXPECT_EQ(settings.fontSize, c.fontSize);
        EXPECT_EQ(settings.fontSizeRatio, c.ratio);
        EXPECT_EQ(settings.sizeLimit(c.photo), c.limit);
    }
}

TEST_F(TemplateWatermark, FontNameAndColoursFromTheSettings)
{
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    const QString picked = TKRUtils::fontNameForString(kText);
    const struct {
        const char* name;
        QVariant value;
        QString expected;
    } cases[] = {
        {"installed family", installed, installed},
        {"unknown family", "No Such Family 42", picked},
        {"auto", "Auto", picked},
        {"missing", QVariant(), picked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap section;
        if (c.value.isValid())
            section.insert("TEXT_FONT_NAME", c.value);
        EXPECT_EQ(project::watermarkSettingsFromSection(section, kText).fontName, c.expected);
    }

    const project::WatermarkSettings settings = project::watermarkSettingsFromSection(
        {{"TEXT_COLOR_R", "10"}, {"TEXT_COLOR_G", "20"}, {"TEXT_COLOR_B", "300"}, {"EDGE_COLOR_R", "255"},
         {"EDGE_COLOR_G", "-4"}, {"EDGE_COLOR_B", "7"}, {"EDGE_SIZE", "12.8"}},
        kText);
    EXPECT_EQ(settings.textColor, (RGBColor{10, 20, 255}));
    EXPECT_EQ(settings.edgeColor, (RGBColor{255, 0, 7}));
    EXPECT_EQ(settings.edgeSize, 12);
}

TEST_F(TemplateWatermark, WhichObjectsAreMarked)
{
    auto locked = photoBox();
    locked->setLocked(true);
    auto description = photoBox();
    description->setIsDescription(true);
    const struct {
        const char* name;
        std::shared_ptr<TKRBaseObject> object;
        bool unlockedOnly;
        bool withLocked;
    } cases[] = {
        {"photo box", photoBox(), true, true},
        {"locked photo box", locked, false, true},
        {"description", description, false, false},
        {"empty photo box", std::make_shared<TKRBoxObject>(), false, false},
        {"shape", shape(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project::isWatermarkTarget(*c.object, false), c.unlockedOnly);
        EXPECT_EQ(project::isWatermarkTarget(*c.object, true), c.withLocked);
    }
}

TEST_F(TemplateWatermark, EachBoxGetsItsOwnCopyAndItsOwnPhotoBack)
{
    auto first = photoBox();
    auto second = photoBox(QRectF(100000, 20000, 40000, 30000));
    auto locked = photoBox(QRectF(150000, 20000, 40000, 30000), QSize(200, 100));
    locked->setLocked(true);
    put(first);
    put(second);
    put(locked);
    const QString photo = first->imagePath();
    const QString original = first->imageOriginalPath();
    useSection({{"JPEG_WIDTH", "50%"}, {"JPEG_HEIGHT", "50%"}});

    const project::WatermarkCopies copies =
        project::watermarkPhotos(pages(), project::readWatermarkSettings(kText), kText, false);
    EXPECT_FALSE(copies.missingCopy);
    ASSERT_EQ(copies.photos.size(), 2);
    EXPECT_NE(first->imagePath(), second->imagePath());
    for (const auto& box : {first, second}) {
        EXPECT_TRUE(TKRCacheData::isInCacheFolder(box->imagePath()));
        EXPECT_TRUE(box->imagePath().endsWith(".png"));
        EXPECT_EQ(QImageReader(box->imagePath()).size(), QSize(200, 150));
        EXPECT_EQ(box->imageOriginalPath(), original);
    }
    EXPECT_EQ(locked->imagePath(), boxtest::sandboxPath("photo-200x100.png"));

    // The second box was given another photo meanwhile: only the first goes back.
    const QStringList copyFiles = copies.photos.keys();
    second->setImagePath(locked->imagePath(), QStringLiteral("/elsewhere.png"));
    project::restorePhotos(pages(), copies);
    EXPECT_EQ(first->imagePath(), photo);
    EXPECT_EQ(first->imageSizeReal(), QSizeF(400, 300));
    EXPECT_EQ(second->imagePath(), locked->imagePath());

    project::deleteCopies(copies);
    for (const QString& copy : copyFiles)
        EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(TemplateWatermark, ACopyThatCannotBeWrittenIsReported)
{
    auto box = photoBox();
    auto gone = photoBox(QRectF(100000, 20000, 40000, 30000), QSize(30, 20));
    put(gone);
    put(box);
    ASSERT_TRUE(QFile::remove(gone->imagePath()));
    const QString photo = box->imagePath();

    // A photo that is gone is no copy to miss; without the book's colour
    // space no copy can be written of one that is there.
    platform::UserDefaults::standard().setValue(foundation::kBookAttributes, QVariantMap());
    const project::WatermarkCopies copies =
        project::watermarkPhotos(pages(), project::WatermarkSettings(), kText, true);
    EXPECT_TRUE(copies.missingCopy);
    EXPECT_EQ(box->imagePath(), photo);
    const QString goneCopy = gone->imagePath();
    project::restorePhotos(pages(), copies);
    EXPECT_EQ(gone->imagePath(), boxtest::sandboxPath("photo-30x20.png"));
    EXPECT_FALSE(QFile::exists(goneCopy));
}
