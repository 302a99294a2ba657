#pragma once

#include "foundation/RGBColor.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

class TKRBaseObject;
class TKRPageObject;

// Templates carry the book's photos as watermarked copies: every chosen photo
// box is pointed at a PNG copy with the watermark text while the file is
// written, and given its own photo back afterwards. Whole-book templates and
// single-page templates share these steps.
namespace project {

// How the copies are drawn, from the "TEMPLATE_SAVE" section of the system
// settings file. That file is editable: every value falls back instead of
// failing the save.
struct WatermarkSettings {
    // Points; -1 for the automatic size, which is fontSizeRatio of the box's
    // share of the width.
    double fontSize = -1;
    double fontSizeRatio = 1.0;
    QString fontName;
    RGBColor textColor;
    RGBColor edgeColor;
    double edgeSize = 0;
    // The size limit of the copies as read, number and unit ("pixel" or "%").
    double width = 0;
    QString widthUnit;
    double height = 0;
    QString heightUnit;

    // The largest size of the copy of a photo of that pixel size: the two
    // numbers when both units are pixels, the photo scaled by each number when
    // both are percentages, else the photo's own size. A limit below one pixel
    // either way would ask for an empty image and is the photo's size too.
    QSizeF sizeLimit(const QSizeF& pixelSize) const;
};

// Reads the settings from a section (key -> text). The font for the text is
// the system's pick for watermarkText unless the section names an installed
// family.
WatermarkSettings watermarkSettingsFromSection(const QVariantMap& section, const QString& watermarkText);
// The same from the system settings as they stand now.
WatermarkSettings readWatermarkSettings(const QString& watermarkText);

// Whether the name is that of an installed font family, also in a language
// other than the one Qt lists it in.
bool isInstalledFontFamily(const QString& name);

// A photo box with a photo, not a description object, and unlocked unless
// locked boxes are marked too.
bool isWatermarkTarget(const TKRBaseObject& object, bool lockObjects);

// What a box showed before it was pointed at its copy.
struct WatermarkedPhoto {
    QString imagePath;
    QSizeF imageSize;
    bool isEncoding = false;
};

// The copies made for one save, each under its own path.
struct WatermarkCopies {
    QHash<QString, WatermarkedPhoto> photos;
    // A copy was not written although the box's own photo is there: the file
    // would hold an empty picture in its place, so the save must fail.
    bool missingCopy = false;
};

// Writes a watermarked copy of every target box's photo into the cache folder
// and points the box at it, pages in order and objects in stacking order. Stops
// at the first copy that is missing although its photo exists.
WatermarkCopies watermarkPhotos(const QList<std::shared_ptr<TKRPageObject>>& pages, const WatermarkSettings& settings,
                                const QString& watermarkText, bool lockObjects);
// Points every box that shows one of the copies at its own photo again,
// keeping its current original path.
void restorePhotos(const QList<std::shared_ptr<TKRPageObject>>& pages, const WatermarkCopies& copies);
// Removes the copy files.
void deleteCopies(const WatermarkCopies& copies);

} // namespace project
