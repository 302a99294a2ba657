/*
 * Turns the tag and text events of a page's XML into the fields of one CTKRXmlPageData. Flags set
 * by start tags and cleared by end tags say which element is open, and a section's end tag closes
 * that section for good. Embedded images are not collected in memory: the text of their chunks
 * flows from characters into a Base64FileDecoder made for a cache file, and the image's end tag
 * finishes it. The payload mode, decided once if it is still open, steers where the images come
 * from. The event type is read at construction, so it must be set earlier.
 */
#include "project/TKRXmlPageDataParserDelegate.h"

#include "foundation/TKRBase64.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "project/CProject.h"
#include "project/EngineUtil.h"
#include "project/XmlImageFiles.h"
#include "project/XmlPageVocabulary.h"

#include <cmath>
#include <new>
#include <optional>
#include <type_traits>

using namespace project;

namespace {

// Format versions that changed how images are stored.
constexpr quint8 kVersionLock = 2;         // objects carry their lock
// Below 17 the whole Base64 text of a board or decoration stands in its value attribute; from 17
// on it follows in chunk elements, announced by a split count.
constexpr quint8 kVersionSplitBoard = 17;  // boards and decorations in chunks
// Below 23 a linked value is used as a path just as it stands; from 23 on it goes through
// linkedImagePath.
constexpr quint8 kPageVersionRootLinks = 23;   // linked images relative to the user root

QString pageQtText(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A missing and an empty attribute look the same here. Code that has to tell them apart calls
// XmlAttribute::find itself.
std::string_view pageAttribute(XmlAttributes attributes, std::string_view name)
{
    return XmlAttribute::find(attributes, name).value_or(std::string_view());
}

// Returns an owned copy, so a stored value does not depend on how long the parser keeps the
// attribute's text.
std::string text(XmlAttributes attributes, std::string_view name)
{
    return std::string(pageAttribute(attributes, name));
}

qint64 pageInteger(std::string_view text)
{
    return foundation::integerValue(pageQtText(text));
}

qint64 pageInteger(XmlAttributes attributes, std::string_view name)
{
    return pageInteger(pageAttribute(attributes, name));
}

// A value that is no finite number reads as 0, as a missing one does.
double real(XmlAttributes attributes, std::string_view name)
{
    const double value = foundation::doubleValue(pageQtText(pageAttribute(attributes, name)));
    // Keeps infinities and NaN out of the rectangles, points and angles built from these values.
    return std::isfinite(value) ? value : 0;
}

// Flags are "true" or anything else; a flag the element leaves out takes the
// value given.
bool flag(XmlAttributes attributes, std::string_view name, bool absent)
{
    const auto value = XmlAttribute::find(attributes, name);
    // The default applies only to a missing attribute. One that is present but empty, or spelled
    // in another case, is false even when absent is true.
    return value ? *value == pagexml::kTrue : absent;
}

// "template" of a payload; one that does not say takes the caller's default.
bool templateFlag(XmlAttributes attributes, bool templateDefault)
{
    return flag(attributes, pagexml::kTemplate, templateDefault);
}

// "description" and "lock" were once written as "YES" or numbers too.
bool looseFlag(XmlAttributes attributes, std::string_view name)
{
    return foundation::boolValue(pageQtText(pageAttribute(attributes, name)));
}

// A keyword attribute compared with a word; an absent one matches.
bool keywordIs(XmlAttributes attributes, std::string_view name, std::string_view word)
{
    const auto value = XmlAttribute::find(attributes, name);
    return !value || *value == word;
}

// A colour attribute: six hexadecimal digits, red first, of either case; any
// other text reads as black.
quint32 attributeColor(XmlAttributes attributes, std::string_view name)
{
    const std::string_view value = pageAttribute(attributes, name);
    if (value.size() != 6)
        return 0;
    quint32 packed = 0;
    for (size_t i = 0; i < 6; i += 2) {
        const int high = TKRUtils::hexCharToValue(value[i]);
        const int low = TKRUtils::hexCharToValue(value[i + 1]);
        if (high < 0 || low < 0)
            return 0;
        // Gives each pair its own byte, the first one lowest: i is 0, 2, 4, so the shifts are 0,
        // 8, 16. For FF8000 the parts are 0xFF, 0x80 shifted to 0x8000, and 0, together 0x0080FF,
        // the order of a COLORREF.
        packed |= quint32(high * 16 + low) << (4 * i);
    }
    return packed;
}

// Compares the prefix only. What follows it is not read, so chunks join in the order in which the
// document brings them.
bool isChunk(std::string_view name)
{
    return name.starts_with(pagexml::kChunkPrefix);
}

// Appends a chunk; false when there was no room for it.
template <class Holder>
bool appendChunk(Holder& joined, const QByteArray& chunk)
{
    try {
        // Chosen at compile time: a list keeps the chunks apart, any other holder joins them into
        // one text.
        if constexpr (std::is_same_v<Holder, QByteArrayList>)
            joined.append(chunk);
        else
            joined.append(chunk.constData(), chunk.size());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Hands a finished chunk's text to its holder, unless the holder already lost
// one; a chunk that cannot be stored marks the holder and drops its text.
template <class Holder>
void storeChunk(std::optional<QByteArray>& chunk, Holder& joined, bool& failed)
{
    // An empty optional means that the chunk's text was lost. Once failed is set nothing more is
    // appended, so a holder never ends up with a text that has a gap in the middle; the part
    // already joined is released.
    if (!failed && (!chunk || !appendChunk(joined, *chunk))) {
        failed = true;
        joined = Holder();
    }
    chunk.reset();
}

std::string lineFeeds(const QByteArray& text)
{
    // Older writers escaped line breaks as the four characters \r\n.
    QByteArray replaced = text;
    // Matches the four written characters, not a real line break. A text of six characters, a\r\nb
    // as written, becomes three: a, a line feed and b.
    replaced.replace("\\r\\n", "\n");
    return replaced.toStdString();
}

} // namespace

// Copies the static event type once, so a later change does not alter a parse under way. The page
// data is held by reference and must outlive this object.
TKRXmlPageDataParserDelegate::TKRXmlPageDataParserDelegate(CTKRXmlPageData& xmlPageData)
    : m_xmlPageData(xmlPageData), m_eventType(CProject::m_nEventType.load())
{
}

// Asks about the album that receives the page, not about the file being read. When a project is
// opened, or a page copied, it is false, and so it is without an album instance.
bool TKRXmlPageDataParserDelegate::albumInLinkMode() const
{
    if (m_eventType != CProject::kEventLoadPageFile && m_eventType != CProject::kEventDefaultPage)
        return false;
    const ObjectsAlbumServices* album = ObjectsAlbumServices::instance();
    return album && album->saveMode() == kModeLinked;
}

// A template's images are embedded whatever the payload mode says, even while that is still -1.
// Callers that depend on the mode have to decide it first.
bool TKRXmlPageDataParserDelegate::embedded(bool isTemplate) const
{
    return m_xmlPageData.payloadMode == kModeSingleFile || m_xmlPageData.payloadMode == kModePageSplit || isTemplate;
}

// Tells which image an opening chunk belongs to. startChunk stores the answer and endChunk
// compares it with the holder of the end tag, so a chunk that closes in another place than it
// opened does not count as whole.
TKRXmlPageDataParserDelegate::ChunkHolder TKRXmlPageDataParserDelegate::chunkHolderNow() const
{
    // The order in which the end tags' code looks at the holders.
    if (m_readingObject && m_curObjData
        && (m_curObjData->type == TTKRObjectData::kIllustration || m_curObjData->type == TTKRObjectData::kPhotoBox))
        return ChunkHolder::Picture;
    if (m_readingSloppyBorder || m_readingMask)
        return ChunkHolder::Decoration;
    if (m_eventType == CProject::kEventOpenProject && m_readingOrganizerData)
        return ChunkHolder::Organizer;
    if (m_readingBoardData)
        return ChunkHolder::Board;
    return ChunkHolder::None;
}

// Lends the decoder without giving up ownership. Null means that there is nothing to decode into,
// and characters then drops the text, except for an organizer's, which it keeps as a path.
foundation::Base64FileDecoder* TKRXmlPageDataParserDelegate::decoderOf(ChunkHolder holder) const
{
    switch (holder) {
    case ChunkHolder::Picture:
        return m_pictDecoder.get();
    case ChunkHolder::Board:
        return m_boardDecoder.get();
    case ChunkHolder::Decoration:
        return m_pictInfo ? m_pictInfoDecoder.get() : nullptr;
    case ChunkHolder::Organizer:
        return m_organizer ? m_organizerDecoder.get() : nullptr;
    case ChunkHolder::None:
        break;
    }
    return nullptr;
}

void TKRXmlPageDataParserDelegate::startChunk()
{
    m_readingDivisionValue = true;
    // A fresh, empty buffer is needed even when a decoder takes the text: characters ignores text
    // while there is no buffer, and endChunk reads a missing one as lost text.
    m_tempValueStr.emplace();
    m_chunkOpen = true;
    m_chunkHolder = chunkHolderNow();
}

// Gives up an image after a damaged chunk. Dropping the decoder makes characters discard the text
// of the image's further chunks and keeps the end tag from finishing the file; the mark on the
// holder records the failure.
void TKRXmlPageDataParserDelegate::failHolder(ChunkHolder holder)
{
    switch (holder) {
    case ChunkHolder::Picture:
        m_pictDecoder.reset();
        if (m_curObjData)
            m_curObjData->pict.chunkFailed = true;
        break;
    case ChunkHolder::Board:
        m_boardDecoder.reset();
        m_boardFailed = true;
        break;
    case ChunkHolder::Decoration:
        m_pictInfoDecoder.reset();
        m_pictInfoFailed = true;
        break;
    case ChunkHolder::Organizer:
        m_organizerDecoder.reset();
        if (m_organizer) {
            m_organizer->failed = true;
            m_organizer->base64Text = QByteArray();
        }
        break;
    case ChunkHolder::None:
        break;
    }
}

bool TKRXmlPageDataParserDelegate::endChunk(ChunkHolder holder)
{
    // A chunk is whole only if no other start tag came inside it, it closes in the holder that
    // opened it, and its buffer was not lost for want of memory.
    bool whole = m_chunkOpen && m_chunkHolder == holder && m_tempValueStr;
    // An embedded organizer whose decoder was dropped after a failure comes here too. Its failed
    // mark is already set, so storeChunk discards the text instead of taking Base64 for a path.
    if (holder == ChunkHolder::Organizer && m_organizer && !m_organizerDecoder) {
        // A linked or packaged organizer photo's chunks are its path.
        storeChunk(m_tempValueStr, m_organizer->base64Text, m_organizer->failed);
        whole = !m_organizer->failed;
    } else if (!whole) {
        failHolder(holder);
    }
    m_chunkOpen = false;
    m_tempValueStr.reset();
    return whole;
}

void TKRXmlPageDataParserDelegate::decidePayloadMode(std::string_view formatType)
{
    // The first holder to get here decides, and later ones change nothing. Only packaged or single
    // file can result, so linked and page-split modes must be set before the parse.
    if (m_xmlPageData.payloadMode == -1)
        m_xmlPageData.payloadMode = formatType == pagexml::kFormatFilePath ? kModePackaged : kModeSingleFile;
}

// A board's or a page decoration's "format-type"; a page copy's decide nothing.
void TKRXmlPageDataParserDelegate::decideByHolder(Attributes attributes)
{
    if (m_eventType != CProject::kEventPageCopy)
        decidePayloadMode(XmlAttribute::find(attributes, pagexml::kFormatType).value_or(pagexml::kFormatBase64));
}

// ---- Start tags ----

void TKRXmlPageDataParserDelegate::startElement(std::string_view name, Attributes attributes)
{
    // A chunk holds nothing but text, so a start tag inside it means that the image is damaged.
    // This comes first, before the new tag can open a chunk of its own.
    if (m_chunkOpen) {
        failHolder(m_chunkHolder);
        m_chunkOpen = false;
    }
    // The handlers are tried in turn and the first that takes the tag ends the search; the book,
    // page and board tags come before objects.
    bool handled = startHeader(name, attributes) || startWhiteBase(name, attributes);
    if (!handled && !m_readObjectSet && name == pagexml::kObject) {
        m_readingObject = true;
        // Clears what an earlier object may have left open, so that its effect sections and its
        // decoder cannot take this object's children.
        m_readingEffect = m_readingDropShadow = m_readingKeyLine = m_readingTone = m_readingChannelMixer = false;
        m_readingOverlay = m_readingTransparency = false;
        m_pictDecodePending = false;
        m_pictDecoder.reset();
        TTKRObjectData& object = m_curObjData.emplace();
        const auto type = XmlAttribute::find(attributes, pagexml::kType);
        // keywordIs is also true when the type is missing, so a missing type means a photo box,
        // and in the branches below type holds a value and may be dereferenced. An unknown word
        // leaves the type that TTKRObjectData starts with.
        if (keywordIs(attributes, pagexml::kType, pagexml::kTypeImage))
            object.type = TTKRObjectData::kPhotoBox;
        else if (*type == pagexml::kTypeRectangle)
            object.type = TTKRObjectData::kRectangle;
        else if (*type == pagexml::kTypeEllipse)
            object.type = TTKRObjectData::kEllipse;
        else if (*type == pagexml::kTypeLine)
            object.type = TTKRObjectData::kLine;
        else if (*type == pagexml::kTypeText)
            object.type = TTKRObjectData::kText;
        else if (*type == pagexml::kTypeIllust)
            object.type = TTKRObjectData::kIllustration;
        object.description = looseFlag(attributes, pagexml::kDescription);
        const double left = real(attributes, pagexml::kLeft);
        const double top = real(attributes, pagexml::kTop);
        const double width = real(attributes, pagexml::kRight) - left;
        const double height = real(attributes, pagexml::kBottom) - top;
        // Both edges are finite, but their difference can still overflow: 1e308 minus -1e308 is
        // infinite. Such a side becomes 0.
        object.rect = QRectF(left, top, std::isfinite(width) ? width : 0, std::isfinite(height) ? height : 0);
        object.rotate = real(attributes, pagexml::kRotate);
        // Files below version 2 give an unlocked object even if the attribute is there.
        object.lock = m_xmlPageData.version >= kVersionLock && looseFlag(attributes, pagexml::kLock);
        handled = true;
    }
    if (!handled && m_readingObject) {
        // Inside an object only the object's own children count.
        startObjectChild(name, attributes);
        handled = true;
    }
    if (!handled)
        handled = startGuideLines(name, attributes) || startPageDecoration(name, attributes);
    // Called whether or not the tag was taken above, because layout, organizer, proof and group
    // tags and the data of page decorations are recognised only there.
    startTail(name, attributes);
}

bool TKRXmlPageDataParserDelegate::startHeader(std::string_view name, Attributes attributes)
{
    CTKRXmlPageData& page = m_xmlPageData;
    // Only the first book tag counts, and only when a single page is read. When a project is
    // opened the tag is left to the handlers that follow.
    if (!m_readBookAttribute && name == pagexml::kBook
        && (m_eventType == CProject::kEventLoadPageFile || m_eventType == CProject::kEventPageCopy
            || m_eventType == CProject::kEventDefaultPage)) {
        page.bookFileID = text(attributes, pagexml::kFileID);
        page.bookInfo.bookType = text(attributes, pagexml::kBookType);
        page.bookInfo.size = text(attributes, pagexml::kSize);
        page.bookInfo.page = text(attributes, pagexml::kPageCode);
        page.bookInfo.finish = text(attributes, pagexml::kFinish);
        page.bookInfo.colorSpace = text(attributes, pagexml::kColorSpace);
        m_readBookAttribute = true;
        return true;
    }
    // The page's file ID has to be known before a proof tag arrives, since startTail copies it
    // into the proof record.
    if (!m_readPageAttribute && name == pagexml::kPage) {
        page.pageID = text(attributes, pagexml::kPageID);
        page.pageFileID = text(attributes, pagexml::kFileID);
        m_readPageAttribute = true;
        return true;
    }
    return false;
}

bool TKRXmlPageDataParserDelegate::startWhiteBase(std::string_view name, Attributes attributes)
{
    // Set by the section's end tag; from then on board, chunk and fill area tags are no longer
    // taken here.
    if (m_readWhiteBase)
        return false;
    if (name == pagexml::kBoard) {
        m_readingBoardData = true;
        readBoard(attributes);
        return true;
    }
    if (m_readingBoardData && isChunk(name)) {
        startChunk();
        return true;
    }
    if (name == pagexml::kFillArea) {
        m_xmlPageData.fillAreaColors.push_back(attributeColor(attributes, pagexml::kBkColor));
        return true;
    }
    return false;
}

// Needs an open object: startElement creates m_curObjData together with m_readingObject, and
// endObjectChild drops both. The order of the tests matters, since some names, such as the one for
// colour, also occur inside effects.
bool TKRXmlPageDataParserDelegate::startObjectChild(std::string_view name, Attributes attributes)
{
    TTKRObjectData& object = *m_curObjData;
    const qint64 type = object.type;
    const bool picture = type == TTKRObjectData::kIllustration || type == TTKRObjectData::kPhotoBox;
    const bool isText = type == TTKRObjectData::kText;
    TTKRPictData& pict = object.pict;

    if (picture && name == pagexml::kData) {
        readPicture(attributes);
    } else if (picture && isChunk(name)) {
        startChunk();
    } else if (isText && name == pagexml::kText) {
        m_readingTextValue = true;
        // Values written as element text work in three steps: the start tag raises a flag and
        // makes an empty buffer, characters appends to it, and endTextValue converts it and lowers
        // the flag.
        m_tempValueStr.emplace();
    } else if (picture && name == pagexml::kLocate) {
        pict.offset = QPointF(real(attributes, pagexml::kX), real(attributes, pagexml::kY));
        pict.imageRotate = real(attributes, pagexml::kRotate);
        pict.movable = flag(attributes, pagexml::kMovable, true);
        pict.magnification = real(attributes, pagexml::kMagnification);
        pict.offsetRotate = pageInteger(attributes, pagexml::kTop);
    } else if (isText && name == pagexml::kFont) {
        TTKRTextData& textData = object.textData;
        textData.fontName = text(attributes, pagexml::kName);
        textData.fontSize = pageInteger(attributes, pagexml::kSize);
        // A font tag that leaves out bold, italic or underline turns that style on, because the
        // default passed is true.
        textData.bold = flag(attributes, pagexml::kBold, true);
        textData.italic = flag(attributes, pagexml::kItalic, true);
        textData.underline = flag(attributes, pagexml::kUnderline, true);
    } else if (type == TTKRObjectData::kLine && name == pagexml::kLine) {
        TTKRLineData& line = object.lineData;
        line.begin = QPointF(real(attributes, pagexml::kBeginX), real(attributes, pagexml::kBeginY));
        line.end = QPointF(real(attributes, pagexml::kEndX), real(attributes, pagexml::kEndY));
        line.width = pageInteger(attributes, pagexml::kWidth);
    } else if (!picture && name == pagexml::kColor) {
        m_readingColor = true;
        m_tempValueStr.emplace();
    } else if (isText && name == pagexml::kKerning) {
        m_readingTextKerning = true;
        m_tempValueStr.emplace();
    } else if (isText && name == pagexml::kEqualSpacing) {
        m_readingTextEqualSpacing = true;
        m_tempValueStr.emplace();
    } else if (isText && name == pagexml::kTextType) {
        m_readingTextTextType = true;
        m_tempValueStr.emplace();
    } else if (isText && name == pagexml::kTextMode) {
        m_readingTextTextMode = true;
        m_tempValueStr.emplace();
    } else if (name == pagexml::kReverse) {
        const bool horizontal = flag(attributes, pagexml::kHorizontal, true);
        const bool vertical = flag(attributes, pagexml::kVertical, true);
        // Both directions are tested first, as either single test would also match then. A tag
        // with neither attribute reverses both ways.
        object.reverse = horizontal && vertical ? TTKRObjectData::kReverseBoth
            : horizontal                        ? TTKRObjectData::kReverseHorizontal
            : vertical                          ? TTKRObjectData::kReverseVertical
                                                : TTKRObjectData::kReverseNone;
    } else if (type == TTKRObjectData::kPhotoBox && pict.decorationKind == -1
               && (name == pagexml::kSloppyBorder || name == pagexml::kMask)) {
        // Reached only while the kind is still -1, so the first border or mask of a photo box
        // counts. Only an index and a path are kept here; decorations of the page, with their own
        // image, go through startPageDecoration.
        pict.decorationKind = name == pagexml::kSloppyBorder ? CTKRDecoration::kSloppyBorder : CTKRDecoration::kMask;
        pict.decorationIndex = pageInteger(attributes, pagexml::kIndex);
        pict.decorationOriginalPath = text(attributes, pagexml::kOriginalPath);
    } else if (!m_readingEffect && name == pagexml::kEffect) {
        m_readingEffect = true;
    } else if (m_readingEffect) {
        return startEffect(name, attributes);
    } else {
        return false;
    }
    return true;
}

bool TKRXmlPageDataParserDelegate::startEffect(std::string_view name, Attributes attributes)
{
    TTKRObjectData& object = *m_curObjData;
    // Generic because overlay and transparency have different parameter types with the same
    // gradation fields.
    const auto gradation = [&](auto& param) {
        param.gradation = flag(attributes, pagexml::kEnable, true) ? 1 : 0;
        param.angle = pageInteger(attributes, pagexml::kAngle);
        param.gradationApplication = pageInteger(attributes, pagexml::kApplication);
        param.fadeIn = pageInteger(attributes, pagexml::kFadeIn);
    };
    if (name == pagexml::kDropShadow) {
        m_readingDropShadow = true;
        object.dropShadow.enable = flag(attributes, pagexml::kEnable, true);
        DropShadowData& shadow = object.dropShadow.param;
        shadow.size = pageInteger(attributes, pagexml::kSize);
        shadow.length = pageInteger(attributes, pagexml::kLength);
        shadow.transparency = pageInteger(attributes, pagexml::kTransparency);
        shadow.diffusion = pageInteger(attributes, pagexml::kDiffusion);
        shadow.rotate = pageInteger(attributes, pagexml::kRotate);
    } else if (name == pagexml::kKeyLine) {
        m_readingKeyLine = true;
        object.keyLine.enable = flag(attributes, pagexml::kEnable, true);
        object.keyLine.param.color = attributeColor(attributes, pagexml::kColor);
        object.keyLine.param.width = pageInteger(attributes, pagexml::kWidth);
    } else if (name == pagexml::kTone) {
        m_readingTone = true;
        // The tone tag brings only the switch. The values follow in its colour and channel mixer
        // children, which are accepted while m_readingTone is set.
        object.effect.enable = flag(attributes, pagexml::kEnable, true);
    } else if (m_readingTone && name == pagexml::kColor) {
        EffectData& tone = object.effect.param;
        tone.exposure = pageInteger(attributes, pagexml::kExposure);
        tone.saturation = pageInteger(attributes, pagexml::kSaturation);
        tone.contrast = pageInteger(attributes, pagexml::kContrast);
        tone.sharpness = pageInteger(attributes, pagexml::kSharpness);
        tone.gamma = real(attributes, pagexml::kGamma);
        tone.luminance = pageInteger(attributes, pagexml::kLuminance);
        tone.hue = pageInteger(attributes, pagexml::kHue);
        tone.unify = flag(attributes, pagexml::kUnion, false) ? 1 : 0;
    } else if (m_readingTone && name == pagexml::kChannelMixer) {
        m_readingChannelMixer = true;
        object.effect.param.channelMix.monochrome = flag(attributes, pagexml::kMonochrome, true) ? 1 : 0;
    } else if (m_readingTone && m_readingChannelMixer
               && (name == pagexml::kRed || name == pagexml::kGreen || name == pagexml::kBlue
                   || name == pagexml::kGray)) {
        ChannelMixData& mix = object.effect.param.channelMix;
        MixColData& row = name == pagexml::kRed ? mix.red
            : name == pagexml::kGreen           ? mix.green
            : name == pagexml::kBlue            ? mix.blue
                                                : mix.gray;
        // Replaces the whole row; a factor the tag leaves out is read from an empty text and does
        // not keep its former value.
        row = {pageInteger(attributes, pagexml::kR), pageInteger(attributes, pagexml::kG), pageInteger(attributes, pagexml::kB)};
    } else if (name == pagexml::kOverlay) {
        m_readingOverlay = true;
        object.overlay.enable = flag(attributes, pagexml::kEnable, true);
        object.overlay.param.color = attributeColor(attributes, pagexml::kColor);
        object.overlay.param.application = pageInteger(attributes, pagexml::kApplication);
    } else if (m_readingOverlay && name == pagexml::kGradation) {
        // The same gradation tag serves two parents. The flags of the open sections, lowered in
        // endEffect, tell whether the overlay or the transparency gets it.
        gradation(object.overlay.param);
    } else if (name == pagexml::kTransparency) {
        m_readingTransparency = true;
        object.transparent.enable = flag(attributes, pagexml::kEnable, true);
        object.transparent.param.application = pageInteger(attributes, pagexml::kApplication);
    } else if (m_readingTransparency && name == pagexml::kGradation) {
        gradation(object.transparent.param);
    } else {
        return false;
    }
    return true;
}

bool TKRXmlPageDataParserDelegate::startGuideLines(std::string_view name, Attributes attributes)
{
    if (m_readGuideLineSet)
        return false;
    CTKRXmlPageData& page = m_xmlPageData;
    if (name == pagexml::kGuideLine) {
        m_readingGuideLine = true;
        // The first field is 1 for a horizontal line, also when the type is missing, and 0
        // otherwise. The text type in endTextValue counts the other way round, with 0 for
        // horizontal.
        page.guideLines.push_back({keywordIs(attributes, pagexml::kType, pagexml::kTextHorizontal) ? 1 : 0,
                                   pageInteger(attributes, pagexml::kLocate)});
    } else if (name == pagexml::kOrigin) {
        page.guideOrigin = QPointF(real(attributes, pagexml::kX), real(attributes, pagexml::kY));
    } else if (name == pagexml::kDisp) {
        page.guideFit = flag(attributes, pagexml::kFit, true);
        page.guideScale = real(attributes, pagexml::kScale);
    } else {
        return false;
    }
    return true;
}

bool TKRXmlPageDataParserDelegate::startPageDecoration(std::string_view name, Attributes attributes)
{
    // When a project is opened, border and mask tags outside objects are not taken as decorations
    // of the page.
    if (m_eventType != CProject::kEventLoadPageFile && m_eventType != CProject::kEventPageCopy
        && m_eventType != CProject::kEventDefaultPage)
        return false;
    const bool sloppyBorder = name == pagexml::kSloppyBorder;
    if (!sloppyBorder && name != pagexml::kMask)
        return false;
    (sloppyBorder ? m_readingSloppyBorder : m_readingMask) = true;
    // A new decoration for each tag. It must exist before the data tag inside it, because
    // readDecorationData does nothing without one.
    m_pictInfo = std::make_shared<CTKRDecoration>();
    m_pictInfo->index = pageInteger(attributes, pagexml::kIndex);
    if (sloppyBorder)
        m_pictInfo->color = Util::ConvColor2COLORREF(pageAttribute(attributes, pagexml::kColor));
    m_pictInfo->kind = sloppyBorder ? CTKRDecoration::kSloppyBorder : CTKRDecoration::kMask;
    m_pictInfoDecodePending = false;
    m_pictInfoDecoder.reset();
    m_pictInfoFailed = false;
    return true;
}

void TKRXmlPageDataParserDelegate::startTail(std::string_view name, Attributes attributes)
{
    CTKRXmlPageData& page = m_xmlPageData;
    // The decoration's own start tag has already raised its flag by now, but it is neither data
    // nor a chunk, so only its children have an effect here.
    if (m_readingSloppyBorder || m_readingMask) {
        if (name == pagexml::kData)
            readDecorationData(attributes);
        else if (isChunk(name))
            startChunk();
    }
    const bool opening = m_eventType == CProject::kEventOpenProject;
    if (opening && !m_readOrganizerSet) {
        if (name == pagexml::kLayout) {
            page.layoutPath = text(attributes, pagexml::kLayoutPath);
        } else if (name == pagexml::kOrganizer) {
            m_readingOrganizerData = true;
            CTKROrganizer& organizer = m_organizer.emplace();
            organizer.index = pageInteger(attributes, pagexml::kIndex);
            organizer.rotate = pageInteger(attributes, pagexml::kRotate);
            organizer.splitCount = pageInteger(attributes, pagexml::kSplitCount);
            organizer.originalPath = text(attributes, pagexml::kOriginalPath);
            organizer.failed = false;
            // A missing format type counts as Base64. The mode must be settled before the test
            // below, which makes a decoder for embedded photos only.
            decidePayloadMode(XmlAttribute::find(attributes, pagexml::kFormatType).value_or(pagexml::kFormatBase64));
            m_organizerDecoder.reset();
            m_organizerPath.clear();
            if (page.payloadMode == kModeSingleFile || page.payloadMode == kModePageSplit) {
                // The path is kept until the organizer's end tag, where resolveOrganizer has to
                // name the very file that the decoder was given. In the other modes there is no
                // decoder, and endChunk collects the chunks as a path.
                m_organizerPath = newCacheFile(organizer.originalPath);
                m_organizerDecoder =
                    std::make_unique<foundation::Base64FileDecoder>(QString::fromStdString(m_organizerPath));
            }
        }
    }
    if (opening && m_readingOrganizerData && isChunk(name))
        startChunk();
    if (opening && !m_readProofSet && name == pagexml::kProof) {
        CTKRProofSystem& proof = page.proofSystem;
        proof.pageFileID = page.pageFileID;
        proof.update = flag(attributes, pagexml::kUpdate, true);
        proof.proofNum = pageInteger(attributes, pagexml::kProofNum);
        proof.proofTime = text(attributes, pagexml::kProofTime);
        proof.option = pageInteger(attributes, pagexml::kOption);
    }
    if (!m_readGroupSet && name == pagexml::kGroup) {
        m_readingGroupData = true;
        CTKRGroup& group = m_group.emplace();
        group.rotate = real(attributes, pagexml::kRotate);
        const std::string_view positions = pageAttribute(attributes, pagexml::kObjectArray);
        // Splits a list at its commas. In 3,5,8 the pieces start at 0, 2 and 4, and start 6 lies
        // past the size 5 and ends the loop. An empty list gives no entry; a comma at the end
        // gives one more, empty piece, which pageInteger reads too.
        for (size_t start = 0; !positions.empty() && start <= positions.size();) {
            size_t end = positions.find(',', start);
            if (end == std::string_view::npos)
                end = positions.size();
            group.objectIndices.push_back(pageInteger(positions.substr(start, end - start)));
            start = end + 1;
        }
    }
}

// ---- Image payloads ----

void TKRXmlPageDataParserDelegate::readBoard(Attributes attributes)
{
    CTKRXmlPageData& page = m_xmlPageData;
    CTKRBoard& board = page.board;
    board.isTemplate = templateFlag(attributes, page.templateDefault);
    board.base64Text.clear();
    // Starts each board afresh, so that a decoder or a failure mark from an earlier one cannot
    // touch it.
    m_boardDecodePending = false;
    m_boardDecoder.reset();
    m_boardFailed = false;
    const std::string_view value = pageAttribute(attributes, pagexml::kValue);
    const std::string_view name = pageAttribute(attributes, pagexml::kName);
    const bool pageCopy = m_eventType == CProject::kEventPageCopy;
    // Comes before the choice below, since embedded and the later branches read the payload mode.
    decideByHolder(attributes);

    bool originalReplaced = false;
    if (pageCopy) {
        // A page copy takes the value as the path and neither copies nor decodes anything.
        board.filePath = value;
    } else if (embedded(board.isTemplate)) {
        board.filePath.clear();
        if (page.version < kVersionSplitBoard) {
            // Without data no cache file is named and the path stays empty, so the board has no
            // image.
            if (!value.empty()) {
                board.filePath = newCacheFile(name);
                decodeBase64Into(value, board.filePath);
            }
        } else {
            board.splitCount = foundation::intValue(pageQtText(pageAttribute(attributes, pagexml::kSplitCount)));
            if (board.splitCount > 0) {
                board.filePath = newCacheFile(name);
                // Here only the file's name is fixed. The data comes with the chunks, and endBoard
                // finishes the decoder if this mark is set and no chunk failed.
                m_boardDecodePending = true;
                m_boardDecoder = std::make_unique<foundation::Base64FileDecoder>(QString::fromStdString(board.filePath));
            }
        }
    } else if (page.payloadMode == kModeLinked) {
        // An empty value stays empty and is not resolved, so a board without an image does not get
        // a path.
        board.filePath = page.version < kPageVersionRootLinks || value.empty() ? std::string(value) : linkedImagePath(value);
    } else if (page.payloadMode == kModePackaged && albumInLinkMode()) {
        board.filePath = packagedImagePath(page.folderPath, value);
        if (!board.filePath.empty()) {
            // A linked album uses the image where it lies in the package folder, and that place
            // becomes the original path. The mark keeps the original-path attribute from
            // overwriting it at the end.
            board.originalPath = board.filePath;
            originalReplaced = true;
        }
    } else if (page.payloadMode == kModePackaged) {
        // An album that does not link its images gets a copy in the cache instead of a path into
        // the package folder.
        board.filePath = value.empty() ? std::string() : copyPackagedToCache(page.folderPath, value, name);
    } else {
        board.filePath.clear();
    }
    if (!originalReplaced)
        board.originalPath = text(attributes, pagexml::kOriginalPath);
}

void TKRXmlPageDataParserDelegate::readPicture(Attributes attributes)
{
    CTKRXmlPageData& page = m_xmlPageData;
    TTKRObjectData& object = *m_curObjData;
    TTKRPictData& pict = object.pict;
    pict.isTemplate = templateFlag(attributes, page.templateDefault);
    pict.autoFit = flag(attributes, pagexml::kAutoFit, false);
    pict.rasterization = flag(attributes, pagexml::kRasterization, false);
    pict.splitCount = pageInteger(attributes, pagexml::kSplitCount);
    pict.chunks.clear();
    pict.chunkFailed = false;
    // -1 stands for a picture that does not refer to an organizer photo.
    pict.organizerIndex = -1;
    m_pictDecodePending = false;
    m_pictDecoder.reset();

    const std::string_view value = pageAttribute(attributes, pagexml::kValue);
    const std::string_view name = pageAttribute(attributes, pagexml::kName);
    // A missing format type also means the organizer form, whereas a board without one is taken as
    // Base64.
    const bool organizerForm = keywordIs(attributes, pagexml::kFormatType, pagexml::kFormatOrganizer);
    // The organizer form says nothing about how the file stores its images, so it must not settle
    // the payload mode.
    if (!organizerForm)
        decidePayloadMode(pageAttribute(attributes, pagexml::kFormatType));
    const bool illustration = object.type == TTKRObjectData::kIllustration;
    const bool copying = m_eventType == CProject::kEventLoadPageFile || m_eventType == CProject::kEventDefaultPage;

    bool originalSet = false;
    pict.filePath.clear();
    if (m_eventType == CProject::kEventPageCopy) {
        pict.filePath = value;
    } else if (organizerForm) {
        pict.originalPath.clear();
        originalSet = true;
        // The value is an index here, not a path or data. Both paths stay empty, and originalSet
        // keeps the attribute from filling in the original one.
        pict.organizerIndex = pageInteger(value);
    } else if (embedded(pict.isTemplate)) {
        // The split count alone tells the two embedded forms apart, without a look at the format
        // version as for boards: above 0 the data follows in chunks, otherwise it stands in the
        // value.
        if (pict.splitCount > 0) {
            pict.filePath = newCacheFile(name);
            m_pictDecodePending = true;
            m_pictDecoder = std::make_unique<foundation::Base64FileDecoder>(QString::fromStdString(pict.filePath));
        } else if (!value.empty()) {
            pict.filePath = newCacheFile(name);
            decodeBase64Into(value, pict.filePath);
        }
    } else if (page.payloadMode == kModeLinked) {
        // Only illustrations are resolved from version 23 on; a photo box keeps its value as the
        // path in every version.
        const std::string source =
            illustration && page.version >= kPageVersionRootLinks ? linkedImagePath(value) : std::string(value);
        // A page with linked images that goes into an album without links has its images copied
        // into the cache. When a project is opened, or the album links too, the path is used
        // directly.
        if (copying && !albumInLinkMode() && !source.empty()) {
            // The copy's path stands even when the copy fails: the image then shows as missing.
            pict.filePath = newCacheFile(name);
            Util::CopyFile(source, pict.filePath);
        } else {
            pict.filePath = source;
        }
    } else if (page.payloadMode == kModePackaged && albumInLinkMode()) {
        pict.filePath = packagedImagePath(page.folderPath, value);
        if (!pict.filePath.empty()) {
            // The image in the package folder becomes the original, and the attribute below is
            // then passed over. If no path was found, the attribute still counts.
            pict.originalPath = pict.filePath;
            originalSet = true;
        }
    } else if (page.payloadMode == kModePackaged && !value.empty()) {
        const std::string source = packagedImagePath(page.folderPath, value);
        // Without a source no cache name is taken and the path stays empty, unlike the linked
        // case, where the name is set before the copy.
        if (!source.empty()) {
            pict.filePath = newCacheFile(name);
            Util::CopyFile(source, pict.filePath);
        }
    }
    if (!originalSet)
        pict.originalPath = text(attributes, pagexml::kOriginalPath);
    pict.width = pageInteger(attributes, pagexml::kWidth);
    pict.height = pageInteger(attributes, pagexml::kHeight);
}

void TKRXmlPageDataParserDelegate::readDecorationData(Attributes attributes)
{
    // Happens when a data tag comes without an open decoration, for instance after an end tag has
    // handed it over.
    if (!m_pictInfo)
        return;
    CTKRXmlPageData& page = m_xmlPageData;
    CTKRDecoration& decoration = *m_pictInfo;
    decoration.isTemplate = templateFlag(attributes, page.templateDefault);
    decoration.base64Text.clear();
    m_pictInfoDecodePending = false;
    m_pictInfoDecoder.reset();
    m_pictInfoFailed = false;
    const std::string_view value = pageAttribute(attributes, pagexml::kValue);
    const std::string_view name = pageAttribute(attributes, pagexml::kName);
    const bool pageCopy = m_eventType == CProject::kEventPageCopy;
    // Has to precede the branches below, which read the payload mode.
    decideByHolder(attributes);

    if (pageCopy) {
        decoration.filePath = value;
    } else if (page.payloadMode == kModeSingleFile || decoration.isTemplate) {
        if (page.version < kVersionSplitBoard) {
            // The older form gets a cache file even when the value is empty, whereas the chunked
            // form below needs a split count above 0.
            decoration.filePath = newCacheFile(name);
            decodeBase64Into(value, decoration.filePath);
        } else {
            decoration.splitCount = foundation::intValue(pageQtText(pageAttribute(attributes, pagexml::kSplitCount)));
            decoration.filePath.clear();
            if (decoration.splitCount > 0) {
                decoration.filePath = newCacheFile(name);
                m_pictInfoDecodePending = true;
                m_pictInfoDecoder =
                    std::make_unique<foundation::Base64FileDecoder>(QString::fromStdString(decoration.filePath));
            }
        }
    } else if (page.payloadMode == kModeLinked) {
        decoration.filePath = page.version < kPageVersionRootLinks ? std::string(value) : linkedImagePath(value);
    } else if (page.payloadMode == kModePackaged && albumInLinkMode()) {
        decoration.filePath = packagedImagePath(page.folderPath, value);
    } else if (page.payloadMode == kModePackaged) {
        const std::string copy = copyPackagedToCache(page.folderPath, value, name);
        // If nothing was copied, the path the decoration already had is left alone.
        if (!copy.empty())
            decoration.filePath = copy;
    }
}

// Runs at the organizer's end tag, when all its chunks have been read, and turns them into a file
// path. It needs m_organizer to be set, which endOrganizer checks.
void TKRXmlPageDataParserDelegate::resolveOrganizer()
{
    const CTKRXmlPageData& page = m_xmlPageData;
    CTKROrganizer& organizer = *m_organizer;
    // A view into the organizer's own text, so it is valid only until that text changes; the
    // embedded case, which clears the text, does not use it. After a failed chunk the text is
    // empty, and so is the path read from it.
    const std::string_view joined(organizer.base64Text.constData(), size_t(organizer.base64Text.size()));
    switch (page.payloadMode) {
    case kModeSingleFile:
    case kModePageSplit:
        organizer.filePath = m_organizerPath.empty() ? newCacheFile(organizer.originalPath) : m_organizerPath;
        // After a failure the path remains but the decoder is not finished.
        if (!organizer.failed && m_organizerDecoder)
            m_organizerDecoder->finish();
        organizer.base64Text = QByteArray();
        break;
    case kModeLinked:
        organizer.filePath = joined;
        break;
    case kModePackaged:
        organizer.filePath = copyPackagedToCache(page.folderPath, joined, organizer.originalPath);
        break;
    default:
        organizer.filePath.clear();
        break;
    }
}

// ---- Text ----

void TKRXmlPageDataParserDelegate::characters(std::string_view text)
{
    // Without a buffer no element is waiting for text, so the white space between tags ends here.
    if (!m_tempValueStr)
        return;
    if (!(m_readingTextValue || m_readingColor || m_readingTextKerning || m_readingTextEqualSpacing
          || m_readingTextTextType || m_readingTextTextMode || m_readingDivisionValue))
        return;
    if (m_chunkOpen) {
        if (foundation::Base64FileDecoder* decoder = decoderOf(m_chunkHolder)) {
            // The text of one chunk may arrive in several calls. Each piece goes straight on to
            // the decoder and the buffer stays empty, so a large image is never held as text.
            decoder->feed(text.data(), qsizetype(text.size()));
            return;
        }
        // Only an organizer photo's path is kept as text; other chunks with
        // no image to decode into go nowhere.
        if (m_chunkHolder != ChunkHolder::Organizer)
            return;
    }
    try {
        m_tempValueStr->append(text.data(), qsizetype(text.size()));
    } catch (const std::bad_alloc&) {
        // The holder finds no text where its chunk should be: the image is missing.
        m_tempValueStr.reset();
    }
}

// ---- End tags ----

void TKRXmlPageDataParserDelegate::endElement(std::string_view name)
{
    const std::pair<std::string_view, bool*> sections[] = {
        {pagexml::kWhiteBase, &m_readWhiteBase},     {pagexml::kObjectSet, &m_readObjectSet},
        {pagexml::kGuideLineSet, &m_readGuideLineSet}, {pagexml::kOrganizerSet, &m_readOrganizerSet},
        {pagexml::kProofSet, &m_readProofSet},       {pagexml::kGroupSet, &m_readGroupSet}};
    // A section's end tag sets its mark for good, and the start handlers then pass over tags of
    // that kind. A second end tag of the same name finds the mark set and goes on to the tests
    // below.
    for (const auto& [section, flag] : sections) {
        if (name == section && !*flag) {
            *flag = true;
            return;
        }
    }
    // An object's own end tags come first. Those it does not take, such as colour or effect tags,
    // go on to the handlers below while the object stays open.
    if (m_readingObject && endObjectChild(name))
        return;
    if (endTextValue(name) || endEffect(name) || endPageDecoration(name) || endOrganizer(name))
        return;
    if (m_readingGroupData && name == pagexml::kGroup) {
        m_readingGroupData = false;
        if (m_group)
            m_xmlPageData.groups.push_back(std::move(*m_group));
        // Moving the content out does not empty the optional, so it is reset explicitly; otherwise
        // it would still count as a group.
        m_group.reset();
        return;
    }
    endBoard(name);
}

bool TKRXmlPageDataParserDelegate::endObjectChild(std::string_view name)
{
    if (name == pagexml::kObject) {
        m_readingObject = false;
        // Objects are stored in document order, when their end tag comes and all their children
        // have been read.
        if (m_curObjData)
            m_xmlPageData.objects.push_back(std::move(*m_curObjData));
        m_curObjData.reset();
        return true;
    }
    if (!m_curObjData)
        return false;
    TTKRObjectData& object = *m_curObjData;
    const bool picture = object.type == TTKRObjectData::kIllustration || object.type == TTKRObjectData::kPhotoBox;
    TTKRPictData& pict = object.pict;
    if (picture && name == pagexml::kData) {
        const qint32 mode = m_xmlPageData.payloadMode;
        const bool reading = m_eventType == CProject::kEventOpenProject || m_eventType == CProject::kEventLoadPageFile
            || m_eventType == CProject::kEventDefaultPage;
        if (m_pictDecodePending && pict.splitCount >= 1
            && ((reading && mode == kModeSingleFile) || pict.isTemplate || mode == kModePageSplit)) {
            // failHolder drops the decoder after a damaged chunk, so a picture with a gap is not
            // finished.
            if (m_pictDecoder)
                m_pictDecoder->finish();
        }
        // Dropped whether or not it was finished, so that chunks after the data tag have nothing
        // to decode into.
        m_pictDecoder.reset();
        m_pictDecodePending = false;
        return true;
    }
    if (m_readingDivisionValue && picture && isChunk(name)) {
        endChunk(ChunkHolder::Picture);
        m_readingDivisionValue = false;
        return true;
    }
    return false;
}

bool TKRXmlPageDataParserDelegate::endTextValue(std::string_view name)
{
    if (!m_curObjData)
        return false;
    TTKRObjectData& object = *m_curObjData;
    // A buffer lost for want of memory reads as empty text. The copy also keeps value valid until
    // the return, after the buffer has been reset.
    const QByteArray content = m_tempValueStr.value_or(QByteArray());
    const std::string_view value(content.constData(), size_t(content.size()));
    if (m_readingTextValue && name == pagexml::kText) {
        object.textData.text = lineFeeds(content);
        m_readingTextValue = false;
    } else if (m_readingColor && name == pagexml::kColor) {
        object.color = Util::ConvColor2COLORREF(value);
        m_readingColor = false;
    } else if (m_readingTextKerning && name == pagexml::kKerning) {
        object.textData.kerning = pageInteger(value);
        m_readingTextKerning = false;
    } else if (m_readingTextEqualSpacing && name == pagexml::kEqualSpacing) {
        object.textData.equalSpacing = value == pagexml::kTrue;
        m_readingTextEqualSpacing = false;
    } else if (m_readingTextTextType && name == pagexml::kTextType) {
        // Every word other than the horizontal one, and an empty text too, gives 1.
        object.textData.textType = value == pagexml::kTextHorizontal ? 0 : 1;
        m_readingTextTextType = false;
    } else if (m_readingTextTextMode && name == pagexml::kTextMode) {
        // Left or top gives 0, right or bottom gives 2; any other word, or no text, gives 1.
        object.textData.textMode = value == pagexml::kAlignLeft || value == pagexml::kAlignTop        ? 0
            : value == pagexml::kAlignRight || value == pagexml::kAlignBottom                         ? 2
                                                                                                      : 1;
        m_readingTextTextMode = false;
    } else {
        return false;
    }
    // Without the buffer, characters ignores text until the next element that wants some.
    m_tempValueStr.reset();
    return true;
}

bool TKRXmlPageDataParserDelegate::endEffect(std::string_view name)
{
    if (m_readingObject && name == pagexml::kEffect) {
        m_readingEffect = false;
        return true;
    }
    // The guide line is no effect, but its flag is lowered in the same way. The flag has to be up,
    // so a stray end tag is left to the handlers that follow.
    const std::pair<std::string_view, bool*> effects[] = {
        {pagexml::kDropShadow, &m_readingDropShadow}, {pagexml::kKeyLine, &m_readingKeyLine},
        {pagexml::kTone, &m_readingTone},             {pagexml::kChannelMixer, &m_readingChannelMixer},
        {pagexml::kOverlay, &m_readingOverlay},       {pagexml::kTransparency, &m_readingTransparency},
        {pagexml::kGuideLine, &m_readingGuideLine}};
    for (const auto& [element, flag] : effects) {
        if (name == element && *flag) {
            *flag = false;
            return true;
        }
    }
    return false;
}

bool TKRXmlPageDataParserDelegate::endPageDecoration(std::string_view name)
{
    const bool sloppyBorder = m_readingSloppyBorder && name == pagexml::kSloppyBorder;
    if (sloppyBorder || (m_readingMask && name == pagexml::kMask)) {
        (sloppyBorder ? m_readingSloppyBorder : m_readingMask) = false;
        if (m_pictInfo) {
            // Finishes the file only if chunks were announced and none was damaged. The decoration
            // is added to the page either way.
            if (m_pictInfoDecodePending && m_pictInfo->splitCount > 0 && !m_pictInfoFailed && m_pictInfoDecoder)
                m_pictInfoDecoder->finish();
            m_pictInfo->base64Text = std::string();
            (sloppyBorder ? m_xmlPageData.sloppyBorders : m_xmlPageData.masks).push_back(std::move(m_pictInfo));
        }
        m_pictInfo.reset();
        m_pictInfoDecoder.reset();
        m_pictInfoDecodePending = false;
        return true;
    }
    if ((m_readingSloppyBorder || m_readingMask) && isChunk(name)) {
        // Must run before the buffer is reset below, because endChunk takes a missing buffer for a
        // damaged chunk.
        if (m_pictInfo)
            endChunk(ChunkHolder::Decoration);
        m_readingDivisionValue = false;
        m_tempValueStr.reset();
        return true;
    }
    return false;
}

bool TKRXmlPageDataParserDelegate::endOrganizer(std::string_view name)
{
    if (m_eventType != CProject::kEventOpenProject || !m_readingOrganizerData)
        return false;
    if (name == pagexml::kOrganizer) {
        m_readingOrganizerData = false;
        if (m_organizer) {
            // Comes before the move and before the decoder is dropped, since it finishes that
            // decoder and sets the file path on the organizer.
            resolveOrganizer();
            m_xmlPageData.organizers.push_back(std::move(*m_organizer));
        }
        m_organizer.reset();
        m_organizerDecoder.reset();
        m_organizerPath.clear();
        return true;
    }
    if (isChunk(name)) {
        if (m_organizer)
            endChunk(ChunkHolder::Organizer);
        // Lowered even without an organizer, so that characters does not take the text after the
        // chunk for more of it.
        m_readingDivisionValue = false;
        m_tempValueStr.reset();
        return true;
    }
    return false;
}

bool TKRXmlPageDataParserDelegate::endBoard(std::string_view name)
{
    if (!m_readingBoardData)
        return false;
    CTKRBoard& board = m_xmlPageData.board;
    if (name == pagexml::kBoard) {
        m_readingBoardData = false;
        // All four conditions must hold: a decoder was planned at the start tag, chunks were
        // announced, none failed and the decoder still exists. Otherwise the decoder is dropped
        // below without being finished.
        if (m_boardDecodePending && board.splitCount > 0 && !m_boardFailed && m_boardDecoder)
            m_boardDecoder->finish();
        m_boardDecoder.reset();
        board.base64Text = QByteArray();
        m_boardDecodePending = false;
        return true;
    }
    if (isChunk(name)) {
        // The board stays open after a chunk, so its remaining chunks go to the same decoder until
        // the board's own end tag.
        endChunk(ChunkHolder::Board);
        m_readingDivisionValue = false;
        return true;
    }
    return false;
}
