#pragma once

#include "settings/DefinitionXml.h"

#include <QString>

#include <optional>

// The catalogue's reading of a definition file (the book index, a book spec):
// the whole file as UTF-8 text, parsed leniently without the network or
// entities. No checksum is tested here; the pickers test it themselves.
namespace catalogue {

struct DefinitionText {
    enum State {
        Read,       // root holds the document's root element
        Unreadable, // missing, unreadable, too large or not UTF-8
        NoDocument, // text, but no XML element could be made of it (or it declares entities)
    };
    State state = Unreadable;
    std::optional<settings::DefinitionXmlElement> root;
};

// With includeFolder given, XInclude references are followed, but only to files
// inside that folder.
DefinitionText readDefinitionText(const QString& path, const QString& includeFolder = {});

} // namespace catalogue
