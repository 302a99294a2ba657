/*
 * Checks how a page changes attributes of its objects and the colours of its fill areas, and what
 * each change leaves on the undo stack. A change that takes effect must be reversible through undo
 * and redo, while one that is refused or finds nothing to set must register no step. Live changes
 * are the exception: they take effect without a step, and the caller restores them from values
 * read beforehand. Several tests clear the stack or start with a new page, since canUndo() says
 * nothing about which call registered a step.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"
#include "TextTestObjects.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"

using namespace pagefixtures;

namespace {

class Attributes : public PageTest {};

} // namespace

TEST_F(Attributes, StatusFlagsPassOverWhatMayNotTakeThem)
{
    enum Flag { Description, Locked, Fixed };
    enum Kind { Shape, EmptyBox, PhotoBox };
    // The fields locked and grouped describe the object before the call; changes tells whether the
    // call should take effect and register an undo step.
    struct Case {
        const char* name;
        Flag flag;
        Kind kind;
        bool locked;
        bool grouped;
        bool changes;
    };
    // Grouped objects refuse each of the three flags, and locked ones refuse description and fixed
    // status. Locking a box needs a photo in it, but an empty box can be fixed; a shape cannot be
    // fixed at all.
    const Case cases[] = {
        {"description on a shape", Description, Shape, false, false, true},
        {"description on a locked shape", Description, Shape, true, false, false},
        {"description on a grouped shape", Description, Shape, false, true, false},
        {"lock on a shape", Locked, Shape, false, false, true},
        {"lock on a photo box", Locked, PhotoBox, false, false, true},
        {"lock on an empty photo box", Locked, EmptyBox, false, false, false},
        {"lock on a grouped shape", Locked, Shape, false, true, false},
        {"fix a photo box", Fixed, PhotoBox, false, false, true},
        {"fix an empty photo box", Fixed, EmptyBox, false, false, true},
        {"fix a locked photo box", Fixed, PhotoBox, true, false, false},
        {"fix a grouped photo box", Fixed, PhotoBox, false, true, false},
        {"fix a shape", Fixed, Shape, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page per case keeps undo steps apart. The refused cases also rely on the setup
        // calls below registering none, since they expect canUndo() to be false.
        TKRPageObject p(0, pageInfo(), nullptr);
        TKRPageObject::ObjectRef object;
        switch (c.kind) {
        case Shape:
            object = shape();
            break;
        case EmptyBox:
            object = std::make_shared<TKRBoxObject>();
            break;
        case PhotoBox:
            object = photoBox();
            break;
        }
        // Set on the object directly, before the page is involved, so that it is a starting
        // condition and not a step to undo.
        object->setLocked(c.locked);
        p.addObjectNotUpdate(object);
        if (c.grouped) {
            const auto partner = shape();
            p.addObjectNotUpdate(partner);
            p.addGroupObject(TKRGroupObject::initWithObjectArray({object, partner}));
        }
        // Reads the flag anew at each call. For Fixed, anything but a box counts as false, so "fix
        // a shape" asks for true and must still read false afterwards.
        const auto flag = [&] {
            switch (c.flag) {
            case Description:
                return object->isDescription();
            case Locked:
                return object->isLocked();
            case Fixed:
                break;
            }
            const auto* box = dynamic_cast<TKRBoxObject*>(object.get());
            return box && box->isFixed();
        };
        const bool before = flag();
        // One wanted value per object, the opposite of the present one, so that a call that takes
        // effect is visible.
        const QList<bool> wanted{!before};
        switch (c.flag) {
        case Description:
            p.setObjectDescriptionStatus({object}, wanted);
            break;
        case Locked:
            p.setObjectLockedStatus({object}, wanted);
            break;
        case Fixed:
            p.setBoxObjectFixedStatus({object}, wanted);
            break;
        }
        EXPECT_EQ(flag(), c.changes ? !before : before);
        EXPECT_EQ(p.undoManager().canUndo(), c.changes);
        // In the refused cases the stack is empty, and undo and redo must then leave the flag
        // alone.
        p.undoManager().undo();
        EXPECT_EQ(flag(), before);
        p.undoManager().redo();
        EXPECT_EQ(flag(), c.changes ? !before : before);
    }
}

TEST_F(Attributes, AFontSizeAndItsUndoBringBackTheTextBox)
{
    const auto words = makeTextObject(QStringLiteral("Hello"));
    words->setRect(QRectF(10000, 10000, 20000, 8000));
    const QRectF rect = words->getRect();
    const auto locked = makeTextObject(QStringLiteral("Locked"));
    locked->setLocked(true);
    const auto rectangle = shape();
    const TKRPageObject::PlacedList objects{words, locked, rectangle};

    // One entry per object, in order. A locked text still reports its size, and a shape, which has
    // none, gives an invalid QVariant that keeps the positions aligned.
    EXPECT_EQ(TKRPageObject::objectAttributes(objects, objects::kAppMenuFontSize),
              (QVariantList{14.0, 14.0, QVariant()}));
    page->setAttribute(objects, 28, objects::kAppMenuFontSize);
    EXPECT_EQ(words->attribute(objects::kAppMenuFontSize).toDouble(), 28);
    EXPECT_EQ(locked->attribute(objects::kAppMenuFontSize).toDouble(), 14);
    // Kept so that redo can be held to this exact rectangle; the new font size alone would not
    // show that the box came back too.
    const QRectF grown = words->getRect();
    EXPECT_NE(grown, rect);

    undo().undo();
    EXPECT_EQ(words->attribute(objects::kAppMenuFontSize).toDouble(), 14);
    EXPECT_EQ(words->getRect(), rect);
    undo().redo();
    EXPECT_EQ(words->attribute(objects::kAppMenuFontSize).toDouble(), 28);
    EXPECT_EQ(words->getRect(), grown);
}

TEST_F(Attributes, LiveChangesGoWithoutUndoAndAreTakenBack)
{
    const auto a = makeTextObject(QStringLiteral("A"));
    const auto b = makeTextObject(QStringLiteral("B"));
    // Gives the two texts different colours, so that restoring them needs one value per object
    // rather than a single common one.
    b->setAttribute(QVariant::fromValue(ColorRGB(0, 0, 255)), objects::kAppMenuColorRGB);
    const TKRPageObject::PlacedList objects{a, b};
    const QVariantList previous = TKRPageObject::objectAttributes(objects, objects::kAppMenuColorRGB);

    // The last argument turns off the undo step. Without it a step is registered, as the font size
    // test relies on.
    page->setAttribute(objects, QVariant::fromValue(ColorRGB(255, 0, 0)), objects::kAppMenuColorRGB, false);
    EXPECT_EQ(b->attribute(objects::kAppMenuColorRGB).value<ColorRGB>(), ColorRGB(255, 0, 0));
    page->setAttribute(objects, previous, {}, objects::kAppMenuColorRGB, false);
    EXPECT_EQ(TKRPageObject::objectAttributes(objects, objects::kAppMenuColorRGB), previous);
    EXPECT_FALSE(undo().canUndo());

    // Nothing set, nothing registered.
    page->setAttribute({shape()}, 28, objects::kAppMenuFontSize);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Attributes, FillAreasUnderAPointAndTheirColours)
{
    QVariantMap info = pageInfo();
    // Two areas overlapping between 1000 and 1500 pixels.
    info.insert(book::kFillArea, QStringList{"{{0, 0}, {1500, 1778}}", "{{1000, 0}, {1540, 1778}}"});
    TKRPageObject p(0, info, nullptr);
    // Layer coordinates count 100 per pixel, so pixel 500 becomes 50000, and the fixed y of 50000
    // is row 500, inside both areas. The result is in view coordinates, which pointOnFillArea()
    // takes.
    const auto at = [&p](double pixelsX) { return p.getViewPointFromLayerPoint(QPointF(pixelsX * 100, 50000)); };
    EXPECT_EQ(p.pointOnFillArea(at(500)), 0);
    // Pixel 1200 lies in both areas, and the later one in the list wins.
    EXPECT_EQ(p.pointOnFillArea(at(1200)), 1);
    EXPECT_EQ(p.pointOnFillArea(at(2000)), 1);
    EXPECT_EQ(p.pointOnFillArea(at(-10)), TKRPageObject::kNotFound);
    // The second area runs from 1000 to 1000 + 1540 = 2540, and its right edge no longer belongs
    // to it.
    EXPECT_EQ(p.pointOnFillArea(at(2540)), TKRPageObject::kNotFound);

    p.setFillRectColor(ColorRGB(1, 2, 3), 1);
    EXPECT_EQ(p.getBackColorArray().at(1), ColorRGB(1, 2, 3));
    p.undoManager().undo();
    EXPECT_EQ(p.getBackColorArray().at(1), ColorRGB::whiteColorRGB());
    p.undoManager().redo();
    EXPECT_EQ(p.getBackColorArray().at(1), ColorRGB(1, 2, 3));

    p.undoManager().removeAllActions();
    // With two areas the valid indexes are 0 and 1. Both 2 and -1 must be ignored without an undo
    // step, which the cleared stack makes visible.
    p.setFillRectColor(ColorRGB(1, 2, 3), 2);
    p.setFillRectColor(ColorRGB(1, 2, 3), -1);
    EXPECT_FALSE(p.undoManager().canUndo());
}
