/*
 * Puts a watermark on the photos of a page list for the length of a save, and takes it off again.
 * Settings come from a section of the system settings, which also decides font, colours and the
 * size limit of the result. watermarkPhotos renders each eligible box into a cache file and points
 * the box at it, while WatermarkCopies remembers what the box had before. The caller then needs
 * restorePhotos, which finds boxes by the copy's path, and deleteCopies after that, because until
 * the restore the boxes still refer to the copies.
 */
#include "project/TemplateWatermark.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "settings/TKRSystemSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("TEMPLATE_SAVE");
const QString kAuto = QStringLiteral("auto");

// A number with a unit as a typed length is read: no sign, decimals allowed.
bool readValueAndUnit(const QString& text, double* value, QString* unit)
{
    return TKRUtils::getValueAndUnit(value, unit, text, false, true, false);
}

// Out-of-range values are pulled to the nearest end before the cast, so 300 gives 255 and -5 gives
// 0 instead of wrapping round.
quint16 channel(const QVariantMap& section, const char* key)
{
    return quint16(std::clamp(foundation::intValue(section.value(QLatin1String(key))), 0, 255));
}

} // namespace

namespace project {

// The limit applies only when both sides use the same kind of unit; a mix such as pixel and %
// leaves the photo's own size. With 25 % on both sides, a 4000 x 3000 photo is limited to 1000 x
// 750.
QSizeF WatermarkSettings::sizeLimit(const QSizeF& pixelSize) const
{
    QSizeF limit = pixelSize;
    if (widthUnit.compare(QLatin1String("pixel"), Qt::CaseInsensitive) == 0
        && heightUnit.compare(QLatin1String("pixel"), Qt::CaseInsensitive) == 0)
        limit = QSizeF(width, height);
    else if (widthUnit == QLatin1String("%") && heightUnit == QLatin1String("%"))
        limit = QSizeF(pixelSize.width() * width / 100.0, pixelSize.height() * height / 100.0);
    // Written as a negated test so that a NaN side also falls back. A photo 10 pixels wide at 5 %
    // would come to 0.5 and so keeps its full size.
    if (!(limit.width() >= 1 && limit.height() >= 1))
        return pixelSize;
    return limit;
}

WatermarkSettings watermarkSettingsFromSection(const QVariantMap& section, const QString& watermarkText)
{
    WatermarkSettings settings;

    const QVariant fontSize = section.value(QStringLiteral("TEXT_FONT_SIZE"));
    const QString fontSizeText = fontSize.toString();
    const bool automatic = !fontSize.isValid() || fontSizeText.compare(kAuto, Qt::CaseInsensitive) == 0
        || foundation::intValue(fontSizeText) <= 0;
    double size = 0;
    QString unit;
    // A percentage is stored as a ratio, so "5%" gives 0.05; with another unit the bare number
    // goes to fontSize. When the size is automatic neither field is set here.
    if (!automatic && readValueAndUnit(fontSizeText, &size, &unit)) {
        if (unit == QLatin1String("%"))
            settings.fontSizeRatio = size / 100.0;
        else
            settings.fontSize = size;
    }

    const QVariant fontName = section.value(QStringLiteral("TEXT_FONT_NAME"));
    const QString fontNameText = fontName.toString();
    // A configured font counts only if it is installed; otherwise the font is picked from the
    // watermark text itself.
    if (fontName.isValid() && fontNameText.compare(kAuto, Qt::CaseInsensitive) != 0
        && isInstalledFontFamily(fontNameText))
        settings.fontName = fontNameText;
    else
        settings.fontName = TKRUtils::fontNameForString(watermarkText);

    settings.textColor = {channel(section, "TEXT_COLOR_R"), channel(section, "TEXT_COLOR_G"),
                          channel(section, "TEXT_COLOR_B")};
    settings.edgeColor = {channel(section, "EDGE_COLOR_R"), channel(section, "EDGE_COLOR_G"),
                          channel(section, "EDGE_COLOR_B")};
    settings.edgeSize = foundation::intValue(section.value(QStringLiteral("EDGE_SIZE")));

    readValueAndUnit(section.value(QStringLiteral("JPEG_WIDTH")).toString(), &settings.width, &settings.widthUnit);
    readValueAndUnit(section.value(QStringLiteral("JPEG_HEIGHT")).toString(), &settings.height,
                     &settings.heightUnit);
    return settings;
}

WatermarkSettings readWatermarkSettings(const QString& watermarkText)
{
    const QVariantMap all = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    // A missing section yields an empty map, which makes the font size automatic and the font one
    // picked for the text.
    return watermarkSettingsFromSection(all.value(kSection).toMap(), watermarkText);
}

bool isInstalledFontFamily(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (QFontDatabase::families().contains(name))
        return true;
    // Qt lists each family once, in the user's language; fontconfig knows
    // every localised name a font carries.
    const QByteArray wanted = name.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // The empty pattern matches every font, and the object set restricts the result to family
    // names.
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* family = nullptr;
        // One font can carry several family names, so n runs until fontconfig reports no further
        // match. The string belongs to the font set and must not be used after the set is
        // destroyed.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            if (wanted == reinterpret_cast<const char*>(family)) {
                found = true;
                break;
            }
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

// With lockObjects set, locked boxes are watermarked as well; without it they are left alone.
bool isWatermarkTarget(const TKRBaseObject& object, bool lockObjects)
{
    if (object.objectType() != TKRBaseObject::BoxType || object.isDescription())
        return false;
    const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
    return box && box->hasImage() && (lockObjects || !box->isLocked());
}

WatermarkCopies watermarkPhotos(const QList<std::shared_ptr<TKRPageObject>>& pages, const WatermarkSettings& settings,
                                const QString& watermarkText, bool lockObjects)
{
    WatermarkCopies copies;
    for (const std::shared_ptr<TKRPageObject>& page : pages) {
        if (!page)
            continue;
        for (const auto& object : page->getObjectArray()) {
            if (!object || !isWatermarkTarget(*object, lockObjects))
                continue;
            auto* box = static_cast<TKRBoxObject*>(object.get());
            const QString copy = TKRUtils::cacheFilePath(QStringLiteral("png"));
            TKRUtils::makeDirectoryFromFilePath(copy);
            box->outputImage(copy, settings.sizeLimit(box->imageSizeReal()), watermarkText, settings.fontName,
                             settings.fontSize, settings.fontSizeRatio, settings.textColor, settings.edgeColor,
                             settings.edgeSize);
            // A box whose photo is gone already writes nothing; the writer
            // treats its missing photo as it does in any save.
            if (!QFileInfo(copy).isFile() && QFileInfo(box->imagePath()).isFile()) {
                // Photos swapped before this point stay swapped and are listed in the result, so
                // the caller has to restore them on failure too.
                copies.missingCopy = true;
                return copies;
            }
            // Recorded before the box is released and repointed, since these values are read from
            // the box itself.
            copies.photos.insert(copy, {box->imagePath(), box->imageSizeReal(), box->isEncodingBase64()});
            box->releaseWithoutMinimumInfo();
            box->setImagePath(copy, box->imageOriginalPath());
        }
    }
    return copies;
}

void restorePhotos(const QList<std::shared_ptr<TKRPageObject>>& pages, const WatermarkCopies& copies)
{
    if (copies.photos.isEmpty())
        return;
    for (const std::shared_ptr<TKRPageObject>& page : pages) {
        if (!page)
            continue;
        for (const auto& object : page->getObjectArray()) {
            auto* box = dynamic_cast<TKRBoxObject*>(object.get());
            if (!box)
                continue;
            // A box whose current path is not one of the copies was never swapped, or has been
            // restored already, and is left as it is.
            const auto found = copies.photos.constFind(box->imagePath());
            if (found == copies.photos.cend())
                continue;
            // The path the box had is put back as it was, not taken through
            // the image cache again.
            box->setImagePath(found->imagePath, box->imageOriginalPath(), found->imageSize, found->isEncoding, true);
        }
    }
}

void deleteCopies(const WatermarkCopies& copies)
{
    for (auto it = copies.photos.cbegin(); it != copies.photos.cend(); ++it)
        QFile::remove(it.key());
}

} // namespace project
