/*
 * Lays out and paints the cells of photo grids and strips, and handles the files dropped on them
 * and the keywords that carry ratings and labels. The functions keep no state between calls and
 * work on the rectangles and rate passed in. A cell's picture is placed by imageRect, and
 * drawnImageRect and badgeOrigin then lift that rectangle by infoHeight, so they expect it
 * unlifted. The text areas all hang from textBaseLine. Dropped data goes through offersLocalFiles,
 * localPathsOfDrag and collectDroppedPaths, from URLs to existing paths.
 */
#include "foundation/PhotoGridCells.h"

#include "foundation/TextFormat.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/UiPictures.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace foundation::photogrid {

namespace {

// Added by backgroundRect to the cell's height, so the background reaches beyond the cell's lower
// edge; the collaboration layout gets the larger one.
constexpr double kPhotoGridBackgroundBelow = 7;
constexpr double kPhotoGridBackgroundBelowCollaboration = 19;

// An alias's target; the path itself when it is none. Empty when the alias
// points nowhere.
QString photoGridResolvedPath(const QString& path)
{
    if (!TKRFileManager::isAliasPath(path))
        return path;
    return TKRFileManager::resolveAliasPath(path);
}

bool photoGridIsDotNamed(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

} // namespace

QRectF imageRect(const QRectF& cell, const QSizeF& imageSize, double rate, double infoHeight)
{
    QSizeF image = imageSize;
    if (!(image.width() > 0 && image.height() > 0))
        image = QSizeF(kMissingThumbnailSide, kMissingThumbnailSide);
    const double roomWidth = cell.width() - kAddWidth * rate - 10;
    const double roomHeight = cell.height() - kAddHeight * rate - infoHeight - 10;
    // The tighter direction decides, and the scale may exceed 1, so small pictures grow. An image
    // of 200 x 100 in room of 100 x 100 becomes 100 x 50.
    const double scale = std::min(roomWidth / image.width(), roomHeight / image.height());
    // No room left, or sizes that are not numbers, give a null rectangle.
    if (!(scale > 0))
        return QRectF();
    const double w = scale * image.width();
    const double h = scale * image.height();
    // The centre lies half an infoHeight below the cell's. Once the drawing step has taken off a
    // whole one, the picture sits half an infoHeight above it.
    return QRectF(cell.x() + cell.width() / 2 - w / 2, cell.y() + cell.height() / 2 + infoHeight / 2 - h / 2, w, h);
}

// Neighbouring cells stand 8 apart, 4 from each slot: slots of 100 x 80 put cell 2 at (204, 4)
// with 92 x 72.
QRectF stripCellRect(qint64 index, double slotWidth, double slotHeight)
{
    constexpr double inset = 4;
    return QRectF(double(index) * slotWidth + inset, inset, slotWidth - 2 * inset, slotHeight - 2 * inset);
}

QRectF stripImageRect(const QRectF& cell, const QSizeF& imageSize, double rate)
{
    QSizeF image = imageSize;
    if (image.isEmpty())
        image = QSizeF(kMissingThumbnailSide, kMissingThumbnailSide);
    const double margin = kAddWidth * rate;
    const double s = std::min((cell.width() - margin) / image.width(), (cell.height() - margin) / image.height());
    // Unlike imageRect, a cell without room answers an empty rectangle at its centre, so the
    // position is kept.
    if (!(s > 0) || !std::isfinite(s))
        return QRectF(cell.center(), QSizeF());
    const QSizeF size = image * s;
    return QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF drawnImageRect(const QRectF& r, double infoHeight)
{
    // infoHeight comes off after the rounding, so a fractional infoHeight leaves y fractional.
    return QRectF(std::floor(r.x()), std::floor(r.y()) - infoHeight, std::ceil(r.width()), std::ceil(r.height()));
}

// The y from which rating, name and keywords are measured downwards. It lies above the strip at
// the cell's bottom by half the scaled extra height.
double textBaseLine(const QRectF& cell, double stripHeight, double rate)
{
    return cell.y() + cell.height() - stripHeight - 0.5 * kAddHeight * rate;
}

QRectF ratingArea(const QRectF& cell, double stripHeight, double rate, double lineHeight)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    // The width of 65 does not follow the rate, though the offsets do.
    return QRectF(cell.x() + 5 * rate, base + 5 * rate, 65, lineHeight);
}

QRectF fileNameArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    // Here the name starts at the same point as ratingArea; in the collaboration layout it moves
    // down to leave the rating a line of its own.
    if (!collaboration)
        return QRectF(cell.x() + 5 * rate, base + 5 * rate, cell.width() - 10 * rate, 2 * lineHeight);
    return QRectF(std::floor(cell.x() + 2.5 * rate), std::floor(base + 1.3 * lineHeight),
                  std::ceil(cell.width() - 5 * rate), 2 * std::ceil(lineHeight));
}

QRectF keywordArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    const double base = textBaseLine(cell, stripHeight, rate);
    // Keeps the keywords below the two lines of the name. In the collaboration layout, with a base
    // of 100 and lines of 12, the name takes 115 to 139 and the keywords start at 140.
    const double lines = collaboration ? 3.4 : 2.4;
    return QRectF(std::floor(cell.x() + 2.5 * rate), std::floor(base + lines * lineHeight),
                  std::ceil(cell.width() - 5 * rate), std::ceil(lineHeight));
}

QRectF backgroundRect(const QRectF& cell, bool collaboration)
{
    const double below = collaboration ? kPhotoGridBackgroundBelowCollaboration : kPhotoGridBackgroundBelow;
    return QRectF(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()),
                  std::ceil(cell.height() + below));
}

QPointF badgeOrigin(const QRectF& r, double infoHeight, qint64 rotation, const QSizeF& badgeSize)
{
    const QRectF image = r.translated(0, -infoHeight);
    // r is the picture before turning. A quarter turn swaps its sides about the centre: 100 x 60
    // at the origin has its corner at (100, 60), and after 90 degrees at (80, 80). Negative angles
    // work too, since -90 % 180 is not 0.
    const QPointF corner = rotation % 180 == 0
        ? QPointF(image.x() + image.width(), image.y() + image.height())
        : image.center() + QPointF(image.height() / 2, image.width() / 2);
    // The badge hangs over the corner by 40 percent of its width and 20 percent of its height: 20
    // x 20 at the corner (100, 60) starts at (88, 44).
    return QPointF(corner.x() - 0.6 * badgeSize.width(), corner.y() - 0.8 * badgeSize.height());
}

// A binary search that needs isAfter to hold for a leading run of items and for none behind it.
// With 4 items and the first two true it probes 2, then 1, and answers 2. If it holds for all, the
// answer is count; for an empty list it is 0.
qint64 insertIndex(qint64 count, const std::function<bool(qint64)>& isAfter)
{
    qint64 low = 0;
    qint64 high = count;
    while (low < high) {
        const qint64 probe = (low + high) / 2;
        if (isAfter(probe))
            low = probe + 1;
        else
            high = probe;
    }
    return high;
}

// Corners keep their size of thick x thick, while the edge pictures are stretched over what lies
// between. Each picture's name is the prefix with the piece's ending.
void drawFramePieces(QPainter& painter, const QRectF& rect, const QString& prefix, double thick)
{
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    const struct {
        const char* ending;
        QRectF rect;
    } pieces[] = {
        {"lefttop", QRectF(x, y, thick, thick)},
        {"leftbottom", QRectF(x, y + h - thick, thick, thick)},
        {"righttop", QRectF(x + w - thick, y, thick, thick)},
        {"rightbottom", QRectF(x + w - thick, y + h - thick, thick, thick)},
        {"left", QRectF(x, y + thick, thick, h - 2 * thick)},
        {"right", QRectF(x + w - thick, y + thick, thick, h - 2 * thick)},
        {"top", QRectF(x + thick, y, w - 2 * thick, thick)},
        {"bottom", QRectF(x + thick, y + h - thick, w - 2 * thick, thick)},
    };
    for (const auto& piece : pieces) {
        const QImage picture = foundation::uiImage(prefix + QLatin1String(piece.ending));
        // A rectangle no larger than twice thick leaves its edges without length; these are passed
        // over, as are pieces whose picture is missing.
        if (!picture.isNull() && piece.rect.width() > 0 && piece.rect.height() > 0)
            painter.drawImage(piece.rect, picture);
    }
}

QImage framedImage(const QSizeF& size, const QString& prefix, double thick, const QColor* fill)
{
    // Rounded up so that a fractional size is not cut off: 40.2 becomes 41 pixels.
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double w = pixels.width();
    const double h = pixels.height();
    QPainter painter(&image);
    // Painted before the frame and 2 pixels in on each side, so the frame pieces lie over the
    // fill's border. Without a colour the middle stays transparent.
    if (fill)
        painter.fillRect(QRectF(2, 2, w - 4, h - 4), *fill);
    drawFramePieces(painter, QRectF(0, 0, w, h), prefix, thick);
    return image;
}

QStringList twoLineText(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    if (text.isEmpty() || !(width > 0))
        return lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // A word too long for the line is broken inside, which a file name without spaces needs.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        // Setting the width is what lays the line out; its text length is read after that.
        first.setLineWidth(width);
        lines.append(text.mid(first.textStart(), first.textLength()));
    }
    layout.endLayout();
    // If no line could be made, the whole text is shortened into a single line. Otherwise all that
    // follows the first line is squeezed into the second, with an ellipsis when it is too long.
    const qsizetype rest = first.isValid() ? first.textStart() + first.textLength() : 0;
    if (rest < text.size())
        lines.append(QFontMetricsF(font).elidedText(text.mid(rest), Qt::ElideRight, width));
    return lines;
}

QString toolTipText(const QString& name, const QSizeF& pixels, quint64 fileSize, const QString& date,
                    const QStringList& keywords)
{
    using foundation::TextFormat;
    // Formatted on its own and inserted as text: 2048 bytes read "2 KB".
    const QString size =
        TextFormat::format(QStringLiteral("%.0f KB"), {TextFormat::Argument::ofReal(double(fileSize) / 1024.0)})
            .value_or(QString());
    const QString joined = keywords.join(QLatin1Char(','));
    std::vector<TextFormat::Argument> arguments{
        TextFormat::Argument::ofText(name),        TextFormat::Argument::ofReal(pixels.width()),
        TextFormat::Argument::ofReal(pixels.height()), TextFormat::Argument::ofText(size),
        TextFormat::Argument::ofText(date)};
    // A format of its own, so that a photo without keywords gets no empty last line.
    if (joined.isEmpty())
        return TextFormat::format(QStringLiteral("%@\n%.0f x %.0f pixel\n%@\ndate:%@"), arguments).value_or(QString());
    arguments.push_back(TextFormat::Argument::ofText(joined));
    return TextFormat::format(QStringLiteral("%@\n%.0f x %.0f pixel\n%@\ndate:%@\n%@"), arguments)
        .value_or(QString());
}

bool offersLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file is enough to take a mixed drag; localPathsOfDrag leaves out the other URLs
    // later.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool takeFilesDrag(QDropEvent* event)
{
    if (!offersLocalFiles(event->mimeData())) {
        event->ignore();
        return false;
    }
    // Copy is set so that a source offering a move is not told to remove its files. accept() keeps
    // this choice, whereas acceptProposedAction() would put the proposed action back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

QStringList localPathsOfDrag(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// Opens dropped folders one level deep: a folder inside a dropped one is added as a path and its
// contents are not read. Paths reached twice stay in the list twice.
QStringList collectDroppedPaths(const QStringList& dropped)
{
    QStringList collected;
    for (const QString& raw : dropped) {
        const QString path = photoGridResolvedPath(raw);
        // Both names are tested, so neither a hidden link nor a visible link to a hidden target
        // gets through.
        if (path.isEmpty() || photoGridIsDotNamed(raw) || photoGridIsDotNamed(path) || !QFileInfo::exists(path))
            continue;
        if (!QFileInfo(path).isDir()) {
            collected.append(path);
            continue;
        }
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot,
                                                    QDir::Name)) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            // A link inside the folder is replaced by its target, and one that leads nowhere is
            // left out.
            const QString entry = photoGridResolvedPath(folder.filePath(name));
            if (!entry.isEmpty() && QFileInfo::exists(entry))
                collected.append(entry);
        }
    }
    return collected;
}

int pirolexRate(const QStringList& keywords, const QString& rateMark)
{
    for (const QString& keyword : keywords) {
        const int count = TKRUtils::searchWordWithRange(keyword, rateMark);
        // The first keyword with a positive count decides, even when it is out of range: counts of
        // 0, 7 and 3 give 0, and the 3 is not looked at.
        if (count > 0)
            return count <= 5 ? count : 0;
    }
    return 0;
}

// Looks for a colour label first and falls back on the mark for rated photos. colourTexts runs
// parallel to kColourKeys, so its order must be red, yellow, green, blue.
QString pirolexLabelKey(const QStringList& keywords, const QString& rateKeyword, const QString& labelKeyword,
                        const QStringList& colourTexts, const QStringList& availableKeys)
{
    static const QStringList kColourKeys{QStringLiteral("red"), QStringLiteral("yellow"), QStringLiteral("green"),
                                         QStringLiteral("blue")};
    if (keywords.isEmpty())
        return QString();
    // The empty test matters because every string contains the empty one, which would make any
    // photo count as rated.
    const bool rated = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const QString& k) { return !rateKeyword.isEmpty() && k.contains(rateKeyword); });
    QString key;
    for (const QString& keyword : keywords) {
        if (labelKeyword.isEmpty() || !keyword.contains(labelKeyword))
            continue;
        for (qsizetype c = 0; c < kColourKeys.size() && c < colourTexts.size(); ++c) {
            // Empty colour texts are skipped for the same reason. If a keyword holds several
            // colour texts, the earliest in the list wins.
            if (!colourTexts.at(c).isEmpty() && keyword.contains(colourTexts.at(c))) {
                key = kColourKeys.at(c);
                break;
            }
        }
        // The first keyword with both the label word and a colour settles the key; a label without
        // a known colour lets the search go on.
        if (!key.isEmpty())
            break;
    }
    // A colour that is not among the available keys is treated like no label, so a rated photo
    // still gets the fallback, which is not checked against that list.
    if (!key.isEmpty() && availableKeys.contains(key))
        return key;
    return rated ? QStringLiteral("gaay") : QString();
}

} // namespace foundation::photogrid
