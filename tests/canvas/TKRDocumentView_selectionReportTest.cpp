/*
 * Checks the map of attributes that a canvas posts about the current selection, and about a shape
 * still being drawn. Objects are placed on the page and selected by index, then the canvas is told
 * to send its report and a recorder hands back the posted map. The object type in that map decides
 * which further keys are expected: -1 stands for nothing to report and 6 is also used for a
 * mixture of kinds. The shell's decision counters show whether a report also made the palettes
 * update their buttons.
 */
#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

class SelectionReport : public CanvasTest {
protected:
    // Sends the report and answers the one posted.
    QVariantMap report()
    {
        // The canvas is obtained before the recorder starts, so that anything posted while it is
        // being set up cannot disturb the count of exactly one report.
        canvas();
        Recorder reports(canvas::kDocWndSelectObject);
        canvas().sendSelectedObjectInfo();
        EXPECT_EQ(reports.posts.size(), 1u);
        EXPECT_EQ(reports.posts.back().sender, &canvas());
        return reports.lastObject().toMap();
    }
    int type(const QVariantMap& info) { return info.value(objects::kAppMenuObjType).toInt(); }

    std::shared_ptr<TKRShapeObject> ellipse(const QRectF& frame)
    {
        auto s = std::make_shared<TKRShapeObject>();
        // The 4 passed here is the kind the report gives back for an ellipse; setRect then
        // replaces whatever extent the creation gave the shape.
        s->createShape(4, frame.topLeft());
        s->setRect(frame);
        return s;
    }
};

} // namespace

TEST_F(SelectionReport, NothingSelectedStillDecidesTheButtons)
{
    canvas();
    // Reset only after the canvas exists, so that the counters hold just the decisions caused by
    // the report.
    shell.toolDecisions = shell.alignDecisions = 0;
    const QVariantMap info = report();
    // The whole map is compared, so an empty selection must not add a rectangle, an angle or any
    // other key beyond these three.
    EXPECT_EQ(info, (QVariantMap{{objects::kAppMenuObjType, -1},
                                 {canvas::kAppMenuDpi, 254.0},
                                 {canvas::kAppMenuWbSize, QSizeF(2540, 1778)}}));
    EXPECT_EQ(shell.toolDecisions, 1);
    EXPECT_EQ(shell.alignDecisions, 1);
}

TEST_F(SelectionReport, MixedKindsReportTheLastObject)
{
    const auto rectangle = shape(QRectF(10000, 10000, 20000, 20000));
    const auto oval = ellipse(QRectF(40000, 10000, 20000, 10000));
    const auto label = text();
    place(rectangle, oval, label);

    page->selectObject(page->getObjectIndex(rectangle.get()), false);
    // Passing true adds to the selection, where false begins a new one. The ellipse is selected
    // last, so the type 4 and the rectangle are its own.
    page->selectObject(page->getObjectIndex(oval.get()), true);
    QVariantMap info = report();
    EXPECT_EQ(type(info), 4) << "rectangles and ellipses are one kind";
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), oval->getRect());

    // Adding a text to the two shapes makes the selection mixed, so the type changes from 4 to 6
    // while the rectangle and the font size come from the text.
    page->selectObject(page->getObjectIndex(label.get()), true);
    info = report();
    EXPECT_EQ(type(info), 6);
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), label->getRect());
    EXPECT_TRUE(info.contains(objects::kAppMenuFontSize)) << "the last object's attributes";
    EXPECT_FALSE(info.value(canvas::kAppMenuIsGrouped).toBool());
    EXPECT_EQ(info.value(canvas::kAppMenuUnitType), page->getUnitType());
}

TEST_F(SelectionReport, GroupsAsAWholeAndEntered)
{
    const auto o = shapes(3);
    // Only two of the three shapes join the group. The indices still count the members: 0 and 1
    // are inside the group, and 2 is the shape outside it.
    const auto group = TKRGroupObject::initWithObjectArray({o[0], o[1]});
    page->addGroupObject(group);
    // An angle other than zero keeps the angle check from passing on a default value, and makes
    // the real rectangle worth telling apart from the plain one.
    group->setRotateDegree(30);

    // Selecting a member's index while nothing of the group is selected selects the group as a
    // whole, hence type 7 and not the member's kind.
    page->selectObject(0, false);
    ASSERT_TRUE(group->isSelected());
    QVariantMap info = report();
    EXPECT_EQ(type(info), 7);
    EXPECT_FALSE(info.value(canvas::kAppMenuIsGrouped).toBool());
    EXPECT_DOUBLE_EQ(info.value(objects::kAppMenuAngle).toDouble(), group->rotateDegree());
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), group->getRealRect());

    // With an object outside the group the values stay the group's.
    page->resetSelectedObjects();
    page->selectObject(2, false);
    // The group is selected last, after the outside shape, so the mixture reports 6 with the
    // group's rectangle.
    page->selectObject(0, true);
    info = report();
    EXPECT_EQ(type(info), 6);
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), group->getRealRect());

    // A member singled out inside the selected group is reported itself.
    page->resetSelectedObjects();
    page->selectObject(0, false);
    // The group must already be selected for this step: a second selection of a member's index
    // then enters the group. With index 1 the report describes o[1], and this is the one case here
    // where the grouped flag is true.
    page->selectObject(1, false);
    ASSERT_FALSE(group->drawTrackerObjects().isEmpty());
    info = report();
    EXPECT_EQ(type(info), 3);
    EXPECT_TRUE(info.value(canvas::kAppMenuIsGrouped).toBool());
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), o[1]->getRealRect());
}

TEST_F(SelectionReport, KindSpecificKeys)
{
    auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(10000, 20000), QPointF(30000, 25000));
    // The constructor's flag comes back as the fixed key: true for this box and false for the next
    // one. This box gets no image path at all, which is what leaves the image keys out of its
    // report.
    auto empty = std::make_shared<TKRBoxObject>(true);
    empty->setRect(QRectF(60000, 60000, 20000, 20000));
    auto unreadable = std::make_shared<TKRBoxObject>(false);
    unreadable->setRect(QRectF(90000, 60000, 20000, 20000));
    // The path is set but leads to no readable file, so the box counts as having an image whose
    // size cannot be found.
    unreadable->setImagePath(testsupport::sandboxDir() + "/missing.png");
    auto photo = photoBox();
    place(line, empty, unreadable, photo);

    const QStringList imageKeys{canvas::kAppMenuMagni, canvas::kAppMenuImageSize, canvas::kAppMenuImageAngle,
                                canvas::kAppMenuImageLeftTopPoint};
    // Selects one object in place of the previous selection and returns its report, so every step
    // below sees a single kind.
    const auto only = [this](const std::shared_ptr<TKRBaseObject>& object) {
        page->selectObject(page->getObjectIndex(object.get()), false);
        return report();
    };

    QVariantMap info = only(line);
    EXPECT_EQ(type(info), 2);
    EXPECT_EQ(info.value(canvas::kAppMenuStartPoint).toPointF(), QPointF(10000, 20000));
    EXPECT_EQ(info.value(canvas::kAppMenuEndPoint).toPointF(), QPointF(30000, 25000));
    // A line is described by its two end points, and the rectangle key is left out altogether.
    EXPECT_FALSE(info.contains(canvas::kAppMenuRectangle));

    info = only(empty);
    EXPECT_EQ(type(info), 1);
    EXPECT_TRUE(info.value(objects::kAppMenuIsFixd).toBool());
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), empty->getRect());
    for (const QString& key : imageKeys)
        EXPECT_FALSE(info.contains(key)) << key.toStdString();

    info = only(unreadable);
    // The image keys are present even though the file cannot be read. They hold neutral values: a
    // magnification of 100 and zeros for size, angle and position.
    EXPECT_EQ(info.value(canvas::kAppMenuMagni).toDouble(), 100);
    EXPECT_EQ(info.value(canvas::kAppMenuImageSize).toSizeF(), QSizeF(0, 0));
    EXPECT_EQ(info.value(canvas::kAppMenuImageAngle).toDouble(), 0);
    EXPECT_EQ(info.value(canvas::kAppMenuImageLeftTopPoint).toPointF(), QPointF(0, 0));
    EXPECT_FALSE(info.value(objects::kAppMenuIsFixd).toBool());

    info = only(photo);
    // The expected values are asked from the page and the box themselves, so this checks that the
    // report passes them on and does not fix the numbers.
    EXPECT_DOUBLE_EQ(info.value(canvas::kAppMenuMagni).toDouble(), page->magnification(*photo));
    EXPECT_EQ(info.value(canvas::kAppMenuImageSize).toSizeF(), photo->getImageRect(false).size());
    EXPECT_EQ(info.value(canvas::kAppMenuImageLeftTopPoint).toPointF(),
              photo->imageRealPointWithRotate(true, true, false).leftTop);
}

TEST_F(SelectionReport, PositionsCountFromTheRulerOrigin)
{
    const auto rectangle = shape(QRectF(12000, 5000, 3000, 4000));
    place(rectangle);
    // The origin is subtracted from the position and leaves the size alone: 12000 - 10000 = 2000
    // and 5000 - 5000 = 0, with 3000 by 4000 unchanged.
    page->setOriginPoint(QPointF(10000, 5000));
    page->selectObject(0, false);
    EXPECT_EQ(report().value(canvas::kAppMenuRectangle).toRectF(), QRectF(2000, 0, 3000, 4000));
}

TEST_F(SelectionReport, TheShapeBeingDrawnIsReportedWithoutThePalettes)
{
    canvas();
    shell.toolDecisions = 0;
    Recorder reports(canvas::kDocWndSelectObject);
    // No shape is being drawn yet, and a report is still posted, with type -1.
    canvas().sendTempShapeObjectInfo();
    EXPECT_EQ(type(reports.lastObject().toMap()), -1);

    page->setOriginPoint(QPointF(1000, 1000));
    // Creating and then dragging leaves an unfinished shape on the page. Both steps come before
    // the second report, which reads that temporary shape and not the selection.
    page->createShapeObject(QPointF(10, 10), {{objects::kAppMenuObjType, 3}});
    page->draggShapeObject(QPointF(60, 40), 0);
    ASSERT_TRUE(page->tempShapeObject());
    canvas().sendTempShapeObjectInfo();
    const QVariantMap info = reports.lastObject().toMap();
    EXPECT_EQ(type(info), 3);
    // The ruler origin applies here as well, so the shape's rectangle is moved back by 1000 in
    // both directions.
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(),
              page->tempShapeObject()->getRect().translated(-1000, -1000));
    EXPECT_FALSE(info.contains(canvas::kAppMenuIsGrouped));
    // Two reports have been sent by now and neither made the shell decide about the tool buttons,
    // unlike a report of the selection.
    EXPECT_EQ(shell.toolDecisions, 0);
}
