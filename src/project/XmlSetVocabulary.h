#pragma once

#include "project/XmlPageVocabulary.h"

#include <string_view>

// The set documents of a project file: the mask set, the sloppy-border set and
// the organizer's thumbnail set, each a document of its own with a checksum in
// its root line. Page files carry the decoration entries without the frame,
// indented deeper. Names shared with the page XML come from pagexml.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <mask-set checksum="<64 lower-case hex digits>">
//     <mask index="0">
//       <data format-type="base64" name="Mask-1.png" template="false" split-count="1">
//   <value_1>iVBORw0...</value_1>
//   </data>
//     </mask>
//   </mask-set>
namespace project::setxml {

// ---- Decoration sets ----
// One kind of decoration's lines; "%d" is the entry's index, "%s" the colour.
struct DecorationLines {
    std::string_view rootStartFormat;   // "%s": the checksum
    std::string_view rootEndLine;
    std::string_view entryStartFormat;  // in a project section
    std::string_view entryEndLine;
    std::string_view pageEntryStartFormat; // in a page file or template
    std::string_view pageEntryEndLine;
    std::string_view namePrefix;        // the names of embedded and packaged images
    std::string_view imageFolder;       // the sub-folder of copied images
};

inline constexpr DecorationLines kMaskLines{
    "<mask-set checksum=\"%s\">\n",
    "</mask-set>\n",
    "  <mask index=\"%d\">\n",
    "  </mask>\n",
    "      <mask index=\"%d\">\n",
    "      </mask>\n",
    "Mask-",
    "/Mask/",
};

inline constexpr DecorationLines kSloppyBorderLines{
    "<sloppy-border-set checksum=\"%s\">\n",
    "</sloppy-border-set>\n",
    "  <sloppy-border index=\"%d\" color=\"%s\">\n",
    "  </sloppy-border>\n",
    "      <sloppy-border index=\"%d\" color=\"%s\">\n",
    "      </sloppy-border>\n",
    "Slopy-",
    "/Slopy/",
};

// The data line of an entry: the indentation, then format-type, name, template
// and split-count; a base64 entry goes on with ">" and its chunk lines, a path
// entry with its value and "/>".
inline constexpr std::string_view kDataIndent = "    ";
inline constexpr std::string_view kPageDataIndent = "        ";
inline constexpr std::string_view kDataFormat =
    "<data format-type=\"%s\" name=\"%s\" template=\"%s\" split-count=\"%lu\"";
inline constexpr std::string_view kDataValueFormat = " value=\"%s\"/>\n";
inline constexpr std::string_view kDataOpenEnd = ">\n";
// Chunk j (from 1) on a line of its own, not indented.
inline constexpr std::string_view kDataEndLine = "</data>\n";

// ---- The organizer's thumbnail set ----
inline constexpr std::string_view kOrganizerRootStartFormat = "<organizer-thumbnail-set checksum=\"%s\">\n";
inline constexpr std::string_view kOrganizerRootEndLine = "</organizer-thumbnail-set>\n";
inline constexpr std::string_view kOrganizerThumbnail = "organizer-thumbnail";
inline constexpr std::string_view kOrganizerEntryStartLine = "    <organizer-thumbnail>\n";
inline constexpr std::string_view kOrganizerDataFormat = "        <data name=\"%s\" rotate=\"%d\"/>\n";
inline constexpr std::string_view kOrganizerEntryEndLine = "    </organizer-thumbnail>\n";

} // namespace project::setxml
