/*
 * Carries out a text box's style changes, property dictionary and handle resizing. A setter that
 * affects the layout stores its value, has adjustTextAreaAfterStyleChanged fit the box using the
 * alignment and direction the old box had, and marks a redraw; a colour change skips the fitting.
 * setAttributes and setAttribute convert incoming values and route them through those same
 * setters. During a handle drag resizeObject stores the frame directly, and setRect holds back the
 * fitting until endHandringTracker.
 */
#include "model/objects/TKRTextObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "model/objects/FontFaces.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/ObjectsTextEditor.h"
#include "model/objects/ResizeEdges.h"

#include <algorithm>
#include <cmath>

const QString TKRTextObject::kClassName = QStringLiteral("TKRTextObject");

namespace {

// Sizes and letter spacing from a dictionary are clamped, never refused; a
// value that is no number counts as the minimum.
float clampedFloat(const QVariant& value, float minimum, float maximum)
{
    const float v = foundation::floatValue(value);
    // Negated so that NaN, which fails every comparison, ends up at the minimum; a plain v <
    // minimum would let it through to std::min, which would return it. For point sizes 3 becomes 6
    // and 500 becomes 400.
    if (!(v >= minimum))
        return minimum;
    return std::min(v, maximum);
}

constexpr float kMinPointSize = 6;
constexpr float kMaxPointSize = 400;
constexpr float kMinKerning = -20;
constexpr float kMaxKerning = 20;

} // namespace

TKRTextObject::TKRTextObject()
    : m_fontFamily(objects::defaultFontFaceName())
{
}

float TKRTextObject::validPointSize(const QVariant& value) { return clampedFloat(value, kMinPointSize, kMaxPointSize); }

// A copy is never open in an editor: only the object the editor was opened
// for hides its text while editing.
TKRTextObject::TKRTextObject(const TKRTextObject& source)
    : TKRBaseObject(source)
    , m_firstEditing(source.m_firstEditing)
    , m_fontFamily(source.m_fontFamily)
    , m_fontPointSize(source.m_fontPointSize)
    , m_verticalText(source.m_verticalText)
    , m_textColor(source.m_textColor)
    , m_textColorRGB(source.m_textColorRGB)
    , m_bold(source.m_bold)
    , m_italic(source.m_italic)
    , m_underLine(source.m_underLine)
    , m_kerning(source.m_kerning)
    , m_align(source.m_align)
    , m_isEqualSpacing(source.m_isEqualSpacing)
    , m_isUsedBold(source.m_isUsedBold)
    , m_isUsedItalic(source.m_isUsedItalic)
    , m_dispRatio(source.m_dispRatio)
    , m_fontPointSizeFor800DPI(source.m_fontPointSizeFor800DPI)
    , m_fontPointSizeForEdit(source.m_fontPointSizeForEdit)
{
}

std::shared_ptr<TKRBaseObject> TKRTextObject::copy() const
{
    // The copy constructor leaves out m_textStorage, so the text has to be handed over here, by
    // whichever setter suits the state.
    std::shared_ptr<TKRTextObject> c(new TKRTextObject(*this));
    // A text never drawn has no fitted size yet: its frame is kept as it is.
    if (m_dispRatio == 0)
        c->setTextNotCalc(m_textStorage);
    else
        c->setText(m_textStorage);
    return c;
}

// ---- text and sizes ----

void TKRTextObject::setText(const QString& text)
{
    m_textStorage = text;
    if (!text.isEmpty())
        m_firstEditing = false;
    // Neither alignment nor direction changed, so the current values also serve as the old ones.
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
    markRedraw();
}

void TKRTextObject::setTextNotCalc(const QString& text)
{
    m_textStorage = text;
    markRedraw();
}

void TKRTextObject::setFontPointSizeFor1stEdit(double editSize, double realPoint, double for800Dpi)
{
    m_fontPointSizeForEdit = editSize;
    m_fontPointSize = realPoint;
    m_fontPointSizeFor800DPI = for800Dpi;
    markRedraw();
}

double TKRTextObject::pointSizeFor800DpiSize(double fontSize800Dpi, double paperRatio)
{
    // The ratio is view points per micrometre, and 25.4 x 1000 is the micrometres in an inch. With
    // a ratio of 0.002, a size of 100 gives 0.002 x 100 / 800 x 25400 = 6.35 points. The casts
    // round the intermediate results to float, so a round trip through fontSizeFor800Dpi may
    // differ in the last digits.
    return double(float(double(float(double(float(paperRatio * fontSize800Dpi / 800.0)) * 25.4)) * 1000.0));
}

double TKRTextObject::fontSizeFor800Dpi(double pointSize, double paperRatio)
{
    // Also catches NaN. The -1 is the same value m_fontPointSizeFor800DPI holds before it is set.
    if (!(paperRatio > 0))
        return -1;
    // The inverse of pointSizeFor800DpiSize: 6.35 points at a ratio of 0.002 give 800 x 6.35 /
    // 0.002 = 2540000, then 2540, then 100.
    const float q = float(float(800.0 * pointSize) / float(paperRatio));
    return double(q) / 1000.0 / 25.4;
}

// ---- faces ----

TKRTextObject::Traits TKRTextObject::fontTraits(const QString& fontName, bool isOwn)
{
    Traits t;
    getFontTraits(fontName, isOwn, &t.bold, &t.italic, &t.boldItalic);
    return t;
}

// Collects what the named face alone (isOwn) or its whole family offers. Bold and italic may come
// from different members, but bold-italic needs one member with both: a family of regular, bold
// and italic answers true, true, false. The output pointers may be null; the others are written on
// every path, as false when no family is found.
bool TKRTextObject::getFontTraits(const QString& fontName, bool isOwn, bool* hasBold, bool* hasItaric,
                                  bool* hasBoldItaric)
{
    bool bold = false;
    bool italic = false;
    bool boldItalic = false;
    const auto answer = [&](bool result) {
        if (hasBold)
            *hasBold = bold;
        if (hasItaric)
            *hasItaric = italic;
        if (hasBoldItaric)
            *hasBoldItaric = boldItalic;
        return result;
    };
    const QList<objects::FontFace> members = objects::fontFamilyMembers(fontName);
    if (members.isEmpty())
        return answer(false);
    for (const objects::FontFace& m : members) {
        if (isOwn && m.name != fontName)
            continue;
        const bool b = m.traits & objects::kBoldFontMask;
        const bool i = m.traits & objects::kItalicFontMask;
        bold = bold || b;
        italic = italic || i;
        boldItalic = boldItalic || (b && i);
        if (isOwn)
            break;
    }
    return answer(true);
}

bool TKRTextObject::changeTextFont(const QString& fontName)
{
    // Checked before anything is stored, so a refused name leaves the object unchanged.
    if (fontName.isEmpty() || !objects::fontFaceNamed(fontName))
        return false;
    const Traits own = fontTraits(fontName, true);
    const Traits fam = fontTraits(fontName, false);
    m_bold = own.bold;
    m_italic = own.italic;
    m_isUsedBold = true;
    m_isUsedItalic = true;
    // With a bold-italic member, each flag is cleared only for the style the chosen face already
    // has: a bold face gets bold false and italic true. Without one, both are cleared, unless the
    // face is plain and the family has both a bold and an italic. A plain face in a family of
    // regular and bold thus ends with both false.
    if (fam.boldItalic) {
        if (own.bold && fam.bold)
            m_isUsedBold = false;
        if (own.italic && fam.italic)
            m_isUsedItalic = false;
    } else {
        m_isUsedBold = false;
        m_isUsedItalic = false;
        if (!own.bold && !own.italic && fam.bold && fam.italic) {
            m_isUsedBold = true;
            m_isUsedItalic = true;
        }
    }
    m_fontFamily = fontName;
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText, m_isEqualSpacing, true);
    markRedraw();
    return true;
}

bool TKRTextObject::changeTextFontPoint(double pointSize)
{
    if (!(pointSize > 0) || !std::isfinite(pointSize))
        return false;
    // A size never set (or read as 0 from an archive) has nothing to scale from.
    if (m_fontPointSize > 0 && std::isfinite(m_fontPointSize)) {
        // Taken before m_fontPointSize is overwritten, so the other two sizes keep their
        // proportion to it: from 14 to 21 points the factor is 1.5, and an 800-dpi size of 200
        // becomes 300. An unset -1 stays negative.
        const double factor = pointSize / m_fontPointSize;
        m_fontPointSizeFor800DPI *= factor;
        m_fontPointSizeForEdit *= factor;
    }
    m_fontPointSize = pointSize;
    // The letter spacing is passed on unchanged; the call is made for the box fitting and the
    // redraw mark it brings.
    return changeTextKerning(m_kerning);
}

bool TKRTextObject::changeTextColor(const ColorRGB& color)
{
    m_textColorRGB = color;
    // The colour has no part in the text's measurements, so the box is not adjusted.
    m_textColor = TKRUtils::colorWithColorSpace(m_bookColorSpace, color);
    markRedraw();
    return true;
}

bool TKRTextObject::changeTextBold(bool bold)
{
    m_bold = bold;
    keepStylesTheFaceOffers(true);
    return true;
}

bool TKRTextObject::changeTextItalic(bool italic)
{
    m_italic = italic;
    keepStylesTheFaceOffers(false);
    return true;
}

void TKRTextObject::keepStylesTheFaceOffers(bool boldWasSet)
{
    if (m_bold || m_italic) {
        const Traits own = fontTraits(m_fontFamily, true);
        const Traits fam = fontTraits(m_fontFamily, false);
        const bool boldItalic = own.boldItalic || fam.boldItalic;
        // The references let one body serve both requests: set is the style just changed, other
        // the one that gives way.
        bool& set = boldWasSet ? m_bold : m_italic;
        bool& other = boldWasSet ? m_italic : m_bold;
        const bool offersSet = boldWasSet ? own.bold || fam.bold : own.italic || fam.italic;
        // In a family with a bold and an italic but no bold-italic, asking for bold while italic
        // is on clears italic. Where only a bold-italic member exists, a single request stays.
        // Switching a style off leaves set false, so the remaining style is not checked again.
        if (m_bold && m_italic) {
            if (!boldItalic)
                other = false;
        } else if (set && !offersSet && !boldItalic) {
            set = false;
        }
    }
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
    markRedraw();
}

bool TKRTextObject::changeTextUnderline(bool underline)
{
    m_underLine = underline;
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
    markRedraw();
    return true;
}

bool TKRTextObject::changeTextKerning(double kerning)
{
    // Stored as given: the limits of -20 and 20 are applied by the attribute setters, not here.
    m_kerning = kerning;
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText, m_isEqualSpacing, true);
    markRedraw();
    return true;
}

bool TKRTextObject::changeTextDirection(bool vertical)
{
    const bool oldVertical = m_verticalText;
    m_verticalText = vertical;
    // Gets the old direction, since the box still lies as it did before the change and its anchor
    // is found from that.
    adjustTextAreaAfterStyleChanged(m_align, oldVertical, m_isEqualSpacing, true);
    markRedraw();
    return true;
}

bool TKRTextObject::changeTextAlignment(qint64 align, bool isEqualSpacing)
{
    // An open editor is told as well, as it shows the text while the object itself does not.
    if (m_editing && m_editedTextView)
        m_editedTextView->changeAlignment(align);
    const qint64 oldAlign = m_align;
    const bool oldEqualSpacing = m_isEqualSpacing;
    m_align = align;
    m_isEqualSpacing = isEqualSpacing;
    // The old pair describes the box as it stands. Fitting to the text is requested only when
    // equal spacing is off, because with it the box keeps its length and the letter spacing gives
    // way.
    adjustTextAreaAfterStyleChanged(oldAlign, m_verticalText, oldEqualSpacing, !isEqualSpacing);
    markRedraw();
    return true;
}

// Ignores the version number and can only switch styles off, never on. The box is not refitted
// here; only a redraw is marked.
void TKRTextObject::changeCurrentObjectDataFromVersion(int)
{
    if (!m_bold && !m_italic)
        return;
    const Traits own = fontTraits(m_fontFamily, true);
    const Traits fam = fontTraits(m_fontFamily, false);
    bool keepBold = false;
    bool keepItalic = false;
    // When the face itself carries a style, a single request is judged by that face alone: italic
    // on a bold face is dropped even if the family has an italic member. With both requests on,
    // the family counts too.
    if (own.bold || own.italic || own.boldItalic) {
        if (m_bold && m_italic) {
            keepBold = own.bold || own.boldItalic || fam.bold;
            keepItalic = own.italic || own.boldItalic || fam.italic;
        } else {
            keepBold = own.bold;
            keepItalic = own.italic;
        }
    } else {
        // A plain face is judged by its family. With both requests on and only a bold member
        // beside it, bold stays and italic goes.
        if (m_bold && m_italic) {
            keepBold = fam.bold || fam.boldItalic;
            keepItalic = fam.italic || fam.boldItalic;
        } else {
            keepBold = fam.bold;
            keepItalic = fam.italic;
        }
    }
    m_bold = m_bold && keepBold;
    m_italic = m_italic && keepItalic;
    markRedraw();
}

// ---- the base's operations ----

std::shared_ptr<ImageEffect> TKRTextObject::imageEffect() const { return std::make_shared<ImageEffect>(); }

QVariantMap TKRTextObject::attributes() const
{
    QVariantMap a = TKRBaseObject::attributes();
    a.insert(objects::kAppMenuFontFamily, m_fontFamily);
    a.insert(objects::kAppMenuColorRGB, QVariant::fromValue(m_textColorRGB));
    a.insert(objects::kAppMenuFontSize, m_fontPointSize);
    a.insert(objects::kAppMenuVerticalText, m_verticalText);
    a.insert(objects::kAppMenuBoldText, m_bold);
    a.insert(objects::kAppMenuItalicText, m_italic);
    a.insert(objects::kAppMenuUnderLineText, m_underLine);
    a.insert(objects::kAppMenuUnderKerning, m_kerning);
    a.insert(objects::kAppMenuTextAlign, m_align);
    a.insert(objects::kAppMenuEqualSpacing, m_isEqualSpacing);
    a.insert(objects::kAppMenuIsUsedBold, m_isUsedBold);
    a.insert(objects::kAppMenuIsUsedItalic, m_isUsedItalic);
    return a;
}

// Keys that are absent yield invalid values and are skipped, so a partial dictionary changes just
// what it names. The font goes before bold and italic because changeTextFont resets both from the
// new face; in reverse order it would wipe the requests. If both are asked for and no bold-italic
// exists, italic wins, being applied last.
void TKRTextObject::setAttributes(const QVariantMap& attributes)
{
    TKRBaseObject::setAttributes(attributes);
    if (const QVariant v = attributes.value(objects::kAppMenuFontFamily); v.isValid())
        changeTextFont(v.toString());
    if (const QVariant v = attributes.value(objects::kAppMenuColorRGB); v.metaType() == QMetaType::fromType<ColorRGB>())
        changeTextColor(v.value<ColorRGB>());
    if (const QVariant v = attributes.value(objects::kAppMenuFontSize); v.isValid())
        changeTextFontPoint(validPointSize(v));
    if (const QVariant v = attributes.value(objects::kAppMenuVerticalText); v.isValid())
        changeTextDirection(foundation::boolValue(v));
    if (const QVariant v = attributes.value(objects::kAppMenuBoldText); v.isValid())
        changeTextBold(foundation::boolValue(v));
    if (const QVariant v = attributes.value(objects::kAppMenuItalicText); v.isValid())
        changeTextItalic(foundation::boolValue(v));
    if (const QVariant v = attributes.value(objects::kAppMenuUnderLineText); v.isValid())
        changeTextUnderline(foundation::boolValue(v));
    if (const QVariant v = attributes.value(objects::kAppMenuUnderKerning); v.isValid())
        changeTextKerning(clampedFloat(v, kMinKerning, kMaxKerning));
    // Alignment and equal spacing are applied in one call and only when both are present; one
    // alone is ignored.
    const QVariant align = attributes.value(objects::kAppMenuTextAlign);
    const QVariant equalSpacing = attributes.value(objects::kAppMenuEqualSpacing);
    if (align.isValid() && equalSpacing.isValid())
        changeTextAlignment(foundation::integerValue(align), foundation::boolValue(equalSpacing));
}

void TKRTextObject::setAttribute(const QVariant& value, const QString& forKey)
{
    TKRBaseObject::setAttribute(value, forKey);
    // An invalid value stops here, after the base has had its turn, so it cannot be converted into
    // a style setting.
    if (!value.isValid())
        return;
    if (forKey == objects::kAppMenuFontFamily) {
        changeTextFont(value.toString());
    } else if (forKey == objects::kAppMenuColorRGB) {
        if (value.metaType() == QMetaType::fromType<ColorRGB>())
            changeTextColor(value.value<ColorRGB>());
    } else if (forKey == objects::kAppMenuFontSize) {
        changeTextFontPoint(validPointSize(value));
    } else if (forKey == objects::kAppMenuVerticalText) {
        changeTextDirection(foundation::boolValue(value));
    } else if (forKey == objects::kAppMenuBoldText) {
        changeTextBold(foundation::boolValue(value));
    } else if (forKey == objects::kAppMenuItalicText) {
        changeTextItalic(foundation::boolValue(value));
    } else if (forKey == objects::kAppMenuUnderLineText) {
        changeTextUnderline(foundation::boolValue(value));
    } else if (forKey == objects::kAppMenuUnderKerning) {
        changeTextKerning(clampedFloat(value, kMinKerning, kMaxKerning));
    } else if (forKey == objects::kAppMenuTextAlign) {
        // Under this key the value is a map holding both settings, as attribute() returns it,
        // whereas setAttributes expects two separate top-level entries.
        const QVariantMap map = value.toMap();
        changeTextAlignment(foundation::integerValue(map.value(objects::kTextAlignAlignKey)),
                            foundation::boolValue(map.value(objects::kTextAlignEqualSpacingKey)));
    }
}

QVariant TKRTextObject::attribute(const QString& key) const
{
    if (key == objects::kAppMenuFontFamily)
        return m_fontFamily;
    if (key == objects::kAppMenuColorRGB)
        return QVariant::fromValue(m_textColorRGB);
    if (key == objects::kAppMenuFontSize)
        return m_fontPointSize;
    if (key == objects::kAppMenuVerticalText)
        return m_verticalText;
    if (key == objects::kAppMenuBoldText)
        return m_bold;
    if (key == objects::kAppMenuItalicText)
        return m_italic;
    if (key == objects::kAppMenuUnderLineText)
        return m_underLine;
    if (key == objects::kAppMenuUnderKerning)
        return m_kerning;
    if (key == objects::kAppMenuTextAlign)
        return QVariantMap{{objects::kTextAlignAlignKey, m_align}, {objects::kTextAlignEqualSpacingKey, m_isEqualSpacing}};
    return TKRBaseObject::attribute(key);
}

void TKRTextObject::changeColorSpace(const platform::ColorSpaceRef& colorSpace)
{
    // Must come before the base call: m_bookColorSpace is passed as the space the triple is
    // converted from, so it still has to be the old one.
    m_textColorRGB = TKRUtils::colorRgbWithColorSpace(colorSpace, m_textColorRGB, m_bookColorSpace);
    TKRBaseObject::changeColorSpace(colorSpace);
}

void TKRTextObject::setRect(const QRectF& rect)
{
    TKRBaseObject::setRect(rect);
    // -1 means no handle is being dragged. During a drag the fitting would pull the box back to
    // the text with each move.
    if (m_handringTrackerNumber == -1)
        adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
}

void TKRTextObject::endHandringTracker()
{
    TKRBaseObject::endHandringTracker();
    // Makes up for the fitting setRect and resizeObject left out during the drag.
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
}

void TKRTextObject::resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                 const QPointF& moveValueToCenter)
{
    // The handle number is mapped once and used for the minimum size as well, so both work on the
    // same edges. Judging by the tests below, 1 and 3 are the top corners, 6 and 8 the bottom
    // ones, with 1 and 6 on the left.
    const int handle = reverceTrackerPoint(byResizeClip);
    QRectF frame = objects::resizedEdges(m_RectResizeStart, delta, handle, modifyFlags, draggDirIsH)
                       .frame(moveValueToCenter);

    // Never smaller than the text at 6 points (with equal spacing: at its size,
    // squeezed to the tightest letter spacing).
    double size = m_fontPointSize > 0 ? m_fontPointSizeFor800DPI * 6 / m_fontPointSize : 0;
    double kerning = m_kerning;
    if (m_isEqualSpacing) {
        size = m_fontPointSizeFor800DPI;
        kerning = -30;
    }
    objects::TextStyle style = rawStyle(size);
    style.kerning = kerning;
    const objects::TextFrameSetter setter = objects::TextFrameSetter::create(m_textStorage, style, false, {});
    const QSizeF minimum800 = getStringSize(setter, m_verticalText, size, kerning, m_isEqualSpacing, {}, m_textStorage);
    // At 800 dpi a pixel is 25400 / 800 = 31.75 micrometres, so 80 pixels require 2540
    // micrometres.
    const double minWidth = TKRUtils::convertMicroMUnitFrom(foundation::Pixel, minimum800.width(), 800);
    const double minHeight = TKRUtils::convertMicroMUnitFrom(foundation::Pixel, minimum800.height(), 800);

    // Per axis: a handle on the near side keeps the far edge (or stops at the
    // start's far edge once it crossed it); one on the far side keeps the near
    // edge, or ends the frame at the start's near edge once it crossed that.
    const auto atLeast = [](double near, double length, double startNear, double startFar, bool nearSide,
                            bool farSide, double minimum) {
        // Take a start from 0 to 100 and a minimum of 20. A left handle leaving 95 with length 5
        // moves near to 80, so the far edge stays at 100; once near reaches 100 it is held there.
        // A right handle that crossed to -10 sets near to -20, so the frame ends at 0.
        if (!(length < minimum))
            return std::pair(near, length);
        if (nearSide)
            near = near >= startFar ? startFar : near + length - minimum;
        else if (farSide && near < startNear)
            near = startNear - minimum;
        return std::pair(near, minimum);
    };
    const QRectF& start = m_RectResizeStart;
    // Each axis is held to its minimum separately, so a narrow but tall frame is widened and keeps
    // its height.
    const auto [x, width] = atLeast(frame.x(), frame.width(), start.left(), start.right(), handle == 1 || handle == 6,
                                    handle == 3 || handle == 8, minWidth);
    const auto [y, height] = atLeast(frame.y(), frame.height(), start.top(), start.bottom(),
                                     handle == 1 || handle == 3, handle == 6 || handle == 8, minHeight);
    frame = QRectF(x, y, width, height);
    // The draws fit the font to the frame; the end of the drag re-lays it out.
    m_Rect = frame;
    markRedraw();
}

void TKRTextObject::drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                                bool isDrawTracker)
{
    if (m_editing)
        return;
    TKRBaseObject::drawTracker(painter, viewFrame, isActive, isInGroup, isDrawTracker);
}

void TKRTextObject::makeTrackerPaths(const QRectF& viewFrame)
{
    // The base has to run first, as it builds the paths that are then emptied; the other way round
    // the edge handles would return.
    TKRBaseObject::makeTrackerPaths(viewFrame);
    for (int edge : {2, 4, 5, 7})
        m_trackerPaths[size_t(edge)] = QPainterPath();
}
