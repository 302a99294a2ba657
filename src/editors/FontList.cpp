/*
 * Builds the list of fonts one face at a time, writing a marker to the user defaults before a face
 * is handled and clearing it once the face is listed. fontListMarkedInvalid reads that marker
 * back, and fontListPreviewFont finds the size of each preview. The marker must be written before
 * whileMarked or any measuring touches the face.
 */
#include "editors/FontList.h"

#include "platform/UserDefaults.h"
#include "settings/TKRConfigurationData.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QVariantMap>

#include <algorithm>

namespace editors {

namespace {

const QString kFontListMarkerKey = QStringLiteral("FontCombobox");
const QString kFontListInvalidKey = QStringLiteral("Invalid");
const QString kFontListErrorNameKey = QStringLiteral("ErrorFontName");

constexpr int kFontListProbePoints = 12;
constexpr int kFontListLargestPreviewPoints = 11;

// Written twice per face: a crash of the process must find it, a crash of the
// machine need not, so the write does not wait for the disk.
void writeFontListMarker(const QVariantMap& marker)
{
    platform::UserDefaults::standard().setValueUnsynced(kFontListMarkerKey, marker);
}

QFont fontListFaceFont(const objects::FontFace& face, int points)
{
    // The face is looked up at 12 points whatever size is wanted; only the finished font is then
    // resized.
    QFont font = objects::qtFontForFace(face, kFontListProbePoints);
    font.setPointSize(points);
    return font;
}

} // namespace

bool fontListMarkedInvalid()
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kFontCombobox, TKRConfigurationData::FontComboboxKey::Invalid);
}

std::optional<QFont> fontListPreviewFont(const objects::FontFace& face, double heightLimit)
{
    for (int points = kFontListLargestPreviewPoints; points > 0; --points) {
        const QFont font = fontListFaceFont(face, points);
        const QFontMetricsF metrics(font);
        // The larger of the two is doubled rather than the two added: an ascent of 10 and a
        // descent of 3 need a height of 20, not 13.
        if (2.0 * std::max(metrics.ascent(), metrics.descent()) <= heightLimit)
            return font;
    }
    return std::nullopt;
}

FontList buildFontList(double previewHeightLimit, bool withPreviews, const QList<objects::FontFace>& faces,
                       const std::function<void(const objects::FontFace&)>& whileMarked)
{
    FontList list;
    const QString defaultName = objects::defaultFontFaceName();
    bool markerSet = false;
    for (const objects::FontFace& face : faces) {
        if (face.name.isEmpty() || face.name.startsWith(QLatin1Char('.')) || face.family.isEmpty())
            continue;
        const QString displayName = face.displayName;
        QVariantMap marker{{kFontListInvalidKey, true}};
        if (!displayName.isEmpty())
            marker.insert(kFontListErrorNameKey, displayName);
        writeFontListMarker(marker);
        markerSet = true;
        // Leaving here keeps the marker set; the next face overwrites it, or the check after the
        // loop clears it.
        if (displayName.isEmpty())
            continue;
        if (whileMarked)
            whileMarked(face);
        FontListItem item{face.name, displayName, std::nullopt};
        if (withPreviews) {
            item.preview = fontListPreviewFont(face, previewHeightLimit);
            if (!item.preview)
                continue;
        }
        // The size before the append is the index the item is about to get: with three items
        // listed, the default face becomes index 3.
        if (face.name == defaultName)
            list.defaultIndex = int(list.items.size());
        list.items.append(item);
        writeFontListMarker({{kFontListInvalidKey, false}});
        markerSet = false;
    }
    // A face left out without a crash must not pass for one at the next start.
    if (markerSet)
        writeFontListMarker({{kFontListInvalidKey, false}});
    return list;
}

} // namespace editors
