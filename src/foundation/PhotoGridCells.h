#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QDropEvent;
class QMimeData;
class QPainter;

// The cell arithmetic and the cell pictures that the photo grids of the
// organizer and of the autolayout share: where a photo, its name, its rating
// and its keywords go in a cell of the rate r with an information strip of
// infoHeight (0 while the strip is hidden), the badge corner of a turned photo,
// the framed background pictures, tool tips and the collaboration's rating
// and label keywords. Margins around the image are 30 points at rate 1.
namespace foundation::photogrid {

inline constexpr double kThumbnailSide = 130;
inline constexpr double kAddWidth = 30;
inline constexpr double kAddHeight = 30;
// An image without a thumbnail is fitted as this square.
inline constexpr double kMissingThumbnailSide = 600;

// Where the thumbnail of imageSize (the 600 square when empty) goes in the
// cell: fitted, centred, lowered by half the strip (drawnImageRect lifts it).
QRectF imageRect(const QRectF& cell, const QSizeF& imageSize, double rate, double infoHeight);
// The one-row strip of an expand mode: cell i of a slot W x H wide is inset
// by 4 points in its slot; the thumbnail is fitted into the cell less 30r,
// centred.
QRectF stripCellRect(qint64 index, double slotWidth, double slotHeight);
QRectF stripImageRect(const QRectF& cell, const QSizeF& imageSize, double rate);
// The image rectangle as drawn: whole points, lifted by the strip.
QRectF drawnImageRect(const QRectF& imageRect, double infoHeight);
// The top of the text area: the cell's bottom less the strip setting and half
// the vertical margin.
double textBaseLine(const QRectF& cell, double stripHeight, double rate);
QRectF ratingArea(const QRectF& cell, double stripHeight, double rate, double lineHeight);
QRectF fileNameArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration);
QRectF keywordArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration);
// The selection background reaches into the margin below the cell.
QRectF backgroundRect(const QRectF& cell, bool collaboration);
// Top-left of a badge of badgeSize at the lower right corner of the image
// (imageRect as stored, lowered by the strip), turned by rotation degrees.
QPointF badgeOrigin(const QRectF& imageRect, double infoHeight, qint64 rotation, const QSizeF& badgeSize);

// Binary search for the first position whose entry a new entry does not
// belong after; isAfter(k) answers for the entry at k.
qint64 insertIndex(qint64 count, const std::function<bool(qint64)>& isAfter);

// The eight pieces "<prefix>lefttop" … "<prefix>bottom" of the UI images
// around the rectangle, the corners thick x thick, each drawn scaled into its
// place over what is there.
void drawFramePieces(QPainter& painter, const QRectF& rect, const QString& prefix, double thick);
// A transparent picture of the size with a fill inset by 2 points (none for
// no fill) and the eight pieces "<prefix>lefttop" … "<prefix>bottom" of the
// UI images, the corners thick x thick, each drawn scaled into its place.
QImage framedImage(const QSizeF& size, const QString& prefix, double thick, const QColor* fill);
// The text in at most two lines broken between words (inside a word only when
// it is wider than a line), centred, the second cut with an ellipsis when the
// text goes on.
QStringList twoLineText(const QString& text, const QFont& font, double width);

// Tool tip of a photo: name, pixels, size in KB, date and, when there are
// any, the keywords joined by ",".
QString toolTipText(const QString& name, const QSizeF& pixels, quint64 fileSize, const QString& date,
                    const QStringList& keywords);

// Whether a drag offers at least one local file.
bool offersLocalFiles(const QMimeData* data);
// Takes a drag (entering, moving or dropped) that offers local files as a
// copy and refuses any other; answers whether it was taken.
bool takeFilesDrag(QDropEvent* event);
// The local paths a drag offers, in its order (remote addresses are no files
// of this machine).
QStringList localPathsOfDrag(const QMimeData* data);
// The dropped paths, aliases resolved, with folders opened one level (their
// entries in name order); dot-named, missing and dangling paths are passed over.
QStringList collectDroppedPaths(const QStringList& dropped);

// Collaboration keywords: the rate (1 to 5) of the first keyword that holds
// the rate mark; 0 for none, or for more than five marks.
int pirolexRate(const QStringList& keywords, const QString& rateMark);
// The colour key of the label ("red", "yellow", "green", "blue"), "gaay" for
// a rated photo without one, empty otherwise. The texts are the localised
// ones of the rate keyword, the label keyword and the four colours in that
// order; a colour missing from availableKeys counts as no label.
QString pirolexLabelKey(const QStringList& keywords, const QString& rateKeyword, const QString& labelKeyword,
                        const QStringList& colourTexts, const QStringList& availableKeys);

} // namespace foundation::photogrid
