/*
 * Builds the first layout record from the system settings and answers questions about stored
 * records and free screen space. makeInitialWindowInfo groups the palettes by screen side, sorts
 * the windows by priority and lets them take their frames in turn from one shrinking rectangle, so
 * the order decides who gets which space. The record is a nest of QVariantMaps whose windows and
 * tabs are numbered from 1 without gaps, and findFolderPane, the walk behind the folder pane
 * queries, relies on that numbering. Numbers read back from a record pass through layoutNumber or
 * layoutInteger, where a malformed value counts as missing. No state is kept between calls.
 */
#include "settings/WindowLayout.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/TextValues.h"
#include "settings/SettingsKeys.h"

#include <QDir>

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>
#include <vector>

namespace settings {

namespace {

// The path is a function rather than a text, so a folder is looked up when a tab is built and not
// during static initialisation.
struct PaletteTab {
    const char* name;
    qint64 tabType;
    QString (*path)();
};

QString noPath() { return QString(); }
QString picturesFolder() { return QDir::homePath() + QStringLiteral("/Pictures"); }
QString homeFolder() { return QDir::homePath(); }

// The palettes of the system settings in the order they are sorted from, with
// the tab each becomes.
const PaletteTab kPaletteTabs[] = {
    {"BOX", 0, &TKRUtils::boxRootFolderPath},
    {"ILLUST", 12, &TKRUtils::illustRootFolderPath},
    {"STENCIL", 1, &TKRUtils::katanukiRootFolderPath},
    {"MOUNT", 11, &TKRUtils::boardRootFolderPath},
    {"SLOPY", 2, &TKRUtils::sloppyBorderRootFolderPath},
    {"PAGE", 3, &noPath},
    {"FOLDER", kFolderTabType, &picturesFolder},
    {"ORGANIZER", 9, &noPath},
    {"GUIDE_LINE", 13, &TKRUtils::guideLineRootFolderPath},
    {"PAGE_TEMPLATE", 14, &TKRUtils::pageTemplateRootFolderPath},
    {"PIROLEX_FOLDER", 16, &homeFolder},
};

// The result points into the static table, so it stays valid and must not be freed. An unknown
// name gives nullptr, which callers have to check.
const PaletteTab* paletteTab(const QString& name)
{
    for (const PaletteTab& tab : kPaletteTabs)
        if (name.compare(QLatin1String(tab.name), Qt::CaseInsensitive) == 0)
            return &tab;
    return nullptr;
}

// A value of a settings section by a palette name: the exact key, else one equal ignoring case.
QVariant byName(const QVariantMap& section, const QString& name)
{
    // The exact key must be tried first: the map is sorted by key, so with both "BOX" and "box"
    // present the loop below would return "BOX" even when "box" was asked for.
    const auto exact = section.constFind(name);
    if (exact != section.constEnd())
        return exact.value();
    for (auto it = section.constBegin(); it != section.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    // For a thumbnail size this invalid value becomes an empty text, which getThumbnailSizeRate
    // maps to 1.0.
    return {};
}

// Cuts towards zero, so 269.9 gives 269 and -3.7 gives -3. NaN and the infinities give 0.
qint64 wholeNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Just inside the qint64 range of about 9.22e18. Casting a double outside that range is
    // undefined behaviour, so the value is clamped before the cast.
    constexpr double kLimit = 9.0e18;
    return static_cast<qint64>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

// Each of the four values is cut on its own, so a fractional frame can lose part of its far edge:
// x 10.6 with width 5.6 ends at 16.2 but is stored as 10 and 5, ending at 15.
void putFrame(QVariantMap& record, const QRectF& frame)
{
    record.insert(settings::kFrameX, wholeNumber(frame.x()));
    record.insert(settings::kFrameY, wholeNumber(frame.y()));
    record.insert(settings::kFrameWidth, wholeNumber(frame.width()));
    record.insert(settings::kFrameHeight, wholeNumber(frame.height()));
}

QString numbered(const char* prefix, qint64 number) { return QLatin1String(prefix) + QString::number(number); }

// The first palette window holding a folder tab, walking windows and tabs in
// number order; windowCount receives the number of windows.
struct FolderPane {
    // The whole window record, including its frame and its other tabs, so that callers can read
    // the frame without a second walk.
    QVariantMap window;
    QVariantMap tab;
};

std::optional<FolderPane> findFolderPane(const std::optional<QVariantMap>& layout, qint64* windowCount)
{
    if (!layout)
        return std::nullopt;
    const QVariant docking = layout->value(settings::kDockingWindow);
    if (docking.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap windows = docking.toMap();
    std::optional<FolderPane> found;
    qint64 count = 0;
    // Counting goes on after a match because windowCount needs all the windows. The first missing
    // number ends the walk: with win1, win2 and win4 the count is 2 and win4 is not looked at.
    for (;; ++count) {
        const QVariant window = windows.value(numbered("win", count + 1));
        if (window.typeId() != QMetaType::QVariantMap)
            break;
        const QVariantMap windowDic = window.toMap();
        // Once a pane is found, the tabs of later windows are skipped, which keeps the first
        // match.
        for (qint64 t = 1; !found; ++t) {
            const QVariant tab = windowDic.value(numbered("tab", t));
            if (tab.typeId() != QMetaType::QVariantMap)
                break;
            // A missing or textual tab type reads as 0, which differs from the folder type 4, so
            // such a tab is not mistaken for a folder.
            if (layoutInteger(tab.toMap().value(settings::kTabType)) == kFolderTabType)
                found = FolderPane{windowDic, tab.toMap()};
        }
    }
    if (windowCount)
        *windowCount = count;
    return found;
}

// The position is the raw setting, not yet reduced to a side. The palettes are filled for a Group
// alone, and their order becomes the tab order.
struct Placement {
    enum Kind { Tool, Align, Document, Group };
    Kind kind;
    int priority;
    int position;
    QStringList palettes;
};

// Values of the POSITION section. For palette groups a value outside these four counts as top.
constexpr int kTop = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kBottom = 4;
constexpr double kStripHeight = 210;
constexpr double kSideContentWidth = 264 + 5;

} // namespace

// Despite its name, rows is the number of buttons side by side: it multiplies the width and
// divides the height. For 14 buttons, a column height of 476 and a setting of 2, the size is 34 *
// 2 + 8 = 76 by 476 / 2 + 20 = 258.
ButtonPalette buttonPalette(const QVariantMap& settings, const char* section, const char* key, int buttons,
                            QSizeF singleRow, double columnHeight)
{
    ButtonPalette palette{singleRow, 0};
    const QVariant sectionValue = settings.value(QLatin1String(section));
    // A missing section leaves buttonCountWidth at 0, while a present one gives at least 1.
    if (!sectionValue.isValid())
        return palette;
    // The lower bound of 1 also keeps the remainder and the division below from dividing by zero.
    const int rows = std::max(1, foundation::intValue(sectionValue.toMap().value(QLatin1String(key))));
    if (buttons % rows == 0)
        palette.size = QSizeF(34.0 * rows + 8, columnHeight / rows + 20);
    palette.buttonCountWidth = rows;
    return palette;
}

std::optional<double> layoutNumber(const QVariant& value)
{
    if (!foundation::isNumber(value) || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

qint64 layoutInteger(const QVariant& value)
{
    // Integers skip the detour through double, which holds whole numbers exactly only up to 2^53.
    // Larger ones would come back changed.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    return wholeNumber(layoutNumber(value).value_or(0));
}

std::optional<QVariantMap> usableWindowsInfo(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap record = stored.toMap();
    // A record without a version reads as 0 and is refused. Version 5 is refused too, and 6 is the
    // lowest accepted.
    if (layoutInteger(record.value(settings::kLayoutVersion)) <= kMinimumUsableLayoutVersion)
        return std::nullopt;
    return record;
}

double getThumbnailSizeRate(const QString& size)
{
    // The comparison is case-sensitive, unlike that of palette names: "s" gives 1.0.
    if (size == QLatin1String("S"))
        return 0.8;
    if (size == QLatin1String("L"))
        return 1.2;
    return 1.0;
}

QRectF layoutArea(const std::optional<QRectF>& visibleFrame, const std::optional<QRectF>& propertyWindowFrame)
{
    const QRectF visible = visibleFrame.value_or(QRectF());
    // With y pointing up, the y of a frame is its bottom edge. A visible frame starting at 50 and
    // a property window at 700 leave a height of 650.
    const double propertyBottom = propertyWindowFrame ? propertyWindowFrame->y() : 0;
    return QRectF(visible.x(), visible.y(), visible.width(), propertyBottom - visible.y());
}

QVariantMap getDockingWindowDictionary(const QStringList& paletteNames, const QRectF& initRect, qint64 uniqNo,
                                       const QVariantMap& thumbSizeDic)
{
    QVariantMap window{{settings::kSelectedIndex, qint64(0)}, {settings::kUniqNo, uniqNo}};
    putFrame(window, initRect);
    qint64 number = 0;
    for (const QString& name : paletteNames) {
        const PaletteTab* tab = paletteTab(name);
        // The number rises only for known names, so an unknown one leaves no gap: BOX, an unknown
        // name and PAGE become tab1 and tab2. A gap would hide the later tabs from findFolderPane.
        if (!tab)
            continue;
        window.insert(
            numbered("tab", ++number),
            QVariantMap{{settings::kTabPath, tab->path()},
                        {settings::kTabThumbSizeRate, getThumbnailSizeRate(byName(thumbSizeDic, name).toString())},
                        {settings::kTabType, tab->tabType}});
    }
    return window;
}

QVariantMap makeInitialWindowInfo(const QVariantMap& systemSettings, const QRectF& area, double scrollerWidth)
{
    const QVariantMap positions = systemSettings.value(QStringLiteral("POSITION")).toMap();
    const QVariantMap priorities = systemSettings.value(QStringLiteral("PRIORITY")).toMap();
    const QVariantMap thumbSizes = systemSettings.value(QStringLiteral("THUMB_SIZE")).toMap();
    const auto priorityOf = [&](const QString& name) { return foundation::intValue(byName(priorities, name)); };
    const auto positionOf = [&](const QString& name) { return foundation::intValue(byName(positions, name)); };

    QStringList names;
    for (const PaletteTab& tab : kPaletteTabs)
        names.append(QLatin1String(tab.name));
    // The sort must be stable: palettes with equal priority, such as those without a setting, keep
    // the order of the table.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return priorityOf(a) < priorityOf(b); });

    // One palette window per side, named after its first (highest-priority) palette.
    std::vector<Placement> groups;
    const auto sideOf
        = [](int position) { return position == kLeft || position == kRight || position == kBottom ? position : kTop; };
    for (const QString& name : names) {
        const int side = sideOf(positionOf(name));
        // Sides are compared rather than raw positions, so palettes with positions 0 and 1 share
        // the top window.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Placement& g) { return sideOf(g.position) == side; });
        // The names are already sorted, so the first palette of a side has its lowest priority
        // number, and the whole window takes that place in the order.
        if (group == groups.end())
            groups.push_back(Placement{Placement::Group, priorityOf(name), positionOf(name), {name}});
        else
            group->palettes.append(name);
    }

    std::vector<Placement> placements = {
        {Placement::Tool, priorityOf(QStringLiteral("TOOLBAR")), positionOf(QStringLiteral("TOOLBAR")), {}},
        {Placement::Align, priorityOf(QStringLiteral("ALIGN")), positionOf(QStringLiteral("ALIGN")), {}},
        {Placement::Document, priorityOf(QStringLiteral("DOCUMENT")), positionOf(QStringLiteral("DOCUMENT")), {}},
    };
    placements.insert(placements.end(), groups.begin(), groups.end());
    // Of entries with one priority the page windows come last: they take the
    // area the palettes leave, not the area the palettes are then put over.
    std::stable_sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        // false sorts before true, so at priority 2 a palette group precedes the document. A
        // document with priority 1 still precedes a group with priority 2.
        return std::pair(a.priority, a.kind == Placement::Document) < std::pair(b.priority, b.kind == Placement::Document);
    });

    // The single-column sizes agree with the formula in buttonPalette for one button per row: 34 +
    // 8 = 42 wide, and 476 + 20 = 496 or 442 + 20 = 462 high.
    const ButtonPalette tool = buttonPalette(systemSettings, "TOOLBAR", "TOOLBAR_LINE", 14, QSizeF(42, 496), 476);
    const ButtonPalette align = buttonPalette(systemSettings, "ALIGN", "ALIGN_LINE", 13, QSizeF(42, 462), 442);
    // Cut to a whole number here, so that the stored width is also the width taken from the
    // remaining space. A scroller width of 15 gives 15 + 269 = 284.
    const double sideWidth = std::trunc(scrollerWidth + kSideContentWidth);

    QVariantMap toolWindow;
    QVariantMap alignWindow;
    QVariantMap documentWindow;
    QVariantMap dockingWindow;
    // These four values are the space still free. Each palette window takes its frame from them
    // and then shrinks them for the entries that follow.
    double x = area.x();
    double y = area.y();
    double width = area.width();
    double height = area.height();
    qint64 windowNumber = 1;

    for (const Placement& entry : placements) {
        bool stop = false;
        switch (entry.kind) {
        case Placement::Tool:
        case Placement::Align: {
            const ButtonPalette& palette = entry.kind == Placement::Tool ? tool : align;
            const QSizeF size = palette.size;
            // The default is the bottom left corner of the free space, which the bottom position
            // keeps. As y points up, adding the height difference moves a palette to the top: 650
            // free and 496 needed shift it up by 154.
            QPointF origin(x, y);
            if (entry.position == kRight)
                origin = QPointF(x + width - size.width(), y + height - size.height());
            else if (entry.position == kTop || entry.position == kLeft)
                origin = QPointF(x, y + height - size.height());
            QVariantMap& record = entry.kind == Placement::Tool ? toolWindow : alignWindow;
            putFrame(record, QRectF(origin, size));
            record.insert(settings::kVisible, qint64(1));
            record.insert(settings::kButtonCountWidth, palette.buttonCountWidth);
            stop = width - size.width() <= 0;
            if (!stop) {
                x += size.width();
                width -= size.width();
            }
            break;
        }
        case Placement::Document: {
            QVariantMap rect;
            // The document takes the free space without reducing it, so palette windows sorted
            // after it are laid over its frame.
            putFrame(rect, QRectF(x, y, width, height));
            documentWindow.insert(settings::kWindowRect, rect);
            break;
        }
        case Placement::Group: {
            QRectF frame;
            switch (sideOf(entry.position)) {
            case kTop:
                // The strip is cut from the upper end, so y stays and only the height shrinks: of
                // 650, the strip covers the top 210 and 440 remain below it.
                frame = QRectF(x, y + height - kStripHeight, width, kStripHeight);
                stop = height - kStripHeight == 0;
                if (!stop)
                    height -= kStripHeight;
                break;
            case kLeft:
                frame = QRectF(x, y, sideWidth, height);
                stop = width - sideWidth <= 0;
                if (!stop) {
                    x += sideWidth;
                    width -= sideWidth;
                }
                break;
            case kRight:
                // Cutting from the right leaves x alone, whereas the left case has to move x past
                // the window as well.
                frame = QRectF(x + width - sideWidth, y, sideWidth, height);
                stop = width - sideWidth <= 0;
                if (!stop)
                    width -= sideWidth;
                break;
            default:
                frame = QRectF(x, y, width, kStripHeight);
                stop = height - kStripHeight == 0;
                if (!stop) {
                    y += kStripHeight;
                    height -= kStripHeight;
                }
                break;
            }
            // The key number and uniqNo are the same value, and it rises only when a window is
            // written, so the keys run from win1 without gaps.
            dockingWindow.insert(numbered("win", windowNumber),
                                 getDockingWindowDictionary(entry.palettes, frame, windowNumber, thumbSizes));
            ++windowNumber;
            break;
        }
        }
        // The breaks inside the switch leave only the switch, so the walk is ended here. The
        // current entry is already recorded, and entries after it get no frame: their maps stay
        // empty or their win key is absent.
        if (stop)
            break;
    }

    const auto flag = [&](const char* section, const char* key) {
        return foundation::boolValue(systemSettings.value(QLatin1String(section)).toMap().value(QLatin1String(key)));
    };
    return QVariantMap{
        {settings::kDockingWindow, dockingWindow},
        {settings::kDocumentWindow, documentWindow},
        {settings::kToolWindow, toolWindow},
        {settings::kAlignWindow, alignWindow},
        {settings::kPaletteFix, flag("PANE_FIXED", "FIXED")},
        {settings::kIsDisplayFolderReference, flag("SHOW", "FOLDER_REFERENCE")},
    };
}

bool checkFolderPaneExists(const std::optional<QVariantMap>& layout, qint64* windowCount)
{
    return findFolderPane(layout, windowCount).has_value();
}

std::optional<QVariantMap> getFolderPaneTabDic(const std::optional<QVariantMap>& layout)
{
    if (const auto pane = findFolderPane(layout, nullptr))
        return pane->tab;
    return std::nullopt;
}

QRectF getDockingWindowRectWithFolderPane(const std::optional<QVariantMap>& layout)
{
    const auto pane = findFolderPane(layout, nullptr);
    if (!pane)
        return QRectF();
    // A missing or malformed frame value counts as 0, so a zero rectangle can also come from a
    // folder window stored without a frame.
    const auto value = [&](const QString& key) { return layoutNumber(pane->window.value(key)).value_or(0); };
    return QRectF(value(settings::kFrameX), value(settings::kFrameY), value(settings::kFrameWidth),
                  value(settings::kFrameHeight));
}

QRectF freeDisplaySpaceFrame(const QRectF& area, const QList<QRectF>& paletteFrames)
{
    QRectF r = area;
    // Each cut works on the result of the one before, so the order of the frames can change the
    // outcome.
    for (const QRectF& p : paletteFrames) {
        // Rectangles that merely share an edge do not intersect, so a palette beside the remaining
        // space costs nothing.
        if (!r.intersects(p))
            continue;
        // Cuts along the axis that keeps more room. In an area of 1400 by 800, a 280 by 800 side
        // window compares 1120 with 0 and is cut in width, while a 1400 by 210 strip compares 0
        // with 590 and is cut in height.
        if (r.width() - p.width() > r.height() - p.height()) {
            const double left = p.x() - r.x();
            const double right = (r.x() + r.width()) - (p.x() + p.width());
            // If the palette spans the remaining width, neither side has room and r stays as it
            // is, rather than becoming empty or negative.
            if (left > 0 || right > 0)
                r = right > left ? QRectF(p.x() + p.width(), r.y(), right, r.height())
                                 : QRectF(r.x(), r.y(), left, r.height());
        } else {
            // With y up, bottom is the room below the palette and top the room above it. A strip
            // at y 590 with height 210 in an area 800 high leaves 590 below and 0 above, so the
            // lower part is kept.
            const double bottom = p.y() - r.y();
            const double top = (r.y() + r.height()) - (p.y() + p.height());
            if (bottom > 0 || top > 0)
                r = top > bottom ? QRectF(r.x(), p.y() + p.height(), r.width(), top)
                                 : QRectF(r.x(), r.y(), r.width(), bottom);
        }
    }
    return r;
}

} // namespace settings
