#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The arithmetic of the remembered window layout: the initial layout built from
// the system settings and the screen, the queries on a layout record's palette
// windows, and the screen space left for page windows. Frames are screen
// rectangles with the origin at the bottom left of the main screen, y up, so that
// stored records keep their meaning; the window code converts at its boundary.
namespace settings {

// The layout record's version written by this application; a stored record is
// used only when its version is above kMinimumUsableLayoutVersion.
constexpr qint64 kWindowsInfoVersion = 6;
constexpr qint64 kMinimumUsableLayoutVersion = 5;
// The palette tab type of a folder.
constexpr qint64 kFolderTabType = 4;

// A number of a stored record: numbers and booleans count, anything else (also
// a text, or a value that is not finite) is missing.
std::optional<double> layoutNumber(const QVariant& value);
// The same cut to a whole number; 0 when missing.
qint64 layoutInteger(const QVariant& value);

// A stored "windowsInfo" when it is a dictionary of a usable version.
std::optional<QVariantMap> usableWindowsInfo(const QVariant& stored);

// The size of a palette of square 34-point buttons and its buttons per row, read
// from a section and key of the system settings: a count that does not divide
// the button count keeps singleRow, the one-column size.
struct ButtonPalette {
    QSizeF size;
    qint64 buttonCountWidth = 0;
};
ButtonPalette buttonPalette(const QVariantMap& settings, const char* section, const char* key, int buttons,
                            QSizeF singleRow, double columnHeight);

// "S" 0.8, "M" 1.0, "L" 1.2, anything else 1.0.
double getThumbnailSizeRate(const QString& size);

// The area the floating windows are laid out in: the main screen's visible frame
// from its bottom up to the property window's bottom edge. A missing screen or
// property window counts as zero values.
QRectF layoutArea(const std::optional<QRectF>& visibleFrame, const std::optional<QRectF>& propertyWindowFrame);

// The initial layout for the system settings in the area; scrollerWidth is the
// width of a regular scroll bar, which side palette windows make room for.
QVariantMap makeInitialWindowInfo(const QVariantMap& systemSettings, const QRectF& area, double scrollerWidth);

// One palette window of the initial layout: its frame, uniqNo and one tab per
// palette name (names compared ignoring case), each tab's thumbnail size rate
// taken from thumbSizeDic (the THUMB_SIZE section).
QVariantMap getDockingWindowDictionary(const QStringList& paletteNames, const QRectF& initRect, qint64 uniqNo,
                                       const QVariantMap& thumbSizeDic);

// Whether a palette window of the layout holds a folder tab; windowCount (when
// given) receives the number of palette windows, and is left alone when the
// layout or its "dockingWindow" is missing.
bool checkFolderPaneExists(const std::optional<QVariantMap>& layout, qint64* windowCount);
// A copy of the first folder tab of the layout.
std::optional<QVariantMap> getFolderPaneTabDic(const std::optional<QVariantMap>& layout);
// The frame of the first palette window holding a folder tab; the zero rectangle when none does.
QRectF getDockingWindowRectWithFolderPane(const std::optional<QVariantMap>& layout);

// The part of area left for page windows after cutting it clear of each palette
// window frame in turn (the larger remaining side is kept).
QRectF freeDisplaySpaceFrame(const QRectF& area, const QList<QRectF>& paletteFrames);

} // namespace settings
