/*
 * Routes tool notifications to two counting canvases that show different pages, and compares how
 * often each canvas's handlers run. Activating a page number moves the editing set of
 * notifications to the canvas that shows that page, while some names are heard without it. The
 * fixture's `post` uses the test object as sender, so a canvas that reacts is not depending on the
 * sender being itself.
 */
#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"

using namespace canvasfixtures;

namespace {

// Counts what reaches each handler the routing is tested with.
class CountingCanvas : public TKRDocumentView {
public:
    int undo = 0;
    int select = 0;
    int applyImage = 0;
    int resign = 0;
    void handleUndo(const Notification&) override { ++undo; }
    void handleSelect(const Notification&) override { ++select; }
    void handleApplyImage(const Notification&) override { ++applyImage; }
    void handleResignFirstResponder(const Notification&) override { ++resign; }
};

class Routing : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        second = std::make_unique<TKRPageObject>(1, pagefixtures::pageInfo(), nullptr);
        a = std::make_unique<CountingCanvas>();
        b = std::make_unique<CountingCanvas>();
        a->setPageObject(pageRef);
        b->setPageObject(TKRDocumentView::PageRef(std::shared_ptr<void>(), second.get()));
    }
    void post(const QString& name, const QVariantMap& userInfo = {})
    {
        platform::NotificationCenter::defaultCenter().post(name, this, userInfo);
    }
    void activate(qint64 pageNum) { post(canvas::kActiveDocumentWindow, {{platform::kNotificationObjectKey, pageNum}}); }

    // Declared before the canvases, so it is destroyed after them; canvas `b` is given only a raw
    // pointer to this page.
    std::unique_ptr<TKRPageObject> second;
    // Made after the base's set-up: a canvas reads the settings when made.
    std::unique_ptr<CountingCanvas> a;
    std::unique_ptr<CountingCanvas> b;
};

} // namespace

TEST_F(Routing, OnlyTheActiveCanvasHoldsTheEditingSet)
{
    // Activating page 1 and then page 0 gives one report each, first from `b` and then from `a`,
    // and leaves `a` as the active canvas for the checks below.
    Recorder reports(canvas::kDocWndSelectObject);
    activate(1);
    activate(0);
    ASSERT_EQ(reports.posts.size(), 2u);
    EXPECT_EQ(reports.posts[0].sender, b.get());
    EXPECT_EQ(reports.posts[1].sender, a.get()) << "the newly active canvas reports its selection";

    post(canvas::kToolUndo);
    EXPECT_EQ(a->undo, 1);
    EXPECT_EQ(b->undo, 0);
    // Select raises both counters although only `a` is active, so this name is heard outside the
    // editing set.
    post(canvas::kToolSelect);
    EXPECT_EQ(a->select, 1);
    EXPECT_EQ(b->select, 1);

    // A page that no canvas shows leaves every canvas without the editing set.
    activate(7);
    post(canvas::kToolUndo);
    EXPECT_EQ(a->undo, 1);
    EXPECT_EQ(b->undo, 0);
}

TEST_F(Routing, ApplyImageReachesEveryCanvasUntilAPageIsActive)
{
    post(canvas::kApplyImage);
    EXPECT_EQ(a->applyImage, 1);
    EXPECT_EQ(b->applyImage, 1);

    // Only `a` is active now, so its count goes from 1 to 2 and that of `b` stays at 1.
    activate(0);
    post(canvas::kApplyImage);
    EXPECT_EQ(a->applyImage, 2) << "once, not through both sets";
    EXPECT_EQ(b->applyImage, 1);
}

TEST_F(Routing, WithoutAnEditorResigningIsHeardFromAnySender)
{
    activate(0);
    // The address of a local variable serves as a sender that is neither a canvas nor the test.
    int sender = 0;
    platform::NotificationCenter::defaultCenter().post(canvas::kResignFirstResponder, &sender);
    EXPECT_EQ(a->resign, 1);
    EXPECT_EQ(b->resign, 0);
}

TEST_F(Routing, TheEditingSetHasItsSixtyNames)
{
    const QStringList names = TKRDocumentView::editingNotificationNames();
    EXPECT_EQ(names.size(), 60);
    // A set drops duplicates, so an equal size proves that no name occurs twice in the list.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 60);
    EXPECT_EQ(names.first(), canvas::kToolUndo);
    EXPECT_EQ(names.last(), canvas::kResignFirstResponder);
    EXPECT_EQ(names.indexOf(canvas::kApplyImage), 42);
}
