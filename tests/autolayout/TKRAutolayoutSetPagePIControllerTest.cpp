/*
 * Checks how photos are put into the layout boxes of an album's pages, along with the captions,
 * background colours and key lines that go with them. A typical test builds an album, makes a page
 * area over it, posts a list of photos and reads back the path shown by each box. The post returns
 * when the fill is over, so results are read straight after it. Some tests drive the fill
 * controller directly instead, to watch its progress bar, cancel it or call it without a page
 * area. The last ones compare a fill on one thread with a fill on several.
 */
#include "autolayout/TKRAutolayoutSetPagePIController.h"

#include "AutolayoutFillFixtures.h"

#include "FakeAppDelegate.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/objects/EffectValues.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using alfill::FillAlbum;
using Photos = TKRAutolayoutThumbnailItem::ItemList;

// A chooser that notes the page area's fill marks.
struct FillChooser : TKRAutolayoutLayoutBoxChooser {
    // The list belongs to the fixture and is only pointed to, so it must outlive each chooser made
    // by the factory.
    explicit FillChooser(QStringList* calls) : calls(calls) {}
    QSizeF windowSize() const override { return {300, 200}; }
    void showAt(const QPointF&, double) override {}
    void orderOut() override {}
    void close() override {}
    void makeKey() override { calls->append("makeKey"); }
    bool isShowDlgFlag() const override { return true; }
    void setIsShowDlgFlag(bool) override {}
    void setActivePageNum(qint64) override {}
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>&) override {}
    void makeSelectBoxNumber() override {}
    void setStartingObjectCnt(qint64) override {}
    void setObjectCnt(qint64) override {}
    QVariantMap getSelectBoxAreaDict() const override { return {}; }
    // Start and end of the busy state are logged as different words, so a test can check that they
    // come as a pair and in which order.
    void setApplyBoxFrag(bool applying) override { calls->append(applying ? "busy" : "free"); }
    QStringList* calls;
};

// The fill's progress window, noting the bar after each step.
class RecordingFill : public TKRAutolayoutSetPagePIController {
public:
    // Runs after the bar value has been appended, so a callback that sees bar.size() == 1 is in
    // the first step.
    std::function<void()> onStep;
    QList<double> bar;
    // Starts as true so that a run without a single step fails the check that no button was shown.
    bool buttonsShown = true;

protected:
    // The base class moves the bar first, so the value noted is the one after any limit has been
    // applied. The button state is overwritten at every step and ends as that of the last one.
    void incrementPI(double amount) override
    {
        TKRAutolayoutSetPagePIController::incrementPI(amount);
        bar.append(valuePI());
        buttonsShown = m_okButton->isVisible() || m_cancelButton->isVisible() || m_otherButton->isVisible();
        if (onStep)
            onStep();
    }
};

class AutolayoutFill : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
        // The factory captures the fixture. It is installed here, before any test makes a page
        // area, and must be taken out again before the fixture goes.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install(
            [this] { return std::make_unique<FillChooser>(&chooserCalls); });
        auto& center = platform::NotificationCenter::defaultCenter();
        // The guard holds the registration of an observer that also captures the fixture. Each
        // post adds one entry to usedPosts, so the size of that list is the number of reports and
        // not of photos.
        usedGuard = platform::ObserverGuard(
            center, center.addObserver(autolayout::kAutolayoutUsedImageChanged, nullptr,
                                       [this](const platform::Notification& note) {
                                           usedPosts.append(note.userInfo.value(autolayout::kUsedImageThumbArrayKey)
                                                                .value<Photos>());
                                       }));
    }

    void TearDown() override
    {
        // Drops the observer and then the factory while the members they write to still exist.
        // Left in place, either could be called for a fixture that is gone.
        usedGuard = {};
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install({});
        PageTest::TearDown();
    }

    // Without applyOptions the stored caption, colour and key line settings are ignored by the
    // fill. The caller has to keep the returned view for as long as it posts photos, since it is
    // the view that ties a post to this album.
    std::unique_ptr<TKRAutolayoutPageThumbnailView> viewOf(const FillAlbum& book, bool applyOptions)
    {
        auto view = std::make_unique<TKRAutolayoutPageThumbnailView>();
        view->makePageThumbnailArea(book.album, false);
        view->setApplyOptionSettingsFlag(applyOptions);
        return view;
    }

    // With withWindow set, the progress window runs an event loop inside this call, so timers
    // started by a test fire before it returns. Without it the fill is done with no such loop.
    static void postFill(const Photos& photos, bool withWindow = false)
    {
        platform::NotificationCenter::defaultCenter().post(
            autolayout::kAutoSetThumbnailsNotification, nullptr,
            {{autolayout::kThumbArrayKey, QVariant::fromValue(photos)},
             {autolayout::kShowProgressIndicatorKey, withWindow}});
    }

    // The result keeps the page's stacking order, which the caption tests rely on to tell which
    // caption belongs to which box. The type test is what makes the static cast valid.
    static QList<std::shared_ptr<TKRTextObject>> textsOf(const TKRPageObject& page)
    {
        QList<std::shared_ptr<TKRTextObject>> texts;
        for (const auto& object : page.getObjectArray())
            if (object->objectType() == TKRBaseObject::TextType)
                texts.append(std::static_pointer_cast<TKRTextObject>(object));
        return texts;
    }

    static QStringList paths(const Photos& photos)
    {
        QStringList result;
        for (const auto& photo : photos)
            result.append(photo->filePath());
        return result;
    }

    QStringList chooserCalls;
    QList<Photos> usedPosts;
    platform::ObserverGuard usedGuard;
};

} // namespace

// Three boxes can take a photo: the first and third of page 0 and the second of page 2. Five
// photos are free: numbers 0, 2, 3, 4 and 5. So 0, 2 and 3 are placed, while 4 and 5 find no box
// and must be missing from the report.
TEST_F(AutolayoutFill, PhotosGoIntoTheShownPagesInBoxOrderPassingFixedPhotosBoxesAndHiddenPages)
{
    FillAlbum book({3, 2, 2});
    book.boxes[0][1]->setLocked(true);
    book.boxes[2][0]->setIsDescription(true);
    book.page(1).setShowFlag(false);
    auto view = viewOf(book, false);
    Photos photos = alfill::fillPhotos(6);
    photos[1]->setIsLocked(true);         // fixed photos stay out of the fill
    photos.append(alfill::fillPhotos(1, "described").first());
    photos.last()->setIsDescription(true);

    postFill(photos);

    // An empty string stands for a box without an image, so the locked box must keep its place in
    // the list and not be skipped.
    EXPECT_EQ(book.shown(0), (QStringList{paths(photos)[0], "", paths(photos)[2]}));
    EXPECT_EQ(book.shown(1), (QStringList{"", ""})) << "a hidden page is left alone";
    EXPECT_EQ(book.shown(2), (QStringList{"", paths(photos)[3]}));
    ASSERT_EQ(usedPosts.size(), 1);
    EXPECT_EQ(paths(usedPosts.first()), (QStringList{paths(photos)[0], paths(photos)[2], paths(photos)[3]}))
        << "photos beyond the boxes are not used";
    EXPECT_EQ(chooserCalls, (QStringList{"busy", "free", "makeKey"}));
    EXPECT_FALSE(view->captionTextArray().has_value());
}

// With four photos the list ends inside page 1: its first box gets photo 4, the second is emptied
// and the third keeps its old image because it is a description box. With three photos it ends
// together with page 0, and page 1 must be emptied all the same.
TEST_F(AutolayoutFill, WhenThePhotosRunOutTheLaterBoxesAndPagesLoseTheirImages)
{
    struct Row {
        const char* name;
        int photos;
        QList<QStringList> expected;   // per page, photo numbers ("" for none, "old" kept)
    };
    const Row rows[] = {
        {"mid page", 4, {{"1", "2", "3"}, {"4", "", "old"}, {"", ""}}},
        {"exactly at a page's end", 3, {{"1", "2", "3"}, {"", "", "old"}, {"", ""}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FillAlbum book({3, 3, 2});
        const QString old = alphotos::writePng("old.png", QSize(20, 20), Qt::red);
        // Every box starts with an image, so an empty result proves that the fill removed it and
        // not merely that nothing was ever set.
        for (const auto& pageBoxes : book.boxes)
            for (const auto& box : pageBoxes)
                box->setImagePath(old, old);
        book.boxes[1][2]->setIsDescription(true);
        auto view = viewOf(book, false);
        const Photos photos = alfill::fillPhotos(row.photos);

        postFill(photos);

        for (qsizetype p = 0; p < row.expected.size(); ++p) {
            QStringList expected;
            // Photo numbers in the table count from 1, so entry "4" becomes paths(photos)[3].
            for (const QString& entry : row.expected.at(p))
                expected.append(entry.isEmpty() ? QString() : entry == "old" ? old : paths(photos)[entry.toInt() - 1]);
            EXPECT_EQ(book.shown(p), expected) << "page " << p;
        }
    }
}

TEST_F(AutolayoutFill, CaptionsAreNumberedAcrossPagesAndPlacedByTheOptions)
{
    // Only fontR is given for the text colour. The check for ColorRGB(255, 0, 0) below therefore
    // also covers the missing green and blue parts, which count as 0.
    alfill::storeFillOptions({{"caption", 3}, {"position1", 0}, {"position2", 2}, {"fontName", "DejaVu Sans"},
                              {"fontR", 255}, {"fontSize", 20.0}, {"startNum", "1"}, {"formatNum", "No.#"},
                              {"keyline", 0}, {"isBackColor", true}, {"backgroundR", 0}, {"backgroundG", 0},
                              {"backgroundB", 255}});
    FillAlbum book({3, 2});
    auto view = viewOf(book, true);
    postFill(alfill::fillPhotos(5));

    QStringList texts;
    for (int p = 0; p < 2; ++p) {
        const QList<std::shared_ptr<TKRTextObject>> captions = textsOf(book.page(p));
        for (const auto& caption : captions)
            texts.append(caption->text());
        EXPECT_EQ(book.page(p).getObjectArray().last()->objectType(), TKRBaseObject::TextType)
            << "captions are above the photos";
        EXPECT_EQ(book.page(p).getBackColorArray(), (QList<ColorRGB>{ColorRGB(0, 0, 255), ColorRGB(0, 0, 255)}));
    }
    // The numbering runs on from page to page: page 0 uses 1 to 3 and page 1 goes on with 4.
    // Within a page it follows the stacking list, so No.1 sits on boxes[0][2] and not on the first
    // box.
    EXPECT_EQ(texts, (QStringList{"No.1", "No.2", "No.3", "No.4", "No.5"}));
    ASSERT_TRUE(view->captionTextArray().has_value());
    EXPECT_EQ(view->captionTextArray()->size(), 5);

    // Top left, inside: the box's left edge, the margin and the adjustment
    // below its top. Captions follow the stacking list, where box 3 is first.
    const auto first = textsOf(book.page(0)).first();
    const QRectF box = book.boxes[0][2]->getRealRect();
    EXPECT_DOUBLE_EQ(first->getRect().x(), box.x());
    EXPECT_DOUBLE_EQ(first->getRect().y(), box.y() + 2000 + 1);
    EXPECT_EQ(first->textColorRGB(), ColorRGB(255, 0, 0));

    // The next fill replaces the captions instead of adding to them.
    postFill(alfill::fillPhotos(5));
    // Adding without removing would give 6 and 4 captions here.
    EXPECT_EQ(textsOf(book.page(0)).size(), 3);
    EXPECT_EQ(textsOf(book.page(1)).size(), 2);
}

// The stored options ask for a caption, a background and a key line of 4, yet none may show
// because the view was made with the option flag off. The earlier text stays on its page, but the
// view's record of captions is cleared, so the two must be checked separately.
TEST_F(AutolayoutFill, WithoutOptionsTheEarlierCaptionsAndBackgroundStay)
{
    FillAlbum book({2});
    auto view = viewOf(book, false);
    const auto earlier = pagefixtures::text();
    book.page(0).addObjectNotUpdate(earlier);
    view->setCaptionTextArray({earlier});
    const QList<ColorRGB> background = book.page(0).getBackColorArray();
    alfill::storeFillOptions({{"caption", 1}, {"isBackColor", true}, {"backgroundR", 9}, {"keyline", 4}});

    postFill(alfill::fillPhotos(2));

    // Shared pointers are compared, so this must be the same text object and not a new one with
    // equal content.
    EXPECT_EQ(textsOf(book.page(0)), (QList<std::shared_ptr<TKRTextObject>>{earlier}));
    EXPECT_EQ(book.page(0).getBackColorArray(), background);
    EXPECT_FALSE(objects::isEffectOn(book.boxes[0][0]->imageEffect()->isEnableKeyLine()));
    EXPECT_FALSE(view->captionTextArray().has_value()) << "this fill made no captions";
}

TEST_F(AutolayoutFill, AnEmptyListColoursTheShownPagesThenEmptiesEveryPage)
{
    alfill::storeFillOptions({{"caption", 2}, {"fontSize", 12.0}, {"keyline", 0}, {"isBackColor", true},
                              {"backgroundR", 0}, {"backgroundG", 255}, {"backgroundB", 0}});
    FillAlbum book({2, 2});
    const QString locked = alphotos::writePng("locked.png", QSize(20, 20), Qt::red);
    book.boxes[1][1]->setImagePath(locked, locked);
    // Locking comes after the image is set and before the view is made. The three photos posted
    // below then fit the three remaining boxes exactly, and page 1 ends up with one caption.
    book.boxes[1][1]->setLocked(true);
    auto view = viewOf(book, true);
    postFill(alfill::fillPhotos(3));
    ASSERT_EQ(textsOf(book.page(1)).size(), 1) << "the locked box has no caption";
    // Forgets the report of the first fill, so that the final check concerns only the empty list.
    usedPosts.clear();

    // Page 1 was coloured green while it was shown. Hidden now, it must stay green while page 0
    // turns red, yet it still loses its captions and its unlocked photo: hiding holds back the
    // colouring but not the emptying.
    book.page(1).setShowFlag(false);
    alfill::storeFillOptions({{"caption", 0}, {"isBackColor", true}, {"backgroundR", 255}, {"backgroundG", 0},
                              {"backgroundB", 0}});
    postFill({});

    EXPECT_EQ(book.page(0).getBackColorArray().first(), ColorRGB(255, 0, 0));
    EXPECT_EQ(book.page(1).getBackColorArray().first(), ColorRGB(0, 255, 0)) << "a hidden page is not coloured";
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(textsOf(book.page(p)).isEmpty()) << "the earlier captions go from every page";
        EXPECT_TRUE(book.shown(p).at(0).isEmpty()) << "shown or not";
    }
    EXPECT_EQ(book.shown(1).at(1), locked) << "a locked box keeps its photo";
    // An empty list uses no photo, and the observers are then not told at all, rather than being
    // sent an empty list.
    EXPECT_TRUE(usedPosts.isEmpty());
    EXPECT_FALSE(view->captionTextArray().has_value());
}

// A width of 3.7 has to arrive as 3, so the fraction is cut off and not rounded up. The second
// fill then starts from a box whose line is already on, which shows that 0 turns the line off and
// does not just leave the effect as it was.
TEST_F(AutolayoutFill, KeyLinesFollowTheOptionsAndAWidthOfZeroSwitchesThemOff)
{
    alfill::storeFillOptions({{"caption", 0}, {"keyline", 3.7}, {"keylineR", 10}, {"keylineG", 20}, {"keylineB", 30}});
    FillAlbum book({2});
    book.boxes[0][1]->setLocked(true);
    auto view = viewOf(book, true);
    postFill(alfill::fillPhotos(2));
    const ImageEffect& lined = *book.boxes[0][0]->imageEffect();
    EXPECT_TRUE(objects::isEffectOn(lined.isEnableKeyLine()));
    EXPECT_EQ(lined.keyLineWidth(), 3);
    EXPECT_EQ(lined.keylineColor(), (RGBColor{10, 20, 30}));
    EXPECT_FALSE(objects::isEffectOn(book.boxes[0][1]->imageEffect()->isEnableKeyLine())) << "locked";

    alfill::storeFillOptions({{"caption", 0}, {"keyline", 0}});
    postFill(alfill::fillPhotos(2));
    EXPECT_FALSE(objects::isEffectOn(book.boxes[0][0]->imageEffect()->isEnableKeyLine()));
}

TEST_F(AutolayoutFill, AutomaticSizeCaptionsStartAt46AndAreNarrowedToTheirBox)
{
    // A font size of 0 selects the automatic size. The long file name below is there to make the
    // caption too wide for its box at the starting size.
    alfill::storeFillOptions({{"caption", 1}, {"position1", 1}, {"position2", 4}, {"fontSize", 0.0}, {"keyline", 0}});
    FillAlbum book({1});
    auto view = viewOf(book, true);
    Photos photos{alphotos::photoOf(alphotos::writePng(
        "a-long-name-wider-than-the-box.png", QSize(40, 30), Qt::gray))};
    postFill(photos);

    const auto captions = textsOf(book.page(0));
    ASSERT_EQ(captions.size(), 1);
    const QRectF box = book.boxes[0][0]->getRect();
    EXPECT_DOUBLE_EQ(captions.first()->getRect().x(), box.x());
    // The text's frame follows the fitted text, within the box.
    EXPECT_LE(captions.first()->getRect().width(), box.width());
    // Together with the check above, this keeps the width between 90 and 100 percent of the box,
    // so shrinking the text far more than needed fails too.
    EXPECT_GT(captions.first()->getRect().width(), box.width() * 0.9);
    TKRPageObject probe(0, pagefixtures::pageInfo(), nullptr);
    // Creates a text of menu size 46 through the page itself, so that both sides of the comparison
    // are fontPointSize() values and no conversion has to be repeated here. The new text is left
    // in tempTextObject().
    probe.createTextObjectAt(QPointF(), {{objects::kAppMenuFontSize, 46}});
    EXPECT_LT(captions.first()->fontPointSize(), probe.tempTextObject()->fontPointSize()) << "fitted down from 46";
}

TEST_F(AutolayoutFill, CaptionsTurnWithTheirBoxAndFollowATurnedAutoFitPhoto)
{
    alfill::storeFillOptions({{"caption", 3}, {"formatNum", "X"}, {"position1", 0}, {"position2", 2},
                              {"fontSize", 20.0}, {"keyline", 0}});
    FillAlbum book({3});
    book.boxes[0][1]->setRotateDegree(30);
    book.boxes[0][2]->setImageAutoFit(true);
    auto view = viewOf(book, true);
    Photos photos = alfill::fillPhotos(3);
    // Photos are placed in box order, so the turned photo lands in the third box, the one with
    // automatic fitting.
    photos[2]->setRotate(90);
    postFill(photos);

    // In stacking order, as the captions were made: boxes 3, 2 and 1.
    const auto captions = textsOf(book.page(0));
    ASSERT_EQ(captions.size(), 3);
    // The caption of the unturned first box serves as the pattern for the turned one. Being last
    // in the stacking list, it has index 2 here.
    const QRectF plain = captions.at(2)->getRect();
    const QRectF frame1 = book.boxes[0][1]->getRealRect();
    const QRectF frame0 = book.boxes[0][0]->getRealRect();
    // As for the unturned box (same size, shifted with it), then turned back about the box centre.
    const QPointF unturned = plain.center() + (frame1.topLeft() - frame0.topLeft());
    // Centres are compared and not corners, because the caption is turned about its own centre by
    // its 30 degrees as well, and only the centre is the same before and after that turn.
    const QPointF expected = TKRUtils::rotatePoint(unturned, -30, frame1.center());
    // The tolerance allows for the rounding of the rotation. The unrotated positions in these
    // tests are compared much more strictly.
    EXPECT_NEAR(captions.at(1)->getRect().center().x(), expected.x(), 1e-6);
    EXPECT_NEAR(captions.at(1)->getRect().center().y(), expected.y(), 1e-6);
    EXPECT_EQ(captions.at(1)->getDegree(), 30);
    EXPECT_EQ(captions.at(2)->getDegree(), 0);

    const auto& fitted = book.boxes[0][2];
    // The box has taken over the 90 degrees of the photo. The rectangle worked out next assumes
    // that angle, so a different one has to end the test here.
    ASSERT_EQ(fitted->offsetRotateDegree(), 90);
    // The caption is placed against the upright area that the turned image covers. An image frame
    // of 40 by 30 turned by 90 degrees covers 30 by 40 about the same centre, so its left and top
    // edges are not those of the unturned frame.
    const QRectF image = TKRUtils::circumscribedRect(fitted->getImageRect(false), 90);
    EXPECT_DOUBLE_EQ(captions.at(0)->getRect().x(), image.x());
    // The top is held at the page edge: with image.y() at -5000 the sum would be -2998, and 0 is
    // expected instead.
    EXPECT_DOUBLE_EQ(captions.at(0)->getRect().y(), std::max(0.0, image.y() + 2000 + 2));
}

TEST_F(AutolayoutFill, ACaptionAFullPageRefusesIsLeftOut)
{
    alfill::storeFillOptions({{"caption", 2}, {"fontSize", 12.0}, {"keyline", 0}});
    FillAlbum book({2});
    // Tops the page up to one object below the limit. Two photos ask for two captions, so the
    // first takes the last place and the second is refused.
    for (qsizetype i = book.page(0).getObjectArray().size(); i < TKRPageObject::kMaxObjectCount - 1; ++i)
        book.page(0).addObjectNotUpdate(pagefixtures::shape());
    auto view = viewOf(book, true);
    postFill(alfill::fillPhotos(2));

    EXPECT_EQ(book.page(0).getObjectArray().size(), TKRPageObject::kMaxObjectCount);
    EXPECT_EQ(textsOf(book.page(0)).size(), 1);
    ASSERT_TRUE(view->captionTextArray().has_value());
    // The view may record only the caption that reached the page. A refused one in this list would
    // be an object that no page holds.
    EXPECT_EQ(*view->captionTextArray(), textsOf(book.page(0)));
    // The refused text must not stay behind as the page's temporary text either.
    EXPECT_FALSE(book.page(0).tempTextObject());
}

// Three steps are reported: one for the shape, which takes no photo, and one at the end of each of
// the two pages. They bring the bar to 50 and to 100, and the third finds it at its maximum and
// leaves it there.
TEST_F(AutolayoutFill, TheWindowFormMovesTheBarForEveryOtherObjectAndStopsAtItsMaximum)
{
    FillAlbum book({2, 2});
    book.page(0).addObjectNotUpdate(pagefixtures::shape());
    auto view = viewOf(book, false);
    RecordingFill task;
    task.setPageThumbView(view.get());
    task.setThumbnailArray(alfill::fillPhotos(4));

    // The cancelled run in the next test returns 0 as well, so this value does not tell whether
    // the fill was completed. The boxes have to be looked at for that.
    EXPECT_EQ(task.exec(), 0);
    EXPECT_FALSE(task.buttonsShown);
    EXPECT_EQ(task.windowTitle(), platform::LocalizedStrings::localized("STR_AUTO_LAYOUT_SET_TITLE"));
    EXPECT_EQ(task.bar, (QList<double>{50, 100, 100})) << "the shape, the end of each page";
    EXPECT_FALSE(task.isVisible());
    // The bar is full before the work is over, so the last box is checked to show that reaching
    // the maximum does not end the fill.
    EXPECT_FALSE(book.shown(1).at(1).isEmpty());
}

TEST_F(AutolayoutFill, CancellingKeepsTheEarlierPagesAndStillReportsTheUsedPhotos)
{
    FillAlbum book({2, 2, 2});
    auto view = viewOf(book, false);
    const Photos photos = alfill::fillPhotos(6);
    RecordingFill task;
    task.setPageThumbView(view.get());
    task.setThumbnailArray(photos);
    // The page area asks the worker to end once the first page is done.
    task.onStep = [&] {
        if (task.bar.size() == 1)
            view->operateThumbThread()->cancelled.store(true);
    };
    EXPECT_EQ(task.exec(), 0);

    EXPECT_EQ(book.shown(0), (QStringList{paths(photos)[0], paths(photos)[1]}));
    EXPECT_EQ(book.shown(1), (QStringList{"", ""}));
    ASSERT_EQ(usedPosts.size(), 1);
    // Only the two photos placed before the stop are reported, although six were handed in.
    EXPECT_EQ(usedPosts.first().size(), 2);

    // The direct form has no worker of its own to stop: a cancelled record
    // left with the page area does not stop it.
    auto stale = std::make_shared<TKRAutolayoutFillThread>();
    stale->cancelled.store(true);
    // Marked as finished too, so the record stands for a worker that is over and not for one still
    // to be waited for.
    stale->finished.store(true);
    view->setOperateThumbThread(stale);
    TKRAutolayoutSetPagePIController direct;
    direct.setPageThumbView(view.get());
    direct.setThumbnailArray(photos);
    // Runs the fill without exec() and so without a worker. All three pages must be filled, so
    // that the last one gets photos 4 and 5.
    EXPECT_TRUE(direct.operateThumbnailItem());
    EXPECT_EQ(book.shown(2), (QStringList{paths(photos)[4], paths(photos)[5]}));
}

// The missing page area is answered with false, so a caller can tell this from a completed fill,
// which returns true.
TEST_F(AutolayoutFill, WithoutAPageAreaTheFillDoesNothing)
{
    TKRAutolayoutSetPagePIController task;
    task.setThumbnailArray(alfill::fillPhotos(1));
    EXPECT_FALSE(task.operateThumbnailItem());
}

TEST_F(AutolayoutFill, OffscreenTheProgressWindowShowsWithoutButtonsClosesItselfAndThePreviewsFollow)
{
    FillAlbum book({2, 2});
    TKRAutolayoutPageViewController area;
    area.resize(600, 200);
    area.show();
    area.setInitialOrgData(book.album, true);
    TKRAutolayoutPageThumbnailView& view = *area.thumbView();

    bool windowSeen = false;
    bool buttonsSeen = false;
    QTimer probe;
    // The progress window is created inside the fill and cannot be reached from here, so it is
    // looked for among the application's top-level widgets. The timer can fire only because the
    // window runs an event loop during postFill. Both flags are only ever raised, so one sighting
    // is enough.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<TKRAutolayoutSetPagePIController*>(widget);
            if (!window || !window->isVisible())
                continue;
            windowSeen = true;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                buttonsSeen = buttonsSeen || button->isVisible();
        }
    });
    probe.start(5);
    postFill(alfill::fillPhotos(4), true);
    probe.stop();

    EXPECT_TRUE(windowSeen);
    EXPECT_FALSE(buttonsSeen);
    // Looks for the object itself and not for its visibility: a window that was merely hidden
    // would still be in this list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TKRAutolayoutSetPagePIController*>(widget)) << "the window is gone";
    for (qsizetype p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(book.shown(p).contains(QString()));
        const QImage preview = view.pageAreaArray()->objectAtIndex(p)->pagePreview();
        EXPECT_FALSE(preview.isNull());
        // The preview in the page area must be the picture of the filled page. One made before the
        // photos were set would differ.
        EXPECT_EQ(preview, book.page(p).thumbnailData());
    }
    // Either no worker is recorded any more or the recorded one has finished. Both mean that
    // nothing is still working on the pages.
    EXPECT_FALSE(view.operateThumbThread() && !view.operateThumbThread()->finished.load());
    ASSERT_EQ(usedPosts.size(), 1);
}

TEST_F(AutolayoutFill, ThePageAreaAndThePagesRedrawWhileAWindowFillRuns)
{
    FillAlbum book({3, 3, 3, 3});
    TKRAutolayoutPageViewController area;
    area.resize(600, 200);
    area.show();
    area.setInitialOrgData(book.album, true);
    TKRAutolayoutPageThumbnailView& view = *area.thumbView();
    // Meanwhile the main thread draws the page area, and every page as the
    // page palette and the page windows draw it.
    int frames = 0;
    // An interval of 0 fires whenever the event loop has nothing else to do, which gives as many
    // draws as possible while the worker changes the pages.
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, [&] {
        ++frames;
        // repaint() draws at once, whereas update() would only ask for a later draw that could be
        // merged with others.
        view.repaint();
        for (qsizetype p = 0; p < 4; ++p)
            EXPECT_FALSE(book.page(p).thumbnailImageInRect(QRectF(0, 0, 120, 84)).isNull());
    });
    redraw.start(0);
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        // Each run uses new file names. With the same ones, a run that changed nothing would still
        // pass on the paths left by the run before.
        const Photos photos = alfill::fillPhotos(12, QStringLiteral("run%1").arg(run));
        usedPosts.clear();
        postFill(photos, true);
        for (qsizetype p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            // Twelve photos over pages of three boxes: page 2, for example, must show photos 6 to
            // 8.
            EXPECT_EQ(book.shown(p), paths(photos).mid(3 * p, 3));
            EXPECT_EQ(view.pageAreaArray()->objectAtIndex(p)->pagePreview(), book.page(p).thumbnailData());
        }
        ASSERT_EQ(usedPosts.size(), 1);
        EXPECT_EQ(paths(usedPosts.first()), paths(photos));
    }
    redraw.stop();
    // Proves that drawing and filling did overlap. Without a single frame the checks above would
    // say nothing about it.
    EXPECT_GT(frames, 0);
}

TEST_F(AutolayoutFill, ANewListDuringAWindowFillStopsItFirstAndWins)
{
    FillAlbum book({2, 2, 2});
    auto view = viewOf(book, false);
    const Photos first = alfill::fillPhotos(6, "first");
    // As many photos as in the first list but with other names, so a page left over from the first
    // fill is recognised by its paths.
    const Photos second = alfill::fillPhotos(6, "second");
    // The photo pane's next list arrives while the progress window runs.
    QTimer::singleShot(0, [&] { postFill(second); });
    // The timer set just before fires in the event loop of this call, so the second post is
    // handled while the first is still on the stack.
    postFill(first, true);

    for (qsizetype p = 0; p < 3; ++p)
        EXPECT_EQ(book.shown(p), (QStringList{paths(second)[2 * p], paths(second)[2 * p + 1]})) << "page " << p;
    ASSERT_FALSE(usedPosts.isEmpty());
    // The stopped fill may have reported the photos it placed, so only the last report has to be
    // that of the second list.
    EXPECT_EQ(paths(usedPosts.last()), paths(second));
    EXPECT_FALSE(view->operateThumbThread()) << "the window's worker ended and left";
}

namespace {

// A photo that notes the threads its thumbnail is made on. With a meeting
// point set, the first makers wait (a while at most) until that many threads
// make thumbnails at once.
struct ThreadNotingPhoto : TKRAutolayoutThumbnailItem {
    struct Notes {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::thread::id> threads;
        // At 0 the waiting condition holds at once, so no maker is held up.
        int meeting = 0;
        // Counts the makers that have arrived and is not lowered when they leave. Once the meeting
        // has taken place, later makers pass without waiting.
        int inside = 0;
    };
    std::shared_ptr<Notes> notes;

    void makeSmallThumbnail(bool force) override
    {
        // Only the first making is noted: a photo that already has its small picture goes straight
        // to the base class.
        if (smallThumbCGImage().isNull()) {
            std::unique_lock lock(notes->mutex);
            notes->threads.insert(std::this_thread::get_id());
            ++notes->inside;
            // Wakes makers that arrived earlier, since this arrival may be the one they wait for.
            // The wait below gives up the mutex, so others can enter meanwhile, and its time limit
            // turns a missing second thread into a failed check instead of a hang.
            notes->changed.notify_all();
            notes->changed.wait_for(lock, std::chrono::seconds(10),
                                    [&] { return notes->inside >= notes->meeting; });
        }
        // The lock ended with the block above, so the pictures themselves can be made at the same
        // time on several threads.
        TKRAutolayoutThumbnailItem::makeSmallThumbnail(force);
    }
};

// The application's answer for the autolayout's small thumbnails: the cache's.
struct CacheDelegate : testsupport::FakeAppDelegate {
    TKRAutoLayoutThumbnailCache cache;
    QImage autolayoutSmallThumbnail(const QString& path) const override
    {
        // A path that is not in the cache gives a null image.
        const auto item = cache.thumbnail(path);
        return item ? item->smallThumbCGImage() : QImage();
    }
};

} // namespace

TEST_F(AutolayoutFill, ThePhotosThumbnailsAreMadeOnThePoolAndThePagesComeOutAsFromOneThread)
{
    const int previousMode = AppDelegateState::sharedInstance().displayMode();
    AppDelegateState::sharedInstance().setDisplayMode(AppDelegateState::AutolayoutMode);
    const QStringList files = paths(alfill::fillPhotos(10, "pooled"));
    struct Run {
        // Eleven boxes for ten photos, so the last box of the last page stays empty in both runs.
        // The pointer lets the album outlive the lambda that fills it.
        std::unique_ptr<FillAlbum> book = std::make_unique<FillAlbum>(QList<int>{3, 2, 1, 3, 2});
        std::shared_ptr<ThreadNotingPhoto::Notes> notes = std::make_shared<ThreadNotingPhoto::Notes>();
        QStringList used;
    };
    const auto fill = [&](int threads, int meeting) {
        Run run;
        run.notes->meeting = meeting;
        // A new cache for each run, so the second cannot find thumbnails made by the first. The
        // view is declared later and therefore goes before the delegate.
        CacheDelegate delegate;
        AppDelegateServices::Scoped installed(&delegate);
        Photos photos;
        for (const QString& file : files) {
            auto photo = std::make_shared<ThreadNotingPhoto>();
            photo->notes = run.notes;
            photo->setImageFilePath(file);
            photo->setOriginalPath(file);
            // Stored under its path, so that a lookup by path finds this very object and its
            // making is noted.
            delegate.cache.setThumbnail(photo, file);
            photos.append(photo);
        }
        auto view = viewOf(*run.book, false);
        view->setFillThumbnailThreadCount(threads);
        usedPosts.clear();
        postFill(photos);
        if (!usedPosts.isEmpty())
            run.used = paths(usedPosts.last());
        return run;
    };
    const Run serial = fill(1, 0);
    // Two makers must meet: only a pool gets there.
    const Run pooled = fill(4, 2);
    // Put back before the checks, so that a failing one cannot leave the changed mode to other
    // tests.
    AppDelegateState::sharedInstance().setDisplayMode(previousMode);

    EXPECT_EQ(serial.notes->threads, (std::set<std::thread::id>{std::this_thread::get_id()}))
        << "one thread: each page's draw makes its photos' thumbnails";
    EXPECT_GE(pooled.notes->threads.size(), 2u);
    // The thread that posts also draws the pages, so finding it here would mean that a draw came
    // before the pool had finished a photo.
    EXPECT_FALSE(pooled.notes->threads.count(std::this_thread::get_id()))
        << "no page waited for its draw to make a thumbnail";
    EXPECT_EQ(pooled.used, serial.used);
    EXPECT_EQ(serial.used, files);
    for (qsizetype p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pooled.book->shown(p), serial.book->shown(p));
        // Two null images would compare as equal, so one side is first shown to hold a picture.
        EXPECT_FALSE(serial.book->page(p).thumbnailData().isNull());
        EXPECT_EQ(pooled.book->page(p).thumbnailData(), serial.book->page(p).thumbnailData());
    }
}
