/*
 * Checks the two ways in which a page gets new objects. The loading calls put an image box, a
 * shape or a text straight on the page and leave no undo step. The tool calls first hold a
 * temporary shape or text, which stays out of the object list until a set or add call moves it
 * there or a clear call drops it. The tests compare the page's object list, which runs from bottom
 * to top, with its selection and its undo state.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"

#include <QCoreApplication>
#include <QPainter>

#include <thread>

using namespace pagefixtures;

namespace {

class PageCreation : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The calculation for the 800 by 560 view comes first and the explicit ratio last, so that
        // 1.5 stays in force; the editing size of 1.5 * 20 = 30 points expected further down
        // depends on it.
        page->calcScaleRatio(QRectF(0, 0, 800, 560), false);
        page->setScaleRatio(1.5);
    }

    QVariantMap shapeAttributes(int type) const { return {{objects::kAppMenuObjType, type}}; }

    // The 800-dpi size of a new text of point size s on this page.
    double for800Dpi(double s) const
    {
        // The product is narrowed to float and divided by 1000 in single precision; only the last
        // division is done in double. EXPECT_DOUBLE_EQ allows just 4 units in the last place, so
        // rounding differently here could fail the comparison. With a paper ratio of 1, 20 points
        // give 16000, then 16, then 16 / 25.4, about 0.63.
        return double(float(800.0 * s / page->getpaperRatio()) / 1000.0f) / 25.4;
    }

    // Whether the page is as a fresh page is: no object, no undo step.
    void expectUntouched() const
    {
        EXPECT_EQ(page->totalObjectCount(), 0);
        EXPECT_FALSE(page->undoManager().canUndo());
    }
};

} // namespace

TEST_F(PageCreation, LoadingRecreatesBoxesWithoutUndo)
{
    // The qualification is needed: inside its own initializer the name text already means the new
    // variable, which hides the fixture function.
    const auto text = pagefixtures::text();
    page->addObjectNotUpdate(text);

    // Both paths empty: an empty box, still put on the page below the texts.
    const auto empty = page->createBackImageForThumbnail(QString(), QString(), QSizeF(400, 300), false, true);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasImage());
    EXPECT_EQ(order(page->getObjectArray()), order(empty, text));

    const auto box = page->createBackImageForThumbnail("/photos/a.jpg", "/originals/a.jpg", QSizeF(400, 300), false, true);
    EXPECT_EQ(box->imagePath(), "/photos/a.jpg");
    EXPECT_EQ(box->imageOriginalPath(), "/originals/a.jpg");
    EXPECT_EQ(box->imageSizeReal(), QSizeF(400, 300));
    const auto illust = page->createBackIllustForThumbnail("/art/b.png", "/art/b.png", QSizeF(50, 60), false, true);
    EXPECT_EQ(illust->objectType(), TKRBaseObject::IllustType);
    EXPECT_EQ(illust->imageSizeReal(), QSizeF(50, 60));
    EXPECT_EQ(order(page->getObjectArray()), order(empty, box, illust, text));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageCreation, LoadingRecreatesShapesByType)
{
    struct Case {
        const char* name;
        int type;
        bool made;
    };
    const Case cases[] = {{"line", 2, true}, {"rectangle", 3, true}, {"ellipse", 4, true},
                          {"text", 5, false},  {"photo box", 1, false}, {"none", -1, false}};
    const QPointF start(200, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new page, since an object left by the case before would break the
        // count and order checks. The ratio set in SetUp is not applied to this page.
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        const auto object = page->createBackShapeObject(start, shapeAttributes(c.type));
        // The start point is stored even when the type makes no object, so this check stands
        // before the branch.
        EXPECT_EQ(page->shapeStartpoint(), start);
        if (!c.made) {
            EXPECT_FALSE(object);
            expectUntouched();
            continue;
        }
        ASSERT_TRUE(object);
        EXPECT_EQ(object->objectType(), c.type);
        EXPECT_FALSE(object->isSelected());
        EXPECT_EQ(object->getRect().topLeft(), page->getLayerPointFromViewPoint(start));
        EXPECT_EQ(order(page->getObjectArray()), order(object));
    }
}

TEST_F(PageCreation, LoadingRecreatesTexts)
{
    const QVariantMap attributes{{objects::kAppMenuFontSize, 20}};
    const QRectF rect(100, 80, 40000, 12000); // view origin, size in micrometres
    const auto text = page->createBackTextObjectAt(rect, attributes, "Caption");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Caption");
    EXPECT_EQ(text->getRect().topLeft(), page->getLayerPointFromViewPoint(rect.topLeft()));
    // The size is taken as given (the refitted text may trim it a little).
    EXPECT_NEAR(text->getRect().width(), rect.width(), 500);
    // The play of 500 is half a millimetre, about 4 % of the 12 mm height.
    EXPECT_NEAR(text->getRect().height(), rect.height(), 500);
    EXPECT_EQ(order(page->getObjectArray()), order(text));

    // Without a rectangle the frame is the one the text takes for itself.
    const auto plain = page->createBackTextObjectAt(QVariantMap(), "Plain");
    EXPECT_EQ(plain->text(), "Plain");
    EXPECT_FALSE(plain->getRect().isEmpty());
    EXPECT_EQ(order(page->getObjectArray()), order(text, plain));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageCreation, ADrawnShapeIsHeldUntilItIsSet)
{
    const QPointF start(100, 100);
    page->createShapeObject(start, shapeAttributes(3));
    const auto shape = page->tempShapeObject();
    ASSERT_TRUE(shape);
    EXPECT_EQ(page->totalObjectCount(), 0);
    EXPECT_EQ(page->shapeStartpoint(), start);

    page->draggShapeObject(QPointF(160, 140), 0);
    // The drag from (100, 100) to (160, 140) spans 60 by 40 in view coordinates; the page converts
    // that rectangle to layer units to give the expected size.
    const QRectF drawn = page->getLayerRectFromViewRect(QRectF(start, QPointF(160, 140)));
    EXPECT_NEAR(shape->getRect().width(), drawn.width(), 1e-6);
    EXPECT_NEAR(shape->getRect().height(), drawn.height(), 1e-6);
    QImage canvas(800, 560, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        page->shapeDrawingDraw(painter, canvas.rect());
    }

    // Set: on the page, the only selection, one undo step.
    const auto other = pagefixtures::shape();
    // This object goes on without an undo step and is then selected, so the checks below can show
    // that setting the shape replaces the selection and that one undo removes the shape alone.
    page->addObjectNotUpdate(other);
    page->selectObject(0, false);
    page->setShapeObject();
    EXPECT_FALSE(page->tempShapeObject());
    EXPECT_EQ(order(page->getObjectArray()), order(other, shape));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(shape));
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(other));

    // A new shape discards the one held; a line is drawn out from its start;
    // clearing discards it; an unknown tool holds nothing.
    page->createShapeObject(start, shapeAttributes(4));
    // The ellipse is still held here; the cast to a line object succeeds only if this call has
    // replaced it.
    page->createShapeObject(start, shapeAttributes(2));
    const auto line = std::dynamic_pointer_cast<TKRLineObject>(page->tempShapeObject());
    ASSERT_TRUE(line);
    page->draggShapeObject(QPointF(160, 100), 0);
    EXPECT_NEAR(line->getEndPoint().x(), page->getLayerPointFromViewPoint(QPointF(160, 100)).x(), 1e-6);
    page->clearShapeObject();
    EXPECT_FALSE(page->tempShapeObject());
    page->createShapeObject(start, shapeAttributes(5));
    EXPECT_FALSE(page->tempShapeObject());
}

TEST_F(PageCreation, NothingHappensWithoutATemporaryObject)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    page->draggShapeObject(QPointF(10, 10), 0);
    page->setShapeObject();
    page->shapeDrawingDraw(painter, canvas.rect());
    page->setTextObject();
    page->addTextObjectNotSelect();
    page->clearShapeObject();
    page->clearTextObject();
    expectUntouched();
    EXPECT_EQ(canvas.pixel(50, 50), qRgb(255, 255, 255));
}

TEST_F(PageCreation, TheTextToolsTextStartsAsASquareOfTheEditingSize)
{
    const QPointF point(300, 200);
    // Without a size in the attributes a new text is 14 points.
    page->createTextObjectAt(point, {});
    EXPECT_DOUBLE_EQ(page->tempTextObject()->fontPointSize(), 14);
    EXPECT_DOUBLE_EQ(page->tempTextObject()->fontPointSizeFor800DPI(), for800Dpi(14));
    page->clearTextObject();
    EXPECT_FALSE(page->tempTextObject());

    page->createTextObjectAt(point, {{objects::kAppMenuFontSize, 20}});
    const auto text = page->tempTextObject();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_DOUBLE_EQ(text->fontPointSizeForEdit(), 1.5 * 20);
    EXPECT_DOUBLE_EQ(text->fontPointSize(), 20);
    EXPECT_DOUBLE_EQ(text->fontPointSizeFor800DPI(), for800Dpi(20));
    EXPECT_EQ(text->getRect().topLeft(), page->getLayerPointFromViewPoint(point));
    EXPECT_EQ(page->totalObjectCount(), 0);

    // Another text goes on the page first, so that finding the new one last in the list proves it
    // was put on top. It is accepted although it is still empty.
    page->addObjectNotUpdate(pagefixtures::text());
    page->setTextObject();
    EXPECT_FALSE(page->tempTextObject());
    EXPECT_EQ(page->getObjectArray().last(), text);
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(text));
}

TEST_F(PageCreation, CaptionsAreAddedOnTopWithoutSelection)
{
    const auto box = std::make_shared<TKRBoxObject>();
    page->addObjectNotUpdate(box);
    page->selectObject(0, false);
    page->createTextObjectAt(QPointF(20, 20), {});
    const auto caption = page->tempTextObject();
    page->addTextObjectNotSelect();
    EXPECT_FALSE(page->tempTextObject());
    EXPECT_EQ(order(page->getObjectArray()), order(box, caption));
    EXPECT_FALSE(caption->isSelected());
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(box));
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(box));

    // A full page keeps the caption held.
    for (int i = 1; i < TKRPageObject::kMaxObjectCount; ++i)
        page->addObjectNotUpdate(shape());
    // The loop starts at 1 because the box already takes one place: with a limit of 10 it would
    // add 9 shapes. The page is now exactly full, and the refused caption must neither be lost nor
    // push the count past the limit.
    page->createTextObjectAt(QPointF(20, 20), {});
    page->addTextObjectNotSelect();
    EXPECT_TRUE(page->tempTextObject());
    EXPECT_EQ(page->totalObjectCount(), TKRPageObject::kMaxObjectCount);
}

TEST_F(PageCreation, CaptionsCanBeMadeOnAWorkerThread)
{
    std::thread worker([this] {
        for (int i = 0; i < 3; ++i) {
            // The page holds one temporary text at a time, so each caption is added before the
            // next is created.
            page->createTextObjectAt(QPointF(20 + 40 * i, 20), {{objects::kAppMenuFontSize, 12}});
            page->addTextObjectNotSelect();
        }
    });
    // Joining first makes the worker's changes visible to this thread and ensures that its notices
    // are all queued before the events are processed.
    worker.join();
    // The thumbnail notices the worker queued for the main thread are
    // delivered here, not to a later test whose page may take this address.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->textObjectCount(), 3);
    EXPECT_FALSE(page->tempTextObject());
}
