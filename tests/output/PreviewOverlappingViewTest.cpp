#include "output/PreviewOverlappingView.h"

#include "BookFixtures.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/PreviewImageCache.h"
#include "output/PreviewOverlappingImageCache.h"
#include "output/PreviewSetInfo.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using output::PreviewOverlapLayout;

// A preview set over the codes, one "preview" per entry of pairs, each a
// list of "file/area" documents named after the area.
QByteArray previewSet(const QByteArray& attributes, const QList<QList<QByteArray>>& pairs)
{
    QByteArray set = "<preview-set " + attributes + ">";
    for (const QList<QByteArray>& pair : pairs) {
        set += "<preview>";
        for (const QByteArray& document : pair) {
            const QList<QByteArray> parts = document.split('/');
            set += "<document file=\"" + parts.value(0) + "\" area-id=\"" + parts.value(1) + "\">" + parts.value(1)
                   + "</document>";
        }
        set += "</preview>";
    }
    return set + "</preview-set>";
}

QByteArray allCodes() { return "booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\""; }

QByteArray previewArea(const QByteArray& id, int width, int height)
{
    return "<preview-area area-id=\"" + id + "\" x=\"100\" y=\"50\" width=\"" + QByteArray::number(width)
           + "\" height=\"" + QByteArray::number(height) + "\"/>";
}

// A book of a front page (data file "F", area "front" of 1000 x 500 pixels)
// and a back page ("B", area "back" of 2000 x 1000 and area "spine"), with the
// preview sets given.
QByteArray frontAndBackSpec(const QByteArray& previewSets)
{
    return bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("F", 1200, 800, previewArea("front", 1000, 500))
                                  + bookfixtures::dataFile("B", 2400, 1200,
                                                           previewArea("back", 2000, 1000)
                                                               + previewArea("spine", 200, 1000))
                                  + "</files>" + bookfixtures::pageSetOfFiles({"F", "B"}) + previewSets);
}

std::optional<QString> firstPairsFrontArea(const std::optional<QList<output::PreviewPair>>& pairs)
{
    if (!pairs || pairs->isEmpty() || pairs->first().isEmpty())
        return std::nullopt;
    return pairs->first().first().areaId;
}

class PreviewOverlapTest : public bookfixtures::BookTest {
protected:
    void TearDown() override
    {
        view.reset();
        output::PreviewImageCache::removeFolder();
        BookTest::TearDown();
    }

    // The view of 1920 x 1080 over the front-and-back book, its images
    // through a cache with the renderer given (at 72 dpi).
    void openView(output::PreviewOverlappingImageCache::Render render = {})
    {
        album = TKRAlbumObject::albumWithSpecXml(
            bookfixtures::writeSpec(QStringLiteral("pairs.xml"), frontAndBackSpec(previewSet(allCodes(), {}))));
        ASSERT_TRUE(album);
        ASSERT_EQ(album->getPageCount(), 2);
        cache = std::make_unique<output::PreviewOverlappingImageCache>(std::move(render));
        view = std::make_unique<PreviewOverlappingView>();
        view->resize(1920, 1080);
        view->setAlbum(album);
        view->setHooks({[this](qint64 pageIndex, const QString& areaId) {
                            return cache->image(*album->getPageArray().at(pageIndex), pageIndex, areaId, 72);
                        },
                        [this](const QString& name) { pageNames << name; }, [] { return 60; }});
    }

    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<output::PreviewOverlappingImageCache> cache;
    std::unique_ptr<PreviewOverlappingView> view;
    QStringList pageNames;
};

} // namespace

TEST_F(PreviewOverlapTest, TheFirstSetThatAdmitsTheProductGivesThePairs)
{
    struct Case {
        const char* name;
        QByteArray sets;
        catalogue::ProductCodes product;
        std::optional<QString> frontArea;
    };
    const catalogue::ProductCodes a4{"HC", "A4", "24", "MATT", "SRGB"};
    const Case cases[] = {
        {"all four ALL match any product", previewSet(allCodes(), {{"F/one", "B/back"}}), {"X", "Y", "Z", "W", ""}, "one"},
        {"a size list matches its first code",
         previewSet("booktype=\"ALL\" size=\"A5,A4\" page=\"ALL\" finish=\"ALL\"", {{"F/one", "B/back"}}), a4, "one"},
        {"a size list matches its second code",
         previewSet("booktype=\"ALL\" size=\"A4,A5\" page=\"ALL\" finish=\"ALL\"", {{"F/one", "B/back"}}),
         {"HC", "A5", "24", "MATT", ""}, "one"},
        {"a blank after the comma matches no book",
         previewSet("booktype=\"ALL\" size=\"A5, A4\" page=\"ALL\" finish=\"ALL\"", {{"F/one", "B/back"}}), a4,
         std::nullopt},
        {"the first of two matching sets wins",
         previewSet("booktype=\"SC\" size=\"ALL\" page=\"ALL\" finish=\"ALL\"", {{"F/sc", "B/back"}})
             + previewSet("booktype=\"HC\" size=\"ALL\" page=\"ALL\" finish=\"ALL\"", {{"F/first", "B/back"}})
             + previewSet(allCodes(), {{"F/second", "B/back"}}),
         a4, "first"},
        {"a set lacking an attribute never matches",
         previewSet("booktype=\"ALL\" size=\"ALL\" page=\"ALL\"", {{"F/none", "B/back"}})
             + previewSet(allCodes(), {{"F/complete", "B/back"}}),
         a4, "complete"},
        {"codes compare exactly", previewSet("booktype=\"hc\" size=\"ALL\" page=\"ALL\" finish=\"ALL\"", {{"F/one"}}),
         a4, std::nullopt},
        {"a matching set without pairs offers nothing",
         previewSet(allCodes(), {}) + previewSet(allCodes(), {{"F/later", "B/back"}}), a4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = bookfixtures::writeSpec(QStringLiteral("sets.xml"), frontAndBackSpec(c.sets));
        const auto sets = output::readPreviewSets(path);
        ASSERT_TRUE(sets);
        EXPECT_EQ(firstPairsFrontArea(output::matchingPreviews(*sets, c.product)), c.frontArea);
    }
}

TEST_F(PreviewOverlapTest, TheStoredBookSpecIsReadOnlyFromInsideTheDefinitionFolder)
{
    const QByteArray matching = frontAndBackSpec(previewSet(allCodes(), {{"F/front", "B/back"}}));
    bookfixtures::writeSpec(QStringLiteral("books/spec.xml"), matching);
    const QString outside = testsupport::sandboxDir() + QStringLiteral("/outside.xml");
    ASSERT_TRUE(testsupport::writeFile(outside, matching));
    const QString leadingOut = QLatin1Char('/') + QDir(TKRUtils::xmlRootFolderPath()).relativeFilePath(outside);
    ASSERT_TRUE(leadingOut.startsWith(QLatin1String("/../")));
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::xmlRootFolderPath() + QStringLiteral("/foreign.xml"),
                                       "<?xml version=\"1.0\"?><bookindex><preview-set/></bookindex>"));
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::xmlRootFolderPath() + QStringLiteral("/broken.xml"),
                                       QByteArray("\xff\xfe\x00<bookspec", 12)));

    const struct {
        const char* name;
        QString stored;
        bool offered;
    } cases[] = {
        {"a spec inside the folder", QStringLiteral("/books/spec.xml"), true},
        {"a path leading out of the folder to a matching spec", leadingOut, false},
        {"no stored path", QString(), false},
        {"a missing file", QStringLiteral("/books/none.xml"), false},
        {"a foreign document", QStringLiteral("/foreign.xml"), false},
        {"unreadable text", QStringLiteral("/broken.xml"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, c.stored);
        EXPECT_EQ(output::readPreviewSetInfo().has_value(), c.offered);
    }
}

TEST(PreviewOverlapLayout, BoxesAndTheOverlaidPairFollowTheViewsSize)
{
    PreviewOverlapLayout layout;
    layout.layBoxes(QSizeF(1920, 1080));
    EXPECT_EQ(layout.overlappingRect, QRectF(380, 90, 1500, 900));
    EXPECT_EQ(layout.backViewRect, QRectF(40, 140, 300, 350));
    EXPECT_EQ(layout.frontViewRect, QRectF(40, 565, 300, 350));

    layout.layFront(QSizeF(1000, 500));
    layout.layBack(QSizeF(2000, 1000));
    EXPECT_EQ(layout.frontDrawRect, QRectF(40, 665, 300, 150));
    EXPECT_EQ(layout.backDrawRect, QRectF(40, 240, 300, 150));
    EXPECT_EQ(layout.overlaidFrontRect, QRectF(380, 165, 1500, 750));
    EXPECT_EQ(layout.overlaidBackRect.size(), layout.overlaidFrontRect.size() * 2) << "the back twice the front";
    EXPECT_EQ(layout.overlaidBackRect.center(), layout.overlaidFrontRect.center());
}

TEST_F(PreviewOverlapTest, PairsFindTheirAreasOnThePagesAndRenderEachPageOnce)
{
    QList<std::pair<QString, QRectF>> renders;
    ASSERT_NO_FATAL_FAILURE(openView([&](TKRPageObject& page, const QRectF& rect, const QRectF& areaRect) {
        renders.append({page.getPageFileId(), areaRect});
        return page.previewImageInRectAtAreaRect(rect, true, areaRect);
    }));
    const auto document = [](const char* file, const char* area) {
        return output::PreviewDocument{QString::fromLatin1(file), QString::fromLatin1(area),
                                       QStringLiteral("Side ") + QLatin1String(area)};
    };
    view->setPreviewArray({{document("F", "front"), document("B", "back")},
                          {document("B", "spine"), document("F", "front")},
                          {document("F", "front")},
                          {document("F", "front"), document("B", "nowhere")},
                          {document("F", "nowhere"), document("B", "back")}});

    view->setOverlappedImage(0);
    EXPECT_EQ(view->frontImage().size(), QSize(240, 120)) << "1000 x 500 pixels at 300 dpi shown at 72";
    EXPECT_EQ(view->backImage().size(), QSize(480, 240));
    EXPECT_EQ(view->frontImageString(), QStringLiteral("Side front"));
    EXPECT_EQ(view->backImageString(), QStringLiteral("Side back"));
    EXPECT_EQ(pageNames.last(), QStringLiteral("Side front"));
    EXPECT_EQ(view->layout().overlaidBackRect.size(), view->layout().overlaidFrontRect.size() * 2);
    // Every area of a page is rendered on its first request.
    EXPECT_EQ(renders.size(), 3);

    view->setOverlappedImage(1);
    EXPECT_EQ(view->frontImage().size(), QSize(48, 240)) << "the spine, from the back page's files";
    view->setOverlappedImage(0);
    EXPECT_EQ(view->backImage().size(), QSize(480, 240));
    EXPECT_EQ(renders.size(), 3) << "stepping back reads the cache files";

    view->setOverlappedImage(2);
    EXPECT_TRUE(view->frontImage().isNull()) << "a pair of one document shows nothing";
    EXPECT_TRUE(view->backImage().isNull());
    EXPECT_EQ(pageNames.last(), QString());

    view->setOverlappedImage(3);
    EXPECT_FALSE(view->frontImage().isNull());
    EXPECT_TRUE(view->backImage().isNull()) << "an area no page provides shows nothing, not the last pair's";
    EXPECT_EQ(view->layout().overlaidBackRect, QRectF());

    view->setOverlappedImage(4);
    EXPECT_TRUE(view->frontImage().isNull());
    EXPECT_TRUE(view->backImage().isNull()) << "the layout stops at a missing front";
    EXPECT_EQ(view->layout().overlaidFrontRect, QRectF());
    EXPECT_EQ(renders.size(), 3);
}

TEST_F(PreviewOverlapTest, TheFrontLiesOverTheBackAtTheSettingsOpacity)
{
    // Plain colours in place of the pages' drawings: the front red, the back blue.
    ASSERT_NO_FATAL_FAILURE(openView([](TKRPageObject& page, const QRectF& rect, const QRectF&) {
        QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(page.getPageFileId() == QLatin1String("F") ? QColor(255, 0, 0) : QColor(0, 0, 255));
        return image;
    }));
    view->setPreviewArray({{{"F", "front", "Front"}, {"B", "back", "Back"}}});
    view->setOverlappedImage(0);
    // The overlap box's centre in widget coordinates (y down).
    const QRectF overlaid = view->layout().overlaidFrontRect;
    const QPoint centre(int(overlaid.center().x()), int(view->height() - overlaid.center().y()));

    const struct {
        const char* name;
        QVariant section;
        int red;
    } cases[] = {
        {"OVERLAP 30", QVariantMap{{"OVERLAP", "30"}}, 77},
        {"OVERLAP 100", QVariantMap{{"OVERLAP", "100"}}, 255},
        {"no PREVIEW section", QVariant(), 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setSystemSetting(QStringLiteral("PREVIEW"), c.section);
        const QColor shown = view->grab().toImage().pixelColor(centre);
        EXPECT_NEAR(shown.red(), c.red, 2);
        EXPECT_NEAR(shown.blue(), 255 - c.red, 2);
        // The side boxes show each image opaque; the back, twice the front in
        // the overlap box, stays inside that box.
        const QImage grabbed = view->grab().toImage();
        const auto at = [&](const QPointF& point) {
            return grabbed.pixelColor(int(point.x()), int(view->height() - point.y()));
        };
        EXPECT_EQ(at(view->layout().frontDrawRect.center()), QColor(255, 0, 0));
        EXPECT_EQ(at(view->layout().backDrawRect.center()), QColor(0, 0, 255));
        EXPECT_EQ(at(view->layout().overlappingRect.topLeft() + QPointF(-5, 5)), QColor(0, 0, 0));
    }
}

TEST_F(PreviewOverlapTest, ARequestAnswersItsOwnAreaWhenTheFilesCannotBeWritten)
{
    ASSERT_NO_FATAL_FAILURE(openView());
    // A file where the cache folder belongs: no image file can be written.
    output::PreviewImageCache::removeFolder();
    ASSERT_TRUE(testsupport::writeFile(output::PreviewImageCache::folderPath(), "in the way"));
    const QImage back = cache->image(*album->getPageArray().at(1), 1, QStringLiteral("back"), 72);
    QFile::remove(output::PreviewImageCache::folderPath());
    EXPECT_EQ(back.size(), QSize(480, 240)) << "the back, not the spine rendered after it";
}
