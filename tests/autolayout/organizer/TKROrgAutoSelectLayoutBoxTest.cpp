/*
 * Tests which layout templates are offered for a page and in what order, first by calling the
 * matching rules directly and then through a live panel. The fixture writes four templates to the
 * user's folder, builds a book and a pane that reads them, and open() feeds the pane's template
 * dictionary, the page and three photos into a new panel. The templates must be on disk before the
 * pane is made, and the list has to settle before its contents are read. Choices, previews and
 * closing are observed through notifications and the panel's end callback.
 */
#include "../LayoutBoxChooserFixtures.h"
#include "OrgAutolayoutFixtures.h"

#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxThumbnailView.h"
#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/BookKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

using orgauto::Shape;
using List = TKROrgAutoSelectLayoutBoxThumbnailView;
using Panel = TKROrgAutoSelectLayoutBoxFrameView;

// The elements of a template of those shapes as the list's rules read them.
BaseLayoutBox::Elements boxesOf(const QList<Shape>& shapes)
{
    // Only the proportions matter here: 100 x 100, 60 x 100 and 100 x 60 stand for the three
    // shapes, and each rectangle starts at the origin.
    BaseLayoutBox::Elements boxes;
    for (Shape shape : shapes) {
        const QSizeF size = shape == Shape::Square ? QSizeF(100, 100)
                            : shape == Shape::Vertical ? QSizeF(60, 100)
                                                       : QSizeF(100, 60);
        boxes.append({QRectF(QPointF(), size), 0, false});
    }
    return boxes;
}

orgauto::OrgItemList photosOf(const QList<Shape>& shapes)
{
    // The index goes into the file name, so photos of one shape still get separate files: three
    // photos become p0, p1 and p2.
    orgauto::OrgItemList photos;
    for (qsizetype i = 0; i < shapes.size(); ++i)
        photos.append(orgauto::photo(QStringLiteral("p%1").arg(i), shapes.at(i)));
    return photos;
}

TEST(OrgAutoSelectLayoutBoxRules, ShapesAndRulesForABoxCount)
{
    // Two horizontals come before the vertical, so a count of 2 cuts the vertical off and a count
    // of 4 has to make up one photo.
    const auto photos = photosOf({Shape::Horizontal, Shape::Horizontal, Shape::Vertical});
    const auto shapes = [](qint64 s, qint64 v, qint64 h) {
        return QVariantMap{{"square", s}, {"vertical", v}, {"horizontal", h}};
    };
    // Missing photos count as square; surplus ones are not looked at.
    EXPECT_EQ(List::shapesForBoxCount(photos, 3), shapes(0, 1, 2));
    EXPECT_EQ(List::shapesForBoxCount(photos, 4), shapes(1, 1, 2));
    EXPECT_EQ(List::shapesForBoxCount(photos, 2), shapes(0, 0, 2));
    // makeSmallThumbnail is deliberately not called on this item, so there is no picture to take a
    // shape from. It then counts as nothing, unlike an absent photo, which counts as square.
    auto noThumbnail = std::make_shared<TKROrgThumbnailItem>();
    EXPECT_EQ(List::shapesForBoxCount({noThumbnail}, 1), shapes(0, 0, 0)) << "no shape without a thumbnail";

    // The photos want no square, one vertical and two horizontals. The second row offers 1, 1, 1:
    // the exact rule refuses it, while the ambiguous one lets the square box stand in for the
    // missing horizontal. The third offers two verticals and one horizontal, which neither
    // accepts, since no square box is there to bridge the difference.
    const QVariantMap twoHOneV = shapes(0, 1, 2);
    struct Case {
        const char* name;
        QList<Shape> boxes;
        qint64 count;
        bool exact;
        bool ambiguous;
        bool plain;  // no rule, square switch off
        bool square; // square switch on
    } cases[] = {
        {"same shapes", {Shape::Horizontal, Shape::Horizontal, Shape::Vertical}, 3, true, true, true, true},
        {"one horizontal read as square", {Shape::Square, Shape::Horizontal, Shape::Vertical}, 3, false, true, false, true},
        {"two verticals", {Shape::Vertical, Shape::Vertical, Shape::Horizontal}, 3, false, false, true, true},
        {"other box count", {Shape::Horizontal, Shape::Vertical}, 3, false, false, false, false},
        {"any count", {Shape::Square}, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boxes = std::make_optional(boxesOf(c.boxes));
        EXPECT_EQ(List::refineSelectBoxWithAspectRatio(boxes, twoHOneV, c.count, false), c.exact);
        EXPECT_EQ(List::refineSelectBoxWithAspectRatio(boxes, twoHOneV, c.count, true), c.ambiguous);
        // Without the square switch a template with a square box is refused even when its box
        // count fits, as in the second row. A count of 0 lifts that too: the last row's lone
        // square box passes all four checks.
        EXPECT_EQ(List::refineSelectBoxIsPutInSquare(boxes, c.count, false), c.plain);
        EXPECT_EQ(List::refineSelectBoxIsPutInSquare(boxes, c.count, true), c.square);
    }
    // A photo without a thumbnail leaves the counts short of the box count.
    EXPECT_FALSE(List::refineSelectBoxWithAspectRatio(std::make_optional(boxesOf({Shape::Horizontal})),
                                                      List::shapesForBoxCount({noThumbnail}, 1), 1, true));
}

// The panel over page 0 of a one-page book whose autolayout mount area is
// box area "A", with templates in the user's folder and the pane's catalogue.
class OrgChooserTest : public orgauto::PaneTest {
protected:
    // The names sort as a, b, c, so a result of a, c, b can only come from ranking by match. The
    // template in Mine has two boxes and lies in a subfolder, so it tells apart both the count
    // filter and the category filter.
    void SetUp() override
    {
        PaneTest::SetUp();
        const QString root = TKRUtils::boxRootFolderPath();
        QDir().mkpath(root + QStringLiteral("/Mine"));
        orgauto::writeTemplate("a_hhv.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Horizontal, Shape::Vertical}));
        orgauto::writeTemplate("b_shv.txt", orgauto::shapesTemplate("A", {Shape::Square, Shape::Horizontal, Shape::Vertical}));
        orgauto::writeTemplate("c_hvh.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Vertical, Shape::Horizontal}));
        orgauto::writeTemplate("Mine/d_hh.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Horizontal}));
        makeBook(1, alMount());
        makePane();
        photos = photosOf({Shape::Horizontal, Shape::Horizontal, Shape::Vertical});
    }

    // The panel was filled from the pane's dictionary and the book's page, so it goes before the
    // base class drops the pane and the book.
    void TearDown() override
    {
        panel.reset();
        PaneTest::TearDown();
    }

    // The area named here is the box id that the fixture's templates carry. A book made without
    // this entry gets an empty list, even when any box count is allowed.
    static QVariantMap alMount() { return {{book::kAlBoxMountArea, QVariantMap{{book::kBoxArea, "A"}}}}; }

    // Opens the panel as the page area does; the list built.
    void open(qint64 count, int ratio, qint64 page = 0, int category = 0)
    {
        // Each opening builds a new panel, so a reference taken from list() or a button before the
        // call must not be used after it. The inputs go in before initWithFlag, and ownTemplate
        // has to be set by the test before opening. A count of 0 means any number of boxes; ratio
        // 1 is the exact rule, 2 the ambiguous one, 3 the square switch and 0 none of them.
        panel = std::make_unique<Panel>();
        panel->resize(800, Panel::kFrameHeight);
        panel->show();
        panel->setBoxThumbnailDict(view().boxThumbItemDict());
        panel->setActivePageNum(page, photos);
        panel->makeLayoutBoxList(book->album->getPageArray().value(0));
        panel->makeSelectBoxNumber(count);
        panel->selectBoxTempateFilePath(ownTemplate);
        panel->setTSelectTemplateState({{Panel::kCategoryIndexKey, category}, {Panel::kRatioButtonTypeKey, ratio}});
        panel->initWithFlag();
        settle();
    }

    void settle() const
    {
        // A failed assertion here leaves only this helper, not the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(chooserfixtures::waitForStrip(list()));
        QCoreApplication::processEvents();
    }

    List& list() const { return *panel->thumbnailView(); }
    QStringList shown() const { return chooserfixtures::names(list().viewArray()); }

    // Two horizontals and a vertical, passed to the panel on each opening; with a count of 3 they
    // match a_hhv and c_hvh exactly.
    orgauto::OrgItemList photos;
    QString ownTemplate;
    std::unique_ptr<Panel> panel;
};

TEST_F(OrgChooserTest, TheRulesOrderAndNarrowTheCategorysTemplates)
{
    // The pane's four templates are all held in thumbnailArray, while viewArray keeps those that
    // pass. Here d_hh drops out for its two boxes, and b_shv comes last because its square box
    // only matches ambiguously.
    open(3, 2);
    EXPECT_EQ(shown(), (QStringList{"a_hhv", "c_hvh", "b_shv"})) << "exact matches first, then the ambiguous one";
    EXPECT_EQ(list().thumbnailArray().size(), 4);

    // Pressing the exact switch turns the ambiguous one off and drops b_shv. While an exact match
    // is demanded, the square switch is disabled.
    panel->aspectRatio();
    settle();
    EXPECT_EQ(shown(), (QStringList{"a_hhv", "c_hvh"}));
    EXPECT_TRUE(panel->isAspectRatio());
    EXPECT_FALSE(panel->isOpacityAspectRatio()) << "the ratio switches exclude each other";
    EXPECT_FALSE(panel->putInSquareButton()->isEnabled());

    // The second press turns the exact rule off again, leaving no rule at all. The list stays the
    // same for another reason: b_shv is now kept out by its square box.
    panel->aspectRatio();
    settle();
    EXPECT_TRUE(panel->putInSquareButton()->isEnabled());
    EXPECT_EQ(shown(), (QStringList{"a_hhv", "c_hvh"})) << "no rule: no template with a square box";
    // With square boxes admitted and no ranking by match, the three templates appear in name
    // order.
    panel->putInSquare();
    settle();
    EXPECT_EQ(shown(), (QStringList{"a_hhv", "b_shv", "c_hvh"}));

    // The count changes to any while the square switch stays on, which is why the state read back
    // holds ratio 3.
    panel->setSelectBoxNum(0);
    settle();
    EXPECT_EQ(shown().size(), 4) << "any number of boxes shows every fitting template";
    EXPECT_EQ(panel->selectTemplateState(),
              (QVariantMap{{Panel::kCategoryIndexKey, 0}, {Panel::kRatioButtonTypeKey, 3}}));

    // Mine is looked up by its path rather than by a fixed menu position. The count is still 0 at
    // this point, otherwise the two-box template could be filtered out.
    panel->setNarrowBoxList(int(panel->narrowBoxList().indexOf(TKRUtils::boxRootFolderPath() + "/Mine")));
    settle();
    EXPECT_EQ(shown(), QStringList{"d_hh"});
}

TEST_F(OrgChooserTest, TheMessageResetsTheCountAndAReleaseOverAGapClosesWithNothingApplied)
{
    int closes = 0;
    QStringList picked;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The guard is declared after the list its callback writes to, so it is destroyed first and
    // the captured reference outlives the guard.
    platform::ObserverGuard guard(center, center.addObserver(List::kLayoutBoxThumbItem, nullptr,
                                                             [&](const platform::Notification& note) {
                                                                 picked.append(note.userInfo.value(List::kBoxThumbItemKey)
                                                                                   .value<std::shared_ptr<DockingBoxThumbnailItem>>()
                                                                                   ->fileName());
                                                             }));
    // No template has five boxes, so the list is empty although templates for this page exist.
    // That is the case in which the list shows its message.
    open(5, 1);
    panel->setEndAction([&](int code) {
        EXPECT_EQ(code, 1);
        ++closes;
    });
    ASSERT_TRUE(shown().isEmpty());
    // grab() renders the widget at once, so the message has been painted before its rectangle is
    // read.
    list().grab();
    const QRectF message = list().msgArea();
    ASSERT_FALSE(message.isEmpty()) << "templates fit, the rule takes none";

    QTest::mouseClick(&list(), Qt::LeftButton, {}, message.center().toPoint());
    settle();
    EXPECT_EQ(panel->nBoxIndex(), 0);
    EXPECT_EQ(shown().size(), 4);
    EXPECT_EQ(closes, 0) << "the panel stays open";
    EXPECT_TRUE(picked.isEmpty());

    // Two pixels in from the bottom right corner there is no template. The release still ends the
    // panel with code 1, but no choice is posted.
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(list().width() - 2, list().height() - 2));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(picked.isEmpty()) << "nothing under the release";

    // A release on a template both posts the choice and closes. The list's names carry no
    // extension while the item's file name does, so .txt is added for the comparison.
    const QRectF first = list().viewArray().first()->thumbnailDisps().backRect;
    QTest::mouseClick(&list(), Qt::LeftButton, {}, first.center().toPoint());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(picked, QStringList{shown().first() + ".txt"});
}

TEST_F(OrgChooserTest, HoverPreviewsAndLeavingShowsTheOwnTemplateAgain)
{
    // This has to be set before open(), which hands the path to the panel ahead of building the
    // list.
    ownTemplate = TKRUtils::boxRootFolderPath() + "/c_hvh.txt";
    QStringList previewed;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(List::kDisplayBoxThumbItem, nullptr,
                                                             [&](const platform::Notification& note) {
                                                                 previewed.append(note.userInfo.value(List::kBoxThumbItemKey)
                                                                                      .value<std::shared_ptr<DockingBoxThumbnailItem>>()
                                                                                      ->fileName());
                                                             }));
    open(3, 1);
    ASSERT_EQ(shown(), (QStringList{"a_hhv", "c_hvh"}));
    EXPECT_EQ(list().currentIndex(), 1) << "the page's own template is current after the rebuild";

    const QRectF first = list().viewArray().first()->thumbnailDisps().backRect;
    // The event is built by hand with no button held, and sent directly, so the same hover can be
    // repeated exactly without depending on the real cursor.
    QMouseEvent move(QEvent::MouseMove, first.center(), list().mapToGlobal(first.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list(), &move);
    EXPECT_EQ(previewed, QStringList{"a_hhv.txt"});
    EXPECT_EQ(list().currentIndex(), 0);
    QCoreApplication::sendEvent(&list(), &move);
    EXPECT_EQ(previewed.size(), 1) << "resting on the same template previews it once";

    // Leaving restores the page's own template: c_hvh is previewed again and the current index
    // goes from 0 back to 1.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list(), &leave);
    EXPECT_EQ(previewed, (QStringList{"a_hhv.txt", "c_hvh.txt"}));
    EXPECT_EQ(list().currentIndex(), 1);

    // The own template is current at index 1, so one step left lands on index 0, a_hhv.
    QTest::keyClick(&list(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(previewed.last(), QStringLiteral("a_hhv.txt")) << "a Shift move previews the new current template";
}

TEST_F(OrgChooserTest, PagesTheBookDoesNotKnowOrWithoutAnAutolayoutAreaShowNothing)
{
    // The album has only page 0, so no templates are known for page 7. The message stays away too,
    // since it appears only when templates fit and a rule hides them.
    open(0, 0, 7);
    EXPECT_TRUE(shown().isEmpty());
    list().grab();
    EXPECT_TRUE(list().msgArea().isEmpty()) << "nothing fits an unknown page";

    // This book is made without the mount area entry, and a new pane must be built over it before
    // the panel can get its dictionary. The count of 0 and ratio 0 rule out the filters as the
    // cause of the empty list.
    makeBook(1);
    makePane();
    open(0, 0);
    EXPECT_TRUE(shown().isEmpty());
    list().grab();
    EXPECT_FALSE(list().msgArea().isEmpty()) << "templates fit, none is for a missing autolayout area";
}

TEST_F(OrgChooserTest, TheCategoryMenuAndTheRememberedState)
{
    open(3, 2, 0, 99);
    EXPECT_EQ(panel->narrowBoxSelectIndex(), 0) << "an index past the menu is the box root";
    // The menu holds the root, the favourites folder and Mine, in that order for the first two.
    ASSERT_EQ(panel->narrowBoxList().size(), 3);
    EXPECT_EQ(panel->narrowBoxList().at(1), TKRUtils::boxFavoriteFolderPath());
    EXPECT_TRUE(panel->isOpacityAspectRatio());
    EXPECT_FALSE(panel->isHantenLeftRight());
    // Mirroring reaches the listed items themselves, so a new opening has to clear it on the items
    // as well as on the panel's switch.
    panel->hantenLeftRight();
    ASSERT_FALSE(list().viewArray().isEmpty());
    EXPECT_TRUE(std::dynamic_pointer_cast<DockingBoxThumbnailItem>(list().viewArray().first())->horizontalReverse());
    panel->initWithFlag();
    EXPECT_FALSE(panel->isHantenLeftRight()) << "an opening starts unmirrored";
    EXPECT_FALSE(std::dynamic_pointer_cast<DockingBoxThumbnailItem>(list().thumbnailArray().first())->horizontalReverse());

    // The pane is not rebuilt after the folder is deleted, so its items stay in memory while the
    // menu is read anew. With three boxes and no rule, a_hhv and c_hvh remain; b_shv is left out
    // for its square box.
    QDir(TKRUtils::boxRootFolderPath()).removeRecursively();
    open(3, 0);
    EXPECT_EQ(panel->narrowBoxList().size(), 2) << "without the root only the two fixed entries";
    EXPECT_EQ(shown().size(), 2) << "the catalogue still holds the templates removed from disk";
}

TEST_F(OrgChooserTest, TheRelocationSwitchTurnsTheStoredSettingOverForEveryListedTemplate)
{
    using BoxKey = TKRConfigurationData::BoxKey;
    auto& store = TKRConfigurationData::sharedInstance();
    // The store is shared by the whole process, so a known value is set first; the first click
    // then gives true and the second false, which also leaves the setting off.
    store.setConfigurationBoolData(false, TKRConfigurationData::kBox, BoxKey::Relocation);
    open(3, 0);
    MouseOverButton* relocation = panel->reArrangeBoxButton();
    ASSERT_NE(relocation, nullptr);
    EXPECT_TRUE(relocation->isVisible());
    EXPECT_FALSE(relocation->isChecked());
    for (const bool expected : {true, false}) {
        SCOPED_TRACE(expected);
        QTest::mouseClick(relocation, Qt::LeftButton);
        EXPECT_EQ(store.configurationBoolData(TKRConfigurationData::kBox, BoxKey::Relocation), expected);
        EXPECT_EQ(relocation->isChecked(), expected);
        // The full array is checked rather than the filtered one, so templates hidden by the
        // current rule must follow the switch as well.
        ASSERT_FALSE(list().thumbnailArray().isEmpty());
        for (const auto& item : list().thumbnailArray())
            EXPECT_EQ(std::dynamic_pointer_cast<DockingBoxThumbnailItem>(item)->dispose(), expected);
    }
}

TEST_F(OrgChooserTest, TheArrowsScrollWhileTheMouseRestsOnThem)
{
    // Twenty templates added to the fixture's four make the list wider than the 800 pixel panel.
    // The pane is then rebuilt, because the one from SetUp read the folder before these files
    // existed.
    for (int k = 0; k < 20; ++k)
        orgauto::writeTemplate(QStringLiteral("z%1.txt").arg(k, 2, 10, QLatin1Char('0')),
                               orgauto::shapesTemplate("A", {Shape::Horizontal}));
    makePane();
    open(0, 0);
    ASSERT_GT(list().width(), panel->scrollView()->viewport()->width());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(panel->rightArrowButton(), &enter);
    EXPECT_TRUE(panel->isScrolling());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel->rightArrowButton(), &leave);
    EXPECT_FALSE(panel->isScrolling());

    // One click moves the view 88 pixels, from 0 to 88, and the left click brings it back to 0.
    // The timer is stopped at the end because a click leaves it running.
    panel->rightButton();
    EXPECT_EQ(list().visibleRect().x(), 88);
    EXPECT_TRUE(panel->isScrolling()) << "the click starts the timer too";
    panel->leftButton();
    EXPECT_EQ(list().visibleRect().x(), 0);
    panel->stopScrollingTimer();
}

} // namespace
