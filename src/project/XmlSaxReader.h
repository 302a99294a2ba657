#pragma once

#include <QString>

#include <optional>
#include <span>
#include <string_view>

// The streaming XML reader of the project files' sections and page documents:
// libxml2's SAX2 parser pushing start tags (with their attributes), text and
// end tags into a handler, without building a tree.
//
//   struct Names : project::XmlSaxHandler {
//       void startElement(std::string_view name, project::XmlAttributes attributes) override
//       {
//           if (name == "data")
//               names.push_back(std::string(project::XmlAttribute::find(attributes, "name").value_or("")));
//       }
//       std::vector<std::string> names;
//   } names;
//   project::ParseXml(bytes, names);
//
// What it accepts: UTF-8 (or a declared encoding, handed on as UTF-8), the five
// predefined entities and character references. Never the network, never an
// external DTD, and a document that declares an entity is refused at the
// declaration. Texts and attribute values of any size pass (base64 images are
// tens of megabytes); the size of a document is bounded by the bytes given.
// The first fatal error stops the parse: what the handler was given before
// stands, nothing follows.
namespace project {

// One attribute, entities resolved; the views live until the call returns.
struct XmlAttribute {
    std::string_view name;
    std::string_view value;

    // The value of the first attribute of that name; nullopt when there is none.
    static std::optional<std::string_view> find(std::span<const XmlAttribute> attributes, std::string_view name);
};
using XmlAttributes = std::span<const XmlAttribute>;

// What a reader does with the parts of a document, in document order. Names
// are qualified ("prefix:name") when the document gives a prefix.
class XmlSaxHandler {
public:
    virtual ~XmlSaxHandler() = default;

    virtual void startElement(std::string_view name, XmlAttributes attributes) = 0;
    // Text inside an element (CDATA included), possibly in several pieces.
    virtual void characters(std::string_view text);
    virtual void endElement(std::string_view name);
};

// Parses the bytes; true when the whole document was well-formed, false when a
// fatal error or a refused declaration stopped it.
bool ParseXml(std::string_view bytes, XmlSaxHandler& handler);
// The same for a file, read piece by piece; false also when it cannot be read.
bool ParseXmlFile(const QString& path, XmlSaxHandler& handler);

} // namespace project
