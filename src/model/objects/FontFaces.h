#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Font faces as this machine's font configuration (fontconfig) knows them. A
// face is named by its PostScript name ("DejaVuSans-Bold"); its family's
// members with their bold and italic traits stand for the platform font
// manager's member list. Lookups are cached and may run on any thread.
namespace objects {

// Trait bits of a face in its family's member list.
inline constexpr int kItalicFontMask = 1;
inline constexpr int kBoldFontMask = 2;

struct FontFace {
    QString name;   // PostScript name
    QString family; // the family Qt files the face under
    QString style;  // Qt's style name of the face
    QString displayName; // the face's full name ("DejaVu Sans Bold"); may be empty
    int traits = 0; // kItalicFontMask | kBoldFontMask
    int weight = 0; // fontconfig weight
    int width = 100; // fontconfig width (stretch)
};

// The face of that PostScript name; none for an empty or unknown name.
std::optional<FontFace> fontFaceNamed(const QString& name);

// Every face of the named face's family, ordered by name; empty when the face
// is unknown.
QList<FontFace> fontFamilyMembers(const QString& name);

// Every face of this machine, once each, ordered by PostScript name: the list
// the font menus offer.
QList<FontFace> installedFontFaces();

// The PostScript name of the platform's default user font (the system font of
// the GUI); empty when this machine has no fonts at all.
QString defaultFontFaceName();

// The member of the face's family that has the face's traits plus bold and/or
// italic; the face itself when the family has no such member (no style is ever
// synthesised). None when the face is unknown.
std::optional<FontFace> fontFaceWithTraits(const QString& name, bool bold, bool italic);

// A face of this machine that draws the character, preferring one close to
// the given family; none when no installed face has it.
std::optional<FontFace> fallbackFontFace(char32_t character, const QString& family);

// A Qt font that resolves to exactly this face at the pixel size, unhinted so
// that advances scale linearly with the size.
QFont qtFontForFace(const FontFace& face, int pixelSize);

// Where the face draws its underline: the distance below the baseline per
// pixel of font size. The default face's for a name this machine lacks, 0.1
// when there is no face at all.
double underlinePositionPerPixel(const QString& name);

} // namespace objects
