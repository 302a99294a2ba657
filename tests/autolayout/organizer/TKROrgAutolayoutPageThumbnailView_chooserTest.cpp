/*
 * Drives the pane's layout chooser through its own button and checks what a run leaves behind.
 * SetUp lays out a one-page book so that the page already has three boxes and an empty undo stack.
 * runChooser arms a timer, clicks the button and lets the timer act on the open dialog from inside
 * its event loop. Control returns to the test when the dialog has ended, and the test then
 * compares the page's boxes, undo stack, remembered chooser state and posted leftovers. The last
 * test leaves the dialog aside and steps the photo shuffle counter.
 */
#include "../LayoutBoxChooserFixtures.h"
#include "OrgAutolayoutFixtures.h"

#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxWindow.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "model/book/BookKeys.h"
#include "organizer/OrgPageStripKeys.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QtTest/QTest>

namespace {

using orgauto::Shape;
using Window = TKROrgAutoSelectLayoutBoxWindow;
using List = TKROrgAutoSelectLayoutBoxThumbnailView;

class OrgChooserRun : public orgauto::PaneTest {
protected:
    // Page 0 of a one-page book with the autolayout area "A" holds three
    // photos (two landscape, one portrait) and is current; the user's folder
    // holds a template of three boxes of those shapes and one of two boxes.
    void SetUp() override
    {
        PaneTest::SetUp();
        // The base names a_hhv and b_hh are what the tests look for in the chooser's list; the
        // returned paths are compared with the template recorded on the page.
        threeBoxes = orgauto::writeTemplate("a_hhv.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Horizontal, Shape::Vertical}));
        twoBoxes = orgauto::writeTemplate("b_hh.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Horizontal}));
        makeBook(1, {{book::kAlBoxMountArea, QVariantMap{{book::kBoxArea, "A"}}}});
        // Just the first entry spells out std::pair: the element type of the list is deduced from
        // it, and the braced entries convert to it.
        for (const auto& [name, shape] : {std::pair{"h1", Shape::Horizontal}, {"h2", Shape::Horizontal}, {"v1", Shape::Vertical}})
            storeRecord(0, orgauto::photo(name, shape)->filePath());
        // Made after the records are stored, so that the page item starts out with the three
        // photos.
        makePane();
        makeCurrent(0);
        // Gives the page its three boxes, the state a cancelled run or an undo has to return to.
        view().setBoxesOfPageView(0, true);
        // Laying out may have registered steps; with the stack emptied, canUndo() later speaks for
        // the chooser alone.
        page().undoManager().removeAllActions();
    }

    // Goes through the notification the pane listens to rather than a setter. A page of -1 means
    // that no page is current.
    static void makeCurrent(qint64 page)
    {
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoChangedOrgActivePage, nullptr,
                                                           {{organizer::kOrgCurrentPageNumberKey, page}});
    }

    TKRPageObject& page() const { return albumPage(0); }

    // The list handed over is built in full before the removal starts, so the removal does not
    // walk the array it is changing.
    void removeAllBoxes() const
    {
        const auto boxes = page().boxObjectArray();
        page().removeObjectAbsolutelyFromOrg(TKRPageObject::ObjectList(boxes.begin(), boxes.end()));
    }

    // Opens the chooser with the button and acts once its list is built;
    // answers the run's outcome as the page area saw it.
    bool runChooser(const std::function<void(Window&, List&)>& act)
    {
        bool shown = false;
        // A timer, not a posted call: the list's workers hand their results
        // over by posted calls, which a loop run inside a posted call defers.
        // It dies with this run when no chooser opened to take it.
        QObject run;
        // Armed before the click, because the click does not return while the dialog is open; the
        // dialog's own event loop fires the timer.
        QTimer::singleShot(1, &run, [&] {
            // Gives null both when nothing modal is open and when the modal widget is of another
            // type.
            auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
            shown = window != nullptr;
            if (!window)
                return;
            List& list = *window->arrowView()->thumbnailView();
            const bool built = chooserfixtures::waitForStrip(list);
            // An EXPECT, not an ASSERT: an ASSERT would leave the lambda here and skip the done()
            // below, so the dialog would stay open and the click would not return. An ASSERT
            // inside act leaves act alone, so the dialog is still closed.
            EXPECT_TRUE(built);
            QCoreApplication::processEvents();
            if (built)
                act(*window, list);
            // Ends the dialog when act left it open; a pick or a close button has already hidden
            // it.
            if (window->isVisible())
                window->done(0);
        });
        view().clickChangeLayoutBtn();
        // Without a dialog the timer can fire here instead; it then finds no modal widget and
        // shown stays false.
        QCoreApplication::processEvents();
        return shown;
    }

    // Clicks the centre of a cell, which picks its template. The index counts the templates now
    // shown, in the order chooserfixtures::names() gives them, and must be in range.
    static void release(List& list, qint64 shownIndex)
    {
        const QRectF cell = list.viewArray().at(shownIndex)->thumbnailDisps().backRect;
        QTest::mouseClick(&list, Qt::LeftButton, {}, cell.center().toPoint());
    }

    QString threeBoxes;
    QString twoBoxes;
};

TEST_F(OrgChooserRun, NoCurrentPageOrNoPhotosOpensNothing)
{
    makeCurrent(-1);
    EXPECT_FALSE(runChooser([](Window&, List&) {}));
    // Same mount area as in SetUp but no stored records, so the missing photos are what keeps the
    // chooser shut.
    makeBook(1, {{book::kAlBoxMountArea, QVariantMap{{book::kBoxArea, "A"}}}});
    makePane();
    makeCurrent(0);
    EXPECT_FALSE(runChooser([](Window&, List&) {})) << "a page without photos";
}

TEST_F(OrgChooserRun, PreviewsAreUnrecordedAndClosingPutsTheBoxesBack)
{
    // The comparison at the end is between pointers: the very same box objects must come back, not
    // equal copies.
    const auto before = page().boxObjectArray();
    qsizetype previewBoxes = 0;
    EXPECT_TRUE(runChooser([&](Window& window, List& list) {
        EXPECT_EQ(window.arrowView()->nBoxIndex(), 3) << "the box count starts at the page's photo boxes or photos";
        ASSERT_EQ(chooserfixtures::names(list.viewArray()), QStringList{"a_hhv"});
        // A count of 0 lifts the limit on the number of boxes, which brings b_hh into the list.
        // The list is built anew, hence the second wait.
        window.arrowView()->setSelectBoxNum(0);
        ASSERT_TRUE(chooserfixtures::waitForStrip(list));
        const qint64 two = chooserfixtures::names(list.viewArray()).indexOf("b_hh");
        ASSERT_GE(two, 0);
        // Shows the template on the page without picking it: the page has two boxes while the
        // dialog is open and three again afterwards.
        list.postDisplay(two);
        previewBoxes = page().boxObjectArray().size();
        EXPECT_FALSE(page().undoManager().canUndo()) << "a preview registers nothing";
        window.arrowView()->hantenLeftRight();
        window.arrowView()->endButton();
    }));
    for (const auto& item : view().allBoxThumbItemArray())
        EXPECT_FALSE(item->horizontalReverse()) << "the pane's templates are left unmirrored";
    EXPECT_EQ(previewBoxes, 2);
    EXPECT_EQ(page().boxObjectArray(), before);
    EXPECT_FALSE(page().undoManager().canUndo());
    EXPECT_EQ(view().selectTemplateState().value(TKROrgAutoSelectLayoutBoxFrameView::kRatioButtonTypeKey), 2)
        << "a cancelled run keeps the state before it";
}

TEST_F(OrgChooserRun, APickIsOneUndoStepFromThePageAsTheChooserFoundIt)
{
    const auto before = page().boxObjectArray();
    // Starts with one placeholder item, so that an empty list can only come from a notification.
    orgauto::OrgItemList posted{std::make_shared<TKROrgThumbnailItem>()};
    bool wasPosted = false;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Declared after the variables its callback writes to, so it is destroyed before them.
    platform::ObserverGuard guard(center, center.addObserver(organizer::kOrgAutoSetOddObject, nullptr,
                                                             [&](const platform::Notification& note) {
                                                                 wasPosted = true;
                                                                 posted = note.userInfo.value(organizer::kOrgOddObjectKey)
                                                                              .value<orgauto::OrgItemList>();
                                                             }));
    EXPECT_TRUE(runChooser([&](Window& window, List& list) {
        window.arrowView()->setSelectBoxNum(0);
        window.arrowView()->opacityAspectRatio(); // off: no rule
        window.arrowView()->putInSquare();
        ASSERT_TRUE(chooserfixtures::waitForStrip(list));
        const QStringList names = chooserfixtures::names(list.viewArray());
        // Previews one template before picking another. The undo below must lead back to the boxes
        // from before the preview, not to the previewed ones.
        list.postDisplay(names.indexOf("a_hhv"));
        release(list, names.indexOf("b_hh"));
        EXPECT_FALSE(window.isVisible()) << "a pick ends the run";
    }));
    EXPECT_EQ(page().boxObjectArray().size(), 2);
    EXPECT_EQ(page().boxTemplateFilePath(), twoBoxes);
    ASSERT_TRUE(wasPosted);
    // Three photos meet two landscape boxes: h1 and h2 are placed and v1 is left over.
    ASSERT_EQ(posted.size(), 1) << "one photo found no box";
    EXPECT_EQ(QFileInfo(posted.first()->filePath()).completeBaseName(), QStringLiteral("v1"));
    EXPECT_EQ(view().selectTemplateState().value(TKROrgAutoSelectLayoutBoxFrameView::kRatioButtonTypeKey), 3);

    ASSERT_TRUE(page().undoManager().canUndo());
    page().undoManager().undo();
    EXPECT_EQ(page().boxObjectArray(), before);
    EXPECT_FALSE(page().undoManager().canUndo()) << "the pick was one step";

    // Enough boxes: the strip's marks of the page are all cleared.
    EXPECT_TRUE(runChooser([&](Window&, List& list) {
        ASSERT_EQ(chooserfixtures::names(list.viewArray()), QStringList{"a_hhv"})
            << "the square rule of the last pick, the count of the page";
        // Three boxes take the three photos, so this pick posts an empty list in place of the one
        // holding v1.
        release(list, 0);
    }));
    EXPECT_TRUE(posted.isEmpty()) << QFileInfo(posted.value(0) ? posted.value(0)->filePath() : QString()).fileName().toStdString();
    EXPECT_EQ(page().boxObjectArray().size(), 3);
}

TEST_F(OrgChooserRun, RemovingTheBoxesKeepsThePageEmptyAndTheFiles)
{
    ASSERT_FALSE(page().boxObjectArray().isEmpty());
    // Unlike a preview, this removal stays after the dialog has closed and is registered for undo.
    EXPECT_TRUE(runChooser([&](Window& window, List&) { window.arrowView()->cancelBox(); }));
    EXPECT_TRUE(page().boxObjectArray().isEmpty());
    EXPECT_TRUE(QFile::exists(threeBoxes));
    EXPECT_TRUE(QFile::exists(twoBoxes));
    page().undoManager().undo();
    EXPECT_FALSE(page().boxObjectArray().isEmpty());
}

TEST_F(OrgChooserRun, TheBoxNumberComesFromTheMountAreasPhotoBoxesElseThePhotos)
{
    // The page has 3 boxes and the photo count passed in is 7, so the result tells which of the
    // two was used.
    const qsizetype boxes = page().boxObjectArray().size();
    EXPECT_EQ(TKROrgAutolayoutPageThumbnailView::chooserBoxNumber(page(), 7), boxes);
    removeAllBoxes();
    EXPECT_EQ(TKROrgAutolayoutPageThumbnailView::chooserBoxNumber(page(), 7), 7);
}

TEST_F(OrgChooserRun, TheShuffleCounterCyclesThroughTheArrangements)
{
    // Four boxes have 4! = 24 orders, so their counter runs from 0 to 23 and wraps. Seven would
    // have 5040, but there the counter wraps after 999. With two boxes it switches between 0 and
    // 1.
    struct Case {
        const char* name;
        int boxes;
        qint64 from;
        QList<qint64> after; // the counter after each click
        bool changes; // may change the order (a random one can be the same)
    } cases[] = {
        {"two boxes alternate", 2, 0, {1, 0, 1}, true},
        {"four run to 23", 4, 22, {23, 0}, true},
        {"seven stop at 999", 7, 998, {999, 0}, true},
        {"a counter too high resets without a change", 2, 50, {0}, false},
        {"one box ignores the button", 1, 0, {0}, false},
    };
    // Fixes the random sequence; without it the check for a different order could fail by chance.
    foundation::seedPermutationRandom(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBook(1);
        makePane();
        removeAllBoxes();
        for (int k = 0; k < c.boxes; ++k)
            orgauto::addBox(page(), Shape::Square, k, orgauto::photo(QStringLiteral("s%1").arg(k), Shape::Square)->filePath());
        makeCurrent(0);
        view().orgPageItemAt(0)->setSortThumbCnt(c.from);
        const QStringList before = orgauto::shownNames(page());
        for (qint64 expected : c.after) {
            view().clickChangeThumbBtn();
            EXPECT_EQ(view().orgPageItemAt(0)->sortThumbCnt(), expected);
            // Checked after the first click only: a later random order may happen to equal the
            // first one.
            if (c.boxes >= 4 && expected == c.after.first()) {
                EXPECT_NE(orgauto::shownNames(page()), before) << "the seeded order is another one";
            }
        }
        if (!c.changes) {
            EXPECT_EQ(orgauto::shownNames(page()), before);
        }
        // Sorting both lists leaves the order out, so a photo lost or shown twice would still be
        // noticed.
        QStringList after = orgauto::shownNames(page());
        after.sort();
        QStringList sorted = before;
        sorted.sort();
        EXPECT_EQ(after, sorted) << "the photos only change places";
    }
}

} // namespace
