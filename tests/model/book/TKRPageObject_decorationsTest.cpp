/*
 * Checks how a page applies, replaces and removes borders, stencils, effects and related settings
 * on a list of objects, and what undo and redo then restore. The page calls take the objects
 * together with parallel lists of values, skip objects that do not qualify, and gather the changes
 * of one call into one undo step. Tests prepare a starting state by calling the objects directly,
 * which leaves no step, and then go through the page. A counter of thumbnail notifications shows
 * which calls ask for a new thumbnail.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/TKRImageCache.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/NotificationCenter.h"

#include <functional>

using namespace pagefixtures;

namespace {

const QString kFrame = QStringLiteral("/materials/frame.png");
const QString kFrame2 = QStringLiteral("/materials/frame2.png");
const QString kMask = QStringLiteral("/materials/mask.png");
const ColorRGB kTint(10, 20, 30);

class PageDecorations : public PageTest {
protected:
    // The callback of the guard below writes to this counter. Members are destroyed in reverse
    // order of declaration, so the guard has to stay after the counter to be gone before it.
    int thumbnails = 0;
    platform::ObserverGuard m_thumbnailGuard{platform::NotificationCenter::defaultCenter(),
                                             platform::NotificationCenter::defaultCenter().addObserver(
                                                 book::kUpdateThumbnailNotification, nullptr,
                                                 [this](const platform::Notification&) { ++thumbnails; })};

    std::shared_ptr<TKRBoxObject> addBox(const QRectF& frame = QRectF(20000, 20000, 40000, 30000))
    {
        // The box goes on the page without an undo step, so canUndo() answers only for the calls a
        // test makes afterwards.
        auto box = photoBox(frame);
        page->addObjectNotUpdate(box);
        return box;
    }
};

} // namespace

TEST_F(PageDecorations, NothingToChangeRegistersNothing)
{
    const auto locked = addBox();
    locked->setLocked(true);
    const auto empty = std::make_shared<TKRBoxObject>(false);
    page->addObjectNotUpdate(empty);
    const auto rect = shape();
    page->addObjectNotUpdate(rect);

    struct Case {
        const char* name;
        std::function<void(const TKRPageObject::ObjectList&)> call;
    };
    const Case cases[] = {
        {"sloppy border", [&](const auto& objects) { page->setSloppyBorder(objects, {kFrame, kFrame}, {kTint, kTint}); }},
        {"remove sloppy border", [&](const auto& objects) { page->cancelSloppyBorder(objects); }},
        {"stencil", [&](const auto& objects) { page->setStencil(objects, {kMask, kMask}); }},
        {"remove stencil", [&](const auto& objects) { page->cancelStencil(objects); }},
        {"effect records", [&](const auto& objects) { page->setImageEffect(objects, {ImageEffect(), ImageEffect()}); }},
        {"effect preset", [&](const auto& objects) { page->setImageEffect(objects, QVariantMap(), ImageEffect::KeyLine); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call is tried with an empty list and then with a locked box. The value lists in the
        // table hold two entries, more than there are objects, and the surplus must have no
        // effect. The undo state is checked inside the loop so that the trace names the call that
        // left a step.
        c.call({});
        c.call({locked});
        EXPECT_FALSE(undo().canUndo());
    }
    // Apply needs a photo, removal a decoration; a shape is no photo box.
    page->setSloppyBorder({empty, rect}, {kFrame, kFrame}, {kTint, kTint});
    page->setStencil({empty, rect}, {kMask, kMask});
    page->cancelSloppyBorder({empty, rect});
    page->cancelStencil({empty, rect});
    page->imageResetOfBoxObject({locked}, {empty->getInsideInformation()});
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(thumbnails, 0);
    EXPECT_FALSE(locked->isAppliedSloppyBorder());
    EXPECT_FALSE(locked->isAppliedStencil());
}

TEST_F(PageDecorations, BorderReplacesShadowAndStencilAndOneUndoBringsThemBack)
{
    const QRectF frame(20000, 20000, 40000, 30000);
    const auto box = addBox(frame);
    box->setStencil(kMask, QStringLiteral("/originals/mask.png"));
    switchDropShadowOn(*box);
    ASSERT_TRUE(box->isAppliedStencil());

    // The stencil and the shadow were set directly on the box, so this call makes the only undo
    // step. That step has to bring back the stencil with both its paths, the shadow and the old
    // frame.
    page->setSloppyBorder({box}, {kFrame}, {kTint});
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(box->sloppyImagePath(), kFrame);
    EXPECT_EQ(box->sloppyColor(), kTint);
    EXPECT_FALSE(box->isAppliedStencil());
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 0);
    EXPECT_GT(box->getRect().width(), frame.width());

    undo().undo();
    EXPECT_FALSE(box->isAppliedSloppyBorder());
    EXPECT_EQ(box->stencilImagePath(), kMask);
    EXPECT_EQ(box->stencilImageOriginalPath(), QStringLiteral("/originals/mask.png"));
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 1);
    boxtest::expectRectNear(box->getRect(), frame, 0.01);
    EXPECT_FALSE(undo().canUndo());

    undo().redo();
    EXPECT_EQ(box->sloppyImagePath(), kFrame);
    EXPECT_FALSE(box->isAppliedStencil());
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 0);
}

TEST_F(PageDecorations, AnEmptyPathRemovesInTheSameStep)
{
    const auto bordered = addBox();
    const auto plain = addBox();
    bordered->setSloppyBorder({}, kFrame, kTint);
    // Taken after the border is on, because a border changes the frame; undo must return to this
    // rectangle and not to that of the plain box.
    const QRectF borderedFrame = bordered->getRect();

    // Paths and objects are paired by position: the empty first path removes the border of one box
    // while the second path gives the other box its frame.
    page->setSloppyBorder({bordered, plain}, {QString(), kFrame2}, {kTint, kTint});
    EXPECT_FALSE(bordered->isAppliedSloppyBorder());
    EXPECT_EQ(plain->sloppyImagePath(), kFrame2);
    undo().undo();
    EXPECT_EQ(bordered->sloppyImagePath(), kFrame);
    EXPECT_EQ(bordered->getRect(), borderedFrame);
    EXPECT_FALSE(plain->isAppliedSloppyBorder());

    plain->setStencil(kMask);
    // The boxes are listed the other way round here. The bordered box has its border again from
    // the undo above, so this one step removes a stencil from one box and exchanges a border for a
    // stencil on the other.
    page->setStencil({plain, bordered}, {QString(), kMask});
    EXPECT_FALSE(plain->isAppliedStencil());
    EXPECT_EQ(bordered->stencilImagePath(), kMask);
    EXPECT_FALSE(bordered->isAppliedSloppyBorder());
    undo().undo();
    EXPECT_EQ(plain->stencilImagePath(), kMask);
    EXPECT_EQ(bordered->sloppyImagePath(), kFrame);
    EXPECT_FALSE(bordered->isAppliedStencil());
}

TEST_F(PageDecorations, BoxesWithoutPhotoAreOnlyCleaned)
{
    const auto bordered = addBox();
    const auto masked = addBox();
    bordered->setSloppyBorder({}, kFrame, kTint);
    masked->setStencil(kMask);
    bordered->removeImageOnly();
    masked->removeImageOnly();
    ASSERT_TRUE(bordered->isAppliedSloppyBorder());

    // Without a photo these calls pass over the box altogether: neither a new path nor an empty
    // one, which otherwise removes the decoration, has an effect. The cancel calls below do clean
    // such a box.
    page->setSloppyBorder({bordered, masked}, {kFrame2, QString()}, {kTint, kTint});
    page->setStencil({bordered, masked}, {QString(), kFrame2});
    EXPECT_FALSE(undo().canUndo());

    page->cancelSloppyBorder({bordered, masked});
    EXPECT_FALSE(bordered->isAppliedSloppyBorder());
    EXPECT_TRUE(undo().canUndo());
    page->cancelStencil({bordered, masked});
    EXPECT_FALSE(masked->isAppliedStencil());
}

TEST_F(PageDecorations, GroupedBoxesKeepTheirFrames)
{
    const auto a = addBox(QRectF(20000, 20000, 40000, 30000));
    const auto b = addBox(QRectF(80000, 20000, 40000, 30000));
    const auto free = addBox(QRectF(20000, 80000, 40000, 30000));
    page->addGroupWithGroupObject(TKRGroupObject::initWithObjectArray({a, b}));
    // Taken after grouping, so that a difference seen later comes from the decoration calls.
    const QRectF aFrame = a->getRect();
    const QRectF freeFrame = free->getRect();

    page->setSloppyBorder({a, free}, {kFrame, kFrame}, {kTint, kTint});
    EXPECT_TRUE(a->isAppliedSloppyBorder());
    EXPECT_EQ(a->getRect(), aFrame);
    EXPECT_NE(free->getRect(), freeFrame);
    page->setStencil({a}, {kMask});
    EXPECT_TRUE(a->isAppliedStencil());
    EXPECT_EQ(a->getRect(), aFrame);
    undo().undo(); // back to the border
    EXPECT_TRUE(a->isAppliedSloppyBorder());
    EXPECT_EQ(a->getRect(), aFrame);
    page->cancelSloppyBorder({a, free});
    EXPECT_EQ(a->getRect(), aFrame);
    boxtest::expectRectNear(free->getRect(), freeFrame, 0.01);
    // The stencil step is already undone, so two steps are left to take back: the first undo
    // reverses the cancelling, the second the border.
    undo().undo();
    undo().undo();
    EXPECT_FALSE(a->isAppliedSloppyBorder());
    EXPECT_EQ(a->getRect(), aFrame);
}

TEST_F(PageDecorations, UndoRestoresOriginalPaths)
{
    // A book that copies its images works with cached copies of the frames.
    m_album.mode = 1;
    const QString first = boxtest::writePng(QStringLiteral("first-frame.png"), 20, 20);
    const QString second = boxtest::writePng(QStringLiteral("second-frame.png"), 20, 20);
    const auto box = addBox();
    page->setSloppyBorder({box}, {first}, {kTint});
    const QString cachedFirst = box->sloppyImagePath();
    // In this mode the box works with the cache path and keeps the given path as its original.
    // Undo must restore the two as a pair, which is why both are compared again after the second
    // border is undone.
    EXPECT_EQ(cachedFirst, TKRImageCache::sharedInstance().cachePath(first));
    EXPECT_NE(cachedFirst, first);
    EXPECT_EQ(box->sloppyImageOriginalPath(), first);

    page->setSloppyBorder({box}, {second}, {ColorRGB(200, 0, 0)});
    EXPECT_EQ(box->sloppyImageOriginalPath(), second);
    undo().undo();
    EXPECT_EQ(box->sloppyImagePath(), cachedFirst);
    EXPECT_EQ(box->sloppyImageOriginalPath(), first);
    EXPECT_EQ(box->sloppyColor(), kTint);

    page->setStencil({box}, {second});
    page->setStencil({box}, {first});
    undo().undo();
    EXPECT_EQ(box->stencilImagePath(), TKRImageCache::sharedInstance().cachePath(second));
    EXPECT_EQ(box->stencilImageOriginalPath(), second);
}

TEST_F(PageDecorations, EffectsAndTheirRestore)
{
    const auto box = addBox();
    const auto rect = shape();
    page->addObjectNotUpdate(rect);
    box->setSloppyBorder({}, kFrame, kTint);
    // A copy by value, since the next call changes the effect that the object itself holds.
    const ImageEffect rectEffect = *rect->imageEffect();

    // A preset's drop shadow takes the border away; undo gives it back after
    // the effect, so the shadow stays off.
    page->setImageEffect({box, rect}, QVariantMap(), ImageEffect::DropShadow);
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 1);
    EXPECT_FALSE(box->isAppliedSloppyBorder());
    undo().undo();
    EXPECT_EQ(box->sloppyImagePath(), kFrame);
    EXPECT_EQ(box->imageEffect()->isEnableDropShadow(), 0);
    EXPECT_EQ(*rect->imageEffect(), rectEffect);

    // Parts marked mixed (-1) stay as each object has them.
    ImageEffect keyLine;
    keyLine.setIsEnableDropShadow(-1);
    keyLine.setIsEnableKeyLine(1);
    switchDropShadowOn(*rect);
    // The -1 in the record leaves the shadow at the shape's own 1, while the key line goes from 0
    // to 1. The shadow was switched on directly, so undo takes back only the key line.
    page->setImageEffect({rect}, {keyLine});
    EXPECT_EQ(rect->imageEffect()->isEnableDropShadow(), 1);
    EXPECT_EQ(rect->imageEffect()->isEnableKeyLine(), 1);
    undo().undo();
    EXPECT_EQ(rect->imageEffect()->isEnableKeyLine(), 0);

    // Other kinds take only the effect from a decoration record.
    ImageEffect shadow;
    shadow.setIsEnableDropShadow(1);
    page->setDecorateAndEffect({rect}, {kFrame}, {kFrame}, {kTint}, {kMask}, {kMask}, {shadow});
    EXPECT_EQ(*rect->imageEffect(), shadow);
}

TEST_F(PageDecorations, TemplateFlags)
{
    const auto locked = addBox();
    locked->setLocked(true);
    // Unlike borders and stencils, these flags also change on a locked box. Each of the two calls
    // makes its own step, so the stencil flag is undone first and the first redo brings back the
    // border flag.
    page->changeSloppyTemplateImageFlag({locked, shape()}, {true, true});
    page->changeStencilTemplateImageFlag({locked}, {true});
    EXPECT_TRUE(locked->isSloppyTemplateImage());
    EXPECT_TRUE(locked->isStencilTemplateImage());
    EXPECT_EQ(thumbnails, 0);
    undo().undo();
    EXPECT_FALSE(locked->isStencilTemplateImage());
    undo().undo();
    EXPECT_FALSE(locked->isSloppyTemplateImage());
    undo().redo();
    EXPECT_TRUE(locked->isSloppyTemplateImage());

    // A list without photo boxes still gives the canvas its step.
    undo().removeAllActions();
    // The history has just been emptied, so a step found now can only come from this call.
    page->changeSloppyTemplateImageFlag({shape()}, {true});
    EXPECT_TRUE(undo().canUndo());
}

TEST_F(PageDecorations, ImageResetAndText)
{
    const auto box = addBox();
    box->setImageRotationDegreeInBox(30);
    // Starting from the box's own values and overwriting the angle alone keeps the rest of the
    // photo's placement as it is. The angle goes from 30 to 0, and undo returns it to 30.
    QVariantMap reset = box->getInsideInformation();
    reset.insert(objects::kInsideImageDegree, 0.0);
    page->imageResetOfBoxObject({box}, {reset});
    EXPECT_EQ(box->imageRotationDegreeInBox(), 0);
    undo().undo();
    EXPECT_EQ(box->imageRotationDegreeInBox(), 30);

    const auto edited = text();
    edited->setText(QStringLiteral("before"));
    page->setTextToTextObject(edited, QStringLiteral("after"));
    EXPECT_EQ(edited->text(), QStringLiteral("after"));
    undo().undo();
    EXPECT_EQ(edited->text(), QStringLiteral("before"));

    // In-place editing changed the text already; the page only records it.
    edited->setText(QStringLiteral("typed"));
    // The object already holds the new text, so the old one must be passed in for undo to have
    // something to return to. The call to setTextToTextObject above needs no such argument,
    // because the object still holds the old text at that point.
    page->endTextObjectEditing(edited, QStringLiteral("before"));
    EXPECT_EQ(edited->text(), QStringLiteral("typed"));
    undo().undo();
    EXPECT_EQ(edited->text(), QStringLiteral("before"));
    undo().redo();
    EXPECT_EQ(edited->text(), QStringLiteral("typed"));
    EXPECT_EQ(thumbnails, 2); // the two resets only
}
