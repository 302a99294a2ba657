/*
 * Checks how text objects are laid out and painted, largely by rendering into transparent images
 * and measuring the ink. A test makes a text, may give it a box in 800-dpi pixels, which is stored
 * in micrometres, and turns that box into a view frame through a display ratio in view units per
 * micrometre. For layout the frame is centred on the origin, and the result is either the laid-out
 * text or nothing; for drawing the frame is passed uncentred. A canvas draw also writes its sizes
 * back into the object, so several tests read the stored sizes before and after drawing.
 */
#include "foundation/TKRUtils_units.h"
#include "model/objects/TKRTextObject.h"
#include "TextTestObjects.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// One view unit per 800-dpi pixel.
constexpr double kOneToOne = 800.0 / 25400;
// 14 points in 800-dpi pixels: 800 * 14 / 72 is about 155.56.
constexpr double kDrawP800 = 800.0 * 14 / 72;

// The editing size stays 14 and the alignment left (0) whatever p800 is, so a test that varies
// p800 changes only the size used for 800-dpi layout.
std::shared_ptr<TKRTextObject> makeDrawnText(const QString& text, double p800 = kDrawP800)
{
    return makeTextObject(text, 14, 0, p800);
}

double micrometresOf(double pixels)
{
    return TKRUtils::convertMicroMUnitFrom(foundation::Pixel, pixels, 800);
}

// A box of that size in 800-dpi pixels, set as a drag would leave it.
void setBox(TKRTextObject& t, double width, double height)
{
    // The qualified call runs the base class version even if the text class overrides setRect.
    // Only the box is set here, and the next layout has to fit the text into it.
    t.TKRBaseObject::setRect(QRectF(0, 0, micrometresOf(width), micrometresOf(height)));
}

// The box the text needs at an 800-dpi size.
QSizeF measuredDrawn(const TKRTextObject& t, double size)
{
    // Measures with the object's own text, family, spacing, alignment and direction but with the
    // given size, so the result is in 800-dpi pixels and can go straight to setBox.
    const auto setter = TKRTextObject::newFrameSetter(t.text(), t.fontFamily(), size, false, false, std::nullopt,
                                                      nullptr, t.kerning(), t.align(), t.isVerticalText(), false, {});
    return TKRTextObject::getStringSize(setter, t.isVerticalText(), size, t.kerning(), t.text());
}

// The object's frame in view units at a display ratio, placed at the origin.
QRectF viewFrame(const TKRTextObject& t, double displayRatio)
{
    // The stored box is in micrometres, so the ratio is view units per micrometre. A box 4 pixels
    // wide is 127 micrometres, which at ratio 1 gives a frame 127 units wide.
    return {0, 0, t.getRect().width() * displayRatio, t.getRect().height() * displayRatio};
}

// Moves the frame's centre to the origin, the form in which layoutForDraw is given its frames
// here; drawObject gets the unmoved frame.
QRectF centred(const QRectF& frame) { return frame.translated(-frame.center()); }

QImage blank(const QRectF& frame)
{
    // The two spare pixels each way leave room for rounding and antialiased edges. The fill is
    // needed because a new QImage holds uninitialised pixels, which would count as ink.
    QImage image(frame.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QRect inkBounds(const QImage& image)
{
    // Starts as a null rectangle, which uniting with a pixel replaces. An image without ink
    // therefore returns an empty rectangle, and callers test for that with isEmpty().
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha 64 or less is ignored, so faint antialiasing does not widen the bounds.
            if (qAlpha(row[x]) > 64)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A draw for the canvas at a display ratio and zoom into a fresh image.
QImage drawOnCanvas(TKRTextObject& t, double displayRatio, double zoom)
{
    const QRectF frame = viewFrame(t, displayRatio);
    QImage image = blank(frame);
    QPainter painter(&image);
    // With all flags off this is a canvas draw, the kind that keeps its sizes. Setting them here
    // makes the helper independent of any mode selected earlier.
    t.drawSelect(false, false, false, false, false, false);
    EXPECT_TRUE(t.drawObject(painter, frame, frame, displayRatio, zoom, 350, false, true));
    return image;
}

struct StoredSizes {
    double p800;
    double edit;
    double point;
    double dispRatio;
    // Compares the doubles exactly, so even a tiny rewrite of a stored size makes two snapshots
    // differ.
    bool operator==(const StoredSizes&) const = default;
};
StoredSizes stored(const TKRTextObject& t)
{
    return {t.fontPointSizeFor800DPI(), t.fontPointSizeForEdit(), t.fontPointSize(), t.dispRatio()};
}

} // namespace

TEST(TextDrawing, NothingBelowFivePixels)
{
    const auto t = makeDrawnText(QStringLiteral("Hello"));
    setBox(*t, 4, 4);
    // The limit applies to the box in 800-dpi pixels and not to its size on screen: this frame is
    // 127 view units wide and is still refused.
    EXPECT_FALSE(t->layoutForDraw(centred(viewFrame(*t, 1)), 1));
    const StoredSizes before = stored(*t);
    const QImage image = drawOnCanvas(*t, 1, 1);
    EXPECT_TRUE(inkBounds(image).isEmpty());
    // A refused draw still returns true, as drawOnCanvas expects, but it must leave the stored
    // size alone.
    EXPECT_EQ(stored(*t).p800, before.p800);
}

TEST(TextDrawing, CanvasSizeCappedAtFourHundredPoints)
{
    // A box that 500 points fill, drawn at zoom 2 on a 72-dpi page.
    const double pageRatio = 72.0 / 25400;
    const double zoom = 2;
    // At 72 / 25400 one view unit is one point before zoom, so 500 points come to about 500 * 800
    // / 72 = 5556 pixels at 800 dpi.
    const double p800For500 = TKRTextObject::fontSizeFor800Dpi(500, pageRatio);
    const auto t = makeDrawnText(QStringLiteral("Hg"));
    const QSizeF box = measuredDrawn(*t, p800For500);
    setBox(*t, box.width(), box.height());

    const auto drawn = t->layoutForDraw(centred(viewFrame(*t, pageRatio * zoom)), zoom);
    ASSERT_TRUE(drawn);
    // Size times scale is in zoomed view units, so the zoom is divided out: the cap counts points
    // at zoom 1. Here the scale is 72 / 800 * 2 = 0.18, and a layout size of about 4444 gives 4444
    // * 0.18 / 2 = 400.
    EXPECT_NEAR(drawn->fontSize * drawn->scale / zoom, 400, 1e-6);
    EXPECT_NEAR(drawn->fontSize, p800For500 * 400 / 500, 1);

    // The text takes four fifths of the box; the rest stays empty.
    const QImage image = drawOnCanvas(*t, pageRatio * zoom, zoom);
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // 400 / 500 puts the ink's right end near 0.8 of the width; 0.85 leaves a little slack for
    // rounding and the image margin.
    EXPECT_LT(ink.right(), image.width() * 0.85);
    // The canvas draw keeps the size it drew.
    EXPECT_NEAR(t->fontPointSize(), 400, 0.01);
    EXPECT_NEAR(t->fontPointSizeFor800DPI(), drawn->fontSize, 1e-9);
    // The editing size includes the zoom, unlike the point size: about 800 here against 400.
    EXPECT_NEAR(t->fontPointSizeForEdit(), drawn->fontSize * drawn->scale, 1e-6);
    EXPECT_EQ(t->dispRatio(), pageRatio * zoom);
}

TEST(TextDrawing, HugeBoxIsLaidOutAtTheLimitAndKeepsItsScale)
{
    struct Case {
        const char* name;
        bool vertical;
    };
    for (const Case c : {Case{"horizontal", false}, Case{"vertical", true}}) {
        SCOPED_TRACE(c.name);
        const auto t = makeDrawnText(QStringLiteral("Five metres"));
        t->changeTextDirection(c.vertical);
        // Five metres along the writing direction, 2 cm across.
        const QSizeF full(c.vertical ? 630 : 5.0e6 / 25400 * 800,
                          c.vertical ? 5.0e6 / 25400 * 800 : 630);
        setBox(*t, full.width(), full.height());
        // Gives a frame 1000 view units long and about 4 across, small enough to render into an
        // image.
        const double ratio = 0.0002;
        const QRectF frame = viewFrame(*t, ratio);
        const auto start = std::chrono::steady_clock::now();
        const auto drawn = t->layoutForDraw(centred(frame), 1);
        ASSERT_TRUE(drawn);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        const double along = c.vertical ? drawn->box.height() : drawn->box.width();
        // Only the direction of writing is cut, to exactly this many pixels.
        EXPECT_EQ(along, 32766);
        // One scale for the whole view frame: an 800-dpi pixel of the box is as
        // large as it would be without the limit.
        const double fullAlong = c.vertical ? frame.height() : frame.width();
        // The expected scale is 1000 / 157480, about 0.00635. Had the cut length been stretched
        // over the frame, it would be 1000 / 32766, about 0.0305, and the text would come out
        // nearly five times too large.
        EXPECT_NEAR(drawn->scale, fullAlong / (c.vertical ? full.height() : full.width()), 1e-6);
        // The laid-out part starts at the frame's left and ends at its bottom.
        const QPointF bottomLeft = drawn->boxToView.map(QPointF(0, drawn->box.height()));
        EXPECT_NEAR(bottomLeft.x(), centred(frame).left(), 1e-6);
        EXPECT_NEAR(bottomLeft.y(), centred(frame).bottom(), 1e-6);
        QImage image = blank(frame);
        QPainter painter(&image);
        // This draw only has to run to completion with the limited layout; its pixels are not
        // examined.
        t->drawObject(painter, frame, frame, ratio, 1, 350, false, true);
    }
}

// With a spacing of -10, a centred line moves by half of it and a right-aligned line by all of it,
// while a left-aligned line stays. The shift does not grow with the number of letters.
TEST(TextDrawing, NegativeSpacingMovesRightAndCentredLinesBack)
{
    struct Case {
        const char* name;
        qint64 align;
        double shift; // 800-dpi pixels at A = 72
    };
    for (const Case c : {Case{"left", 0, 0}, Case{"centred", 1, -5}, Case{"right", 2, -10}}) {
        SCOPED_TRACE(c.name);
        const auto t = makeDrawnText(QStringLiteral("WAVE"), 72);
        t->changeTextAlignment(c.align, false);
        t->changeTextKerning(-10);
        const QRectF frame = centred(viewFrame(*t, kOneToOne));
        const auto drawn = t->layoutForDraw(frame, 1);
        ASSERT_TRUE(drawn);
        // Must stop the test on failure, because element 0 is read below.
        ASSERT_EQ(drawn->lineShifts.size(), 1);
        EXPECT_NEAR(drawn->fontSize, 72, 0.05);
        // The shift scales with the size actually fitted, which may differ slightly from 72. At
        // 72.036, for instance, the right-aligned shift would be -10.005.
        EXPECT_NEAR(drawn->lineShifts[0], c.shift * drawn->fontSize / 72, 1e-9);

        // Painted one view unit per pixel, the ink moves by the shift.
        const auto inkOf = [&](const TKRTextObject::DrawnText& d) {
            QImage image = blank(frame);
            QPainter painter(&image);
            // The layout is centred on the origin, so without this move three quarters of the
            // frame would fall outside the image.
            painter.translate(image.width() / 2.0, image.height() / 2.0);
            TKRTextObject::paintDrawnText(painter, d);
            painter.end();
            return inkBounds(image);
        };
        TKRTextObject::DrawnText unshifted = *drawn;
        // The same layout with the shift removed, so that the difference in ink comes from the
        // shift alone. One pixel of tolerance covers whole-pixel bounds.
        unshifted.lineShifts = {0};
        EXPECT_NEAR(inkOf(*drawn).left() - inkOf(unshifted).left(), drawn->lineShifts[0], 1);
    }
}

TEST(TextDrawing, UnderlinesFollowTheLinesAndTheAlignment)
{
    const auto t = makeDrawnText(QStringLiteral("Summer\nby the sea"));
    t->changeTextUnderline(true);
    t->changeTextAlignment(2, false);
    const auto horizontal = t->layoutForDraw(centred(viewFrame(*t, kOneToOne)), 1);
    ASSERT_TRUE(horizontal);
    ASSERT_EQ(horizontal->underlines.size(), 2);
    // The thickness is a twentieth of the font size: about 7.8 pixels at 155.56.
    EXPECT_NEAR(horizontal->underlineWidth, horizontal->fontSize * 0.05, 1e-9);
    const double pathWidth = horizontal->box.width();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const objects::TextLine& line = horizontal->frame.lines()[i];
        const QLineF& u = horizontal->underlines[i];
        // Right alignment makes the underlines end together at the path's width, and each starts
        // its own line's width before that.
        EXPECT_NEAR(u.x2(), pathWidth, 1e-9);
        EXPECT_NEAR(u.x1(), pathWidth - line.typographicWidth, 1e-9);
        // Below the baseline by the face's underline position and the width.
        EXPECT_GT(u.y1(), line.origin.y() + horizontal->underlineWidth);
        EXPECT_LT(u.y1(), line.origin.y() + line.descent + horizontal->underlineWidth);
    }

    // Turned into columns: each underline stands beside its column, at the
    // column's baseline moved by its leading across the page.
    t->changeTextDirection(true);
    const auto vertical = t->layoutForDraw(centred(viewFrame(*t, kOneToOne)), 1);
    ASSERT_TRUE(vertical);
    ASSERT_EQ(vertical->underlines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const objects::TextLine& line = vertical->frame.lines()[i];
        // Underlines and line origins are stored in the coordinates of the lines. For columns both
        // must go through lineToBox before they can be compared with the box.
        const QLineF onPage = vertical->lineToBox.map(vertical->underlines[i]);
        const QPointF origin = vertical->lineToBox.map(line.origin);
        EXPECT_NEAR(onPage.x1(), origin.x() + line.leading, 1e-9);
        EXPECT_NEAR(onPage.x2(), onPage.x1(), 1e-9);
        EXPECT_NEAR(onPage.y2(), vertical->box.height(), 1e-9); // right alignment ends at the bottom
    }
}

TEST(TextDrawing, OnlyCanvasDrawsKeepTheirSizes)
{
    struct Case {
        const char* name;
        bool thumbnail;
        bool preview;
        bool exportDraw;
        bool keeps;
    };
    for (const Case c : {Case{"canvas", false, false, false, true}, Case{"thumbnail", true, false, false, false},
                         Case{"preview", false, true, false, false}, Case{"export", false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        const auto t = makeDrawnText(QStringLiteral("Sizes"));
        // The frame of a drag: the draw fits a new size into it.
        setBox(*t, t->getRect().width() / 25400 * 800 * 2, t->getRect().height() / 25400 * 800 * 2);
        t->setRotateDegree(30);
        const StoredSizes before = stored(*t);
        const QTransform transformBefore = t->transform();
        // The offset frame makes its centre distinct from that of a frame at the origin, which the
        // check on translatePoint relies on. The image is 40 pixels larger to make room for it.
        const QRectF frame = viewFrame(*t, 0.02).translated(10, 20);
        QImage image = blank(frame.adjusted(0, 0, 40, 40));
        QPainter painter(&image);
        t->drawSelect(c.thumbnail, c.preview, false, c.exportDraw, false, false);
        t->drawObject(painter, frame, frame, 0.02, 1, 350, false, true);
        if (c.keeps) {
            EXPECT_NEAR(t->fontPointSizeFor800DPI(), kDrawP800 * 2, kDrawP800 * 0.1);
            EXPECT_NE(stored(*t).edit, before.edit);
            EXPECT_NE(stored(*t).point, before.point);
            EXPECT_EQ(t->dispRatio(), 0.02);
            EXPECT_EQ(t->translatePoint(), frame.center());
        } else {
            // Output draws must leave both the sizes and the transform exactly as they were, or
            // making a thumbnail would alter what the canvas uses next.
            EXPECT_EQ(stored(*t), before);
            EXPECT_EQ(t->transform(), transformBefore);
        }
    }

    // A canvas draw on another thread is an output draw in disguise: it keeps nothing.
    const auto t = makeDrawnText(QStringLiteral("Worker"));
    setBox(*t, 2000, 400);
    const StoredSizes before = stored(*t);
    // No output flag is set for this draw, so the thread is what must keep it from storing sizes.
    // The object is captured by reference, and the join has to come before it is read again.
    std::thread worker([&] {
        const QRectF frame = viewFrame(*t, 0.05);
        QImage image = blank(frame);
        QPainter painter(&image);
        t->drawObject(painter, frame, frame, 0.05, 1, 350, false, true);
    });
    worker.join();
    EXPECT_EQ(stored(*t), before);
}

TEST(TextDrawing, OutputColours)
{
    const auto t = makeDrawnText(QStringLiteral("Colour"));
    t->changeTextColor(ColorRGB(255, 0, 0));
    const QRectF frame = viewFrame(*t, kOneToOne);
    const auto inkColours = [&](bool pdf) {
        QImage image = blank(frame);
        QPainter painter(&image);
        if (pdf)
            t->drawObjectForPDF(painter, frame);
        else
            t->drawObjectForPNG(painter, frame);
        painter.end();
        int inked = 0;
        int maxRed = 0;
        int maxGreenBlue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // pixel() returns the colour with premultiplication undone, so half-covered edge
                // pixels still report nearly full red, and transparent ones add nothing to the
                // maxima.
                const QRgb p = image.pixel(x, y);
                inked += qAlpha(p) > 0;
                maxRed = std::max(maxRed, qRed(p));
                maxGreenBlue = std::max({maxGreenBlue, qGreen(p), qBlue(p)});
            }
        }
        return std::tuple(inked, maxRed, maxGreenBlue);
    };
    const auto [pdfInk, pdfRed, pdfOther] = inkColours(true);
    // Needed because an empty image would also give zero for the colours. With ink present, zeros
    // mean that the PDF draw painted black in spite of the red text colour.
    EXPECT_GT(pdfInk, 0);
    EXPECT_EQ(pdfRed, 0);
    EXPECT_EQ(pdfOther, 0);
    const auto [pngInk, pngRed, pngOther] = inkColours(false);
    EXPECT_GT(pngInk, 0);
    EXPECT_EQ(pngRed, 255);
    EXPECT_EQ(pngOther, 0);
}

TEST(TextDrawing, EqualSpacingListFollowsTheText)
{
    const auto t = makeDrawnText(QStringLiteral("ab\nabcdef"));
    t->changeTextAlignment(0, true);
    ASSERT_TRUE(t->isEqualSpacing());
    const QRectF frame = viewFrame(*t, kOneToOne);
    // Drawn first because the stored list compared below is the one this canvas draw leaves
    // behind.
    drawOnCanvas(*t, kOneToOne, 1);
    const QSizeF box(TKRUtils::convertMicroMUnitTo(foundation::Pixel, t->getRect().width(), 800),
                     TKRUtils::convertMicroMUnitTo(foundation::Pixel, t->getRect().height(), 800));
    EXPECT_EQ(t->equalSpacingArray(), t->getEqualSpacingSizeArrayFor(box));
    // Another text in the same box: the next draw spreads the new lines.
    t->setTextNotCalc(QStringLiteral("abcd\nab"));
    const auto drawn = t->layoutForDraw(centred(frame), 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->equalSpacing, t->getEqualSpacingSizeArrayFor(box));
    ASSERT_EQ(drawn->equalSpacing.size(), 2);
    EXPECT_EQ(drawn->equalSpacing[0].text, QStringLiteral("abcd"));
}

TEST(TextDrawing, BadFramesAndLongTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QRectF frame;
    };
    const auto t = makeDrawnText(QStringLiteral("Bad"));
    // NaN compares false with everything, so a check for width <= 0 alone would let the last case
    // through.
    for (const Case c : {Case{"zero width", {0, 0, 0, 50}}, Case{"zero height", {0, 0, 50, 0}},
                         Case{"negative", {0, 0, -50, -50}}, Case{"not a number", {0, 0, nan, 50}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(t->layoutForDraw(c.frame, 1));
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Having nothing to draw counts as success, so true is expected although the image stays
        // empty.
        EXPECT_TRUE(t->drawObject(painter, c.frame, c.frame, 1, 1, 350, false, true));
        t->drawObjectForPDF(painter, c.frame);
        painter.end();
        EXPECT_TRUE(inkBounds(image).isEmpty());
    }
    // A box with no size draws nothing either.
    setBox(*t, 0, 0);
    // The frame is valid here; the empty box alone must prevent a layout.
    EXPECT_FALSE(t->layoutForDraw(QRectF(-10, -10, 20, 20), 1));

    // Tens of thousands of characters fit and draw in their own box.
    QString longText;
    // 3000 words with a break after every twentieth make 150 lines and 29040 characters, well over
    // the 20000 required below.
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("word %1 ").arg(i) + (i % 20 == 19 ? QStringLiteral("\n") : QString());
    const auto start = std::chrono::steady_clock::now();
    const auto big = makeDrawnText(longText);
    ASSERT_GT(big->text().size(), 20000);
    const QImage image = drawOnCanvas(*big, 0.002, 1);
    EXPECT_FALSE(inkBounds(image).isEmpty());
    // The time includes creating the object, which lays out the whole text, as well as drawing it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// While an editor is open, a draw succeeds but paints nothing, which keeps the text from showing
// twice. Ending the edit makes the same draw paint again.
TEST(TextDrawing, NothingWhileEditing)
{
    const auto t = makeDrawnText(QStringLiteral("Edited"));
    t->startEditing(viewFrame(*t, kOneToOne));
    EXPECT_TRUE(inkBounds(drawOnCanvas(*t, kOneToOne, 1)).isEmpty());
    t->finalizeEditingView();
    EXPECT_FALSE(inkBounds(drawOnCanvas(*t, kOneToOne, 1)).isEmpty());
}
