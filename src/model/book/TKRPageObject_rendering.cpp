/*
 * Draws a page with one routine, drawPageView, whether for the canvas, an export or a picture; the
 * DrawMode flags and the DrawTarget decide which layers appear. It works out an origin and two
 * scales for the call and hands them down, so the page's own zoom and offset are only read. Layers
 * go from bottom to top: white ground, fill areas, board, objects, guide marks, then trackers,
 * icons and smart guides. The image functions create a transparent picture, run a fitted draw into
 * it and may then release the objects' caches, on the main thread only.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/FoundationKeys.h"
#include "foundation/GeometryText.h"
#include "foundation/ProgressTask.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/book/BookKeys.h"
#include "model/book/BookShellServices.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "platform/ImageReader.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>
#include <QPainterPath>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The canvas keeps one point of margin round a fitted page.
constexpr double kCanvasMargin = 1;
// The opacity of the cropped-away part of a photo while it is operated.
constexpr double kTrimmingAreaOpacity = 0.3;
// Hatching of the white base's slanted quadrangles.
constexpr double kHatchSpacing = 10;
constexpr double kHatchWidth = 1;

// Every save is restored on every way out, also when a stop ends the drawing early.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterState() { m_painter.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& m_painter;
};

// A colour of the book file's guide marks: "RRGGBB" (a shorter text is black) and
// an opacity in percent (1 when absent).
QColor markColor(const QVariant& hex, const QVariant& opacityPercent)
{
    const QString text = hex.toString();
    QColor colour(Qt::black);
    // Only the first six characters are read: "FF8000" gives 255, 128, 0. A pair that is no hex
    // number counts as 0.
    if (text.size() >= 6) {
        const auto component = [&](int at) { return text.mid(at, 2).toInt(nullptr, 16); };
        colour = QColor(component(0), component(2), component(4));
    }
    // The clamp keeps the opacity in range: 150 percent becomes 1 and a negative value 0. An entry
    // that is present but no number reads as 0 and makes the colour invisible.
    if (opacityPercent.isValid())
        colour.setAlphaF(float(std::clamp(opacityPercent.toDouble() / 100, 0.0, 1.0)));
    return colour;
}

QPen markPen(const QColor& colour, bool dashed)
{
    QPen pen(colour, 1);
    if (dashed)
        pen.setDashPattern({4, 2});
    return pen;
}

// The view rectangle of a layer rectangle for the drawing's origin and ratio.
QRectF placed(const QRectF& layer, const QPointF& origin, double k)
{
    return QRectF(origin + layer.topLeft() * k, layer.size() * k);
}

// Placed and widened to whole points: objects draw into whole-point frames.
QRectF placedOnWholePoints(const QRectF& layer, const QPointF& origin, double k)
{
    const QPointF u = origin + layer.topLeft() * k;
    const QPointF corner(std::floor(u.x()), std::floor(u.y()));
    // The fraction cut from the corner is added to the size before rounding up, so the frame still
    // reaches the far edge: x 10.4 and width 20.3 give corner 10 and width 21, which ends at 31
    // where 30.7 is needed.
    return QRectF(corner, QSizeF(std::ceil(layer.width() * k + u.x() - corner.x()),
                                 std::ceil(layer.height() * k + u.y() - corner.y())));
}

// The image's picture into rect, turned by degree about centre.
void drawTurned(QPainter& painter, const QImage& image, const QRectF& rect, const QPointF& centre, double degree)
{
    PainterState state(painter);
    // The painter's origin moves to the turning centre first, because rotate turns about the
    // origin; the rectangle is shifted back by the same amount to land in place.
    painter.translate(centre);
    painter.rotate(degree);
    painter.drawImage(rect.translated(-centre), image);
}

bool isPageWindowOpen(qint64 pageNum)
{
    const BookShellServices* shell = BookShellServices::instance();
    return shell && shell->isOpendWindowControllersWithPage(pageNum);
}

// An object's part of the page's mode; objects keep theirs for the draw that
// follows, which is why a worker tells it to copies only.
void tellObjectMode(objects::PlacedObject& object, const TKRPageObject::DrawMode& mode, bool draggingObj)
{
    object.drawSelect(mode.thumbnail, mode.preview || mode.previewThumbnail, mode.previewSmallThumbnail,
                      mode.preview || mode.exportDraw, draggingObj, mode.autolayout);
}

} // namespace

TKRPageObject::DrawMode TKRPageObject::DrawMode::thumbnailPicture(bool autolayoutLook)
{
    return {.thumbnail = true, .previewSmallThumbnail = true, .autolayout = autolayoutLook};
}

TKRPageObject::DrawMode TKRPageObject::DrawMode::previewPicture(bool isFullSize)
{
    // Either preview or previewThumbnail is set, never both, and thumbnail goes with either.
    return {.thumbnail = true, .preview = isFullSize, .previewThumbnail = !isFullSize};
}

TKRPageObject::DrawMode TKRPageObject::DrawMode::smallPreviewPicture() { return {.previewSmallThumbnail = true}; }

TKRPageObject::DrawMode TKRPageObject::DrawMode::output(bool forPdf) { return {.exportDraw = true, .pdf = forPdf}; }

bool TKRPageObject::DrawMode::isScreen() const
{
    // The autolayout flag is left out of the test, so a mode with that flag alone still counts as
    // a screen draw.
    return !thumbnail && !preview && !previewThumbnail && !previewSmallThumbnail && !exportDraw && !pdf;
}

// Returns false when the page has no usable size or scale, when a task stopped the drawing, or
// when an object reported that it was not drawn; in the last case the rest of the page is still
// painted. Without a state flag the draw neither pauses nor posts progress. With isFit the page is
// scaled into rect, otherwise its stored zoom and offset apply.
bool TKRPageObject::drawPageView(QPainter& painter, const QRectF& rect, const DrawMode& mode, bool draggingObj,
                                 bool isFit, const std::atomic<qint32>* withThreadStateFlag,
                                 double withMaxPIValuePerObject, DrawTarget target) const
{
    if (m_whiteBaseSize.width() == 0 && m_whiteBaseSize.height() == 0)
        return false;

    // The geometry of this drawing; the page's own zoom and offset stay.
    const bool screen = mode.isScreen();
    const double margin = screen ? kCanvasMargin : 0;
    double k = 0;
    double zoom = 0;
    QPointF origin;
    if (isFit) {
        const QSizeF inner = rect.size() - QSizeF(2 * margin, 2 * margin);
        // The smaller ratio lets the whole page fit, and the room left over is split evenly on
        // both sides. For a screen draw into 202 by 102 at (0, 0) with a page of 100 by 100, inner
        // is 200 by 100, k is 1 and the origin starts as (51, 1). A page of no size gives a k that
        // is not finite, which the check below rejects.
        k = std::min(inner.width() / m_viewPaperRect.width(), inner.height() / m_viewPaperRect.height());
        zoom = k / m_paperRatio;
        const QSizeF rest = inner - m_basePaperRect.size() * k;
        origin = rect.topLeft() + QPointF(margin, margin) + QPointF(rest.width() / 2, rest.height() / 2);
    } else {
        k = m_paperRatio * m_scaleRatio;
        zoom = m_scaleRatio;
        origin = m_offset;
    }
    // A page without a usable dpi or a rectangle without room has no scale.
    if (!(std::isfinite(k) && k > 0 && std::isfinite(origin.x()) && std::isfinite(origin.y())))
        return false;
    origin += m_viewPaperRect.topLeft();

    QRectF pageRect(origin, m_viewPaperRect.size() * k);
    // While k turns layer units into view points, q does so for pixels of the white base: 1000
    // pixels shown 500 points wide give q 0.5. With the finish area the ratio is taken from that
    // area instead, but positions still count from origin.
    double q = m_whiteBaseSize.width() > 0 ? pageRect.width() / m_whiteBaseSize.width() : 0;
    if (screen && m_isDrawFinishArea) {
        pageRect = placed(micrometresFromPixels(m_finishAreaRect), origin, k);
        q = m_finishAreaRect.width() > 0 ? pageRect.width() / m_finishAreaRect.width() : q;
    }
    const auto fromPixels = [&](const QRectF& pixels) {
        return QRectF(origin + pixels.topLeft() * q, pixels.size() * q);
    };

    PainterState whole(painter);
    painter.setClipRect(rect, Qt::IntersectClip);
    if (target != DrawTarget::WhiteImage)
        painter.fillRect(pageRect, Qt::white);

    bool drawn = true;
    {
        // The page clip ends with this block, so that trackers and icons may reach past the page's
        // edge.
        PainterState onPage(painter);
        painter.setClipRect(pageRect, Qt::IntersectClip);

        // Fill areas in the book's colours.
        const platform::ColorSpaceRef space = m_bookColorSpace ? m_bookColorSpace : platform::ColorSpace::sRGB();
        for (qsizetype i = 0; i < m_fillAreaArray.size(); ++i) {
            // An area beyond the end of the colour list is filled white.
            const ColorRGB colour = i < m_backColorArray.size() ? m_backColorArray.at(i) : ColorRGB::whiteColorRGB();
            const platform::Color fill =
                TKRBaseObject::colorForBitmap(TKRUtils::colorWithColorSpace(space, colour), m_bookColorSpace);
            painter.fillRect(fromPixels(foundation::rectFromString(m_fillAreaArray.at(i))), fill.toQColor());
        }

        // The board covers the whole page, also where only the finish area shows.
        if (!m_drawBoardImage.isNull()) {
            // Export and the full preview make a new board image at scale 1.0 for this draw; the
            // other modes stretch the one the page keeps.
            const bool fullQuality = mode.exportDraw || (mode.preview && !mode.previewThumbnail);
            const QImage board = fullQuality ? newDrawBoadImage(1.0) : m_drawBoardImage;
            PainterState smooth(painter);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(origin, m_viewPaperRect.size() * k), board);
        }

        if (!drawObjects(painter, rect, mode, origin, k, zoom, draggingObj, withThreadStateFlag,
                         withMaxPIValuePerObject, &drawn))
            return false;
    }

    if (target == DrawTarget::Canvas && !mode.exportDraw && !mode.pdf)
        drawWhiteBaseOverlays(painter, pageRect, origin, q);
    if (screen)
        drawTrackersAndIcons(painter, mode, origin, k, draggingObj);
    if (screen && target == DrawTarget::Canvas && m_showSmartGuide && !m_isPushAltKey
        && (m_isDraggedObj || m_tempShapeObject))
        drawSmartGuideDraggedObject(painter, origin, k, rect);
    return drawn;
}

// Returns false only when the task was stopped. An object that fails to draw sets *drawn to false
// and the next ones still follow. The share is the progress this page contributes, divided over
// its objects.
bool TKRPageObject::drawObjects(QPainter& painter, const QRectF& dirtyRect, const DrawMode& mode,
                                const QPointF& origin, double k, double zoom, bool draggingObj,
                                const std::atomic<qint32>* threadStateFlag, double share, bool* drawn) const
{
    // The order PDF sets every text as a mask of its own, wherever it stands.
    ObjectList objects;
    objects.reserve(m_objectArray.size());
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        if (!mode.pdf || object->objectType() != TKRBaseObject::TextType)
            objects.append(object);
    }
    // Objects keep the mode and the caches of their draw: a draw off the main
    // thread draws copies of its own, so that any number of workers may draw
    // one page at once, and the objects stay as the main thread left them.
    const bool drawCopies = !platform::isMainThread();
    const bool showTrimming = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kDocumentWindowSetting,
        TKRConfigurationData::DocumentWindowSettingKey::ShowAreaOfTrimming);

    // Between objects a task may pause the drawing or stop it.
    const auto step = [&](double amount) {
        if (!threadStateFlag)
            return true;
        // A pause holds this thread here; only a stop ends the drawing, and then no progress is
        // posted for the object just drawn.
        if (foundation::ProgressTask::waitWhilePaused(threadStateFlag) == foundation::ProgressTask::kThreadStop)
            return false;
        platform::NotificationCenter::defaultCenter().post(
            foundation::kIncrementPINotification, nullptr, {{foundation::kProgressIndicatorValue, amount}});
        return true;
    };

    // Every object set up for this draw first, so that the boxes showing one
    // photo can read it once, at the size the largest of them shows it.
    struct Placed {
        // The group is looked up through the page's own object, not through a copy, so the
        // original is kept beside the object that is drawn. The box pointer refers to that drawn
        // object and is null for anything but photo boxes and illustrations.
        ObjectRef original;
        ObjectRef object;
        QRectF frame;
        TKRBoxObject* box = nullptr;
    };
    std::vector<Placed> placedObjects;
    placedObjects.reserve(std::size_t(objects.size()));
    QHash<QString, QSize> photoPixels;
    for (const ObjectRef& original : std::as_const(objects)) {
        Placed p{original, drawCopies ? original->copy() : original, {}, nullptr};
        const QRectF r = p.object->getRect();
        const int type = p.object->objectType();
        if (type == TKRBaseObject::BoxType || type == TKRBaseObject::IllustType)
            p.box = static_cast<TKRBoxObject*>(p.object.get());
        if (type == TKRBaseObject::BoxType)
            p.box->setOffsetErr(origin + r.topLeft() * k);
        p.frame = placedOnWholePoints(r, origin, k);
        tellObjectMode(*p.object, mode, draggingObj);
        if (p.box) {
            const QSize pixels = p.box->photoPixelsForDraw(painter, p.frame, dirtyRect, k, m_dpi);
            if (!pixels.isEmpty()) {
                // Width and height grow separately: one photo shown at 400 by 300 and at 200 by
                // 600 is entered as 400 by 600. The path is the key, so boxes with different files
                // never share a size.
                QSize& largest = photoPixels[p.box->imagePath()];
                largest = largest.expandedTo(pixels);
            }
        }
        placedObjects.push_back(std::move(p));
    }

    const qsizetype n = objects.size();
    for (const Placed& p : placedObjects) {
        const ObjectRef& original = p.original;
        const ObjectRef& object = p.object;
        const int type = object->objectType();
        const QRectF& frame = p.frame;
        const GroupRef group = groupObject(original.get());

        // Inside a group only a member the group singles out shows its cropped-away part; an
        // object without a group just has to be selected.
        const bool singledOut = !group || group->drawTrackerObjects().contains(original);
        if (showTrimming && (type == TKRBaseObject::BoxType || type == TKRBaseObject::IllustType)
            && object->isSelected() && singledOut) {
            const QRectF real = object->getRealRect();
            const QPointF corner = origin + real.topLeft() * k;
            const QRectF trimming(std::floor(corner.x()), std::floor(corner.y()), std::ceil(real.width() * k),
                                  std::ceil(real.height() * k));
            static_cast<TKRBoxObject&>(*object).drawObjectInTrimmingArea(painter, trimming, dirtyRect, k, zoom, m_dpi,
                                                                         kTrimmingAreaOpacity);
        }
        // The size holds for this one draw. A photo without an entry gets an invalid QSize, and
        // the reset after the draw keeps the value from reaching a later draw at another scale,
        // since on the main thread these are the page's own objects.
        if (p.box)
            p.box->setSharedPhotoPixels(photoPixels.value(p.box->imagePath()));
        const bool objectDrawn =
            object->drawObject(painter, frame, dirtyRect, k, zoom, m_dpi, group != nullptr, m_isDrawDescription);
        if (p.box)
            p.box->setSharedPhotoPixels({});
        if (!objectDrawn)
            *drawn = false;
        // The share is split evenly: 20 over 4 objects posts 5 after each. Inside the loop n
        // cannot be 0.
        if (!step(share / double(n)))
            return false;
    }
    // A page without objects posts its whole share at once, so the total still adds up.
    return n > 0 || step(share);
}

void TKRPageObject::drawWhiteBaseOverlays(QPainter& painter, const QRectF& pageRect, const QPointF& origin,
                                          double q) const
{
    PainterState state(painter);
    painter.setClipRect(pageRect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Guide marks are stored in white-base pixels, so they take q and not k.
    const auto point = [&](const QPointF& pixels) { return origin + pixels * q; };

    for (const QVariant& value : m_wbBezierDictArray) {
        const QVariantMap path = value.toMap();
        const QVariantList segments = path.value(book::kPathJointArray).toList();
        if (segments.isEmpty())
            continue;
        PainterState each(painter);
        painter.setPen(markPen(markColor(path.value(book::kPathLineColor), path.value(book::kPathLineOpacity)),
                               path.value(book::kPathDash).toInt() == 1));
        painter.setBrush(Qt::NoBrush);
        QPainterPath outline;
        // Only the first segment's start point is read; each later segment continues from where
        // the outline stands.
        outline.moveTo(point(segments.first().toList().value(0).toPointF()));
        for (const QVariant& segmentValue : segments) {
            const QVariantList segment = segmentValue.toList();
            // Each segment is stroked as it joins, the whole outline filled after.
            QPainterPath piece(outline.currentPosition());
            // Four points make a curve, with the second and third as controls; two or three make a
            // line to the second. A shorter segment adds nothing.
            if (segment.size() == 4) {
                const QPointF c1 = point(segment.at(1).toPointF());
                const QPointF c2 = point(segment.at(2).toPointF());
                const QPointF end = point(segment.at(3).toPointF());
                outline.cubicTo(c1, c2, end);
                piece.cubicTo(c1, c2, end);
            } else if (segment.size() >= 2) {
                const QPointF end = point(segment.at(1).toPointF());
                outline.lineTo(end);
                piece.lineTo(end);
            }
            painter.drawPath(piece);
        }
        // A path without a fill colour is only outlined.
        if (path.contains(book::kPathFillColor))
            painter.fillPath(outline, markColor(path.value(book::kPathFillColor), path.value(book::kPathFillOpacity)));
    }

    for (const QVariant& value : m_wbLineArray) {
        const QVariantMap line = value.toMap();
        PainterState each(painter);
        painter.setPen(markPen(markColor(line.value(book::kColor), line.value(book::kOpacity)),
                               line.value(book::kDash).toInt() == 1));
        painter.drawLine(point(foundation::pointFromString(line.value(book::kPosition1).toString())),
                         point(foundation::pointFromString(line.value(book::kPosition2).toString())));
    }

    for (const QVariant& value : m_wbQuadArray) {
        const QVariantMap quad = value.toMap();
        const QRectF pixels = foundation::rectFromString(quad.value(book::kRect).toString());
        const QRectF area(point(pixels.topLeft()), pixels.size() * q);
        PainterState each(painter);
        if (quad.contains(book::kFColor))
            painter.fillRect(area, markColor(quad.value(book::kFColor), quad.value(book::kFOpacity)));
        // Without a stroke colour there is neither border nor hatching, whatever the type.
        if (!quad.contains(book::kSColor))
            continue;
        const QColor stroke = markColor(quad.value(book::kSColor), quad.value(book::kSOpacity));
        painter.setPen(markPen(stroke, quad.value(book::kDash).toInt() == 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        const QString type = quad.value(book::kType).toString();
        const bool left = type.compare(QLatin1String("SLANT-LEFT"), Qt::CaseInsensitive) == 0;
        const bool right = type.compare(QLatin1String("SLANT-RIGHT"), Qt::CaseInsensitive) == 0;
        // The hatching stays one point inside the border: an area of 50 by 30 is hatched over 48
        // by 28. Spacing and width are passed as constants and do not follow the zoom.
        if (left || right)
            TKRUtils::drawDiagonalStroke(painter, area.adjusted(1, 1, -1, -1), kHatchSpacing, kHatchWidth,
                                         platform::Color::sRGB(stroke.redF(), stroke.greenF(), stroke.blueF(),
                                                               stroke.alphaF()),
                                         left);
    }
}

void TKRPageObject::drawTrackersAndIcons(QPainter& painter, const DrawMode& mode, const QPointF& origin, double k,
                                         bool draggingObj) const
{
    PainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ObjectRef lastSelected = getLastSelectObject();
    // The value -1 matches no index of the loop, so without a selection no object counts as the
    // last one.
    const qsizetype last = lastSelected ? indexOfObject(lastSelected.get()) : -1;
    const auto tellMode = [&](objects::PlacedObject& object) { tellObjectMode(object, mode, draggingObj); };
    const QImage& caution = cautionIcon();
    const QImage& description = descriptionIcon();

    for (qsizetype i = 0; i < m_objectArray.size(); ++i) {
        const ObjectRef& object = m_objectArray.at(i);
        const GroupRef group = groupObject(object.get());
        QRectF groupView;
        bool objectTracker = false;
        bool groupActive = false;
        bool groupTracker = false;
        if (group) {
            groupView = placed(group->getRect(), origin, k);
            // A selected group either has singled-out members, which then get the tracker flag
            // themselves, or stands as a whole and is active when it holds the last selected
            // object. An unselected group leaves all three flags false.
            if (group->isSelected()) {
                tellMode(*group);
                groupTracker = true;
                if (!group->drawTrackerObjects().isEmpty())
                    objectTracker = group->drawTrackerObjects().contains(object);
                else
                    groupActive = lastSelected && group->allObjects().contains(lastSelected);
            }
        }
        const QRectF view = placed(object->getRect(), origin, k);
        tellMode(*object);
        object->drawTracker(painter, view, i == last, group != nullptr, objectTracker);
        // The group is reached through its members, so its tracker is painted once for each of
        // them.
        if (group)
            group->drawTracker(painter, groupView, groupActive, true, groupTracker);

        if (object->isLocked() && object->isSelected() && !object->isDescription()) {
            const QImage& lock = lockedIcon();
            // The icon's size is not multiplied by k, so it does not follow the zoom. Halving with
            // 2.0 keeps the half point: a width of 15 moves it by 7.5.
            painter.drawImage(view.center() - QPointF(lock.width() / 2.0, lock.height() / 2.0), lock);
        }

        // Icons turn with the object about the centre of its real frame.
        const int type = object->objectType();
        const QPointF centre = getViewRectFromLayerRect(object->getRealRect()).center();
        const double degree = object->rotateDegree();
        QList<QRectF> cautions;
        // A description box takes part only while descriptions are shown, and a photo that cannot
        // be read gets no caution icon.
        if (type == TKRBaseObject::BoxType && (!object->isDescription() || m_isDrawDescription)) {
            const auto& box = static_cast<const TKRBoxObject&>(*object);
            if (box.canReadImage())
                cautions = calcCautionIconRect(box, true, nullptr);
        } else if (type == TKRBaseObject::IllustType) {
            const auto* illust = dynamic_cast<const TKRIllustObject*>(object.get());
            if (illust && illust->canReadImage())
                cautions = calcCautionIconRectIllust(*illust, true, nullptr);
        }
        bool cautionDrawn = false;
        for (const QRectF& iconRect : std::as_const(cautions)) {
            // Null rectangles have to be skipped before cautionDrawn is set, because the
            // description icon moves aside only for a caution that was really painted.
            if (iconRect.isNull())
                continue;
            drawTurned(painter, caution, iconRect, centre, degree);
            cautionDrawn = true;
        }

        if (object->isDescription() && m_isDrawDescription
            && (type == TKRBaseObject::BoxType || type == TKRBaseObject::TextType)) {
            const QRectF d = calcDescriptionIconRect(*object);
            QPointF at = d.topLeft();
            const QSizeF c = caution.size();
            const QSizeF s = description.size();
            // The description icon goes beside a painted caution, or is centred in the caution's
            // place on a box without one. With a caution of 20 by 20 and a description of 12 by 12
            // that is a shift of (20, 4) or (4, 4); a text keeps the plain corner.
            if (cautionDrawn)
                at += QPointF(c.width(), c.height() / 2 - s.height() / 2);
            else if (type == TKRBaseObject::BoxType)
                at += QPointF(c.width() / 2 - s.width() / 2, c.height() / 2 - s.height() / 2);
            drawTurned(painter, description, QRectF(at, d.size()), centre, degree);
        }
    }
}

void TKRPageObject::drawInRect(QPainter& painter, const QRectF& rect, bool draggingObj)
{
    // A rect that has only moved is not preset again. For a new size the preset has to come first,
    // because the unfitted draw below reads the page's stored zoom and offset.
    if (rect.size() != m_presetRect.size())
        presetDrawingRect(rect);
    drawPageView(painter, rect, DrawMode::canvas(), draggingObj, false, nullptr, 0, DrawTarget::Canvas);
}

QImage TKRPageObject::newPageImage(const QSizeF& size)
{
    const double width = std::round(size.width());
    const double height = std::round(size.height());
    // The negated test refuses NaN as well. The size is checked after rounding: 0.4 becomes 0 and
    // gives a null image, as does a picture of more than kMaxPixels pixels.
    if (!(width >= 1 && height >= 1 && width * height <= double(platform::ImageReader::kMaxPixels)))
        return QImage();
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted.
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

QImage TKRPageObject::previewImageInRectAtAreaRect(const QRectF& rect, bool isFullSize, const QRectF& areaRect)
{
    // The area's sides are divisors below, so an empty area ends here with a null image.
    if (!(areaRect.width() > 0 && areaRect.height() > 0))
        return QImage();
    const QRectF fitted = TKRUtils::CalcFittingRect(rect, areaRect);
    QImage image = newPageImage(fitted.size());
    if (image.isNull())
        return image;
    // The area fills the picture.
    const double sx = fitted.width() / areaRect.width();
    const double sy = fitted.height() / areaRect.height();
    {
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        // The whole page is laid out so that just the area falls on the picture. For an area at
        // (100, 50) of 400 by 300 fitted to 200 by 150, both scales are 0.5, and a base of 1000 by
        // 800 is drawn into (-50, -25) with 500 by 400.
        drawPageView(painter,
                     QRectF(-areaRect.x() * sx, -areaRect.y() * sy, m_whiteBaseSize.width() * sx,
                            m_whiteBaseSize.height() * sy),
                     DrawMode::previewPicture(isFullSize), false, true);
    }
    // A draw on the main thread filled the objects' caches; a worker's drew
    // copies and kept nothing (nor may it ask the windows).
    if (platform::isMainThread() && isPageWindowOpen(m_pageNum))
        releaseWithoutMinimumInfo();
    return image;
}

QImage TKRPageObject::previewImageInRect(const QRectF& rect, bool isFullSize)
{
    return previewImageInRectAtAreaRect(rect, isFullSize, m_finishAreaRect);
}

QImage TKRPageObject::thumbnailImageInRect(const QRectF& rect)
{
    // Only the size of rect counts; the picture starts at (0, 0) wherever rect lies. The
    // autolayout look follows the application's present display mode.
    return pagePicture(rect.size(),
                       DrawMode::thumbnailPicture(AppDelegateState::sharedInstance().displayMode()
                                                  == AppDelegateState::AutolayoutMode));
}

QImage TKRPageObject::previewSmallThumbnailImageInRect(const QRectF& rect)
{
    return pagePicture(rect.size(), DrawMode::smallPreviewPicture());
}

QImage TKRPageObject::pagePicture(const QSizeF& size, const DrawMode& mode)
{
    QImage image = newPageImage(size);
    if (image.isNull())
        return image;
    {
        QPainter painter(&image);
        // The result is not looked at: a page without a size leaves the picture transparent, and
        // one with a failed object is still returned.
        drawPageView(painter, QRectF(QPointF(0, 0), size), mode, false, true);
    }
    // The thread is tested first, so a worker never gets as far as asking the shell.
    if (platform::isMainThread() && !isPageWindowOpen(m_pageNum))
        releaseWithoutMinimumInfo();
    return image;
}
