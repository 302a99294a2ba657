/*
 * Drives a page's canvas by posting notifications and checks what reaches the page's objects. A
 * test builds the canvas with canvas(), names the active page with activate() and posts a command
 * to the default notification centre; the canvas then acts on its page's selection. The effects
 * are read back from the objects, from the undo stack and from a Recorder that collects the posts
 * of one notification. Canvas, active page and selection therefore have to be in place before the
 * command is posted.
 */
#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasDialogs.h"
#include "canvas/CanvasKeys.h"
#include "foundation/ColorRGB.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "model/book/BookKeys.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/UserDefaults.h"

#include <QTimer>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

class CommandRouting : public CanvasTest {
protected:
    void post(const QString& name, const QVariantMap& userInfo = {})
    {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
    }
    // Commands with a single value carry it under kNotificationObjectKey inside the user info;
    // commands with named parameters go through post() directly.
    void postObject(const QString& name, const QVariant& object)
    {
        post(name, {{platform::kNotificationObjectKey, object}});
    }
    // The number is the one a page was constructed with: 1 reaches pageB in the first test, 0 the
    // fixture's page.
    void activate(qint64 pageNum) { postObject(canvas::kActiveDocumentWindow, pageNum); }
    static QVariant colour(int r, int g, int b) { return QVariant::fromValue(ColorRGB(r, g, b)); }
    // Asks for the attribute of a list of one object. An empty answer would give a
    // default-constructed ColorRGB through value(0), so a missing colour shows up as a failed
    // comparison and not as a crash.
    static ColorRGB colourOf(const std::shared_ptr<TKRBaseObject>& object)
    {
        return TKRPageObject::objectAttributes({object}, objects::kAppMenuColorRGB).value(0).value<ColorRGB>();
    }
};

} // namespace

TEST_F(CommandRouting, OnlyTheActivePageTakesTheEdits)
{
    auto pageB = std::make_unique<TKRPageObject>(1, pageInfo(), nullptr);
    TKRDocumentView canvasB;
    // The reference has an empty owner, so it does not keep the page alive. pageB is declared
    // before canvasB and is therefore destroyed after it.
    canvasB.setPageObject(TKRDocumentView::PageRef(std::shared_ptr<void>(), pageB.get()));
    const auto a = shape();
    const auto b = shape();
    place(a);
    pageB->addObject(b);
    canvas();
    // Both pages hold a selected shape, so the activation alone decides which of them turns.
    page->selectObject(0, false);
    pageB->selectObject(0, false);

    activate(1);
    post(canvas::kChangeObjectAngleNotification, {{objects::kAppMenuAngle, 30.0}});
    EXPECT_EQ(a->rotateDegree(), 0);
    EXPECT_EQ(b->rotateDegree(), 30);

    // Switching back shows that the page which was active before stops taking commands: b keeps
    // its 30 degrees while a turns to 45.
    activate(0);
    post(canvas::kChangeObjectAngleNotification, {{objects::kAppMenuAngle, 45.0}});
    EXPECT_EQ(a->rotateDegree(), 45);
    EXPECT_EQ(b->rotateDegree(), 30);
}

TEST_F(CommandRouting, ColourPreviewEndsInOneStepOrNone)
{
    const auto s = shape();
    place(s);
    s->setAttribute(colour(10, 20, 30), objects::kAppMenuColorRGB);
    canvas();
    page->selectObject(0, false);
    activate(0);

    // Two previews in a row: the reset has to return to the colour from before the first one, 10,
    // 20, 30, and not to the 200, 0, 0 that the second one replaced.
    postObject(canvas::kExtensionMenuSelectTempShapeColor, colour(200, 0, 0));
    postObject(canvas::kExtensionMenuSelectTempShapeColor, colour(0, 200, 0));
    EXPECT_EQ(colourOf(s), ColorRGB(0, 200, 0));
    post(canvas::kExtensionMenuSelectResetShapeColor);
    EXPECT_EQ(colourOf(s), ColorRGB(10, 20, 30));
    EXPECT_FALSE(undo().canUndo());

    // A preview and its reset before the final choice must leave no trace in the undo stack. The
    // chosen colour is one step, and undoing it leads to the original colour, not to the previewed
    // red.
    postObject(canvas::kExtensionMenuSelectTempShapeColor, colour(200, 0, 0));
    post(canvas::kExtensionMenuSelectResetShapeColor);
    postObject(canvas::kExtensionMenuSelectShapeColor, colour(0, 0, 200));
    EXPECT_EQ(colourOf(s), ColorRGB(0, 0, 200));
    ASSERT_TRUE(undo().canUndo());
    undo().undo();
    EXPECT_EQ(colourOf(s), ColorRGB(10, 20, 30));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CommandRouting, GuardsKeepEditsFromTheWrongSelection)
{
    const auto s = shape();
    place(s);
    canvas();
    activate(0);
    Recorder reports(canvas::kDocWndSelectObject);

    struct Case {
        const char* name;
        const QString* notification;
        QVariantMap userInfo;
    } cases[] = {
        {"nothing selected, colour", &canvas::kExtensionMenuSelectShapeColor,
         {{platform::kNotificationObjectKey, colour(1, 2, 3)}}},
        {"nothing selected, angle", &canvas::kChangeObjectAngleNotification, {{objects::kAppMenuAngle, 10.0}}},
        {"a shape is no line", &canvas::kExtensionMenuLineSize, {{platform::kNotificationObjectKey, 4.0}}},
        {"a shape is no text", &canvas::kExtensionMenuFontSize, {{platform::kNotificationObjectKey, 20.0}}},
        {"the same width again", &canvas::kChangeObjectRectNotification,
         {{objects::kAppMenuObjType, 3},
          {canvas::kAppMenuParamKind, 4},
          {canvas::kAppMenuSize, s->getRect().size()}}},
    };
    for (const auto& c : cases) {
        // The case's name also steers the round: a name that starts with the seven letters
        // "nothing" leaves the selection empty, and other names select the shape. Renaming a case
        // can change what it tests.
        SCOPED_TRACE(c.name);
        page->resetSelectedObjects();
        if (std::string_view(c.name).substr(0, 7) != "nothing")
            page->selectObject(0, false);
        // Cleared after the selection is set, so that the check below sees just what the command
        // posts.
        reports.posts.clear();
        post(*c.notification, c.userInfo);
        EXPECT_TRUE(reports.posts.empty());
        EXPECT_FALSE(undo().canUndo());
    }

    page->selectObject(0, false);
    // The counterpart of the last case: the same parameter kind, but with a width that differs
    // from the shape's, is applied and reported once. The recorder was last cleared in the final
    // round, so the count of one covers the selectObject() above as well.
    post(canvas::kChangeObjectRectNotification,
         {{objects::kAppMenuObjType, 3}, {canvas::kAppMenuParamKind, 4}, {canvas::kAppMenuSize, QSizeF(30000, 1)}});
    EXPECT_EQ(s->getRect().width(), 30000);
    EXPECT_EQ(reports.posts.size(), 1u);
}

TEST_F(CommandRouting, SpacingDialogDistributesInItsUnit)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("DocumentWindowSetting"),
                                                QVariantMap{{QStringLiteral("DocumentWindowRulerUnit"), 1}});
    // The frames start with 100000 - (10000 + 15000) = 75000 between them, which is the gap that
    // stays when the answer is refused. A plain "3" is read in the unit set above, so 3 mm give
    // 3000.
    struct Case {
        const char* name;
        std::optional<QString> answer;
        double gap; // micrometres between the two shapes afterwards
    } cases[] = {
        {"cancel", std::nullopt, 75000},
        {"a text that names no unit", QStringLiteral("5 abc"), 75000},
        {"percent of the page width", QStringLiteral("10 %"), 20000},
        {"the page's unit", QStringLiteral("3"), 3000},
    };
    // A page 2000 pixels wide at 254 dpi: 10 % of its width is 200 px, 20 mm.
    page = std::make_unique<TKRPageObject>(
        0, QVariantMap{{book::kWhiteBase, QVariantMap{{book::kSize, "{2000, 1778}"}, {book::kDPI, "254"}}}}, nullptr);
    // The reference does not own the page, so it has to be renewed after the page was replaced and
    // before canvas() is called.
    pageRef = TKRDocumentView::PageRef(std::shared_ptr<void>(), page.get());
    const QRectF leftFrame(10000, 10000, 15000, 15000);
    const auto left = shape(leftFrame);
    const auto right = shape(QRectF(100000, 10000, 15000, 15000));
    place(left, right);
    canvas();
    activate(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting an already selected object again would keep or toggle it.
        page->resetSelectedObjects();
        page->selectObject(0, false);
        page->selectObject(1, true);
        Recorder reports(canvas::kDocWndSelectObject);
        ScriptedEnterWindow spacing(c.answer);
        post(canvas::kAlignObjects, {{QStringLiteral("alignType"), 1}});
        EXPECT_EQ(spacing.offered, QStringLiteral("0.00 mm"));
        EXPECT_NEAR(right->getRect().left() - left->getRect().right(), c.gap, 1);
        // The selection is reported in all four cases, also after a cancelled dialog or an
        // unreadable answer.
        EXPECT_FALSE(reports.posts.empty());
        // Takes the distribution back so that the next case starts from the 75000 gap again. A
        // refused answer need not leave a step, hence the condition.
        if (undo().canUndo())
            undo().undo();
        EXPECT_EQ(left->getRect(), leftFrame);
    }
}

TEST_F(CommandRouting, ZoomPaneStopsAtTheLargestZoom)
{
    canvas();
    activate(0);
    // Close enough to the limit that a zoom step would pass it: the announced ratio stops at 4.0.
    // Further down, one step from 1.0 in the other direction gives 0.8.
    page->setScaleRatio(3.9);
    Recorder zooms(canvas::kChangeScaleDocumentWindow);
    post(canvas::kExtensionMenuLupeExpand);
    ASSERT_EQ(zooms.posts.size(), 1u);
    EXPECT_DOUBLE_EQ(zooms.lastObject().toDouble(), 4.0);
    page->setScaleRatio(1.0);
    post(canvas::kExtensionMenuLupeReduction);
    EXPECT_NEAR(zooms.lastObject().toDouble(), 0.8, 1e-6);
}

TEST_F(CommandRouting, PhotoBoxResetFitsEachBoxInItsOwnStep)
{
    const auto first = photoBox(QRectF(20000, 20000, 40000, 30000));
    const auto second = photoBox(QRectF(120000, 20000, 40000, 30000));
    place(first, second);
    // The boxes get 30 and 60 degrees, and the steps recorded so far are dropped, so that the undo
    // stack holds nothing but what the reset adds.
    page->changeRotateInBox(TKRPageObject::PlacedList{first, second}, {30, 60});
    undo().removeAllActions();
    canvas();
    activate(0);
    page->selectObject(0, false);
    page->selectObject(1, true);

    post(canvas::kExtensionMenuMagni);
    for (const auto& box : {first, second}) {
        EXPECT_EQ(box->imageRotationDegreeInBox(), 0);
        EXPECT_NEAR(box->imageZoomingInBoxByDiagonalRatio(), 1, 1e-6);
    }
    undo().undo();
    // One undo has to bring back exactly one box. The sum is zero if nothing was undone, and the
    // next check fails if both boxes were turned back in one step. The other box's step must then
    // still be waiting.
    EXPECT_NE(first->imageRotationDegreeInBox() + second->imageRotationDegreeInBox(), 0);
    EXPECT_TRUE(first->imageRotationDegreeInBox() == 0 || second->imageRotationDegreeInBox() == 0);
    ASSERT_TRUE(undo().canUndo());
}

TEST_F(CommandRouting, UnreadablePhotoKeepsItsZoom)
{
    const auto readable = photoBox(QRectF(20000, 20000, 40000, 30000));
    auto unreadable = std::make_shared<TKRBoxObject>();
    unreadable->setRect(QRectF(120000, 20000, 40000, 30000));
    unreadable->setImagePath(boxtest::sandboxPath(QStringLiteral("missing.png")));
    place(readable, unreadable);
    canvas();
    activate(0);
    page->selectObject(0, false);
    page->selectObject(1, true);
    const double before = unreadable->imageZoomingInBox();
    const double readableBefore = readable->imageZoomingInBox();

    // The target is one and a half times the readable photo's magnification. That photo has to
    // change, otherwise an ignored command would pass as a kept zoom of the unreadable one.
    post(canvas::kChangeObjectMagniInBoxNotification,
         {{canvas::kAppMenuImageMagni, page->magnification(*readable) * 1.5}});
    EXPECT_EQ(unreadable->imageZoomingInBox(), before);
    EXPECT_NE(readable->imageZoomingInBox(), readableBefore);
}

TEST_F(CommandRouting, LiveEffectPreviewSkipsLockedObjects)
{
    const auto open = photoBox(QRectF(20000, 20000, 40000, 30000));
    const auto locked = photoBox(QRectF(120000, 20000, 40000, 30000));
    place(open, locked);
    canvas();
    activate(0);
    page->selectObject(0, false);
    page->selectObject(1, true);
    // Locked after being selected, so the command meets the box inside the selection and has to
    // pass over it there.
    locked->setLocked(true);

    ImageEffect effect;
    effect.setDropShadowSize(7);
    post(canvas::kImageEffectNotification, {{objects::kInsideImageEffect, QVariant::fromValue(effect)},
                                            {platform::kNotificationObjectKey, QVariantList{QVariantMap(), QVariantMap()}}});
    ASSERT_TRUE(open->imageEffect());
    EXPECT_EQ(open->imageEffect()->dropShadowSize(), 7);
    // The locked box may have no effect object at all; both that and a different shadow size count
    // as untouched.
    EXPECT_TRUE(!locked->imageEffect() || locked->imageEffect()->dropShadowSize() != 7);
}
