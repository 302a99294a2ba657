/*
 * Checks the hints that the canvas shows for objects: caution and description texts in the shared
 * readout window, and tooltips. Objects are placed on a page and painted once, because hit tests
 * depend on that drawing. A hover then runs the caution check at a view point and reads the
 * readout. Tooltips take another path: areas are built for the placed objects and then asked by
 * position or through a Qt help event. The readout, the description switch and the settings are
 * shared instances, so their state can carry over from one test to the next.
 */
#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QPainter>

#include <gtest/gtest.h>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

QString cautionText(const char* key) { return platform::localized(key); }

// A laid-out canvas whose caution limits are 500 % and 50 %.
class CanvasCaution : public ToolCanvasTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the limits and the description switch go on top of
        // it.
        ToolCanvasTest::SetUp();
        setSystemSetting(QStringLiteral("CAUTION_LIMIT_RATIO"),
                         QVariantMap{{QStringLiteral("MAX_LIMIT"), QStringLiteral("500")},
                                     {QStringLiteral("MIN_LIMIT"), QStringLiteral("50")}});
        AppDelegateState::sharedInstance().setIsDisplayDescription(true);
    }
    void TearDown() override
    {
        // One test turns descriptions off and others leave the readout open; both are shared, so
        // they are reset before the base fixture is taken down.
        AppDelegateState::sharedInstance().setIsDisplayDescription(true);
        readout().orderOut();
        ToolCanvasTest::TearDown();
    }
    static TKRCoordPosWindowController& readout() { return TKRCoordPosWindowController::sharedInstance(); }
    // Drawn once, so that objects answer hit tests.
    void paint()
    {
        // The image exists just to give the drawing a target; the marks left on the objects are
        // what counts.
        TKRDocumentView& view = shown();
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        view.drawRect(painter, QRectF(image.rect()));
    }
    // Shown message, or empty while the readout is hidden.
    QString hover(const QPointF& point)
    {
        canvas().decideShowCautionMessage(point);
        // Visibility has to be checked, because hiding the readout need not clear its last text.
        return readout().window()->isVisible() ? readout().coordPosView()->strPoint() : QString();
    }
    // A 40 x 30 mm box showing a 40 x 30 pixel photo (1000 %), its photo
    // moved right so that a gap opens on the left.
    std::shared_ptr<TKRBoxObject> bigGapBox(const QRectF& frame = QRectF(40000, 40000, 40000, 30000))
    {
        // Lengths are in thousandths of a millimetre, so the offset of 5000 is 5 mm.
        auto box = photoBox(frame, QSize(40, 30));
        box->setImageOffsetInBox(QPointF(5000, 0));
        return box;
    }
    QList<QRectF> icons(const TKRBoxObject& box)
    {
        QStringList messages;
        // The messages are filled in by the call but dropped, since the tests read the text from
        // the readout.
        return page->calcCautionIconRect(box, true, &messages);
    }
};

} // namespace

TEST_F(CanvasCaution, TwoIconsEachShowTheirTextBelowTheIcon)
{
    const auto box = bigGapBox();
    place(box);
    paint();
    const QList<QRectF> rects = icons(*box);
    // One icon is for the size above the 500 % limit, the other for the gap; the order in the list
    // is relied on below.
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(hover(rects[0].center()), cautionText("STR_MENU_O_P_FORMAT_CAUTION_MAX"));
    // The window's top-left corner 10 points below the icon's centre.
    const QPointF expected = canvas().mapToGlobal(rects[0].center()) + QPointF(0, 10);
    // The window sits on whole pixels while the icon's centre may not, hence the tolerance of 1.
    EXPECT_NEAR(readout().window()->geometry().left(), expected.x(), 1);
    EXPECT_NEAR(readout().window()->geometry().top(), expected.y(), 1);
    EXPECT_EQ(hover(rects[1].center()), cautionText("STR_MENU_O_P_FORMAT_GAP_BOX_TO_IMAGE"));
    // Off every icon the readout goes.
    EXPECT_EQ(hover(page->getViewRectFromLayerRect(box->getRect()).center()), QString());
}

TEST_F(CanvasCaution, IconsTurnWithTheirBox)
{
    const auto box = bigGapBox();
    box->setRotateDegree(90);
    place(box);
    paint();
    const QList<QRectF> rects = icons(*box);
    ASSERT_FALSE(rects.isEmpty());
    const QPointF centre = page->getViewRectFromLayerRect(box->getRealRect()).center();
    // The icon rectangles come back as if the box were not turned, so the test turns the centre
    // itself, about the middle of the box. The unturned place must show nothing, which proves that
    // the hit test follows the rotation.
    const QPointF turned = TKRUtils::rotatePoint(rects[0].center(), 90, centre);
    EXPECT_EQ(hover(turned), cautionText("STR_MENU_O_P_FORMAT_CAUTION_MAX"));
    EXPECT_EQ(hover(rects[0].center()), QString());
}

TEST_F(CanvasCaution, DescriptionTextsAndHiddenDescriptions)
{
    const auto note = text();
    note->setIsDescription(true);
    const QRectF frame(40000, 40000, 40000, 30000);
    note->setRect(frame);
    // An empty text has no drawn body; the photo box under it (at 100 %, no
    // caution) answers the hit test.
    place(photoBox(frame, QSize(400, 300)), note);
    paint();
    const QPointF icon = page->calcDescriptionIconRect(*note).center();
    EXPECT_EQ(hover(icon), cautionText("STR_MENU_O_P_FORMAT_DESCRIPTION"));

    // With descriptions switched off, the same point gives no message and the readout closes.
    AppDelegateState::sharedInstance().setIsDisplayDescription(false);
    EXPECT_EQ(hover(icon), QString());
}

TEST_F(CanvasCaution, OverlappingIconsKeepTheLowerBoxsMessage)
{
    // The lower box is too small for its photo, the upper far too large.
    const auto lower = photoBox(QRectF(40000, 40000, 10000, 7500), QSize(400, 300));
    const auto upper = photoBox(QRectF(40000, 40000, 40000, 30000), QSize(40, 30));
    place(lower, upper);
    paint();
    ASSERT_EQ(icons(*lower).size(), 1);
    // The upper box would give the MAX text, so the MIN text shows that the lower box's message is
    // not replaced.
    EXPECT_EQ(hover(icons(*lower)[0].center()), cautionText("STR_MENU_O_P_FORMAT_CAUTION_MIN"));
}

TEST_F(CanvasCaution, TooltipsNameThePhotoAndAnswerForTheTopmostObject)
{
    auto& store = TKRConfigurationData::sharedInstance();
    const auto unreadable = std::make_shared<TKRBoxObject>();
    // The shape placed later lies wholly inside this frame before it is turned, so both areas
    // cover its centre and the stacking order decides.
    unreadable->setRect(QRectF(20000, 20000, 60000, 40000));
    // A file that gives no pixel size cannot be read.
    unreadable->setImagePath(QStringLiteral("/photos/IMG_0001.JPG"), QStringLiteral("/photos/IMG_0001.JPG"),
                             QSizeF(), false, true);
    const auto over = shape(QRectF(50000, 30000, 20000, 20000));
    over->setRotateDegree(45);
    place(unreadable, over);
    shown();

    struct Case {
        const char* name;
        bool extension;
        QString fileName;
    };
    for (const Case& c : {Case{"without FileExtension", false, "IMG_0001"}, Case{"with it", true, "IMG_0001.JPG"}}) {
        SCOPED_TRACE(c.name);
        store.setConfigurationBoolData(c.extension, TKRConfigurationData::kThumbnailsInfo,
                                       TKRConfigurationData::ThumbnailsInfoKey::FileExtension);
        // Index 0 is the object placed first, the photo box. Having no pixel size, it reports a
        // magnification of 100.
        const QVariantMap tip = canvas().tooltipDictionary(0);
        EXPECT_EQ(tip.value(canvas::kTooltipImagePath).toString(), c.fileName);
        EXPECT_EQ(tip.value(canvas::kTooltipMagni).toDouble(), 100);
    }
    // The setting is shared and is read for the tooltip text, so it is switched off again before
    // the areas are built; the texts expected below have no extension.
    store.setConfigurationBoolData(false, TKRConfigurationData::kThumbnailsInfo,
                                   TKRConfigurationData::ThumbnailsInfoKey::FileExtension);

    canvas().makeTooltip();
    ASSERT_EQ(canvas().toolTipAreaCount(), 2);
    const QRectF shapeView = page->getViewRectFromLayerRect(over->getRect());
    // Inside the turned square's circumscribed area: the shape answers.
    EXPECT_EQ(canvas().toolTipAt(shapeView.center()), "type 3");
    // Turned by 45 degrees, the square with side 20000 needs about 28284 across, roughly 4142 more
    // on each side. A point 2 pixels left of the unturned frame is therefore still answered by the
    // shape.
    const QPointF widened = shapeView.topLeft() + QPointF(-2, shapeView.height() / 2);
    EXPECT_EQ(canvas().toolTipAt(widened), "type 3");
    const QRectF boxView = page->getViewRectFromLayerRect(unreadable->getRect());
    EXPECT_EQ(canvas().toolTipAt(boxView.topLeft() + QPointF(3, 3)), "type 1 IMG_0001");
    EXPECT_EQ(canvas().toolTipAt(QPointF(1, 1)), QString());

    // Qt's tooltip request is answered with the area's text.
    const QPoint at = boxView.topLeft().toPoint() + QPoint(3, 3);
    QHelpEvent help(QEvent::ToolTip, at, canvas().mapToGlobal(at));
    QApplication::sendEvent(&canvas(), &help);
    EXPECT_EQ(QToolTip::text(), "type 1 IMG_0001");
    // The tooltip belongs to the whole application and is hidden so that it does not outlast the
    // test.
    QToolTip::hideText();
}
