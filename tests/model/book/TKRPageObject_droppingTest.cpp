/*
 * Checks how photos and illustrations dropped on or applied to a page become objects: their
 * number, size, position, selection, undo step and the status reported. The drop calls take a list
 * of payload items, a view point and, for photos, a number that decides which form of item is
 * accepted. The first object goes to the point, or is centred on it by the Notice calls, and each
 * further one is placed 100 pixels right and down. Limits are tested before anything is added, so
 * a refused drop leaves the page as it was. The auto-fit and warning settings live in a shared
 * configuration, so tests set what they depend on.
 */
#include "model/book/TKRPageObject.h"

#include "FakeBookShell.h"
#include "PageFixtures.h"

#include "model/objects/TKRIllustObject.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

using namespace pagefixtures;

namespace {

// One 300-dpi step of 100 pixels, as the page's single-precision rule gives it.
constexpr double kStep = 8466.6669921875;

// A 300-dpi page of 3000 x 2000 pixels (254 x 169.33 mm).
QVariantMap pageInfo300()
{
    return {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}}};
}

// Replaces the base fixture's page with one of 300 dpi, for which pixel sizes convert to layer
// units by a fixed factor: 300 pixels are one inch, 25400 micrometres.
class PageDrops : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page = std::make_unique<TKRPageObject>(0, pageInfo300(), nullptr);
        // Placement is what these tests look at; rendering thumbnails only costs time.
        page->setThumbnailRedrawFlag(false);
        // The setting is shared by the whole process and would carry over from a test that turned
        // it on, so each test starts with it off.
        setAutoFit(false);
    }

    static void setAutoFit(bool on)
    {
        TKRConfigurationData::sharedInstance().setConfigurationBoolData(
            on, TKRConfigurationData::kDocumentWindowSetting,
            TKRConfigurationData::DocumentWindowSettingKey::AutoFittingOfImageSize);
    }

    // A photo file of the pixel size; 1-bit pixels keep large ones quick to write.
    static QString photo(int width, int height)
    {
        // The size is part of the name, so photos of different sizes can exist side by side, while
        // a repeated size uses the same file name.
        const QString name = QStringLiteral("drop-%1x%2.png").arg(width).arg(height);
        QImage image(width, height, QImage::Format_Mono);
        image.fill(1);
        return boxtest::writePng(name, image);
    }

    // Builds the item form of an organizer drop. The drop reads the rotation under "rorate",
    // whereas the items of the apply test carry it under "rotate", so this helper does not suit
    // both. Leaving out the original path gives an item that a drop with number 9 skips.
    static QVariantMap organizerItem(const QString& path, int rotation, bool withOriginal = true)
    {
        QVariantMap item{{"filePath", path}, {"rorate", rotation}};
        if (withOriginal)
            item.insert("originalPath", path);
        return item;
    }

    // The objects from index before on. This gives the new ones only because photos and
    // illustrations are appended behind what the page already holds.
    TKRPageObject::ObjectList added(qsizetype before) const { return page->getObjectArray().mid(before); }

    QPointF layer(const QPointF& view) const { return page->getLayerPointFromViewPoint(view); }
    // Uses the page's own conversion, so expected sizes carry the same rounding as the frames they
    // are compared with.
    QSizeF pixels(double width, double height) const { return page->micrometresFromPixels(QSizeF(width, height)); }

    // A page filled with empty photo boxes and shapes.
    void fill(int boxes, int others)
    {
        for (int i = 0; i < boxes; ++i)
            page->addObjectNotUpdate(std::make_shared<TKRBoxObject>());
        for (int i = 0; i < others; ++i)
            page->addObjectNotUpdate(shape());
    }
};

} // namespace

TEST_F(PageDrops, DroppedPhotosStartAtThePointAndStepOneHundredPixels)
{
    // shiftPoint works in pixels and turns (0, 0) into (100, 100). At 300 dpi that is 100 / 300 *
    // 25400, about 8466.67 micrometres on each axis.
    EXPECT_EQ(page->micrometresFromPixels(TKRPageObject::shiftPoint(QPointF(0, 0))), QPointF(kStep, kStep));
    // An object that is selected beforehand shows that a drop extends the selection and that undo
    // removes only what the drop added.
    const auto alreadySelected = shape();
    page->addObjectNotUpdate(alreadySelected);
    page->selectObject(0, false);

    int folderNotices = 0;
    platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      book::kMakeToolTipOfFolder, nullptr,
                                      [&](const platform::Notification&) { ++folderNotices; }));
    const QString path = photo(400, 300);
    const QPointF drop(20, 15);
    // Starts at a value that no outcome uses, so the 0 below proves that the call wrote the
    // status.
    int status = -1;
    page->DropImageForThumbnail({path, path, path}, drop, 4, &status);

    EXPECT_EQ(status, 0);
    // One notice for the whole drop, not one for each photo.
    EXPECT_EQ(folderNotices, 1);
    const TKRPageObject::ObjectList boxes = added(1);
    ASSERT_EQ(boxes.size(), 3);
    const QPointF p = layer(drop);
    // The frames start at the drop point plus 0, 1 and 2 steps, the last one about 16933
    // micrometres away. The same path three times gives three boxes; duplicates are not merged.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRectF frame = boxes.at(i)->getRect();
        EXPECT_EQ(boxes.at(i)->objectType(), TKRBaseObject::BoxType);
        EXPECT_FALSE(std::static_pointer_cast<TKRBoxObject>(boxes.at(i))->isFixed());
        EXPECT_DOUBLE_EQ(frame.x(), p.x() + i * kStep);
        EXPECT_DOUBLE_EQ(frame.y(), p.y() + i * kStep);
        EXPECT_EQ(frame.size(), pixels(400, 300));
    }
    // Selected besides what was selected; one undo step takes all three away.
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(alreadySelected, boxes[0], boxes[1], boxes[2]));
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(alreadySelected));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageDrops, LimitsAreCountedOverThePayloadItems)
{
    struct Case {
        const char* name;
        bool illustrations;
        int kind;   // photo boxes, or illustrations
        int others; // further objects
        int status;
    };
    // Each drop brings two items. 99 boxes would become 101 and are refused with 2; 10 + 244
    // objects would become 256 and are refused with 1. The last row ends at exactly 100 boxes and
    // 255 objects, which is still allowed. Illustrations have a limit of their own with the same
    // status 2.
    const Case cases[] = {
        {"photo-box limit", false, 99, 21, 2},
        {"object limit", false, 10, 244, 1},
        {"both limits: the object limit wins", false, 99, 155, 1},
        {"illustration limit", true, 99, 0, 2},
        {"fits", false, 98, 155, 0},
    };
    const QString path = photo(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, pageInfo300(), nullptr);
        page->setThumbnailRedrawFlag(false);
        for (int i = 0; i < c.kind; ++i)
            page->addObjectNotUpdate(c.illustrations ? std::make_shared<TKRIllustObject>()
                                                     : std::make_shared<TKRBoxObject>());
        fill(0, c.others);
        const qsizetype before = page->totalObjectCount();
        int status = -1;
        if (c.illustrations)
            page->DropIllustImageForThumbnail({path, path}, QPointF(10, 10), &status);
        else
            page->DropImageForThumbnail({path, path}, QPointF(10, 10), 4, &status);
        EXPECT_EQ(status, c.status);
        // A refused drop adds nothing at all, not even the one item that would still have fitted,
        // and records no undo step.
        EXPECT_EQ(page->totalObjectCount(), before + (c.status == 0 ? 2 : 0));
        EXPECT_EQ(undo().canUndo(), c.status == 0);
    }
    // Items that give no object still count.
    page = std::make_unique<TKRPageObject>(0, pageInfo300(), nullptr);
    // With 99 boxes there is room for the one usable photo, but the empty path counts as a second
    // item, so the drop is refused with 2.
    fill(99, 0);
    int status = -1;
    page->DropImageForThumbnail({path, QString()}, QPointF(10, 10), 4, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(page->totalObjectCount(), 99);
}

TEST_F(PageDrops, PlacementSizeFollowsTheAutoFitSetting)
{
    struct Case {
        const char* name;
        bool autoFit;
        int rotation; // organizer payload rotation
        QSizeF expectedPixels;
    };
    // The page is 3000 by 2000 pixels and the photo 6000 by 4000, so upright it is halved. Turned
    // by 90 degrees it covers 4000 by 6000; the height then allows only a third, which gives 2000
    // by 1333.33. The expected sizes are those of the unturned frame.
    const Case cases[] = {
        {"shrunk to the page", true, 0, QSizeF(3000, 2000)},
        {"full size", false, 0, QSizeF(6000, 4000)},
        {"lying on its side: the sides compared crosswise", true, 90, QSizeF(2000, 4000.0 / 3.0)},
        {"full size on its side", false, 270, QSizeF(6000, 4000)},
    };
    const QString path = photo(6000, 4000);
    const QPointF drop = page->getViewPointFromLayerPoint(QPointF(100000, 80000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAutoFit(c.autoFit);
        const qsizetype before = page->totalObjectCount();
        // The caller may pass a null status pointer when it does not need the result.
        page->DropImageForThumbnail({organizerItem(path, c.rotation)}, drop, 9, nullptr);
        ASSERT_EQ(page->totalObjectCount(), before + 1);
        // The page keeps the boxes of earlier cases, so the new one is looked up at the count
        // taken before the drop.
        const auto& box = page->getObjectArray().at(before);
        const QSizeF size = pixels(c.expectedPixels.width(), c.expectedPixels.height());
        EXPECT_NEAR(box->getRect().width(), size.width(), 0.01);
        EXPECT_NEAR(box->getRect().height(), size.height(), 0.01);
        EXPECT_EQ(box->rotateDegree(), c.rotation);
    }

    // A box turned a quarter is shifted so that it covers the area from the point on.
    setAutoFit(true);
    const qsizetype before = page->totalObjectCount();
    page->DropImageForThumbnail({organizerItem(path, 90)}, drop, 9, nullptr);
    const QRectF frame = page->getObjectArray().at(before)->getRect();
    const QPointF p = layer(drop);
    // The frame is 2000 by 1333.33 pixels but the turned box covers 1333.33 by 2000 about the same
    // centre. Moving the frame 333.33 pixels left and as many down puts the top left corner of the
    // covered area on the drop point.
    EXPECT_NEAR(frame.x(), p.x() - (frame.width() / 2 - frame.height() / 2), 0.01);
    EXPECT_NEAR(frame.y(), p.y() - (frame.height() / 2 - frame.width() / 2), 0.01);
}

TEST_F(PageDrops, UnusableItemsAreSkippedWithoutMovingTheStaggerPoint)
{
    const QString path = photo(400, 300);
    const QString unreadable = boxtest::sandboxPath(QStringLiteral("missing.jpg"));
    const QPointF drop(20, 15);
    const QPointF p = layer(drop);

    // An organizer item without its original path, and items of the wrong kind.
    page->DropImageForThumbnail({organizerItem(path, 0), organizerItem(path, 0, false), path, 7,
                                 QVariantMap{{"filePath", 3}, {"originalPath", path}}, organizerItem(path, 0)},
                                drop, 9, nullptr);
    // Of the six items only the first and the last are usable. The second box lies one step from
    // the first, not five, because skipped items do not advance the point.
    ASSERT_EQ(page->totalObjectCount(), 2);
    EXPECT_DOUBLE_EQ(page->getObjectArray().at(1)->getRect().x(), p.x() + kStep);

    // A file that cannot be read still gives a box: a square of half the page's shorter side.
    page->DropImageForThumbnail({QVariantMap{{"filePath", unreadable}}, QVariantMap{{"filePath", path}}}, drop, 16,
                                nullptr);
    ASSERT_EQ(page->totalObjectCount(), 4);
    // Half of the page's shorter side of 2000 pixels, so the square measures 1000 pixels, about
    // 84667 micrometres.
    const double side = page->micrometresFromPixels(2000) / 2;
    EXPECT_EQ(page->getObjectArray().at(2)->getRect(), QRectF(p, QSizeF(side, side)));
    // An unreadable file did give a box, so unlike a skipped item it advances the point. The new
    // drop also began again at its own point and did not continue from the one before. With number
    // 16 the file path alone was enough.
    EXPECT_DOUBLE_EQ(page->getObjectArray().at(3)->getRect().x(), p.x() + kStep);
}

TEST_F(PageDrops, AppliedPhotosCentreTheFirstOnThePoint)
{
    const QString path = photo(400, 300);
    const QPointF centre = page->getViewPointFromLayerPoint(QPointF(120000, 80000));
    const QPointF c = layer(centre);
    const QSizeF size = pixels(400, 300);

    // The third argument selects the item form: plain paths when false, organizer maps when true.
    page->NoticeImageForThumbnail({path}, centre, false, nullptr);
    ASSERT_EQ(page->totalObjectCount(), 1);
    EXPECT_NEAR(page->getObjectArray().at(0)->getRect().center().x(), c.x(), 1e-6);
    EXPECT_NEAR(page->getObjectArray().at(0)->getRect().center().y(), c.y(), 1e-6);

    // Three organizer items: the first centred, the others from its corner;
    // a quarter turn centres the turned box too.
    page->NoticeImageForThumbnail({QVariantMap{{"filePath", path}, {"rotate", 90}},
                                   QVariantMap{{"filePath", path}, {"originalPath", path}},
                                   QVariantMap{{"filePath", path}}},
                                  centre, true, nullptr);
    ASSERT_EQ(page->totalObjectCount(), 4);
    const QRectF first = page->getObjectArray().at(1)->getRect();
    // The centre is the same for the turned and the unturned frame, so the quarter turn does not
    // show here but in the corner the next items start from.
    EXPECT_NEAR(first.center().x(), c.x(), 1e-6);
    EXPECT_NEAR(first.center().y(), c.y(), 1e-6);
    // The corner of the area the turned box covers, not of its frame. The photo of 400 by 300
    // pixels stands upright after the turn, so the corner is 150 pixels left of the centre and 200
    // above it.
    const QPointF corner = c - QPointF(size.height() / 2, size.width() / 2);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Index 1 holds the centred photo, so the items with i = 1 and 2 sit at indexes 2 and 3,
        // one and two steps from the corner.
        EXPECT_NEAR(page->getObjectArray().at(1 + i)->getRect().x(), corner.x() + i * kStep, 1e-6);
        EXPECT_NEAR(page->getObjectArray().at(1 + i)->getRect().y(), corner.y() + i * kStep, 1e-6);
    }

    // When the first item gives nothing, nothing is centred.
    page->NoticeImageForThumbnail({QString(), path}, centre, false, nullptr);
    // Centring belongs to the first item alone. When that one is an empty path, the next photo is
    // neither centred nor shifted and has its top left corner on the point.
    ASSERT_EQ(page->totalObjectCount(), 5);
    EXPECT_EQ(page->getObjectArray().at(4)->getRect().topLeft(), c);
}

TEST_F(PageDrops, IllustrationsArePlacedLikePhotos)
{
    const QString path = photo(400, 300);
    const QPointF centre = page->getViewPointFromLayerPoint(QPointF(120000, 80000));
    int folderNotices = 0;
    platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      book::kMakeToolTipOfFolder, nullptr,
                                      [&](const platform::Notification&) { ++folderNotices; }));
    int status = -1;
    // The number in the middle is no path and is skipped without failing the call: the status is
    // 0, and the second illustration lies one step from the first.
    page->NoticeIllustImageForThumbnail({path, 5, path}, centre, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(page->totalObjectCount(), 2);
    for (const auto& object : page->getObjectArray())
        EXPECT_TRUE(std::dynamic_pointer_cast<TKRIllustObject>(object));
    const QRectF first = page->getObjectArray().at(0)->getRect();
    EXPECT_NEAR(first.center().x(), layer(centre).x(), 1e-6);
    EXPECT_NEAR(page->getObjectArray().at(1)->getRect().x(), first.x() + kStep, 1e-6);
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2);
    // Unlike the photo drop above, applying illustrations posts no folder notice.
    EXPECT_EQ(folderNotices, 0);
}

TEST_F(PageDrops, GiantPhotosAreCheckedByTheFileTheyStandFor)
{
    // The maximum image size is part of the page information, so the page is built again with a
    // limit of 1000 by 800 pixels.
    page = std::make_unique<TKRPageObject>(
        0, QVariantMap{{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}},
                       {book::kMaxImageSize, "{1000, 800}"}},
        nullptr);
    page->setThumbnailRedrawFlag(false);
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(
        true, TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::ShowGiantImageWarning);
    // The shell collects the messages the page shows. It is declared before the scope object that
    // installs it, so it is destroyed after it and stays valid for as long as it is installed.
    FakeBookShell shell;
    BookShellServices::Scoped installed(&shell);
    // Only the width of 1200 is over the limit; the height of 600 is within 800. One side that is
    // too long is enough for a warning.
    const QString giant = photo(1200, 600);
    const QString small = photo(400, 300);
    // The two items name a large and a small file in opposite roles, so the number of warnings
    // tells which of the two paths was measured.
    const QVariantMap standsForGiant{{"filePath", small}, {"originalPath", giant}};
    const QVariantMap showsGiant{{"filePath", giant}, {"originalPath", small}};

    // An organizer drop measures the original file, while applying measures the shown one. A drop
    // of plain paths has just one file to measure, and illustrations give no warning at any size.
    const struct {
        const char* name;
        std::function<void()> drop;
        qsizetype warnings;
    } cases[] = {
        {"organizer drop: the original", [&] { page->DropImageForThumbnail({standsForGiant}, {}, 9, nullptr); }, 1},
        {"organizer drop: not the shown file", [&] { page->DropImageForThumbnail({showsGiant}, {}, 9, nullptr); }, 0},
        {"folder drop", [&] { page->DropImageForThumbnail({giant}, {}, 4, nullptr); }, 1},
        {"apply: the shown file", [&] { page->NoticeImageForThumbnail({showsGiant}, {}, true, nullptr); }, 1},
        {"apply: not the original", [&] { page->NoticeImageForThumbnail({standsForGiant}, {}, true, nullptr); }, 0},
        {"illustrations are not checked", [&] { page->DropIllustImageForThumbnail({giant}, {}, nullptr); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell serves all cases, so the messages of the case before are cleared first.
        shell.messages.clear();
        c.drop();
        EXPECT_EQ(shell.messages.size(), c.warnings);
    }
}
