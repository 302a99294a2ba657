/*
 * Saves a text object to a keyed archive and rebuilds it from one. Both directions handle the base
 * object first, and the reader looks values up by the keys the writer used, so a key renamed on
 * one side must be renamed on the other. Reading also bounds the point size and kerning and drops
 * spacing entries it cannot use. Once the fields are filled, the restored values are passed
 * through the object's change setters.
 */
#include "model/objects/ObjectsArchive.h"
#include "model/objects/TKRTextObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Writer and reader share these keys for the entries of _equalSpacingArray; an entry whose text is
// not found under its key is dropped on reading.
const QString kTextKey = QStringLiteral("text");
const QString kKerningKey = QStringLiteral("kerning");


} // namespace

void TKRTextObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    TKRBaseObject::encodeWithCoder(coder);
    coder.encodeBool(QStringLiteral("_editing"), m_editing);
    coder.encodeBool(QStringLiteral("_firstEditing"), m_firstEditing);
    coder.encodeString(QStringLiteral("_textStorage"), m_textStorage);
    coder.encodeString(QStringLiteral("_fontFamily"), m_fontFamily);
    coder.encodeDouble(QStringLiteral("_fontPointSize"), m_fontPointSize);
    coder.encodeBool(QStringLiteral("_verticalText"), m_verticalText);
    objects::encodeColor(coder, QStringLiteral("_textColor"), m_textColor);
    // The colour gets an encoder of its own, tagged with the ColorRGB class name, which the reader
    // compares before it accepts the object.
    platform::ArchiveEncoder rgb(ColorRGB::archiveClassName());
    m_textColorRGB.encodeWithCoder(rgb);
    coder.encodeObject(QStringLiteral("_textColorRGB"), rgb);
    coder.encodeBool(QStringLiteral("_bold"), m_bold);
    coder.encodeBool(QStringLiteral("_italic"), m_italic);
    coder.encodeBool(QStringLiteral("_underLine"), m_underLine);
    coder.encodeDouble(QStringLiteral("_kerning"), m_kerning);
    coder.encodeInt64(QStringLiteral("_align"), m_align);
    coder.encodeDouble(QStringLiteral("_fontPointSizeFor800DPI"), m_fontPointSizeFor800DPI);
    coder.encodeDouble(QStringLiteral("_fontPointSizeForEdit"), m_fontPointSizeForEdit);
    // Stored as the integer 0 or 1 rather than a bool, because the reader fetches it with
    // decodeInt64.
    coder.encodeInt64(QStringLiteral("_isEqualSpacing"), m_isEqualSpacing ? 1 : 0);
    QVariantList list;
    for (const objects::EqualSpacingLine& line : m_equalSpacingArray)
        list.append(QVariantMap{{kTextKey, line.text}, {kKerningKey, double(line.kerning)}});
    coder.encodeValue(QStringLiteral("_equalSpacingArray"), list);
    coder.encodeBool(QStringLiteral("_isUsedBold"), m_isUsedBold);
    coder.encodeBool(QStringLiteral("_isUsedItalic"), m_isUsedItalic);
}

void TKRTextObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    TKRBaseObject::initWithCoder(coder);
    // Editing is open only in an editor of this run: a text archived while it
    // was edited comes back closed, and drawn.
    m_editing = false;
    m_firstEditing = coder.decodeBool(QStringLiteral("_firstEditing"));
    m_textStorage = coder.decodeString(QStringLiteral("_textStorage"));
    // The face is taken through its setter below: a face this machine lacks
    // leaves the default one.
    const QString fontFamily = coder.decodeString(QStringLiteral("_fontFamily"));
    // Sizes and spacing within the bounds the property window keeps them in.
    m_fontPointSize = std::clamp(double(coder.decodeFloat(QStringLiteral("_fontPointSize"))), 6.0, 400.0);
    m_verticalText = coder.decodeBool(QStringLiteral("_verticalText"));
    m_textColor = objects::decodeColor(coder, QStringLiteral("_textColor"));
    const auto rgb = coder.decodeObject(QStringLiteral("_textColorRGB"));
    // An absent object, or one of another class, gives a default ColorRGB.
    m_textColorRGB = rgb && rgb->className() == ColorRGB::archiveClassName() ? ColorRGB(*rgb) : ColorRGB();
    // Kept in locals as well as in the members, so that changeTextBold and changeTextItalic get
    // the archived values whatever the setters called before them do to the members.
    const bool bold = coder.decodeBool(QStringLiteral("_bold"));
    const bool italic = coder.decodeBool(QStringLiteral("_italic"));
    m_bold = bold;
    m_italic = italic;
    m_underLine = coder.decodeBool(QStringLiteral("_underLine"));
    m_kerning = std::clamp(double(coder.decodeFloat(QStringLiteral("_kerning"))), -20.0, 20.0);
    m_align = qint32(coder.decodeInt64(QStringLiteral("_align")));
    m_fontPointSizeFor800DPI = coder.decodeFloat(QStringLiteral("_fontPointSizeFor800DPI"));
    m_fontPointSizeForEdit = coder.decodeFloat(QStringLiteral("_fontPointSizeForEdit"));
    m_isEqualSpacing = coder.decodeInt64(QStringLiteral("_isEqualSpacing")) != 0;
    // The loop below only appends, so without this an object already in use would keep its old
    // entries.
    m_equalSpacingArray.clear();
    for (const QVariant& entry : coder.decodeValue(QStringLiteral("_equalSpacingArray")).toList()) {
        const QVariantMap map = entry.toMap();
        const QVariant text = map.value(kTextKey);
        // An entry that is not a map becomes an empty one and fails here for want of a text. A
        // number stored as the text is skipped too, not converted.
        if (text.typeId() != QMetaType::QString)
            continue;
        const double kerning = map.value(kKerningKey).toDouble();
        // The negated test also rejects NaN, which fails every comparison. A kerning of 1e39 is
        // beyond the float range and drops the entry, as the cast below would be undefined for it;
        // a missing kerning reads as 0 and passes.
        if (!(std::fabs(kerning) <= double(std::numeric_limits<float>::max())))
            continue;
        m_equalSpacingArray.append({text.toString(), float(kerning)});
    }
    m_isUsedBold = coder.decodeBool(QStringLiteral("_isUsedBold"));
    m_isUsedItalic = coder.decodeBool(QStringLiteral("_isUsedItalic"));

    // The derived data follows the fonts of this machine.
    changeTextFont(fontFamily);
    changeTextFontPoint(m_fontPointSize);
    changeTextColor(m_textColorRGB);
    changeTextBold(bold);
    changeTextItalic(italic);
    changeTextUnderline(m_underLine);
    changeTextKerning(m_kerning);
    changeTextDirection(m_verticalText);
    changeTextAlignment(m_align, m_isEqualSpacing);
}
