/*
 * Converts photo boxes between page rectangles and template files that store them as percentages
 * of mount areas. For writing, getOutputBoxLocates passes each box through outputElement, which
 * picks a mount area, cuts and snaps the edges and turns them into percentages. For reading,
 * getBoxLocates and getBoxLocatesAllOffset walk the numbered sections from 1, find the mount area
 * by its offset and place the box with placedRect. Both directions share one rule, that 0 and 100
 * mean the edges of the maximum area, so position and percentage must be changed together.
 */
#include "model/book/TKRBoxTemplate.h"

#include "foundation/BoxShape.h"
#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TKRUtils::IniSection;

// One mount area in page pixels. The edge functions below expect box to lie within max on every
// side.
struct MountArea {
    QString offset;
    QRectF box; // the mount area proper (B)
    QRectF max; // the maximum area around it (M)
};

MountArea mountArea(const QVariant& entry)
{
    const QVariantMap map = entry.toMap();
    return {map.value(book::kOffset).toString(), foundation::rectFromString(map.value(book::kBoxMountAreaBox).toString()),
            foundation::rectFromString(map.value(book::kBoxMountAreaMax).toString())};
}

// Percentages are relative to the mount area: one without width or height
// places nothing and takes nothing.
bool isUsable(const MountArea& area) { return area.box.width() > 0 && area.box.height() > 0; }

// Lower edges inside, upper edges outside.
bool holds(const QRectF& rect, const QPointF& point)
{
    // With two areas meeting at x = 100, a point at 100 belongs to the right one only, so
    // neighbours never both claim it.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

// Sections are numbered from 1 without padding, and the readers stop at the first number that is
// missing.
QString sectionName(qint64 number) { return book::kTemplateBoxSectionPrefix + QString::number(number); }

// Single precision, as the files were always read; what is no finite number reads 0.
float number(const IniSection& section, const QString& key)
{
    const float value = foundation::floatValue(section.value(key));
    return std::isfinite(value) ? value : 0.0f;
}

// Edges fall back to the upper-case key ("X1") some installed templates use.
float templateEdge(const IniSection& section, const QString& key)
{
    // The choice depends on the key being present, not on its value: a lower-case key with
    // unreadable text reads 0 and does not fall back.
    return section.contains(key) ? number(section, key) : number(section, key.toUpper());
}

// 0 and 100 are the edges of the maximum area, anything else is relative to the
// mount area proper (and may lie beyond it).
double position(float percent, double boxOrigin, double boxSize, double maxOrigin, double maxSize)
{
    // For a mount area from 10 to 110 inside a maximum area from 0 to 120, 0 gives 0, 100 gives
    // 120, 50 gives 60 and 1 gives 11. The exact comparison works because 0 and 100 have exact
    // float values.
    if (percent == 0.0f || percent == 100.0f)
        return maxOrigin + maxSize * percent / 100;
    return boxOrigin + boxSize * percent / 100;
}

// Each edge is placed on its own, so one may lie on the maximum area's edge and the other inside
// the mount area. With the areas from the example above, x1 = 0 and x2 = 50 give a box from 0 to
// 60.
QRectF placedRect(const MountArea& area, float x1, float y1, float x2, float y2)
{
    const double left = position(x1, area.box.x(), area.box.width(), area.max.x(), area.max.width());
    const double right = position(x2, area.box.x(), area.box.width(), area.max.x(), area.max.width());
    const double top = position(y1, area.box.y(), area.box.height(), area.max.y(), area.max.height());
    const double bottom = position(y2, area.box.y(), area.box.height(), area.max.y(), area.max.height());
    return {left, top, right - left, bottom - top};
}

// A mirrored angle, never -0.
double mirrored(double degree) { return 0.0 - degree; }

// One box section as the readers need it.
struct SectionBox {
    QString offset;
    // Percentages as in the file, not yet page positions.
    float x1, y1, x2, y2;
    double degree;
    bool fit;
    // Passed on by getBoxLocatesAllOffset only.
    bool fixed;
};

SectionBox sectionBox(const IniSection& section)
{
    return {section.value(book::kTemplateOffset),
            templateEdge(section, book::kTemplateX1),
            templateEdge(section, book::kTemplateY1),
            templateEdge(section, book::kTemplateX2),
            templateEdge(section, book::kTemplateY2),
            number(section, book::kTemplateRotate),
            foundation::boolValue(section.value(book::kTemplateFit)),
            section.value(book::kTemplateFixed) == book::kTemplateFixedOn};
}

// Gives nullopt both for an offset no mount area has and for an area without size; the readers
// skip the section in either case.
std::optional<MountArea> usableMountArea(const QVariantList& mountAreas, const QString& offset)
{
    const std::optional<QVariantMap> entry = TKRBoxTemplate::getBoxMountArea(mountAreas, offset);
    if (!entry)
        return std::nullopt;
    const MountArea area = mountArea(*entry);
    return isUsable(area) ? std::optional(area) : std::nullopt;
}

// Rectangles that do not overlap give a negative width or height. outputElement therefore calls
// this only after it has found the box's centre inside a maximum area.
QRectF clipped(const QRectF& rect, const QRectF& to)
{
    const double left = std::max(rect.left(), to.left());
    const double top = std::max(rect.top(), to.top());
    const double right = std::min(rect.right(), to.right());
    const double bottom = std::min(rect.bottom(), to.bottom());
    return {left, top, right - left, bottom - top};
}

// The rectangle with the same centre and width and height exchanged.
QRectF turned(const QRectF& rect)
{
    // A box of 100 by 40 centred on (50, 20) becomes 40 by 100 starting at (30, -30). Turning
    // twice gives the first rectangle back.
    const QPointF c = rect.center();
    return {c.x() - rect.height() / 2, c.y() - rect.width() / 2, rect.height(), rect.width()};
}

// The angle windows are single precision, as the files' angles are.
bool within(float degree, float from, float to) { return degree >= from && degree < to; }

// An edge between the maximum area's and the mount area's own edge belongs to
// the maximum area's edge.
double snapped(double e, double maxLower, double boxLower, double boxUpper, double maxUpper)
{
    // With maximum edges 0 and 120 and mount edges 10 and 110, 5 and 10 become 0, 115 becomes 120,
    // and 60 stays. An edge beyond the maximum area, such as -5, also stays.
    if (maxLower <= e && e <= boxLower)
        return maxLower;
    if (boxUpper <= e && e <= maxUpper)
        return maxUpper;
    return e;
}

// The reverse of position, using the same ranges as snapped. With the edges 0, 10, 110 and 120, 60
// gives 50, and -5 gives -15, which position turns back into -5. The mount area must have a size,
// or the last line would divide by zero.
double percentage(double e, double maxLower, double boxLower, double boxUpper, double maxUpper)
{
    if (maxLower <= e && e <= boxLower)
        return 0;
    if (boxUpper <= e && e <= maxUpper)
        return 100;
    return (e - boxLower) / (boxUpper - boxLower) * 100;
}

// The box section of a photo box with rectangle rect (page pixels) and degree
// (in [0, 360)); nullopt when its centre lies in no maximum area.
std::optional<IniSection> outputElement(const QRectF& rect, double degree, bool fit, const QVariantList& mountAreas)
{
    // The centre decides the first choice of area; a better one may replace it once the edges are
    // known.
    const std::optional<QVariantMap> found = TKRBoxTemplate::getBoxMountArea(mountAreas, rect.center());
    if (!found)
        return std::nullopt;
    MountArea area = mountArea(*found);
    // The bounds around all maximum areas, so a box reaching from one area into the next is not
    // cut at the border between them.
    const QRectF all = TKRBoxTemplate::getAllBoxMountArea(mountAreas);

    // Straight boxes are cut to the maximum areas; quarter-turned ones are cut by
    // the footprint they show on the page. Other angles stay whole.
    QRectF r = rect;
    // Compared as float so that the angle and the window limits are rounded the same way. The last
    // window catches angles just below 360, such as 359.99, which are straight as well.
    const float d = float(degree);
    if (within(d, 0.0f, 0.05f) || within(d, 179.95f, 180.05f) || within(d, 359.95f, 360.0f))
        r = clipped(rect, all);
    else if (within(d, 89.95f, 90.05f) || within(d, 269.95f, 270.05f))
        r = turned(clipped(turned(rect), all));

    // These refer into area, which may be replaced below; the four edges are worked out as plain
    // numbers before that happens.
    const QRectF& b = area.box;
    const QRectF& m = area.max;
    const double left = snapped(r.left(), m.left(), b.left(), b.right(), m.right());
    const double right = snapped(r.right(), m.left(), b.left(), b.right(), m.right());
    const double top = snapped(r.top(), m.top(), b.top(), b.bottom(), m.bottom());
    const double bottom = snapped(r.bottom(), m.top(), b.top(), b.bottom(), m.bottom());
    // If some maximum area holds the whole snapped box, rotation included, the percentages refer
    // to that one. Otherwise the area found by the centre is kept, and edges outside it may give
    // values below 0 or above 100.
    if (const std::optional<QVariantMap> holding =
            TKRBoxTemplate::getBoxMountArea(mountAreas, QRectF(left, top, right - left, bottom - top), degree))
        area = mountArea(*holding);
    // Checked after the possible replacement, because percentage divides by the size of the area
    // finally used.
    if (!isUsable(area))
        return std::nullopt;

    const QRectF& box = area.box;
    const QRectF& max = area.max;
    // Snapped edges are written as 0.00000 and 100.00000, which read back as exactly 0 and 100, as
    // position needs.
    const auto text = [](double percent) { return QString::asprintf("%.5f", percent); };
    return IniSection{
        {book::kTemplateOffset, area.offset},
        {book::kTemplateX1, text(percentage(left, max.left(), box.left(), box.right(), max.right()))},
        {book::kTemplateY1, text(percentage(top, max.top(), box.top(), box.bottom(), max.bottom()))},
        {book::kTemplateX2, text(percentage(right, max.left(), box.left(), box.right(), max.right()))},
        {book::kTemplateY2, text(percentage(bottom, max.top(), box.top(), box.bottom(), max.bottom()))},
        {book::kTemplateRotate, QString::asprintf("%.1f", degree)},
        {book::kTemplateFit, fit ? QStringLiteral("true") : QStringLiteral("false")},
    };
}

} // namespace

std::optional<TKRBoxTemplate::Template> TKRBoxTemplate::readBoxTemplateFile(const QString& path,
                                                                            foundation::FileError* error)
{
    return TKRUtils::readWindowsIniFile(path, error);
}

bool TKRBoxTemplate::writeBoxTemplateFile(const QString& path, const Template& info, foundation::FileError* error)
{
    // A failed folder shows as the writer's own error just below.
    TKRUtils::makeDirectoryFromFilePath(path);
    return TKRUtils::writeWindowsIniFile(path, info, error, TKRUtils::BoxItemCompare);
}

// Builds a template with an information section and one section per photo box. Description boxes
// and other objects are left out, as are boxes for which outputElement finds no usable mount area.
// The information section is there even if no box is written.
TKRBoxTemplate::Template TKRBoxTemplate::getOutputBoxLocates(const ObjectList& objects, const QVariantMap& withBoxArea,
                                                             const QSizeF&, double dpi, bool forAuto)
{
    Template result;
    result.insert(book::kTemplateInformation, {{book::kTemplateBoxId, withBoxArea.value(book::kBoxArea).toString()}});
    const QVariantList mountAreas = withBoxArea.value(book::kBoxMountArea).toList();
    qint64 number = 1;
    for (const std::shared_ptr<TKRBaseObject>& object : objects) {
        if (!object || object->objectType() != TKRBaseObject::BoxType || object->isDescription())
            continue;
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        // Mount areas are in page pixels, so the box has to be converted before the two are
        // compared.
        const QRectF rect = TKRUtils::convertMicroMUnitTo(foundation::Pixel, object->getRect(), dpi);
        const double degree = TKRBaseObject::normalizedDegree(object->rotateDegree()) + 0.0; // never -0
        // Automatic fitting is recorded only for templates made for automatic use; otherwise every
        // box is written with false.
        const bool fit = forAuto && box && box->imageAutoFit();
        // The number advances only when a section is written. A gap would make the readers stop
        // there and lose all later boxes.
        if (std::optional<IniSection> element = outputElement(rect, degree, fit, mountAreas))
            result.insert(sectionName(number++), *element);
    }
    return result;
}

QRectF TKRBoxTemplate::getAllBoxMountArea(const QVariantList& mountAreas)
{
    // Starting from the largest float lets the first area set left and top. With no areas at all
    // the result has a negative width and height.
    const double largest = std::numeric_limits<float>::max();
    double left = largest, top = largest, right = 0, bottom = 0;
    for (const QVariant& entry : mountAreas) {
        const QRectF max = mountArea(entry).max;
        left = std::min(left, max.left());
        top = std::min(top, max.top());
        right = std::max(right, max.right());
        bottom = std::max(bottom, max.bottom());
    }
    return {left, top, right - left, bottom - top};
}

std::optional<QVariantMap> TKRBoxTemplate::getBoxMountArea(const QVariantList& mountAreas, const QString& withId)
{
    for (const QVariant& entry : mountAreas) {
        const QVariantMap map = entry.toMap();
        // Offsets match regardless of case, and the first match in the list wins.
        if (map.value(book::kOffset).toString().compare(withId, Qt::CaseInsensitive) == 0)
            return map;
    }
    return std::nullopt;
}

std::optional<QVariantMap> TKRBoxTemplate::getBoxMountArea(const QVariantList& mountAreas, const QPointF& withPoint)
{
    for (const QVariant& entry : mountAreas) {
        if (holds(mountArea(entry).max, withPoint))
            return entry.toMap();
    }
    return std::nullopt;
}

// Finds the first maximum area that holds the whole box as it appears after rotation, by testing
// the upright rectangle around the turned box.
std::optional<QVariantMap> TKRBoxTemplate::getBoxMountArea(const QVariantList& mountAreas, const QRectF& withRect,
                                                           double degree)
{
    const QRectF r = TKRUtils::circumscribedRect(withRect, degree);
    // Written as a negated test so that sizes that are not numbers are rejected along with zero
    // and negative ones.
    if (!(r.width() > 0 && r.height() > 0))
        return std::nullopt;
    for (const QVariant& entry : mountAreas) {
        const QRectF max = mountArea(entry).max;
        // All four edges count as inside here, unlike in holds, so a box that fills the maximum
        // area exactly is accepted.
        if (r.left() >= max.left() && r.top() >= max.top() && r.right() <= max.right() && r.bottom() <= max.bottom())
            return entry.toMap();
    }
    return std::nullopt;
}

// Returns the mount areas of the first entry with the given ID that has a maximum area under the
// point. Entries may share an ID, so the search goes on when the point lies elsewhere. The areas
// returned are copies with their rectangles already mirrored about centerPoint, and the point is
// tested against the mirrored ones.
std::optional<QVariantList> TKRBoxTemplate::getBoxArea(const QVariantList& boxAreas, const QString& withId,
                                                       const QPointF& byPoint, bool isHReverse, bool isVReverse,
                                                       const QPointF& centerPoint)
{
    const auto mirroredRect = [&](QRectF r) {
        if (isHReverse)
            r.moveLeft(2 * centerPoint.x() - (r.x() + r.width()));
        if (isVReverse)
            r.moveTop(2 * centerPoint.y() - (r.y() + r.height()));
        return r;
    };
    for (const QVariant& boxArea : boxAreas) {
        const QVariantMap entry = boxArea.toMap();
        if (entry.value(book::kBoxArea).toString().compare(withId, Qt::CaseInsensitive) != 0)
            continue;
        QVariantList copies;
        bool holdsPoint = false;
        for (const QVariant& mount : entry.value(book::kBoxMountArea).toList()) {
            QVariantMap copy = mount.toMap();
            const MountArea area = mountArea(copy);
            const QRectF max = mirroredRect(area.max);
            copy.insert(book::kBoxMountAreaBox, foundation::stringFromRect(mirroredRect(area.box)));
            copy.insert(book::kBoxMountAreaMax, foundation::stringFromRect(max));
            // The loop does not stop at the first hit, because the caller gets all mount areas of
            // the entry and not just the one under the point.
            holdsPoint = holdsPoint || holds(max, byPoint);
            copies.append(copy);
        }
        if (holdsPoint)
            return copies;
    }
    return std::nullopt;
}

// Places the boxes of a template and groups them by offset. Mirroring happens on the finished
// rectangles, about the centre of all maximum areas, so withBoxArea must hold areas that are not
// mirrored yet. Sections without a usable mount area are skipped, but the others keep their
// section number as index.
QMap<QString, QVariantList> TKRBoxTemplate::getBoxLocates(const Template& info, const QVariantList& withBoxArea,
                                                          bool isHReverse, bool isVReverse)
{
    QMap<QString, QVariantList> result;
    const QPointF center = getAllBoxMountArea(withBoxArea).center();
    for (qint64 n = 1; info.contains(sectionName(n)); ++n) {
        const SectionBox s = sectionBox(info.value(sectionName(n)));
        const std::optional<MountArea> area = usableMountArea(withBoxArea, s.offset);
        if (!area)
            continue;
        QRectF rect = placedRect(*area, s.x1, s.y1, s.x2, s.y2);
        double degree = s.degree;
        // Each mirroring negates the angle, so a box at 30 degrees gets -30 from one and is back
        // at 30 after both.
        if (isHReverse) {
            rect.moveLeft(2 * center.x() - rect.right());
            degree = mirrored(degree);
        }
        if (isVReverse) {
            rect.moveTop(2 * center.y() - rect.bottom());
            degree = mirrored(degree);
        }
        // Lower case brings differently spelled offsets into one group, in line with the lookup,
        // which ignores case.
        result[s.offset.toLower()].append(QVariantMap{{book::kBoxIndex, n},
                                                      {book::kBoxRect, foundation::stringFromRect(rect)},
                                                      {book::kBoxDegree, degree},
                                                      {book::kBoxFit, s.fit}});
    }
    return result;
}

// Places the boxes in one list ordered by section number, whatever their offset. Unlike
// getBoxLocates it expects mount areas that are already mirrored, as getBoxArea returns them, and
// it also reports the fixed flag.
QVariantList TKRBoxTemplate::getBoxLocatesAllOffset(const Template& info, const QVariantList& withBoxArea,
                                                    bool isHReverse, bool isVReverse)
{
    QVariantList result;
    for (qint64 n = 1; info.contains(sectionName(n)); ++n) {
        const IniSection section = info.value(sectionName(n));
        // A section without a type counts as a box; only one that names another type is skipped.
        if (section.contains(book::kTemplateType) && section.value(book::kTemplateType) != book::kTemplateTypeBox)
            continue;
        SectionBox s = sectionBox(section);
        const std::optional<MountArea> area = usableMountArea(withBoxArea, s.offset);
        if (!area)
            continue;
        // The mount areas are mirrored already; the box mirrors within its own.
        if (isHReverse) {
            // The two edges change places so that the left one stays the smaller: 10 to 30 becomes
            // 70 to 90. 0 and 100 turn into each other, so an edge on the maximum area stays on
            // the maximum area.
            s = {s.offset, 100.0f - s.x2, s.y1, 100.0f - s.x1, s.y2, mirrored(s.degree), s.fit, s.fixed};
        }
        if (isVReverse) {
            s = {s.offset, s.x1, 100.0f - s.y2, s.x2, 100.0f - s.y1, mirrored(s.degree), s.fit, s.fixed};
        }
        result.append(QVariantMap{{book::kBoxIndex, n},
                                  {book::kBoxRect, foundation::stringFromRect(placedRect(*area, s.x1, s.y1, s.x2, s.y2))},
                                  {book::kBoxDegree, s.degree},
                                  {book::kBoxFit, s.fit},
                                  {book::kBoxFixed, s.fixed}});
    }
    return result;
}

// Counts numbered sections up to the first gap. Sections that the readers would skip are included,
// so fewer boxes than this may be placed.
qint64 TKRBoxTemplate::getBoxCount(const Template& info)
{
    qint64 count = 0;
    while (info.contains(sectionName(count + 1)))
        ++count;
    return count;
}

QVariantMap TKRBoxTemplate::mapOfTemplate(const Template& info)
{
    QVariantMap map;
    for (auto section = info.cbegin(); section != info.cend(); ++section) {
        QVariantMap keys;
        for (auto key = section.value().cbegin(); key != section.value().cend(); ++key)
            keys.insert(key.key(), key.value());
        map.insert(section.key(), keys);
    }
    return map;
}

TKRBoxTemplate::Template TKRBoxTemplate::templateOfMap(const QVariantMap& map)
{
    Template info;
    for (auto section = map.cbegin(); section != map.cend(); ++section) {
        // Entries that are not maps cannot be sections and are dropped.
        if (section.value().typeId() != QMetaType::QVariantMap)
            continue;
        TKRUtils::IniSection keys;
        const QVariantMap values = section.value().toMap();
        for (auto key = values.cbegin(); key != values.cend(); ++key)
            keys.insert(key.key(), key.value().toString());
        info.insert(section.key(), keys);
    }
    return info;
}

bool TKRBoxTemplate::isSquare(const QRectF& rect) { return foundation::isSquare(rect); }

bool TKRBoxTemplate::isVerticalImageOrBox(const QRectF& rect, double degree)
{
    return foundation::isVerticalImageOrBox(rect, degree);
}

// Orders objects by box area index and then by box index, giving -1, 0 or 1. Area 1 box 5 comes
// before area 2 box 1.
int book::compareBoxAreaIndex(const TKRBaseObject& object, const TKRBaseObject& other)
{
    const auto* box = object.objectType() == TKRBaseObject::BoxType ? dynamic_cast<const TKRBoxObject*>(&object) : nullptr;
    const auto* otherBox =
        other.objectType() == TKRBaseObject::BoxType ? dynamic_cast<const TKRBoxObject*>(&other) : nullptr;
    // Objects that are not photo boxes come before all boxes and are equal among themselves: a
    // non-box against a box gives 0 - 1 = -1.
    if (!box || !otherBox)
        return (box ? 1 : 0) - (otherBox ? 1 : 0);
    if (box->boxAreaIndex() != otherBox->boxAreaIndex())
        return box->boxAreaIndex() < otherBox->boxAreaIndex() ? -1 : 1;
    if (box->boxIndex() != otherBox->boxIndex())
        return box->boxIndex() < otherBox->boxIndex() ? -1 : 1;
    return 0;
}
