/*
 * Converts a copy buffer between typed structures and a QVariantMap, in both directions. Free
 * objects and group members go through the same two helpers, which spread each entry over three
 * parallel lists and join the lists again by position. Reading takes values by exact type, and a
 * missing or mistyped one becomes a default or drops its entry. Effects are cloned both when
 * stored and when read, so the dictionary and the decorated objects share none.
 */
#include "model/book/CopyDictionary.h"

#include "model/book/BookKeys.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <algorithm>
#include <optional>

namespace {

// Compares the exact stored type first because QVariant::value would convert: an int 5 asked for
// as QString gives nullopt here, not "5". A missing key yields an invalid QVariant, which fails
// the same test.
template <class T>
std::optional<T> valueOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

QVariantList listOf(const QVariantMap& dictionary, const QString& key)
{
    return valueOf<QVariantList>(dictionary.value(key)).value_or(QVariantList());
}

// A list index stored as any integer type; negative ones count as missing.
std::optional<qint64> indexOf(const QVariant& value)
{
    // Long and LongLong are distinct meta types even where both have 64 bits, so each is listed. A
    // double such as 3.0 is not accepted as an index.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: {
        bool ok = false;
        const qint64 index = value.toLongLong(&ok);
        if (ok && index >= 0)
            return index;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Position i in the three lists describes one object, so a bad value drops the whole entry and
// later entries keep their own partners.
QList<book::CopiedObject> readEntries(const QVariantMap& dictionary, const QString& objectsKey,
                                      const QString& rectsKey, const QString& indexesKey)
{
    const QVariantList objects = listOf(dictionary, objectsKey);
    const QVariantList rects = listOf(dictionary, rectsKey);
    const QVariantList indexes = listOf(dictionary, indexesKey);
    // The shortest list sets the limit: sizes 3, 3 and 2 give at most two entries, and at(i) stays
    // in range for all three.
    const qsizetype count = std::min({objects.size(), rects.size(), indexes.size()});
    QList<book::CopiedObject> entries;
    for (qsizetype i = 0; i < count; ++i) {
        const auto object = valueOf<std::shared_ptr<TKRBaseObject>>(objects.at(i));
        const auto rect = valueOf<QRectF>(rects.at(i));
        const auto index = indexOf(indexes.at(i));
        // The first test checks the stored type, the second rejects a stored null pointer.
        if (object && *object && rect && index)
            entries.append({*object, *rect, *index});
    }
    return entries;
}

// Appends to all three lists for each entry, which keeps them equally long. Without entries, empty
// lists are still inserted and replace those of an earlier copy.
void writeEntries(const QList<book::CopiedObject>& entries, QVariantMap& dictionary, const QString& objectsKey,
                  const QString& rectsKey, const QString& indexesKey)
{
    QVariantList objects;
    QVariantList rects;
    QVariantList indexes;
    for (const book::CopiedObject& entry : entries) {
        // The static type stored is the shared pointer to TKRBaseObject, exactly what readEntries
        // asks for; a pointer to a derived class would be refused there.
        objects.append(QVariant::fromValue(entry.object));
        rects.append(entry.pixelRect);
        indexes.append(qulonglong(entry.zorder));
    }
    dictionary.insert(objectsKey, objects);
    dictionary.insert(rectsKey, rects);
    dictionary.insert(indexesKey, indexes);
}

} // namespace

book::CopyContents book::readCopyContents(const QVariantMap& dictionary)
{
    CopyContents contents;
    contents.objects = readEntries(dictionary, kCopyArray, kRectArray, kZorderArray);
    contents.members = readEntries(dictionary, kContainCopyArray, kContainRectOldArray, kContainZorderOldArray);
    for (const QVariant& value : listOf(dictionary, kCopyGroupArray)) {
        const auto group = valueOf<std::shared_ptr<TKRGroupObject>>(value);
        if (group && *group)
            contents.groups.append(*group);
    }
    return contents;
}

// Replaces only the seven list keys, so decoration already in the dictionary stays.
void book::writeCopyContents(const CopyContents& contents, QVariantMap& dictionary)
{
    writeEntries(contents.objects, dictionary, kCopyArray, kRectArray, kZorderArray);
    writeEntries(contents.members, dictionary, kContainCopyArray, kContainRectOldArray, kContainZorderOldArray);
    QVariantList groups;
    for (const std::shared_ptr<TKRGroupObject>& group : contents.groups)
        groups.append(QVariant::fromValue(group));
    dictionary.insert(kCopyGroupArray, groups);
}

// Accepts an effect held by value or by shared pointer and always allocates a new one, so changing
// the result leaves the stored effect as it was.
std::shared_ptr<ImageEffect> book::copiedImageEffect(const QVariant& value)
{
    if (const auto effect = valueOf<ImageEffect>(value))
        return std::make_shared<ImageEffect>(*effect);
    if (const auto shared = valueOf<std::shared_ptr<ImageEffect>>(value); shared && *shared)
        return std::make_shared<ImageEffect>(**shared);
    return nullptr;
}

std::optional<book::CopiedDecoration> book::readCopiedDecoration(const QVariantMap& dictionary)
{
    CopiedDecoration decoration;
    decoration.effect = copiedImageEffect(dictionary.value(kCopyImageEffect));
    // The effect decides whether there is a decoration at all: without one, stored border and
    // stencil values are not read.
    if (!decoration.effect)
        return std::nullopt;
    const auto text = [](const QVariantMap& map, const QString& key) {
        return valueOf<QString>(map.value(key)).value_or(QString());
    };
    // A missing inner dictionary becomes an empty map, so the lookups below need no special case
    // and end in their defaults.
    const QVariantMap sloppy = valueOf<QVariantMap>(dictionary.value(kSloppyDic)).value_or(QVariantMap());
    decoration.sloppyPath = text(sloppy, kSloppyImagePath);
    decoration.sloppyOriginalPath = text(sloppy, kSloppyImageOriginalPath);
    decoration.sloppyColor = valueOf<ColorRGB>(sloppy.value(kSloppyColor)).value_or(ColorRGB::blackColorRGB());
    const QVariantMap stencil = valueOf<QVariantMap>(dictionary.value(kStencilDic)).value_or(QVariantMap());
    decoration.stencilPath = text(stencil, kStencilImagePath);
    decoration.stencilOriginalPath = text(stencil, kStencilImageOriginalPath);
    return decoration;
}

void book::writeCopiedDecoration(const TKRBaseObject& object, QVariantMap& dictionary)
{
    const int type = object.objectType();
    if (type != TKRBaseObject::BoxType && type != TKRBaseObject::IllustType)
        return;
    // Without an effect no key is written, and an entry already under that key remains.
    if (const std::shared_ptr<ImageEffect> effect = object.imageEffect())
        dictionary.insert(kCopyImageEffect, QVariant::fromValue(std::make_shared<ImageEffect>(*effect)));
    // The photo values need both the type code and the class to match; an illustration has stored
    // its effect by now and stops here.
    const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
    if (type != TKRBaseObject::BoxType || !box)
        return;

    // Each dictionary ends at the first value the box does not have.
    QVariantMap sloppy;
    if (box->isAppliedSloppyBorder()) {
        sloppy.insert(kSloppyColor, QVariant::fromValue(box->sloppyColor()));
        sloppy.insert(kSloppyImagePath, box->sloppyImagePath());
        if (!box->sloppyImageOriginalPath().isEmpty())
            sloppy.insert(kSloppyImageOriginalPath, box->sloppyImageOriginalPath());
    }
    QVariantMap stencil;
    if (box->isAppliedStencil()) {
        stencil.insert(kStencilImagePath, box->stencilImagePath());
        if (!box->stencilImageOriginalPath().isEmpty())
            stencil.insert(kStencilImageOriginalPath, box->stencilImageOriginalPath());
    }
    // Stored even when empty, which clears the border and stencil of an earlier copy in the same
    // dictionary.
    dictionary.insert(kSloppyDic, sloppy);
    dictionary.insert(kStencilDic, stencil);
}

QRectF book::copyPixelRect(const QRectF& micrometres, double dpi)
{
    const auto pixels = [dpi](double value) {
        // The narrowing to float is part of the result, so doing it all in double could shift a
        // frame slightly. For 25400 micrometres at 300 dpi: 7620000, then 7620, then 300 pixels.
        const float scaled = float(value * dpi);
        return double(scaled / 1000.0f) / 25.4;
    };
    return QRectF(pixels(micrometres.x()), pixels(micrometres.y()), pixels(micrometres.width()),
                  pixels(micrometres.height()));
}
