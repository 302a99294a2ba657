/*
 * Parses the XML list of a book's masks or sloppy borders into shared CTKRDecoration records and
 * gives each image a file path. Both ReadXMLFile overloads run the parser with a delegate that
 * writes into the set. startElement opens an entry, readData picks the image source from save
 * mode, format version and template flag, and characters collects chunk text. endElement joins the
 * chunks, decodes them when the entry closes and only then appends the record to the set.
 */
#include "project/CTKRXmlDecorationSets.h"

#include "foundation/TextValues.h"
#include "project/EngineUtil.h"
#include "project/XmlImageFiles.h"
#include "project/XmlPageVocabulary.h"

#include <algorithm>
#include <cstdint>
#include <new>

using namespace project;

namespace {

// Format versions that changed how decoration images are stored.
constexpr quint8 kVersionChunks = 17;     // embedded images in numbered chunks
constexpr quint8 kVersionRootLinks = 23;  // linked images relative to the user root

// A missing attribute and an empty one look alike here; readData calls XmlAttribute::find itself
// where it must tell them apart.
std::string_view attribute(XmlAttributes attributes, std::string_view name)
{
    return XmlAttribute::find(attributes, name).value_or(std::string_view());
}

qint64 integer(XmlAttributes attributes, std::string_view name)
{
    const std::string_view value = attribute(attributes, name);
    return foundation::integerValue(QString::fromUtf8(value.data(), qsizetype(value.size())));
}

} // namespace

// Adds to the decorations already in the set, while the path overload empties the list first. The
// local document keeps the text alive for the view the parser works on.
bool CTKRXmlDecorationSet::ReadXMLFile(QByteArray bytes)
{
    TKRXmlDecorationSetParserDelegate delegate(*this);
    const QByteArray document = std::move(bytes);
    return ParseXml(std::string_view(document.constData(), size_t(document.size())), delegate);
}

// The list is emptied before the file is read, so a failed read does not bring the earlier entries
// back. A saveMode settled by an earlier read stays.
bool CTKRXmlDecorationSet::ReadXMLFile(const QString& path)
{
    decorations.clear();
    TKRXmlDecorationSetParserDelegate delegate(*this);
    return ParseXmlFile(path, delegate);
}

// The entry name is fixed here from the set's kind, so one delegate collects either masks or
// borders, not both.
TKRXmlDecorationSetParserDelegate::TKRXmlDecorationSetParserDelegate(CTKRXmlDecorationSet& set)
    : m_set(set), m_entryName(set.kind() == CTKRDecoration::kSloppyBorder ? pagexml::kSloppyBorder : pagexml::kMask)
{
}

void TKRXmlDecorationSetParserDelegate::startElement(std::string_view name, XmlAttributes attributes)
{
    // Outside an entry, elements with other names are passed over; inside one, only chunks and the
    // data element count.
    if (!m_readingEntry) {
        if (name != m_entryName)
            return;
        m_readingEntry = true;
        m_chunkFailed = false;
        m_curDecoration = std::make_shared<CTKRDecoration>();
        m_curDecoration->kind = m_set.kind();
        m_curDecoration->index = integer(attributes, pagexml::kIndex);
        if (m_set.kind() == CTKRDecoration::kSloppyBorder)
            m_curDecoration->color = Util::ConvColor2COLORREF(attribute(attributes, pagexml::kColor));
        return;
    }
    if (name.starts_with(pagexml::kChunkPrefix)) {
        m_readingDivisionValue = true;
        m_tempValueStr.emplace();
    } else if (name == pagexml::kData) {
        readData(attributes);
    }
}

void TKRXmlDecorationSetParserDelegate::readData(XmlAttributes attributes)
{
    CTKRDecoration& decoration = *m_curDecoration;
    const auto templateValue = XmlAttribute::find(attributes, pagexml::kTemplate);
    // The entry's own flag wins over the set's, and a value other than kTrue means false.
    decoration.isTemplate = templateValue ? *templateValue == pagexml::kTrue : m_set.isTemplate;
    // -1 stands for a mode not yet known. The first data element settles it for the whole set, and
    // a format type other than kFormatFilePath, or none, gives single file.
    if (m_set.saveMode == -1)
        m_set.saveMode = attribute(attributes, pagexml::kFormatType) == pagexml::kFormatFilePath ? kModePackaged
                                                                                                 : kModeSingleFile;
    const std::string_view value = attribute(attributes, pagexml::kValue);
    const std::string_view name = attribute(attributes, pagexml::kName);
    const qint32 mode = m_set.saveMode;
    // A second "data" in one entry replaces what the first gave.
    decoration.filePath.clear();
    decoration.splitCount = 0;
    decoration.base64Text.clear();
    m_chunkFailed = false;

    // Template images are read as embedded whatever the save mode.
    if (mode == kModeSingleFile || mode == kModePageSplit || decoration.isTemplate) {
        // Before version 17 the value attribute holds the whole image and is decoded at once.
        // Later versions only reserve the cache file here, and endElement fills it.
        if (m_set.version < kVersionChunks) {
            decoration.filePath = newCacheFile(name);
            decodeBase64Into(value, decoration.filePath);
        } else {
            // Clamped to fit qint32: -3 becomes 0 and 5000000000 becomes 2147483647. With 0 the
            // path stays empty and nothing is decoded.
            decoration.splitCount = qint32(std::clamp<qint64>(integer(attributes, pagexml::kSplitCount), 0, INT32_MAX));
            if (decoration.splitCount > 0)
                decoration.filePath = newCacheFile(name);
        }
    } else if (mode == kModeLinked) {
        // Version 22 takes the value as the path itself; version 23 resolves it through
        // linkedImagePath.
        decoration.filePath = m_set.version < kVersionRootLinks ? std::string(value) : linkedImagePath(value);
    } else if (mode == kModePackaged) {
        decoration.filePath = copyPackagedToCache(m_set.folderPath, value, name);
    }
}

void TKRXmlDecorationSetParserDelegate::characters(std::string_view text)
{
    if (!m_readingDivisionValue || !m_tempValueStr || m_chunkFailed)
        return;
    try {
        // Appended, since a parser may deliver the text of one element in several pieces.
        m_tempValueStr->append(text);
    } catch (const std::bad_alloc&) {
        // Running out of memory costs this image only: later text of the entry is ignored and its
        // decoding skipped, while parsing goes on.
        m_chunkFailed = true;
        m_tempValueStr.reset();
    }
}

void TKRXmlDecorationSetParserDelegate::endElement(std::string_view name)
{
    if (!m_readingEntry)
        return;
    if (name == m_entryName) {
        m_readingEntry = false;
        m_readingDivisionValue = false;
        m_tempValueStr.reset();
        CTKRDecoration& decoration = *m_curDecoration;
        // Decoding waits for the end of the entry because a chunk may break inside a base64 group:
        // "QUJ" and "D" give "ABC" only when joined as "QUJD".
        if (decoration.splitCount > 0 && !m_chunkFailed)
            decodeBase64Into(decoration.base64Text, decoration.filePath);
        decoration.base64Text = std::string();
        // The entry is added even when its image failed, so the index that photo boxes use still
        // has a record.
        m_set.decorations.push_back(std::move(m_curDecoration));
        m_curDecoration.reset();
        return;
    }
    if (name.starts_with(pagexml::kChunkPrefix)) {
        m_readingDivisionValue = false;
        // Chunks are joined in order of arrival; the number in their names is not looked at.
        if (m_tempValueStr && !m_chunkFailed) {
            try {
                m_curDecoration->base64Text.append(*m_tempValueStr);
            } catch (const std::bad_alloc&) {
                m_chunkFailed = true;
                m_curDecoration->base64Text = std::string();
            }
        }
        m_tempValueStr.reset();
    }
}
