#pragma once

#include "foundation/TKRBase64.h"
#include "project/CTKRXmlPageData.h"
#include "project/XmlSaxReader.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Fills a page record from one page document as the streaming reader reports
// it, and turns every image payload into a plain file on the way. The
// process-wide operation code (CProject::m_nEventType) says which container is
// read: a project's page (3), a page file, page-split page or page template
// (5), a page copy (6), or a new book's default page (7). One delegate serves
// one parse.
class TKRXmlPageDataParserDelegate : public project::XmlSaxHandler {
public:
    explicit TKRXmlPageDataParserDelegate(CTKRXmlPageData& xmlPageData);

    void startElement(std::string_view name, project::XmlAttributes attributes) override;
    void characters(std::string_view text) override;
    void endElement(std::string_view name) override;

private:
    using Attributes = project::XmlAttributes;

    // Start tags: the sections of the page, then the checks every tag passes.
    bool startHeader(std::string_view name, Attributes attributes);
    bool startWhiteBase(std::string_view name, Attributes attributes);
    bool startObjectChild(std::string_view name, Attributes attributes);
    bool startEffect(std::string_view name, Attributes attributes);
    bool startGuideLines(std::string_view name, Attributes attributes);
    bool startPageDecoration(std::string_view name, Attributes attributes);
    void startTail(std::string_view name, Attributes attributes);

    // End tags.
    bool endObjectChild(std::string_view name);
    bool endTextValue(std::string_view name);
    bool endEffect(std::string_view name);
    bool endPageDecoration(std::string_view name);
    bool endOrganizer(std::string_view name);
    bool endBoard(std::string_view name);

    // The image payloads: each holder ends with a file path.
    void decidePayloadMode(std::string_view formatType);
    void decideByHolder(Attributes attributes);
    void readBoard(Attributes attributes);
    void readPicture(Attributes attributes);
    void readDecorationData(Attributes attributes);
    void resolveOrganizer();

    // The holder whose end code takes a chunk ending now.
    enum class ChunkHolder { None, Picture, Board, Decoration, Organizer };
    ChunkHolder chunkHolderNow() const;
    foundation::Base64FileDecoder* decoderOf(ChunkHolder holder) const;
    void startChunk();
    // A chunk's end tag reached the holder's end code: false when the chunk's
    // text did not reach the holder whole, which then has no image.
    bool endChunk(ChunkHolder holder);
    void failHolder(ChunkHolder holder);
    bool albumInLinkMode() const;
    bool embedded(bool isTemplate) const;

    CTKRXmlPageData& m_xmlPageData;
    const qint64 m_eventType;
    std::optional<TTKRObjectData> m_curObjData;
    std::shared_ptr<CTKRDecoration> m_pictInfo;
    std::optional<CTKROrganizer> m_organizer;
    std::optional<CTKRGroup> m_group;
    // The text of the element being read; none outside such an element.
    std::optional<QByteArray> m_tempValueStr;

    // Embedded images are decoded as their chunks' text comes, into the cache
    // file chosen when their holder started; the file appears when the holder
    // ends. A chunk is text only: one holding an element leaves its holder
    // without an image.
    std::unique_ptr<foundation::Base64FileDecoder> m_pictDecoder;
    std::unique_ptr<foundation::Base64FileDecoder> m_boardDecoder;
    std::unique_ptr<foundation::Base64FileDecoder> m_pictInfoDecoder;
    std::unique_ptr<foundation::Base64FileDecoder> m_organizerDecoder;
    std::string m_organizerPath;
    bool m_chunkOpen = false;
    ChunkHolder m_chunkHolder = ChunkHolder::None;

    bool m_boardDecodePending = false;
    bool m_pictDecodePending = false;
    bool m_pictInfoDecodePending = false;
    // A chunk of the board or the page decoration could not be stored.
    bool m_boardFailed = false;
    bool m_pictInfoFailed = false;

    bool m_readBookAttribute = false;
    bool m_readPageAttribute = false;
    bool m_readWhiteBase = false;
    bool m_readObjectSet = false;
    bool m_readGuideLineSet = false;
    bool m_readOrganizerSet = false;
    bool m_readProofSet = false;
    bool m_readGroupSet = false;
    bool m_readingObject = false;
    bool m_readingEffect = false;
    bool m_readingDropShadow = false;
    bool m_readingKeyLine = false;
    bool m_readingTone = false;
    bool m_readingChannelMixer = false;
    bool m_readingOverlay = false;
    bool m_readingTransparency = false;
    bool m_readingColor = false;
    bool m_readingTextValue = false;
    bool m_readingTextKerning = false;
    bool m_readingTextEqualSpacing = false;
    bool m_readingTextTextType = false;
    bool m_readingTextTextMode = false;
    bool m_readingDivisionValue = false;
    bool m_readingGuideLine = false;
    bool m_readingSloppyBorder = false;
    bool m_readingMask = false;
    bool m_readingOrganizerData = false;
    bool m_readingGroupData = false;
    bool m_readingBoardData = false;
};
