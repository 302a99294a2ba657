/*
 * Draws pages into off-screen images and reads pixels back to check what shows for the canvas,
 * pictures, PDF output and exports. The fixture pins the display resolution, and its small pages
 * map one book pixel to one point, so that expected positions can be worked out by hand. Progress
 * is observed through posted notifications, while pausing and stopping go through an atomic flag
 * shared with the drawing thread. Later tests count photo decodes, draw one page on several
 * threads at once and compare a drawing copy with its page. Painters must be finished, and workers
 * joined, before their images are read.
 */
#include "model/book/TKRPageObject.h"

#include "TextTestObjects.h"
#include "PageFixtures.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ProgressTask.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/WorkerThread.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace pagefixtures;
using Mode = TKRPageObject::DrawMode;

namespace {

// A grey that is neither the white of the page nor a colour of the objects, so a pixel that was
// never painted can be told apart.
const QColor kBackground(90, 90, 90);

QImage canvasImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    return image;
}

std::shared_ptr<TKRShapeObject> colouredShape(const QRectF& frame, const ColorRGB& colour)
{
    auto s = shape(frame);
    s->setAttribute(QVariant::fromValue(colour), objects::kAppMenuColorRGB);
    return s;
}

// Every "IncrementPI" posted while it lives, from any thread.
class ProgressLog {
public:
    ProgressLog()
        : m_guard(platform::NotificationCenter::defaultCenter(),
                  platform::NotificationCenter::defaultCenter().addObserver(
                      foundation::kIncrementPINotification, nullptr, [this](const platform::Notification& n) {
                          // Posts can arrive on a drawing thread while the test thread reads the
                          // list.
                          std::lock_guard lock(m_mutex);
                          m_values.append(n.userInfo.value(foundation::kProgressIndicatorValue).toDouble());
                      }))
    {
    }
    QList<double> values() const
    {
        // The returned copy is made before the lock is released, so the caller gets a list that no
        // later post can change.
        std::lock_guard lock(m_mutex);
        return m_values;
    }

private:
    mutable std::mutex m_mutex;
    QList<double> m_values;
    // Declared last so that the observer is registered after the mutex and the list exist and is
    // removed before they are destroyed; its callback uses both.
    platform::ObserverGuard m_guard;
};

// Pages whose book pixels are view points at zoom 1: 25400 dpi on a 25400-dpi display.
class PageRendering : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        setSystemSetting(settings::kDisplayDpiEntry, 25400.0);
    }

    // Builds a page of 500 x 250 pixels. Entries in extra replace whole entries of the same key,
    // so passing a kWhiteBase would drop the size and resolution set here instead of merging with
    // them.
    static std::unique_ptr<TKRPageObject> pointPage(const QVariantMap& extra = {})
    {
        QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, "{500, 250}"}, {book::kDPI, "25400"}}}};
        info.insert(extra);
        return std::make_unique<TKRPageObject>(0, info, nullptr);
    }
};

} // namespace

TEST_F(PageRendering, APageWithoutSizeDrawsNothing)
{
    TKRPageObject empty;
    QImage image = canvasImage(QSize(50, 50));
    // Shares its pixels with image only until the painter opens on it; image then detaches and
    // this copy keeps the untouched state.
    const QImage before = image;
    QPainter painter(&image);
    EXPECT_FALSE(empty.drawPageView(painter, QRectF(0, 0, 50, 50), Mode::canvas(), false, true));
    // The painter is closed before the comparison so that the image is no longer being painted on.
    painter.end();
    EXPECT_EQ(image, before);
}

TEST_F(PageRendering, FittedOnTheCanvasWithAOnePointMargin)
{
    auto page = pointPage();
    // One point of margin on each side leaves 1000 x 500 for the 500 x 250 page, a scale of 2. The
    // page then covers columns 1 to 1000 and rows 1 to 500.
    QImage image = canvasImage(QSize(1002, 502));
    {
        QPainter painter(&image);
        EXPECT_TRUE(page->drawPageView(painter, QRectF(0, 0, 1002, 502), Mode::canvas(), false, true));
    }
    struct Probe {
        QPoint at;
        QColor colour;
    };
    // Two probes sit on opposite corner pixels of the page and three lie one pixel beyond its
    // edges, so a shift of a single pixel is noticed.
    for (const Probe& p : {Probe{{0, 0}, kBackground}, Probe{{1, 1}, Qt::white}, Probe{{1000, 500}, Qt::white},
                           Probe{{1001, 250}, kBackground}, Probe{{500, 501}, kBackground}}) {
        SCOPED_TRACE(testing::Message() << p.at.x() << "," << p.at.y());
        EXPECT_EQ(image.pixelColor(p.at), p.colour);
    }
    // Pictures have no margin.
    image = canvasImage(QSize(1000, 500));
    {
        QPainter painter(&image);
        page->drawPageView(painter, QRectF(0, 0, 1000, 500), Mode::thumbnailPicture(false), false, true);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(PageRendering, OrderPdfLeavesOutTextsAndReportsEachObjectsShare)
{
    // Three rectangles side by side; two texts over the right half.
    const ColorRGB colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(page->addObject(colouredShape(QRectF(20000 + i * 40000, 20000, 30000, 30000), colours[i])));
    for (int i = 0; i < 2; ++i) {
        auto t = makeTextObject(QStringLiteral("WWW"));
        t->setRect(QRectF(150000 + i * 40000, 80000, 30000, 30000));
        ASSERT_TRUE(page->addObject(t));
    }
    // A quarter of the page's pixels, 635 x 444. One image pixel covers about 400 layer units,
    // which is why layer positions are divided by 400 below: 35000 falls in column 87.
    const QSize size(2540 / 4, 1778 / 4);
    const auto render = [&](bool pdf, std::atomic<qint32>* flag) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(
            page->drawPageView(painter, QRectF(QPointF(0, 0), size), Mode::output(pdf), false, true, flag, 0.9));
        return image;
    };
    // Counts dark pixels in the area of the two texts, columns 375 to 549 and rows 200 to 274. The
    // coloured shapes lie outside it.
    const auto inked = [&](const QImage& image) {
        int count = 0;
        for (int y = 80000 / 400; y < 110000 / 400; ++y)
            for (int x = 150000 / 400; x < 220000 / 400; ++x)
                count += qGray(image.pixel(x, y)) < 128;
        return count;
    };

    std::atomic<qint32> flag{0};
    ProgressLog log;
    const QImage pdf = render(true, &flag);
    // The share of 0.9 is split among the objects that are really drawn. The two texts do not
    // count for the PDF: with all five objects each report would be 0.18.
    EXPECT_EQ(log.values(), QList<double>({0.3, 0.3, 0.3}));
    EXPECT_EQ(pdf.pixelColor(35000 / 400, 35000 / 400), QColor(255, 0, 0));
    EXPECT_EQ(pdf.pixelColor(115000 / 400, 35000 / 400), QColor(0, 0, 255));
    EXPECT_EQ(inked(pdf), 0);
    // Shows that the texts do leave ink in this area, without which the zero above would prove
    // nothing.
    EXPECT_GT(inked(render(false, nullptr)), 50);
    EXPECT_EQ(log.values().size(), 3); // no flag, no reports

    // An empty page reports its whole share once.
    auto empty = pointPage();
    ProgressLog emptyLog;
    QImage image = canvasImage(QSize(100, 50));
    QPainter painter(&image);
    EXPECT_TRUE(empty->drawPageView(painter, QRectF(0, 0, 100, 50), Mode::canvas(), false, true, &flag, 0.9));
    EXPECT_EQ(emptyLog.values(), QList<double>{0.9});
}

TEST_F(PageRendering, APauseHoldsAfterTheCurrentObjectAndAStopEndsTheDrawing)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(page->addObject(colouredShape(QRectF(20000 + i * 40000, 20000, 30000, 30000), {255, 0, 0})));
    QImage image(2540 / 4, 1778 / 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Set to pause before the thread starts, so the drawing meets it at the first object.
    std::atomic<qint32> flag{foundation::ProgressTask::kThreadPause};
    ProgressLog log;
    std::atomic<bool> finished{false};
    // Starts as true so that only the return value of the drawing can make it false. It is a plain
    // bool because it is read only after the join.
    bool result = true;
    std::thread worker([&] {
        QPainter painter(&image);
        result = page->drawPageView(painter, QRectF(0, 0, image.width(), image.height()), Mode::output(false), false,
                                    true, &flag, 0.6);
        finished = true;
    });
    // Gives the worker time to reach the pause. A slow worker cannot fail the next check, since
    // finished is still false in that case too.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(finished);
    // The first object's share is not reported while the drawing is held, and the check after the
    // join shows that a stop drops it altogether.
    EXPECT_TRUE(log.values().isEmpty());
    // Replacing the pause with a stop also releases the waiting worker; without this the join
    // would never return.
    flag = foundation::ProgressTask::kThreadStop;
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.values().isEmpty());
    EXPECT_EQ(image.pixelColor(35000 / 400, 35000 / 400), QColor(255, 0, 0)); // the first object
    EXPECT_EQ(image.pixelColor(75000 / 400, 35000 / 400), QColor(Qt::white));  // never reached
}

TEST_F(PageRendering, FinishAreaModeShowsOnlyTheFinishArea)
{
    auto page = pointPage({{book::kFinishArea, "{{100, 50}, {300, 150}}"}});
    // The shape covers the whole page, so a pixel that is not blue was cut away rather than left
    // empty.
    ASSERT_TRUE(page->addObject(colouredShape(page->getLayerRect(), {0, 0, 255})));
    page->setDrawFinishArea(true);
    QImage image = canvasImage(QSize(502, 252));
    {
        QPainter painter(&image);
        page->drawPageView(painter, QRectF(0, 0, 502, 252), Mode::canvas(), false, true);
    }
    // With the margin of one point the finish area covers columns 101 to 400 and rows 51 to 200.
    // The three probes lie inside it, left of it and above it.
    EXPECT_EQ(image.pixelColor(250, 125), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 125), kBackground); // page, but outside the finish area
    EXPECT_EQ(image.pixelColor(250, 30), kBackground);
    // Pictures always show the whole page.
    image = canvasImage(QSize(500, 250));
    {
        QPainter painter(&image);
        page->drawPageView(painter, QRectF(0, 0, 500, 250), Mode::thumbnailPicture(false), false, true);
    }
    // This point is outside the finish area in both directions and still shows the shape.
    EXPECT_EQ(image.pixelColor(50, 30), QColor(0, 0, 255));
}

TEST_F(PageRendering, SlantedQuadranglesAreHatchedOnTheCanvasOnly)
{
    const QString area = QStringLiteral("{{100, 50}, {200, 100}}");
    // Leaves the stroke colour out of the map altogether when stroked is false, instead of storing
    // an empty value.
    const auto quad = [&](const QString& type, bool stroked) {
        QVariantMap q{{book::kRect, area}, {book::kType, type}, {book::kDash, "0"}};
        if (stroked)
            q.insert(book::kSColor, "FF0000");
        return q;
    };
    struct Case {
        const char* name;
        QVariantMap quad;
        bool target; // drawn for the canvas
        int hatching; // 1 left, 0 right, -1 none
        bool outlined;
    };
    const Case cases[] = {
        {"slant-left in lower case", quad("slant-left", true), true, 1, true},
        {"SLANT-RIGHT", quad("SLANT-RIGHT", true), true, 0, true},
        {"another type: outline only", quad("STANDERD", true), true, -1, true},
        {"no stroke colour: nothing", quad("SLANT-LEFT", false), true, -1, false},
        {"a picture: nothing", quad("SLANT-LEFT", true), false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = pointPage({{book::kWBQuadrangle, QVariantList{c.quad}}});
        QImage image = canvasImage(QSize(502, 252));
        {
            QPainter painter(&image);
            page->drawPageView(painter, QRectF(0, 0, 502, 252), Mode::canvas(), false, true, nullptr, 0,
                               c.target ? TKRPageObject::DrawTarget::Canvas : TKRPageObject::DrawTarget::Image);
        }
        // The area starts at (100, 50) on the page, and the canvas margin moves it by one point
        // each way.
        const QRect rect(101, 51, 200, 100);
        // The probe is on the top edge, 50 points in from the corner, so it is red exactly when an
        // outline was drawn.
        EXPECT_EQ(image.pixelColor(rect.topLeft() + QPoint(50, 0)) == QColor(Qt::red), c.outlined);
        // The inside, one point in from the outline, as the hatching draws it.
        QImage inside = image.copy(rect.adjusted(2, 2, -2, -2));
        // Both directions are drawn as references for each case. The inside must equal the one
        // that is expected and differ from the other; with no hatching it must differ from both.
        for (int direction : {0, 1}) {
            // The reference has the canvas's size and uses the same coordinates, so its strokes
            // fall on the same pixels as those on the page.
            QImage expected(QSize(502, 252), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing, false);
                TKRUtils::drawDiagonalStroke(painter, QRectF(rect).adjusted(1, 1, -1, -1), 10, 1,
                                             platform::Color::sRGB(1, 0, 0), direction == 1);
            }
            // Two pixels are trimmed from each side, leaving 196 x 96, so the outline, which the
            // reference lacks, takes no part in the comparison.
            EXPECT_EQ(inside == expected.copy(rect.adjusted(2, 2, -2, -2)), c.hatching == direction) << direction;
        }
        // Differing from both references is not enough here: some other pattern would pass as
        // well, so the inside has to be plain white.
        if (c.hatching < 0) {
            QImage white(inside.size(), inside.format());
            white.fill(Qt::white);
            EXPECT_EQ(inside, white);
        }
    }
}

TEST_F(PageRendering, TrimmingAreaShowsOnlyForASelectedPhotoWhileSwitchedOn)
{
    // A square box cuts the sides off a 4:3 photo.
    auto box = photoBox(QRectF(100000, 50000, 40000, 40000), QSize(400, 300));
    ASSERT_TRUE(page->addObject(box));
    page->setScaleRatio(1);
    // The scale is worked out for the same rectangle that is drawn later. It has to be settled
    // before a layer point is converted, or the probe would be in the wrong place.
    page->calcScaleRatio(QRectF(0, 0, 800, 560), false);
    // To cover the box's height of 40000 the photo becomes about 53333 wide and hangs over by some
    // 6667 on each side. A point 3000 left of the box, at half its height, lies within that
    // cut-off strip.
    const QPointF besideBox = page->getViewPointFromLayerPoint(QPointF(100000 - 3000, 70000));
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    const auto key = TKRConfigurationData::DocumentWindowSettingKey::ShowAreaOfTrimming;
    struct Case {
        const char* name;
        bool switchedOn;
        bool selected;
        bool tinted;
    };
    for (const Case& c : {Case{"on, selected", true, true, true}, Case{"off", false, true, false},
                          Case{"not selected", true, false, false}}) {
        SCOPED_TRACE(c.name);
        // The store is shared and keeps its value from one case to the next, so each case sets the
        // switch itself.
        store.setConfigurationBoolData(c.switchedOn, TKRConfigurationData::kDocumentWindowSetting, key);
        box->setSelected(c.selected);
        QImage image = canvasImage(QSize(800, 560));
        {
            QPainter painter(&image);
            page->drawInRect(painter, QRectF(0, 0, 800, 560), false);
        }
        const QColor beside = image.pixelColor(besideBox.toPoint());
        EXPECT_EQ(beside != QColor(Qt::white), c.tinted) << beside.name().toStdString();
    }
}

TEST_F(PageRendering, LockIconsShowOnLockedSelectedObjectsButNotOnDescriptions)
{
    auto s = colouredShape(QRectF(50000, 50000, 100000, 60000), {0, 160, 0});
    ASSERT_TRUE(page->addObject(s));
    s->setSelected(true);
    page->setScaleRatio(1);
    page->calcScaleRatio(QRectF(0, 0, 800, 560), false);
    // A square of 16 x 16 points around the middle of the shape, converted to view coordinates
    // only after the scale has been set.
    const QRect centre = QRect(-8, -8, 16, 16).translated(page->getViewRectFromLayerRect(s->getRect()).center().toPoint());
    // Sets both flags on every call, so no call depends on what an earlier one left behind.
    const auto drawCentre = [&](bool locked, bool description) {
        s->setLocked(locked);
        s->setIsDescription(description);
        QImage image = canvasImage(QSize(800, 560));
        QPainter painter(&image);
        page->drawInRect(painter, QRectF(0, 0, 800, 560), false);
        painter.end();
        return image.copy(centre);
    };
    const QImage plain = drawCentre(false, false);
    EXPECT_NE(drawCentre(true, false), plain);
    // The two description pictures are compared with each other and not with plain, so any change
    // that being a description makes by itself does not count.
    EXPECT_EQ(drawCentre(true, true), drawCentre(false, true));
}

TEST_F(PageRendering, PicturesAreUprightAndFitTheirArea)
{
    // A band along the top of the page.
    ASSERT_TRUE(page->addObject(colouredShape(QRectF(0, 0, 254000, 20000), {200, 0, 0})));
    // One pixel per millimetre: the band of 20000 units fills the top 20 rows. Row 2 is inside it
    // and row 175 is near the bottom, so an upside-down picture would swap the two colours.
    const QImage thumbnail = page->thumbnailImageInRect(QRectF(0, 0, 254, 178));
    ASSERT_EQ(thumbnail.size(), QSize(254, 178));
    EXPECT_EQ(thumbnail.pixelColor(127, 2), QColor(200, 0, 0));
    EXPECT_EQ(thumbnail.pixelColor(127, 175), QColor(Qt::white));

    // The area (0, 0) to (1270, 889) pixels fills a preview of its own shape.
    const QImage preview = page->previewImageInRectAtAreaRect(QRectF(0, 0, 400, 400), true, QRectF(0, 0, 1270, 889));
    ASSERT_EQ(preview.size(), QSize(400, 280));
    EXPECT_EQ(preview.pixelColor(200, 10), QColor(200, 0, 0)); // 20 mm of 88.9 mm: the top 63 rows
    EXPECT_EQ(preview.pixelColor(200, 70), QColor(Qt::white));
    // An area without width gives a null image.
    EXPECT_TRUE(page->thumbnailImageInRect(QRectF(0, 0, 0, 10)).isNull());
}

TEST_F(PageRendering, BoxesShowingOnePhotoShareOneReadForCanvasThumbnailAndExport)
{
    useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
    // Two 1600 x 1200 photos, each in three boxes of 4:3, the largest 160 x 120
    // pixels: an eighth of the photo (200 x 150) covers every box.
    auto pointed = pointPage();
    const auto photo = [](const QString& name, const QColor& colour) {
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = boxtest::sandboxPath(name);
        EXPECT_TRUE(platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(picture, {}), false));
        return path;
    };
    const QString paths[] = {photo(QStringLiteral("a.jpg"), QColor(200, 60, 60)),
                             photo(QStringLiteral("b.jpg"), QColor(60, 60, 200))};
    // The first three frames show a.jpg and the last three b.jpg, chosen by i / 3 below. The
    // largest of each set are the third, 160 x 120, and the sixth, 120 x 90.
    const QRectF frames[] = {{10, 10, 40, 30},   {60, 10, 80, 60},  {150, 10, 160, 120},
                             {320, 10, 40, 30}, {10, 140, 80, 60}, {100, 130, 120, 90}};
    std::vector<std::shared_ptr<TKRBoxObject>> boxes;
    for (int i = 0; i < 6; ++i) {
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(frames[i]);
        box->setImagePath(paths[i / 3], paths[i / 3], QSizeF(1600, 1200), false, true);
        ASSERT_TRUE(pointed->addObject(box));
        boxes.push_back(box);
    }
    TKRImageCache& cache = TKRImageCache::sharedInstance();
    // Drops pictures left by earlier work, which could otherwise make the first drawing need fewer
    // reads.
    cache.forgetPictures();
    // The counter runs on for the whole process, so the checks use the difference from this value.
    const qint64 start = cache.pictureDecodes();
    const auto decodes = [&] { return cache.pictureDecodes() - start; };
    // Fitted with the canvas's margin of a point: zoom 1 shows a box pixel as
    // a point.
    const auto drawCanvas = [&](int zoom) {
        QImage image = canvasImage(QSize(500 * zoom + 2, 250 * zoom + 2));
        QPainter painter(&image);
        EXPECT_TRUE(pointed->drawPageView(painter, QRectF(image.rect()), Mode::canvas(), false, true));
    };

    drawCanvas(1);
    EXPECT_EQ(decodes(), 2) << "one read per photo for its three boxes";
    // This box is only 40 x 30, yet it holds the size chosen for the largest box showing the same
    // photo.
    EXPECT_EQ(boxes[0]->originalPreviewImage().size(), QSize(200, 150));
    // Equal keys mean that both boxes hold the same image data, not two copies that look alike.
    EXPECT_EQ(boxes[0]->originalPreviewImage().cacheKey(), boxes[2]->originalPreviewImage().cacheKey());
    EXPECT_FALSE(pointed->thumbnailImageInRect(QRectF(0, 0, 250, 125)).isNull());
    const QString exported = boxtest::sandboxPath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(pointed->exportJpeg(exported, false, false, nullptr, 0, 2, TKRPageObject::JpegFile::ScratchFile));
    EXPECT_EQ(decodes(), 2) << "the thumbnail and the export share the canvas's reads";
    const QImage picture(exported);
    ASSERT_EQ(picture.size(), QSize(500, 250));
    // The probes are the centres of the largest box of each photo: (150 + 80, 10 + 60) and (100 +
    // 60, 130 + 45).
    const QColor red = picture.pixelColor(230, 70), blue = picture.pixelColor(160, 175);
    // The photos differ by 140 between red and blue. Asking for 80 leaves room for JPEG loss and
    // colour conversion.
    EXPECT_GT(red.red(), red.blue() + 80);
    EXPECT_GT(blue.blue(), blue.red() + 80);

    // Zoomed in four times the largest box needs half the photo. The page's
    // thumbnail let the previews go, so every box reads again: once per
    // photo, at the size of its largest box.
    drawCanvas(4);
    EXPECT_EQ(decodes(), 4);
    for (const int i : {0, 1}) {
        SCOPED_TRACE(i);
        // At zoom 4 the largest box is 640 x 480 points. A quarter of the photo, 400 x 300, is too
        // small for it, and half covers it.
        EXPECT_EQ(boxes[i]->originalPreviewImage().size(), QSize(800, 600));
        EXPECT_EQ(boxes[i]->originalPreviewImage().cacheKey(), boxes[2]->originalPreviewImage().cacheKey());
    }
}

TEST_F(PageRendering, OnePageDrawnOnSeveralThreadsAtOnceGivesEachDrawItsOwnPicture)
{
    // A text the order PDF leaves out, a shape and a photo box, drawn for
    // four purposes side by side, each as it comes out drawn alone.
    auto t = makeTextObject(QStringLiteral("WWW"));
    t->setRect(QRectF(150000, 80000, 30000, 30000));
    ASSERT_TRUE(page->addObject(t));
    ASSERT_TRUE(page->addObject(colouredShape(QRectF(20000, 20000, 30000, 30000), {0, 0, 255})));
    ASSERT_TRUE(page->addObject(photoBox(QRectF(60000, 20000, 40000, 30000), QSize(400, 300))));
    const Mode modes[] = {Mode::output(true), Mode::output(false), Mode::thumbnailPicture(false),
                          Mode::previewPicture(true)};
    const QSize size(2540 / 4, 1778 / 4);
    // Each call has its own image and painter, so the page is the only thing the threads share.
    const auto draw = [&](const Mode& mode) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(page->drawPageView(painter, QRectF(QPointF(0, 0), size), mode, false, true));
        return image;
    };
    std::vector<QImage> alone;
    // The reference pictures are drawn one after another on a single thread, also away from the
    // main thread. The join completes them before they are read.
    std::thread([&] {
        for (const Mode& mode : modes)
            alone.push_back(draw(mode));
    }).join();
    // If these two modes looked the same, a draw that picked up another thread's mode could go
    // unnoticed.
    ASSERT_NE(alone[0], alone[1]) << "the PDF's picture has no text";

    // Repeated because the threads interleave differently from run to run.
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        // Sized in advance so that each thread writes its own element and the vector never
        // reallocates while they run.
        std::vector<QImage> together(std::size(modes));
        std::vector<std::thread> threads;
        // The index is captured by value, since the loop changes i while the threads are starting.
        for (std::size_t i = 0; i < std::size(modes); ++i)
            threads.emplace_back([&, i] { together[i] = draw(modes[i]); });
        for (std::thread& thread : threads)
            thread.join();
        for (std::size_t i = 0; i < std::size(modes); ++i)
            EXPECT_EQ(together[i], alone[i]) << i;
    }
}

TEST_F(PageRendering, ADrawingCopyDrawsAsThePageAndSharesNoObjectWithIt)
{
    auto s1 = colouredShape(QRectF(20000, 20000, 30000, 30000), {200, 0, 0});
    auto s2 = colouredShape(QRectF(60000, 20000, 30000, 30000), {0, 200, 0});
    auto s3 = colouredShape(QRectF(100000, 20000, 30000, 30000), {0, 0, 200});
    for (const auto& s : {s1, s2, s3})
        ASSERT_TRUE(page->addObject(s));
    page->addGroupWithObjectArray({s1, s2});
    ASSERT_EQ(page->groupObjects().size(), 1);
    const QImage before = page->thumbnailImageInRect(QRectF(0, 0, 254, 178));

    const std::shared_ptr<TKRPageObject> copy = page->drawingCopy();
    EXPECT_EQ(copy->thumbnailImageInRect(QRectF(0, 0, 254, 178)), before);
    EXPECT_EQ(copy->getPageWidth(), page->getPageWidth());
    ASSERT_EQ(copy->getObjectArray().size(), 3);
    // Compares pointers: the copy must hold objects of its own, not the page's.
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_NE(copy->getObjectArray().at(i), page->getObjectArray().at(i)) << i;
    ASSERT_EQ(copy->groupObjects().size(), 1);
    EXPECT_EQ(copy->groupObject(copy->getObjectArray().at(0).get()), copy->groupObjects().first())
        << "the copy's group holds the copy's objects";
    // The third shape was left out of the group, so looking up its group gives null.
    EXPECT_EQ(copy->groupObject(copy->getObjectArray().at(2).get()), nullptr);

    // Asked for on a worker, the copy is made on the main thread meanwhile.
    std::shared_ptr<TKRPageObject> fromWorker;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        fromWorker = page->drawingCopy();
        // The flag is set before the wake-up, so the main thread finds it true when it checks its
        // condition again.
        done = true;
        foundation::wakeMainThread();
    });
    // The main thread has to keep serving requests here. Joining straight away would block it
    // while the worker waits for the copy to be made on it.
    foundation::serveMainThreadUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(fromWorker);

    // The page changes afterwards; its copies do not.
    s3->setRect(QRectF(160000, 100000, 30000, 30000));
    // Confirms that the move shows in the thumbnail; otherwise the unchanged copies below would
    // prove nothing.
    EXPECT_NE(page->thumbnailImageInRect(QRectF(0, 0, 254, 178)), before);
    EXPECT_EQ(copy->thumbnailImageInRect(QRectF(0, 0, 254, 178)), before);
    EXPECT_EQ(fromWorker->thumbnailImageInRect(QRectF(0, 0, 254, 178)), before);
}
