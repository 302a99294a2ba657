/*
 * Checks how an organizer pane places photos in the boxes of an album page and how it numbers,
 * replaces and removes the captions that go with them. A test builds the book, puts boxes on its
 * pages, makes the pane and then calls the pane's view, so the pane starts from a page that
 * already has its boxes. Results are read from two sides: the album page, which holds boxes and
 * caption objects, and the view's own caption lists, which can outlive what the page holds. The
 * caption tests also store fill options and raise the pane's apply flag before they fill.
 */
#include "autolayout/organizer/TKROrgAutolayoutSetPagePIController.h"

#include "OrgAutolayoutFixtures.h"

#include "model/objects/TKRTextObject.h"

#include <gtest/gtest.h>

namespace {

using orgauto::OrgItemList;
using orgauto::Shape;

struct FillBox {
    Shape shape;
    bool locked = false;
    bool description = false;
    // Name of the photo the box holds before the fill; empty leaves the box without one.
    QString shows;
};

FillBox fillBox(Shape shape, bool locked = false, bool description = false, const QString& shows = {})
{
    return {shape, locked, description, shows};
}

struct FillPhoto {
    QString name;
    Shape shape;
    // False gives a plain item that has a picture file but no thumbnail set on it.
    bool thumbnail = true;
};

class OrgFill : public orgauto::PaneTest {
protected:
    void TearDown() override
    {
        // The flag sits in a shared instance that outlives the test, so it is lowered here before
        // the next test can pick it up.
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(false);
        PaneTest::TearDown();
    }

    static OrgItemList photosOf(const QList<FillPhoto>& specs)
    {
        OrgItemList photos;
        for (const FillPhoto& spec : specs) {
            if (spec.thumbnail) {
                photos.append(orgauto::photo(spec.name, spec.shape));
                continue;
            }
            auto item = std::make_shared<TKROrgThumbnailItem>();
            // The picture is really written, in the size that fits the shape, so the missing
            // thumbnail is what sets this item apart from the others.
            item->setImageFilePath(alphotos::writePng(spec.name + ".png", orgauto::photoSize(spec.shape), Qt::gray));
            photos.append(item);
        }
        return photos;
    }

    // Page i gets count free boxes of the shape, each showing a photo.
    void pageWithPhotos(qsizetype i, int count)
    {
        // The names hold page and box, so page 1 with three boxes shows p1-0, p1-1 and p1-2 and no
        // two boxes share a file.
        for (int k = 0; k < count; ++k)
            orgauto::addBox(albumPage(i), Shape::Vertical, k,
                            orgauto::photo(QStringLiteral("p%1-%2").arg(i).arg(k), Shape::Vertical)->filePath());
    }

};

// Tests vary the caption type and the key line width. Type 0 switches captions off, 2 writes the
// file name and 3 a running number, which with start "1" and format "#" reads as the bare count.
QVariantMap captionOptions(int captionType, double keyLine)
{
    return {{"caption", captionType}, {"position1", 1}, {"position2", 3}, {"fontName", "Sans"},
            {"fontR", 0},             {"fontG", 0},     {"fontB", 0},     {"fontSize", 12},
            {"startNum", "1"},        {"formatNum", "#"}, {"keyline", keyLine}, {"keylineR", 255},
            {"keylineG", 0},          {"keylineB", 0},  {"isBackColor", false}};
}

} // namespace

TEST_F(OrgFill, PhotosGoToBoxesOfTheirShapeFirstAndTheRestInBoxOrder)
{
    const struct {
        const char* name;
        QList<FillBox> boxes;
        QList<FillPhoto> photos;
        bool fromTemplate;
        // Expected photo names in box order; an empty string stands for a box that shows nothing.
        QStringList shown;
        // Expected marks in the order of the photos, not of the boxes. The photo without a
        // thumbnail expects true although no box shows it, because false is the mark of a surplus
        // photo.
        QList<bool> laidOut;
    } rows[] = {
        {"each photo to its own shape",
         {fillBox(Shape::Vertical), fillBox(Shape::Vertical), fillBox(Shape::Horizontal)},
         {{"h1", Shape::Horizontal}, {"v1", Shape::Vertical}, {"v2", Shape::Vertical}},
         false,
         {"v1", "v2", "h1"},
         {true, true, true}},
        {"the second pass places what found no box of its shape",
         {fillBox(Shape::Vertical), fillBox(Shape::Vertical)},
         {{"h1", Shape::Horizontal}, {"v1", Shape::Vertical}},
         false,
         {"v1", "h1"},
         {true, true}},
        {"surplus photos are marked",
         {fillBox(Shape::Vertical)},
         {{"v1", Shape::Vertical}, {"h1", Shape::Horizontal}, {"s1", Shape::Square}},
         false,
         {"v1"},
         {true, false, false}},
        {"boxes without a photo keep theirs",
         {fillBox(Shape::Vertical), fillBox(Shape::Vertical, false, false, "old")},
         {{"v1", Shape::Vertical}},
         false,
         {"v1", "old"},
         {true}},
        {"a template's photos go in box order",
         {fillBox(Shape::Vertical), fillBox(Shape::Horizontal)},
         {{"h1", Shape::Horizontal}, {"v1", Shape::Vertical}},
         true,
         {"h1", "v1"},
         {true, true}},
        {"a photo without a thumbnail is neither placed nor surplus",
         {fillBox(Shape::Vertical)},
         {{"unmade", Shape::Vertical, false}, {"v1", Shape::Vertical}},
         false,
         {"v1"},
         {true, true}},
        {"locked and description boxes take nothing",
         {fillBox(Shape::Vertical, true), fillBox(Shape::Vertical, false, true), fillBox(Shape::Vertical)},
         {{"v1", Shape::Vertical}},
         false,
         {"", "", "v1"},
         {true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new book for each row, and a new pane below, keep photos placed by one row out of the
        // next.
        makeBook(1);
        for (qsizetype k = 0; k < row.boxes.size(); ++k) {
            const FillBox& spec = row.boxes.at(k);
            const QString shows = spec.shows.isEmpty() ? QString() : orgauto::photo(spec.shows, spec.shape)->filePath();
            const auto box = orgauto::addBox(albumPage(0), spec.shape, int(k), shows);
            box->setLocked(spec.locked);
            box->setIsDescription(spec.description);
        }
        // Written for each row, false included, so the template row does not change the order
        // expected after it.
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(row.fromTemplate);
        makePane();
        const OrgItemList photos = photosOf(row.photos);

        view().setBoxThumbnails(photos, 0);
        EXPECT_EQ(orgauto::shownNames(albumPage(0)), row.shown);
        for (qsizetype i = 0; i < row.laidOut.size(); ++i)
            EXPECT_EQ(photos.at(i)->isLayoutInAutolayout(), row.laidOut.at(i)) << row.photos.at(i).name.toStdString();
        EXPECT_EQ(view().orgPageItemAt(0)->pagePreview(), albumPage(0).thumbnailData()) << "the page's new preview";
    }
}

TEST_F(OrgFill, NumberedCaptionsOfOnePageCountThePhotosOfTheEarlierPages)
{
    makeBook(3);
    pageWithPhotos(0, 3);
    pageWithPhotos(1, 3);
    orgauto::addBox(albumPage(2), Shape::Vertical, 0);
    makePane();
    alfill::storeFillOptions(captionOptions(3, 0));
    pane->setApplyOptionSettingsFlag(true);

    // Page 2 alone is filled, so its number has to come from the photos already shown on pages 0
    // and 1: 3 + 3 before it and a start of 1 give 7.
    view().setBoxThumbnails({orgauto::photo("v1", Shape::Vertical)}, 2);
    const auto captions = view().captionTextArray(2);
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions.first()->text(), "7");
    EXPECT_TRUE(albumPage(2).getObjectArray().contains(captions.first()));
}

TEST_F(OrgFill, CaptionsAloneSitCloserByTheKeyLineAndAnEmptyListKeepsTheEarlierOne)
{
    makeBook(1);
    pageWithPhotos(0, 1);
    makePane();
    alfill::storeFillOptions(captionOptions(2, 10));
    pane->setApplyOptionSettingsFlag(true);
    const auto box = albumPage(0).boxObjectArray().first();

    // The next call takes no page number and works on the page chosen here.
    view().setCurrentPageNumber(0);
    view().setOptionOfCurrentPage();
    const auto full = view().captionTextArray(0);
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full.first()->text(), QFileInfo(box->imageOriginalPath()).fileName());
    const double fullY = full.first()->getRect().y();
    // The width as drawn at the page's scale and dpi, which need not equal the 10 given in the
    // options.
    const int keyLine = box->drawKeyLineWidth(box->getRealRect(), 1.0, albumPage(0).getScaleRatio(),
                                              albumPage(0).getDpi());
    // With a width of 0 the distance check further down could not tell the two runs apart.
    ASSERT_GT(keyLine, 0) << "the full run gave the box its key line";

    view().setCaptionTextOfAllPage();
    const auto alone = view().captionTextArray(0);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_NE(alone.first(), full.first()) << "the captions were made anew";
    EXPECT_FALSE(albumPage(0).getObjectArray().contains(full.first()));
    // The captions-only run leaves the smaller y, so the difference is positive and equals the
    // drawn key line.
    EXPECT_DOUBLE_EQ(fullY - alone.first()->getRect().y(), keyLine) << "below the box, nearer by the key line";

    // Captions switched off: the page loses them, the pane keeps its list.
    alfill::storeFillOptions(captionOptions(0, 10));
    view().handleSetThumbnailsOfOption();
    EXPECT_FALSE(albumPage(0).getObjectArray().contains(alone.first()));
    EXPECT_EQ(view().captionTextArray(0), alone);

    // Before a product change every caption placed goes; the lists stay.
    alfill::storeFillOptions(captionOptions(2, 10));
    // Puts a caption back on the page, since the switched-off run took it away and the removal
    // below needs one to work on.
    view().setCaptionTextOfAllPage();
    const auto again = view().captionTextArray(0);
    ASSERT_EQ(again.size(), 1);
    ASSERT_TRUE(albumPage(0).getObjectArray().contains(again.first()));
    pane->removeAllCaptionText();
    EXPECT_FALSE(albumPage(0).getObjectArray().contains(again.first()));
    EXPECT_EQ(view().captionTextArray(0), again);
}
