#pragma once

#include <string_view>

// The page XML: one document per page, the same vocabulary in the single-file
// project, the page-split main file, page files, page templates and the
// page-copy buffer. Every name the writers and readers use is here, once.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <VuzavUzodZoriv version="1.0" checksum="<64 lower-case hex digits>">
//     <page pageID="..." fileID="...">
//       <whitebase> <object-set> <organizer-set> <guideline-set> <proof-set> <group-set>
//     </page>
//   </VuzavUzodZoriv>
//
// Page files, page templates and page copies wrap "page" in "book", which then
// holds "page", "sloppy-border-set" and "mask-set". Lines end with a line feed;
// text values are escaped with the five predefined entities (ToXMLString).
namespace project::pagexml {

// ---- The document's frame ----
inline constexpr std::string_view kDeclarationLine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The root start line; "%s" takes the checksum (XmlText.h finishes it).
inline constexpr std::string_view kRootStartFormat = "<VuzavUzodZoriv version=\"1.0\" checksum=\"%s\">\n";
inline constexpr std::string_view kRootEndLine = "</VuzavUzodZoriv>\n";
inline constexpr std::string_view kRootVersion = "1.0";

// ---- Elements ----
inline constexpr std::string_view kRoot = "VuzavUzodZoriv";
inline constexpr std::string_view kBook = "book";
inline constexpr std::string_view kPage = "page";
inline constexpr std::string_view kWhiteBase = "whitebase";
inline constexpr std::string_view kBoard = "board";
inline constexpr std::string_view kFillArea = "fill-area";
inline constexpr std::string_view kObjectSet = "object-set";
inline constexpr std::string_view kObject = "object";
inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kLocate = "locate";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kFont = "font";
inline constexpr std::string_view kLine = "line";
inline constexpr std::string_view kColor = "color";
inline constexpr std::string_view kKerning = "kerning";
inline constexpr std::string_view kEqualSpacing = "equalspacing";
inline constexpr std::string_view kTextType = "texttype";
inline constexpr std::string_view kTextMode = "textmode";
inline constexpr std::string_view kReverse = "reverse";
inline constexpr std::string_view kSloppyBorder = "sloppy-border";
inline constexpr std::string_view kMask = "mask";
inline constexpr std::string_view kEffect = "effect";
inline constexpr std::string_view kDropShadow = "dropshadow";
inline constexpr std::string_view kKeyLine = "keyline";
inline constexpr std::string_view kTone = "tone";
inline constexpr std::string_view kChannelMixer = "channelmixer";
inline constexpr std::string_view kRed = "red";
inline constexpr std::string_view kGreen = "green";
inline constexpr std::string_view kBlue = "blue";
inline constexpr std::string_view kGray = "gray";
inline constexpr std::string_view kOverlay = "overlay";
inline constexpr std::string_view kTransparency = "transparency";
inline constexpr std::string_view kGradation = "gradation";
inline constexpr std::string_view kOrganizerSet = "organizer-set";
inline constexpr std::string_view kLayout = "layout";
inline constexpr std::string_view kOrganizer = "organizer";
inline constexpr std::string_view kGuideLineSet = "guideline-set";
inline constexpr std::string_view kGuideLine = "guideline";
inline constexpr std::string_view kOrigin = "origin";
inline constexpr std::string_view kDisp = "disp";
inline constexpr std::string_view kProofSet = "proof-set";
inline constexpr std::string_view kProof = "proof";
inline constexpr std::string_view kGroupSet = "group-set";
inline constexpr std::string_view kGroup = "group";
inline constexpr std::string_view kSloppyBorderSet = "sloppy-border-set";
inline constexpr std::string_view kMaskSet = "mask-set";
// Base64 chunks are "value_1", "value_2", ... in order.
inline constexpr std::string_view kChunkPrefix = "value_";

// ---- Attributes ----
// A name that is an element too ("transparency", "locate", "color", "size") is
// listed once, above or below.
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kChecksum = "checksum";
// "book": the album's file ID and the current product's five codes.
inline constexpr std::string_view kFileID = "fileID";
inline constexpr std::string_view kBookType = "booktype";
inline constexpr std::string_view kSize = "size"; // also the size of "font"
inline constexpr std::string_view kPageCode = "page";
inline constexpr std::string_view kFinish = "finish";
inline constexpr std::string_view kColorSpace = "colorspace";
// "page": the page's file ID ("fileID" is its data-file ID).
inline constexpr std::string_view kPageID = "pageID";
// Image payloads ("board", "data", "organizer").
inline constexpr std::string_view kFormatType = "format-type";
inline constexpr std::string_view kOriginalPath = "original-path";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kTemplate = "template";
inline constexpr std::string_view kSplitCount = "split-count";
inline constexpr std::string_view kAutoFit = "autofit";
inline constexpr std::string_view kRasterization = "rasterization";
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
// Positions, frames and colours.
inline constexpr std::string_view kIndex = "index";
inline constexpr std::string_view kBkColor = "bkcolor";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kTop = "top";
inline constexpr std::string_view kRight = "right";
inline constexpr std::string_view kBottom = "bottom";
inline constexpr std::string_view kRotate = "rotate";
inline constexpr std::string_view kLock = "lock";
// "locate": the image inside its box.
inline constexpr std::string_view kX = "X";
inline constexpr std::string_view kY = "Y";
inline constexpr std::string_view kMovable = "movable";
inline constexpr std::string_view kMagnification = "magnification";
// "font".
inline constexpr std::string_view kBold = "bold";
inline constexpr std::string_view kItalic = "italic";
inline constexpr std::string_view kUnderline = "underline";
// "line".
inline constexpr std::string_view kBeginX = "beginx";
inline constexpr std::string_view kBeginY = "beginy";
inline constexpr std::string_view kEndX = "endx";
inline constexpr std::string_view kEndY = "endy";
// "reverse".
inline constexpr std::string_view kHorizontal = "horizontal";
inline constexpr std::string_view kVertical = "vertical";
// Effects ("dropshadow" also takes "size", "rotate" and "transparency").
inline constexpr std::string_view kEnable = "enable";
inline constexpr std::string_view kLength = "length";
inline constexpr std::string_view kDiffusion = "diffusion";
inline constexpr std::string_view kExposure = "exposure";
inline constexpr std::string_view kSaturation = "saturation";
inline constexpr std::string_view kContrast = "contrast";
inline constexpr std::string_view kSharpness = "sharpness";
inline constexpr std::string_view kGamma = "gamma";
inline constexpr std::string_view kLuminance = "luminance";
inline constexpr std::string_view kHue = "hue";
inline constexpr std::string_view kUnion = "union";
inline constexpr std::string_view kMonochrome = "monochrome";
inline constexpr std::string_view kR = "r";
inline constexpr std::string_view kG = "g";
inline constexpr std::string_view kB = "b";
inline constexpr std::string_view kApplication = "application";
inline constexpr std::string_view kAngle = "angle";
inline constexpr std::string_view kFadeIn = "fade-in";
// "layout", "origin", "disp"; "guideline" takes "type" and "locate".
inline constexpr std::string_view kLayoutPath = "layout-path";
inline constexpr std::string_view kFit = "fit";
inline constexpr std::string_view kScale = "scale";
// "proof".
inline constexpr std::string_view kUpdate = "update";
inline constexpr std::string_view kProofNum = "proof-num";
inline constexpr std::string_view kProofTime = "proof-time";
inline constexpr std::string_view kOption = "option";
// "group": the leaf objects' positions, comma-separated.
inline constexpr std::string_view kObjectArray = "object-array";

// ---- Keywords ----
// "type" of an object.
inline constexpr std::string_view kTypeImage = "image";
inline constexpr std::string_view kTypeIllust = "illust";
inline constexpr std::string_view kTypeText = "text";
inline constexpr std::string_view kTypeLine = "line";
inline constexpr std::string_view kTypeRectangle = "rectangle";
inline constexpr std::string_view kTypeEllipse = "ellipse";
// "format-type" of a payload; a page copy's photos use the empty form.
inline constexpr std::string_view kFormatBase64 = "base64";
inline constexpr std::string_view kFormatFilePath = "filepath";
inline constexpr std::string_view kFormatOrganizer = "organizer";
inline constexpr std::string_view kFormatNone = "";
// "texttype" and the guide-line "type".
inline constexpr std::string_view kTextVertical = "vertical";
inline constexpr std::string_view kTextHorizontal = "horizontal";
// "textmode" by alignment code 0, 1, 2; vertical text says "top" and "bottom".
inline constexpr std::string_view kAlignLeft = "left";
inline constexpr std::string_view kAlignCenter = "center";
inline constexpr std::string_view kAlignRight = "right";
inline constexpr std::string_view kAlignTop = "top";
inline constexpr std::string_view kAlignBottom = "bottom";

// ---- Notations ----
inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kFalse = "false";
constexpr std::string_view FlagText(bool flag) { return flag ? kTrue : kFalse; }

} // namespace project::pagexml
