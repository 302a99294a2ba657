#pragma once

#include "project/CTKRDecoration.h"
#include "project/XmlSaxReader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The mask set and the sloppy-border set of a project as they are read back:
// one decoration per entry, in document order, its image already a plain file
// (decoded or copied into the cache folder, or linked where it lies).
//
//   CTKRXmlStencilData& set = engine.m_stencilData;
//   set.folderPath = engine.m_strFolderPath;   // packaged images lie below it
//   set.version = fileVersion;
//   set.saveMode = engine.m_nSaveMode;         // -1: the first entry decides
//   set.isTemplate = engine.m_bTemplate;
//   set.ReadXMLFile(std::move(sectionBytes));
//   ... set.decorations ...
class CTKRXmlDecorationSet {
public:
    using DecorationList = std::vector<std::shared_ptr<CTKRDecoration>>;

    virtual ~CTKRXmlDecorationSet() = default;

    // Parses the bytes, taking them over; false when the document is not
    // well-formed to its end (the entries complete before the fault stay in
    // the list for the caller to drop).
    bool ReadXMLFile(QByteArray bytes);
    // Empties the list (its records live on where they are shared) and parses
    // the file; false as above or when it cannot be read.
    bool ReadXMLFile(const QString& path);

    // What the set's entries are: CTKRDecoration::kMask or kSloppyBorder.
    qint64 kind() const { return m_kind; }

    DecorationList decorations;
    // 1 one file, 2 page split, 3 linked, 4 packaged; -1 until the first
    // entry decides ("filepath" packaged, anything else embedded).
    qint32 saveMode = -1;
    // The template flag of an entry that does not say.
    bool isTemplate = false;
    // The folder of the project file.
    std::string folderPath;
    // The file's format version.
    quint8 version = 0;

protected:
    explicit CTKRXmlDecorationSet(qint64 kind) : m_kind(kind) {}

private:
    qint64 m_kind;
};

class CTKRXmlStencilData : public CTKRXmlDecorationSet {
public:
    CTKRXmlStencilData() : CTKRXmlDecorationSet(CTKRDecoration::kMask) {}
};

class CTKRXmlSlopyBorderData : public CTKRXmlDecorationSet {
public:
    CTKRXmlSlopyBorderData() : CTKRXmlDecorationSet(CTKRDecoration::kSloppyBorder) {}
};

// Fills a set from the document's parts: "mask" (or "sloppy-border" with its
// "color") entries holding one "data" element, whose image comes embedded in
// "value" (older files) or in numbered chunk elements, or named by "value".
class TKRXmlDecorationSetParserDelegate : public project::XmlSaxHandler {
public:
    explicit TKRXmlDecorationSetParserDelegate(CTKRXmlDecorationSet& set);

    void startElement(std::string_view name, project::XmlAttributes attributes) override;
    void characters(std::string_view text) override;
    void endElement(std::string_view name) override;

private:
    void readData(project::XmlAttributes attributes);

    CTKRXmlDecorationSet& m_set;
    const std::string_view m_entryName;
    // The entry being read; dropped with the delegate when its end never comes.
    std::shared_ptr<CTKRDecoration> m_curDecoration;
    bool m_readingEntry = false;
    bool m_readingDivisionValue = false;
    // A chunk could not be kept: the entry's image is missing.
    bool m_chunkFailed = false;
    std::optional<std::string> m_tempValueStr;
};

using TKRXmlStecilDataParserDelegate = TKRXmlDecorationSetParserDelegate;
using TKRXmlSloppyBorderDataParserDelegate = TKRXmlDecorationSetParserDelegate;
