/*
 * Answers questions about installed fonts by listing or sorting fontconfig patterns, copying the
 * results into face records and, where a GUI runs, adjusting their names to those Qt answers to.
 * The cached lookups share one cache with one mutex: they look under the lock, release it for the
 * slow query and lock again to store. Two threads may therefore run the same query, and the later
 * insert replaces the earlier one. Entries for faces and families stay for the life of the
 * process, so a font installed meanwhile does not change an answer already given.
 */
#include "model/objects/FontFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace objects {

namespace {

// A face with every family name and style name fontconfig gives it: Qt files
// the face under one of them.
struct FaceRecord {
    FontFace face;
    QStringList families;
    QStringList styles;
};

// The string fontconfig hands out belongs to the pattern, so it is copied here and outlives it. A
// missing property gives an empty string.
QString patternString(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Collects the values of one property by raising the index until fontconfig reports no more. Their
// order is kept, because the first family and style are taken as the main ones.
QStringList patternStrings(FcPattern* pattern, const char* object)
{
    QStringList list;
    for (int i = 0;; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, object, i, &value) != FcResultMatch || !value)
            break;
        list.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    }
    return list;
}

// A double is cut to an int, 87.5 giving 87. A property that is missing or of another type, such
// as the weight range of a variable font, gives the fallback.
int patternInt(FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
        return value;
    double d = 0;
    if (FcPatternGetDouble(pattern, object, 0, &d) == FcResultMatch)
        return int(d);
    return fallback;
}

std::optional<FaceRecord> recordFromPattern(FcPattern* pattern)
{
    FaceRecord r;
    r.face.name = patternString(pattern, FC_POSTSCRIPT_NAME);
    r.families = patternStrings(pattern, FC_FAMILY);
    r.styles = patternStrings(pattern, FC_STYLE);
    // The PostScript name is the key of the lookups and the family leads to the members, so a face
    // lacking either is left out.
    if (r.face.name.isEmpty() || r.families.isEmpty())
        return std::nullopt;
    // These are fontconfig's first names; chooseQtNames may replace them later. A face without a
    // style name gets an empty one.
    r.face.family = r.families.first();
    r.face.style = r.styles.value(0);
    r.face.displayName = patternString(pattern, FC_FULLNAME);
    const int slant = patternInt(pattern, FC_SLANT, FC_SLANT_ROMAN);
    r.face.weight = patternInt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    r.face.width = patternInt(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Oblique counts as italic too, being a slant other than roman.
    if (slant != FC_SLANT_ROMAN)
        r.face.traits |= kItalicFontMask;
    // Bold starts at fontconfig's 200: a demibold face at 180 gets no bold bit, a black one at 210
    // does.
    if (r.face.weight >= FC_WEIGHT_BOLD)
        r.face.traits |= kBoldFontMask;
    return r;
}

// Lists the faces matching a pattern built by the caller; the pattern is consumed.
QList<FaceRecord> listFaces(FcPattern* pattern)
{
    QList<FaceRecord> records;
    // FcFontList returns just the properties named here, so whatever recordFromPattern reads has
    // to be in this list. The null pointer ends the argument list.
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_SLANT, FC_WEIGHT,
                                            FC_WIDTH,
                                            static_cast<char*>(nullptr));
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i)
            if (auto r = recordFromPattern(set->fonts[i]))
                records.append(*r);
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return records;
}

// QFontInfo reports the font Qt really matched, not the one asked for, so a substitution shows up
// as a different family or style.
bool qtResolvesTo(const QFont& font, const QString& family, const QString& style)
{
    const QFontInfo info(font);
    return info.family() == family && info.styleName() == style;
}

// Qt files a face under its first family and style name as a rule; a face whose
// names come in another order is found by trying the others.
void chooseQtNames(FaceRecord& r)
{
    // Qt's font database needs a GUI application; without one the record keeps fontconfig's first
    // names.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The first pair that Qt resolves to itself wins. When none does, the record is left as it
    // was.
    for (const QString& family : std::as_const(r.families)) {
        for (const QString& style : std::as_const(r.styles)) {
            QFont f(family);
            f.setStyleName(style);
            if (qtResolvesTo(f, family, style)) {
                r.face.family = family;
                r.face.style = style;
                return;
            }
        }
    }
}

// The mutex guards all the other members. An empty optional in faces or fallbacks records a failed
// lookup, so it is not repeated.
struct Cache {
    std::mutex mutex;
    QHash<QString, std::optional<FontFace>> faces;
    QHash<QString, QList<FontFace>> families;
    QHash<QPair<QString, char32_t>, std::optional<FontFace>> fallbacks;
    QHash<QString, double> underlines;
    QString defaultFace;
};

Cache& cache()
{
    // Built on first use; C++ makes that initialisation thread-safe.
    static Cache c;
    return c;
}

// Asks fontconfig for the PostScript name and returns the first record that has exactly this name.
// The pattern needs no release here, because listFaces consumes it.
std::optional<FontFace> lookUpFace(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(utf8.constData()));
    QList<FaceRecord> records = listFaces(pattern);
    // The same face may be installed twice (a link beside the file).
    for (FaceRecord& r : records) {
        if (r.face.name != name)
            continue;
        chooseQtNames(r);
        return r.face;
    }
    return std::nullopt;
}

QList<FontFace> lookUpFamily(const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    QList<FontFace> members;
    // A face installed twice is listed twice; the first record of a name is kept.
    QSet<QString> seen;
    for (FaceRecord& r : listFaces(pattern)) {
        // Faces that name the family only as a second name belong to another one.
        if (r.face.family != family || seen.contains(r.face.name))
            continue;
        seen.insert(r.face.name);
        members.append(r.face);
    }
    // Sorting makes the result independent of the order in which fontconfig lists the faces.
    std::sort(members.begin(), members.end(), [](const FontFace& a, const FontFace& b) { return a.name < b.name; });
    return members;
}

// Lets fontconfig sort the fonts by closeness to the family and the character, then takes the
// first one that really has the character and can be looked up by its PostScript name.
std::optional<FontFace> lookUpFallback(char32_t character, const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = family.toUtf8();
    if (!family.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern holds its own reference to the set, so ours can be dropped at once.
    FcCharSetDestroy(wanted);
    // Both substitutions have to precede FcFontSort, which expects a pattern completed with the
    // configuration's rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::optional<FontFace> found;
    // FcFalse asks for the untrimmed list, so fonts that add no coverage over earlier ones stay in
    // it.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont && !found; ++i) {
            FcCharSet* charset = nullptr;
            // The wanted character only influences the sorting, so a font's coverage still has to
            // be checked. The character set read here belongs to the pattern and is not freed.
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch
                || !FcCharSetHasChar(charset, character))
                continue;
            // A font without a PostScript name gives no face, and the loop goes on to the next.
            found = lookUpFace(patternString(sorted->fonts[i], FC_POSTSCRIPT_NAME));
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

std::optional<FontFace> fontFaceNamed(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        // A stored empty optional is a hit as well: an unknown name is answered from the cache.
        if (auto it = c.faces.constFind(name); it != c.faces.constEnd())
            return *it;
    }
    std::optional<FontFace> face = lookUpFace(name);
    std::lock_guard lock(c.mutex);
    c.faces.insert(name, face);
    return face;
}

QList<FontFace> fontFamilyMembers(const QString& name)
{
    // fontFaceNamed locks the same mutex, which is not recursive, so it has to run before this
    // function takes the lock.
    const std::optional<FontFace> face = fontFaceNamed(name);
    if (!face)
        return {};
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        // The key is the family, so faces filed under one family share one entry.
        if (auto it = c.families.constFind(face->family); it != c.families.constEnd())
            return *it;
    }
    QList<FontFace> members = lookUpFamily(face->family);
    std::lock_guard lock(c.mutex);
    c.families.insert(face->family, members);
    return members;
}

QList<FontFace> installedFontFaces()
{
    QList<FontFace> faces;
    QSet<QString> seen;
    // An empty pattern matches every face. This list is not cached, and Qt is asked about the
    // names of each face, so a call is costly.
    for (FaceRecord& r : listFaces(FcPatternCreate())) {
        if (seen.contains(r.face.name))
            continue;
        seen.insert(r.face.name);
        chooseQtNames(r);
        faces.append(r.face);
    }
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return a.name < b.name; });
    return faces;
}

QString defaultFontFaceName()
{
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        // An empty string means not known yet; a machine without fonts is therefore asked again at
        // each call.
        if (!c.defaultFace.isEmpty())
            return c.defaultFace;
    }
    QString name;
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui) {
        const QFontInfo info(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        FcPattern* pattern = FcPatternCreate();
        const QByteArray family = info.family().toUtf8();
        const QByteArray style = info.styleName().toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        // A system font without a style name is looked up by its family alone.
        if (!style.isEmpty())
            FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData()));
        const QList<FaceRecord> records = listFaces(pattern);
        if (!records.isEmpty())
            name = records.first().face.name;
    }
    if (name.isEmpty()) {
        // No GUI, or a system font fontconfig cannot name: its own default.
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            name = patternString(match, FC_POSTSCRIPT_NAME);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Without a GUI the system font is not known yet: ask again later.
    if (gui) {
        std::lock_guard lock(c.mutex);
        c.defaultFace = name;
    }
    return name;
}

std::optional<FontFace> fontFaceWithTraits(const QString& name, bool bold, bool italic)
{
    const std::optional<FontFace> face = fontFaceNamed(name);
    if (!face)
        return std::nullopt;
    // Traits are added and never taken away: asking for italic on a bold face means bold italic,
    // even with bold false.
    const int wanted = face->traits | (bold ? kBoldFontMask : 0) | (italic ? kItalicFontMask : 0);
    if (wanted == face->traits)
        return face;
    // Asking for bold raises the target weight to at least 200; otherwise the face's own weight is
    // the target.
    const int wantedWeight = bold ? std::max(face->weight, int(FC_WEIGHT_BOLD)) : face->weight;
    std::optional<FontFace> best;
    for (const FontFace& m : fontFamilyMembers(name)) {
        if (m.traits != wanted)
            continue;
        const auto distance = [&](const FontFace& f) {
            // Width outweighs weight. From a regular face of width 100 asked for bold, a bold of
            // width 100 and weight 200 scores 0, a black at 210 scores 10 and a condensed bold of
            // width 75 scores 25000.
            return std::abs(f.width - face->width) * 1000 + std::abs(f.weight - wantedWeight);
        };
        // On a tie the earlier member stays, which is the first in name order.
        if (!best || distance(m) < distance(*best))
            best = m;
    }
    return best ? best : face;
}

std::optional<FontFace> fallbackFontFace(char32_t character, const QString& family)
{
    Cache& c = cache();
    // The family is part of the key, because the same character may get another face beside
    // another family.
    const QPair<QString, char32_t> key(family, character);
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.fallbacks.constFind(key); it != c.fallbacks.constEnd())
            return *it;
    }
    std::optional<FontFace> face = lookUpFallback(character, family);
    std::lock_guard lock(c.mutex);
    // Texts are short; a cap keeps a hostile one from growing the cache without end.
    if (c.fallbacks.size() > 20000)
        c.fallbacks.clear();
    c.fallbacks.insert(key, face);
    return face;
}

QFont qtFontForFace(const FontFace& face, int pixelSize)
{
    // Family and style name together select the face, so no weight or italic flag is set. The
    // pixel size must be above 0, as Qt ignores other values.
    QFont font(face.family);
    font.setStyleName(face.style);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

double underlinePositionPerPixel(const QString& name)
{
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.underlines.constFind(name); it != c.underlines.constEnd())
            return *it;
    }
    std::optional<FontFace> face = fontFaceNamed(name);
    if (!face)
        face = fontFaceNamed(defaultFontFaceName());
    // Read at a large size, so that the metric keeps its precision.
    constexpr int kSize = 2048;
    double perPixel = 0.1;
    if (face) {
        const QRawFont raw = QRawFont::fromFont(qtFontForFace(*face, kSize));
        // A position of 200 at 2048 pixels gives about 0.098 per pixel, thus nearly 2 pixels at
        // size 20. A font that cannot be loaded leaves the 0.1.
        if (raw.isValid() && std::isfinite(raw.underlinePosition()))
            perPixel = raw.underlinePosition() / kSize;
    }
    std::lock_guard lock(c.mutex);
    if (c.underlines.size() > 1000)
        c.underlines.clear();
    // Stored under the name asked for, even when the default face supplied the value.
    c.underlines.insert(name, perPixel);
    return perPixel;
}

} // namespace objects
