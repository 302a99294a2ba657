/*
 * Supplies the text of the page XML as fixed lines and printf-style formats, which the writer
 * fills in and strings together from a start line through its members to the end line. Names
 * ending in "Line" are finished text; those ending in "Format" need their arguments in the order
 * and type of the placeholders. Flags are "%s" and take the words of FlagText, not numbers.
 * Element and attribute names repeat those in XmlPageVocabulary.h, which readers look up, so a
 * rename has to be made in both. Attribute order, spacing and decimals count towards the checksum
 * as well.
 */
#pragma once

#include <string_view>

// The lines of the page writer, without their indentation (PageXmlWriter.h
// gives it). Readers give whitespace no meaning, but a document's checksum
// covers it, so the indentation is part of the format:
//
//     <page pageID="p1" fileID="cover">                 page: 4 spaces
//       <whitebase>                                      set start lines: 6
//       <board format-type="" ... template=""/>          set members: 6 (8 in page files)
//       </whitebase>                                     "whitebase", "proof-set" ends: 7
//       <object-set>
//       <object index="0" ... lock="false">
//         <data format-type="base64" ...>                object members: +2 ("data": 2)
//    <value_1>...</value_1>                              "data" chunks: 3
//       </object>
//       </object-set>
//   </page>                                              page end: 2 (4 in page files)
namespace project::pagexml {

// ---- "page" and "book" ----
inline constexpr std::string_view kPageStartFormat = "<page pageID=\"%s\" fileID=\"%s\">\n";
inline constexpr std::string_view kPageEndLine = "</page>\n";
// The "page" attribute shares its word with the element inside "book" but holds a product code
// (kPageCode).
inline constexpr std::string_view kBookStartFormat =
    "<book fileID=\"%s\" booktype=\"%s\" size=\"%s\" page=\"%s\" finish=\"%s\" colorspace=\"%s\">\n";
inline constexpr std::string_view kBookEndLine = "</book>\n";

// ---- Sets ----
inline constexpr std::string_view kWhiteBaseStartLine = "<whitebase>\n";
inline constexpr std::string_view kWhiteBaseEndLine = "</whitebase>\n";
inline constexpr std::string_view kObjectSetStartLine = "<object-set>\n";
inline constexpr std::string_view kObjectSetEndLine = "</object-set>\n";
inline constexpr std::string_view kOrganizerSetStartLine = "<organizer-set>\n";
inline constexpr std::string_view kOrganizerSetEndLine = "</organizer-set>\n";
inline constexpr std::string_view kGuideLineSetStartLine = "<guideline-set>\n";
inline constexpr std::string_view kGuideLineSetEndLine = "</guideline-set>\n";
inline constexpr std::string_view kProofSetStartLine = "<proof-set>\n";
inline constexpr std::string_view kProofSetEndLine = "</proof-set>\n";
inline constexpr std::string_view kGroupSetStartLine = "<group-set>\n";
inline constexpr std::string_view kGroupSetEndLine = "</group-set>\n";

// ---- White base ----
inline constexpr std::string_view kEmptyBoardLine =
    "<board format-type=\"\" original-path=\"\" name=\"\" value=\"\" template=\"\"/>\n";
// Then " value=\"%s\"/>\n" (kValueEndFormat) or ">\n", the chunks and kBoardEndLine.
inline constexpr std::string_view kBoardFormat =
    "<board format-type=\"%s\" original-path=\"%s\" name=\"%s\" template=\"%s\" split-count=\"%d\"";
// Belongs to the chunk form only: kValueEndFormat closes the board with "/>", and an end line
// after that would make the document ill-formed.
inline constexpr std::string_view kBoardEndLine = "</board>\n";
inline constexpr std::string_view kFillAreaFormat = "<fill-area index=\"%d\" bkcolor=\"%s\"/>\n";

// ---- Objects ----
inline constexpr std::string_view kObjectStartFormat =
    "<object index=\"%d\" description=\"%s\" type=\"%s\" left=\"%d\" top=\"%d\" right=\"%d\" bottom=\"%d\" "
    "rotate=\"%.1f\" lock=\"%s\">\n";
// Due even for an object without members, because kObjectStartFormat ends in ">" and not "/>".
inline constexpr std::string_view kObjectEndLine = "</object>\n";
// "data": the head, for photo boxes kDataBoxFlagsFormat, then either
// kDataValueFormat or kDataSizeFormat + ">\n", the chunks and kDataEndLine.
inline constexpr std::string_view kDataFormat =
    "<data format-type=\"%s\" original-path=\"%s\" name=\"%s\" split-count=\"%d\" template=\"%s\"";
// kDataFormat leaves its tag open, so these attributes must go in before either tail; the leading
// space separates them from "template".
inline constexpr std::string_view kDataBoxFlagsFormat = " autofit=\"%s\" rasterization=\"%s\"";
// Closes the element itself, so neither chunks nor kDataEndLine may follow. Sizes are rounded to
// whole numbers: 640.6 is written as "641".
inline constexpr std::string_view kDataValueFormat = " value=\"%s\" width=\"%.0f\" height=\"%.0f\"/>\n";
// The start tag is already closed by this string's own ">\n", so the chunks can follow directly; a
// further ">" would become character data inside "data".
inline constexpr std::string_view kDataSizeFormat = " width=\"%.0f\" height=\"%.0f\">\n";
inline constexpr std::string_view kDataEndLine = "</data>\n";
// Each number keeps only the decimals given here, so a magnification of 1.23456 is written as
// "1.235" and reads back as that.
inline constexpr std::string_view kLocateFormat =
    "<locate X=\"%d\" Y=\"%d\" rotate=\"%.1f\" movable=\"%s\" magnification=\"%.3f\" top=\"%.1f\"/>\n";
// The text goes in as it stands, so "&" and "<" must be escaped beforehand or the document stops
// being well-formed.
inline constexpr std::string_view kTextFormat = "<text>%s</text>\n";
inline constexpr std::string_view kFontFormat =
    "<font name=\"%s\" size=\"%d\" bold=\"%s\" italic=\"%s\" underline=\"%s\"/>\n";
inline constexpr std::string_view kLineFormat =
    "<line beginx=\"%d\" beginy=\"%d\" endx=\"%d\" endy=\"%d\" width=\"%d\"/>\n";
inline constexpr std::string_view kColorFormat = "<color>%s</color>\n";
// Fractions are lost: a kerning of 0.4 is written as "0".
inline constexpr std::string_view kKerningFormat = "<kerning>%.0f</kerning>\n";
inline constexpr std::string_view kEqualSpacingFormat = "<equalspacing>%s</equalspacing>\n";
inline constexpr std::string_view kTextTypeFormat = "<texttype>%s</texttype>\n";
inline constexpr std::string_view kTextModeFormat = "<textmode>%s</textmode>\n";
inline constexpr std::string_view kReverseFormat = "<reverse horizontal=\"%s\" vertical=\"%s\"/>\n";
inline constexpr std::string_view kSloppyBorderFormat = "<sloppy-border index=\"%d\" original-path=\"%s\"/>\n";
inline constexpr std::string_view kMaskFormat = "<mask index=\"%d\" original-path=\"%s\"/>\n";

// ---- Effects ----
inline constexpr std::string_view kEffectStartLine = "<effect>\n";
inline constexpr std::string_view kEffectEndLine = "</effect>\n";
inline constexpr std::string_view kDropShadowFormat =
    "<dropshadow enable=\"%s\" size=\"%d\" length=\"%d\" transparency=\"%d\" diffusion=\"%d\" rotate=\"%d\"/>\n";
inline constexpr std::string_view kKeyLineFormat = "<keyline enable=\"%s\" color=\"%s\" width=\"%d\"/>\n";
// Like the channel mixer, overlay and transparency starts, this leaves the element open, so its
// end line is due even when the flag is "false". Drop shadow, key line and gradation close
// themselves.
inline constexpr std::string_view kToneStartFormat = "<tone enable=\"%s\">\n";
inline constexpr std::string_view kToneEndLine = "</tone>\n";
// Shares the element name "color" with kColorFormat, which holds its value as text; this one has
// attributes only, so a reader must know which element it is in. A gamma of 1.236 is written as
// "1.24".
inline constexpr std::string_view kToneColorFormat =
    "<color exposure=\"%d\" saturation=\"%d\" contrast=\"%d\" sharpness=\"%d\" gamma=\"%.2f\" luminance=\"%d\" "
    "hue=\"%d\" union=\"%s\"/>\n";
inline constexpr std::string_view kChannelMixerStartFormat = "<channelmixer monochrome=\"%s\">\n";
// Follows the mixer's rows; the name "red" with 100, 0, 0 makes the row <red r="100" g="0"
// b="0"/>.
inline constexpr std::string_view kChannelMixerEndLine = "</channelmixer>\n";
// "%s" the row's name ("red", "green", "blue", "gray").
inline constexpr std::string_view kChannelMixerRowFormat = "<%s r=\"%d\" g=\"%d\" b=\"%d\"/>\n";
inline constexpr std::string_view kOverlayStartFormat = "<overlay enable=\"%s\" color=\"%s\" application=\"%d\">\n";
inline constexpr std::string_view kOverlayEndLine = "</overlay>\n";
inline constexpr std::string_view kTransparencyStartFormat = "<transparency enable=\"%s\" application=\"%d\">\n";
inline constexpr std::string_view kTransparencyEndLine = "</transparency>\n";
inline constexpr std::string_view kGradationFormat =
    "<gradation enable=\"%s\" angle=\"%d\" application=\"%d\" fade-in=\"%d\"/>\n";

// ---- Organizer photos ----
inline constexpr std::string_view kLayoutFormat = "<layout layout-path=\"%s\"/>\n";
// Then ">\n", the chunks and kOrganizerEndLine.
inline constexpr std::string_view kOrganizerFormat =
    "<organizer index=\"%d\" format-type=\"%s\" original-path=\"%s\" rotate=\"%d\" split-count=\"%d\">\n";
// kOrganizerFormat carries the ">\n" that closes its start tag, so the chunks come straight after
// it and this line after the last one.
inline constexpr std::string_view kOrganizerEndLine = "</organizer>\n";

// ---- Guide lines, proof, groups ----
inline constexpr std::string_view kGuideLineFormat = "<guideline type=\"%s\" locate=\"%d\"/>\n";
// "%f" writes six decimals, so 0.5 becomes "0.500000"; a shorter notation would change the
// checksummed bytes.
inline constexpr std::string_view kOriginFormat = "<origin X=\"%f\" Y=\"%f\"/>\n";
inline constexpr std::string_view kDispFormat = "<disp fit=\"%s\" scale=\"%f\"/>\n";
inline constexpr std::string_view kProofFormat =
    "<proof update=\"%s\" proof-num=\"%d\" proof-time=\"%s\" option=\"%d\"/>\n";
// The positions arrive as one ready-made string, such as "0,2,5" for three objects, because a
// format has a fixed number of placeholders.
inline constexpr std::string_view kGroupFormat =
    "<group rotate=\"%.1f\" object-array=\"%s\" left=\"%d\" top=\"%d\" right=\"%d\" bottom=\"%d\"/>\n";

// ---- Shared ends ----
inline constexpr std::string_view kValueEndFormat = " value=\"%s\"/>\n";
// Completes the tag kBoardFormat leaves open when chunks follow as child elements; a board takes
// either this or kValueEndFormat, not both.
inline constexpr std::string_view kOpenEnd = ">\n";

} // namespace project::pagexml
