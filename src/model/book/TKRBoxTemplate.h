#pragma once

#include "foundation/FileError.h"
#include "foundation/TKRUtils_ini.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TKRBaseObject;

// Layout-box templates: arrangements of photo boxes for one box area of a page,
// kept as small INI files. A box is stored by its four edges in percent of a
// mount area of the box area, so that one template fits every product whose
// box area has the same id, whatever its size in pixels:
//
//   [information]                  [num1]
//   boxid = A                      fit = false
//                                  offset = left
//                                  rotate = 0.0
//                                  x1 = 0.00000     (0 and 100 mean the edge of
//                                  x2 = 50.00000     the mount area's maximum area)
//                                  y1 = 10.00000
//                                  y2 = 90.00000
//
// Box areas and mount areas are the page's spec records (book::kBoxArea,
// book::kBoxMountArea, book::kOffset, book::kBoxMountAreaBox,
// book::kBoxMountAreaMax), rectangles as foundation/GeometryText.h texts in page
// pixels. Placed boxes come back as records with book::kBoxIndex, kBoxRect
// (rectangle text, page pixels), kBoxDegree, kBoxFit and, for a page, kBoxFixed.
//
// Class operations only: nothing is kept, every operation is safe on any thread.
class TKRBoxTemplate {
public:
    TKRBoxTemplate() = delete;

    using Template = TKRUtils::IniDocument;
    using ObjectList = QList<std::shared_ptr<TKRBaseObject>>;

    // ---- files ----
    // nullopt with the INI reader's error when the file is missing or no UTF-8 text.
    static std::optional<Template> readBoxTemplateFile(const QString& path, foundation::FileError* error);
    // Creates the missing folders, then replaces the file: "information" first,
    // then num1, num2, ... in numeric order, keys in plain text order.
    static bool writeBoxTemplateFile(const QString& path, const Template& info, foundation::FileError* error);

    // A template as archives and notifications carry it: a map section -> map
    // key -> text; and back, leaving out entries that are no maps.
    static QVariantMap mapOfTemplate(const Template& info);
    static Template templateOfMap(const QVariantMap& map);

    // ---- a template from a page ----
    // The photo boxes (not description objects) of objects, in their order, as
    // box sections relative to the box area withBoxArea; a box whose centre lies
    // in no maximum area is left out. With forAuto each box keeps its fit mode,
    // otherwise every box is written with fit "false". withPageSize is not needed
    // and kept for the callers' sake.
    static Template getOutputBoxLocates(const ObjectList& objects, const QVariantMap& withBoxArea,
                                        const QSizeF& withPageSize, double dpi, bool forAuto);

    // ---- mount areas ----
    // The union of the maximum areas; with none, the empty union starting at the
    // largest single-precision value.
    static QRectF getAllBoxMountArea(const QVariantList& mountAreas);
    // The first mount area whose offset equals withId without regard to case.
    static std::optional<QVariantMap> getBoxMountArea(const QVariantList& mountAreas, const QString& withId);
    // The first whose maximum area holds the point (lower edges inside, upper outside).
    static std::optional<QVariantMap> getBoxMountArea(const QVariantList& mountAreas, const QPointF& withPoint);
    // The first whose maximum area wholly holds the rectangle turned by degree
    // about its centre (edges may coincide; an empty rectangle is held by none).
    static std::optional<QVariantMap> getBoxMountArea(const QVariantList& mountAreas, const QRectF& withRect,
                                                      double degree);
    // Copies of the mount areas of the first box area with the id (without
    // regard to case) whose maximum areas, mirrored about centerPoint as the
    // flags say, hold the point; nullopt when none does.
    static std::optional<QVariantList> getBoxArea(const QVariantList& boxAreas, const QString& withId,
                                                  const QPointF& byPoint, bool isHReverse, bool isVReverse,
                                                  const QPointF& centerPoint);

    // ---- placing a template ----
    // Palette previews: lower-cased offset -> the boxes of that mount area in
    // section order, mirrored about the centre of all maximum areas. Every
    // section type is placed.
    static QMap<QString, QVariantList> getBoxLocates(const Template& info, const QVariantList& withBoxArea,
                                                     bool isHReverse, bool isVReverse);
    // A page: the photo-box sections in order, on mount areas already mirrored by
    // getBoxArea (the percentages are mirrored here).
    static QVariantList getBoxLocatesAllOffset(const Template& info, const QVariantList& withBoxArea,
                                               bool isHReverse, bool isVReverse);
    // The number of consecutive sections num1, num2, ...
    static qint64 getBoxCount(const Template& info);

    // ---- shapes (the rules of foundation/BoxShape.h) ----
    static bool isSquare(const QRectF& rect);
    static bool isVerticalImageOrBox(const QRectF& rect, double degree);
};

namespace book {

// The order of photo boxes by where a template put them: other objects before
// photo boxes (equal among themselves), photo boxes by box-area index, then by
// box index. Negative, zero or positive.
int compareBoxAreaIndex(const TKRBaseObject& object, const TKRBaseObject& other);

} // namespace book
