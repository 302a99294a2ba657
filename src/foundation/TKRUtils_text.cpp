/*
 * Sorts, formats, escapes and picks apart text. The file-manager order sends both texts through
 * convertToNormalSize and then through one collator per thread, so finderCompare,
 * compareLikeTheFinder and finderSortKey agree on it. The remaining comparisons work on integer
 * values or UTF-16 units and do not touch that collator. Both XML escapers share one loop and
 * differ in their treatment of a backslash. Apart from the collator and a constant list of style
 * names, nothing is kept between calls.
 */
#include "foundation/TKRUtils_text.h"

#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"

#include <QCollator>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QUrl>

namespace {

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Built on a thread's first call from the default locale of that moment; a default locale set
// later does not reach a collator that already exists.
QCollator& finderCollator()
{
    // A collator is not to be shared between threads; each thread keeps its own.
    thread_local QCollator collator = [] {
        // The C locale's collator compares code points only, without numeric mode.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive); // also keeps accents significant
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// Drops three characters and reads the rest, so "Box12" gives 12. A shorter name leaves nothing to
// read and counts as 0.
int boxItemNumber(const QString& name) { return name.size() < 4 ? 0 : foundation::intValue(name.mid(3)); }

// The XML special characters as entities, backslashes doubled when asked.
QString xmlTextEscaped(const QString& text, bool doubleBackslashes)
{
    // Empty rather than null, so even a null text comes back as a non-null result.
    QString out(QLatin1String(""));
    out.reserve(text.size());
    // One pass over the source: an ampersand written as part of an entity is never looked at
    // again, as it could be with one replacement after another over the whole text.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\\':
            out += doubleBackslashes ? QLatin1String("\\\\") : QLatin1String("\\");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The cast to unsigned puts negative values last: -1 becomes 4294967295 and sorts after every
// positive int.
int TKRUtils::compareIndex(const QString& text, const QString& other)
{
    const quint32 a = quint32(foundation::intValue(text));
    const quint32 b = quint32(foundation::intValue(other));
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Runs opposite to the text overload, so passing numbers instead of texts reverses a list. Only
// the low 32 bits count: 4294967296 equals 0.
int TKRUtils::compareIndex(qint64 number, qint64 other)
{
    const quint32 a = quint32(number);
    const quint32 b = quint32(other);
    return a > b ? -1 : (a < b ? 1 : 0);
}

int TKRUtils::finderCompare(const QString& text, const QString& other)
{
    return sign(compareLikeTheFinder(text, other));
}

int TKRUtils::compareLikeTheFinder(const QString& text, const QString& other)
{
    // Full-width forms compare as their ASCII forms, so that width never decides an order.
    return finderCollator().compare(convertToNormalSize(text), convertToNormalSize(other));
}

// The text must be normalised here exactly as compareLikeTheFinder does it; otherwise a list
// sorted by keys would differ from one sorted by pairs.
QCollatorSortKey TKRUtils::finderSortKey(const QString& text)
{
    return finderCollator().sortKey(convertToNormalSize(text));
}

int TKRUtils::BoxItemCompare(const QString& name, const QString& other)
{
    const int n = boxItemNumber(name);
    const int m = boxItemNumber(other);
    return (n != 0 && n >= m) ? 1 : -1;
}

// The first differing component decides, by value: in "1.10" against "1.9" the ones tie and 10
// beats 9. Surplus components are ignored, so "12" and "12.3" compare as equal.
int TKRUtils::compareVersion(const QString& version, const QString& other)
{
    const QStringList a = version.split(QLatin1Char('.'));
    const QStringList b = other.split(QLatin1Char('.'));
    const qsizetype count = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const int x = foundation::intValue(a.at(i));
        const int y = foundation::intValue(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The first differing character decides, and if there is none the shorter text comes first. Adding
// 75 moves '0' (48) to 123, just past 'z' (122), and keeps the digits in order among themselves.
// The shift applies only when the other character lies between '0' and 'z'; against a space or a
// hyphen a digit keeps its own code and still sorts after it.
int TKRUtils::compareForRepalace(const QString& text, const QString& other)
{
    const auto isDigit = [](char16_t c) { return c >= '0' && c <= '9'; };
    const auto inRange = [](char16_t c) { return c >= '0' && c <= 'z'; };
    const qsizetype count = std::min(text.size(), other.size());
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t a = text.at(i).unicode();
        const char16_t b = other.at(i).unicode();
        if (a == b)
            continue;
        const char16_t ca = (isDigit(a) && inRange(b)) ? char16_t(a + 75) : a;
        const char16_t cb = (isDigit(b) && inRange(a)) ? char16_t(b + 75) : b;
        return ca < cb ? -1 : 1;
    }
    if (text.size() == other.size())
        return 0;
    return text.size() < other.size() ? -1 : 1;
}

int TKRUtils::compare(const QString& text, const QString& other) { return sign(text.compare(other)); }

// Cuts the format at its percent signs, then formats it one conversion at a time, each with a
// single argument.
QString TKRUtils::stringWithFormat(const QString& format, const QVariantList& paramArray, const QStringList& typeArray)
{
    if (paramArray.size() != typeArray.size())
        return {};
    struct Piece {
        QString text;
        bool conversion;
    };
    std::vector<Piece> pieces;
    const QStringList cut = format.split(QLatin1Char('%'));
    for (qsizetype i = 0; i < cut.size(); ++i) {
        QString piece = cut.at(i);
        // An empty piece after the first means that a percent sign was followed directly by
        // another or ended the format. It stays a bare sign and uses up no parameter.
        if (piece.isEmpty()) {
            if (i > 0)
                pieces.push_back({QStringLiteral("%"), false});
            continue;
        }
        // Only a letter directly after the sign is rewritten; in "%5s" the s stays.
        if (piece.at(0) == QLatin1Char('s') || piece.at(0) == QLatin1Char('S'))
            piece[0] = QLatin1Char('@');
        pieces.push_back({QLatin1Char('%') + piece, true});
    }
    const qsizetype conversions =
        std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.conversion; });
    // Checked before any formatting, so a wrong count gives null and not a half-filled text.
    if (conversions != paramArray.size())
        return {};

    QString result(QLatin1String(""));
    QString collected;
    qsizetype next = 0;
    for (const Piece& piece : pieces) {
        if (next == paramArray.size())
            break;
        // Bare signs pile up here until a conversion arrives and are formatted together with it,
        // which is why the buffer is cleared only after a conversion.
        collected += piece.text;
        if (!piece.conversion)
            continue;
        const QVariant& param = paramArray.at(next);
        const foundation::TextFormat::Argument argument = typeArray.at(next).isEmpty()
            ? foundation::TextFormat::Argument::ofText(param.toString())
            : foundation::TextFormat::Argument::ofInteger(foundation::integerValue(param));
        const std::optional<QString> formatted = foundation::TextFormat::format(collected, {argument});
        if (!formatted)
            return {};
        result += *formatted;
        collected.clear();
        ++next;
    }
    return result;
}

// The map is ordered with case significant, so its own lookup cannot serve and every key may be
// visited. With both "Key" and "key" present, "Key" wins because 'K' (75) precedes 'k' (107). No
// match gives an invalid QVariant.
QVariant TKRUtils::objectForCaseInsensitiveKey(const QVariantMap& dictionary, const QString& key)
{
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QString TKRUtils::escapeXmlString(const QString& text)
{
    return xmlTextEscaped(text, true);
}

QString foundation::xmlEscaped(const QString& text)
{
    return xmlTextEscaped(text, false);
}

QString TKRUtils::encodeURIComponent(const QString& text)
{
    if (text.isNull())
        return {};
    // Percent-encoded output is pure ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString TKRUtils::fontNameForString(const QString& text)
{
    if (text.isNull())
        return {};
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace())
            compact += c;
    }
    if (compact.isEmpty())
        return {};
    // Laying the text out makes Qt choose fallback fonts, and the first glyph run then carries the
    // font really used. Later runs, as in text of mixed scripts, are not consulted. The font
    // database needs a running QGuiApplication.
    QTextLayout layout(compact, QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return {};
    const QRawFont font = runs.first().rawFont();
    if (!font.isValid() || font.familyName().isEmpty())
        return {};
    const QString style = font.styleName();
    static const QStringList plain = {QStringLiteral("Regular"), QStringLiteral("Normal"), QStringLiteral("Book"),
                                      QStringLiteral("Roman")};
    // A plain style adds nothing to the name; any other is appended, so "Bold" gives the family
    // followed by " Bold".
    if (style.isEmpty() || plain.contains(style, Qt::CaseInsensitive))
        return font.familyName();
    return font.familyName() + QLatin1Char(' ') + style;
}

int TKRUtils::searchWordWithRange(const QString& text, const QString& word)
{
    // An empty word matches everywhere and has no length to advance by, so the loop below would
    // never end.
    if (word.isEmpty())
        return 0;
    int count = 0;
    // Resuming after the whole match keeps occurrences apart: "aa" in "aaaa" is found at 0 and 2,
    // giving 2.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size()))
        ++count;
    return count;
}

QString TKRUtils::getRateString(int rate)
{
    if (rate < 1 || rate > 5)
        return {};
    return platform::LocalizedStrings::localized(QStringLiteral("STR_PIROLEX_RATE_%1").arg(rate));
}

int TKRUtils::hexCharToValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Callers must test for -1 before combining digits into a byte.
    return -1;
}

// Takes the text from the first lower-case 'p' up to, but without, the last two characters:
// "12p345" gives "p3". With no character left between those bounds, as in "ap1", the result is
// empty.
QString TKRUtils::extractFomIdPageAndPageNumber(const QString& name)
{
    const qsizetype p = name.indexOf(QLatin1Char('p'));
    if (p < 0 || p >= name.size() - 2)
        return QString(QLatin1String(""));
    return name.mid(p, name.size() - 2 - p);
}

// Each replacement is one unit for one unit, so length and positions stay the same. Subtracting
// 0xFEE0 maps the full-width A, 0xFF21, to 0x41.
QString TKRUtils::convertToNormalSize(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u == 0x2212)
            c = QLatin1Char('-');
        else if (u >= 0xFF00 && u <= 0xFF5F)
            c = QChar(char16_t(u - 0xFEE0));
    }
    return out;
}
