/*
 * Converts between QVariant trees and XML property lists, in memory or in files. Writing builds
 * the text directly while recursing through maps and lists; reading lets libxml2 parse the
 * document, then walks its tree into variants. Both directions stop at the first value they cannot
 * carry and pass the failure up with a message, so a caller gets a whole tree or none. The private
 * helpers write to their error pointer unchecked, which is why toXml and fromXml put a local
 * string in place of a null one.
 */
#include "platform/PropertyList.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace platform {

namespace {

// readValue recurses once per level of nesting, so this bounds the stack it uses.
constexpr int kMaxPlistDepth = 512;
// Besides limiting memory, this keeps the length within the int that xmlReadMemory takes:
// 268435456 against a maximum of 2147483647.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// Appends s as element text. Markup characters and the carriage return
// (which XML would read back as a line feed) go as references; a character
// XML 1.0 cannot carry at all refuses the whole value, so that no file is
// ever written that the reader below would refuse.
bool appendText(QByteArray& out, const QString& s, QString* error)
{
    QString text;
    text.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        // A proper pair is one character beyond U+FFFF and is copied whole, with ++i stepping over
        // its second half. So a surrogate that reaches the switch has no partner, and the default
        // branch refuses it.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            text += s.at(i);
            text += s.at(++i);
            continue;
        }
        switch (c) {
        case '&': text += QLatin1String("&amp;"); break;
        case '<': text += QLatin1String("&lt;"); break;
        case '>': text += QLatin1String("&gt;"); break;
        case '\r': text += QLatin1String("&#13;"); break;
        case '\t':
        case '\n': text += QChar(c); break;
        default:
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c)) {
                *error = QStringLiteral("a text holds U+%1, which a property list cannot carry")
                             .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
                return false;
            }
            text += QChar(c);
        }
    }
    out += text.toUtf8();
    return true;
}

// Writes one value, and through recursion all it contains, indented by depth tabs. On failure out
// keeps what was already appended, so the caller must discard it, as toXml does.
bool writeValue(QByteArray& out, const QVariant& v, int depth, QString* error)
{
    const QByteArray indent(depth, '\t');
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        if (map.isEmpty()) {
            out += indent + "<dict/>\n";
            return true;
        }
        out += indent + "<dict>\n";
        // QVariantMap is sorted, so the entries come out in key order whatever order they were
        // inserted in.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out += indent + "\t<key>";
            if (!appendText(out, it.key(), error))
                return false;
            out += "</key>\n";
            if (!writeValue(out, it.value(), depth + 1, error))
                return false;
        }
        out += indent + "</dict>\n";
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        if (list.isEmpty()) {
            out += indent + "<array/>\n";
            return true;
        }
        out += indent + "<array>\n";
        for (const auto& item : list) {
            if (!writeValue(out, item, depth + 1, error))
                return false;
        }
        out += indent + "</array>\n";
        return true;
    }
    case QMetaType::QString:
        out += indent + "<string>";
        if (!appendText(out, v.toString(), error))
            return false;
        out += "</string>\n";
        return true;
    case QMetaType::Bool:
        out += indent + (v.toBool() ? "<true/>\n" : "<false/>\n");
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        out += indent + "<integer>" + QByteArray::number(v.toLongLong()) + "</integer>\n";
        return true;
    // The unsigned 64-bit types need their own conversion: a value above 9223372036854775807 does
    // not fit the signed one used above.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out += indent + "<integer>" + QByteArray::number(v.toULongLong()) + "</integer>\n";
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits bring every finite double back exactly; 0.1 is written as
        // 0.10000000000000001.
        out += indent + "<real>" + QByteArray::number(v.toDouble(), 'g', 17) + "</real>\n";
        return true;
    case QMetaType::QDateTime: {
        // Dates are stored in UTC and in whole seconds: 12:30:15.750 at two hours ahead of UTC is
        // written as 10:30:15Z.
        const QString text = v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        // An invalid date or one beyond four-digit years would not read back.
        if (!QDateTime::fromString(text, Qt::ISODate).isValid()) {
            *error = QStringLiteral("a date a property list cannot carry");
            return false;
        }
        out += indent + "<date>" + text.toUtf8() + "</date>\n";
        return true;
    }
    case QMetaType::QByteArray:
        out += indent + "<data>" + v.toByteArray().toBase64() + "</data>\n";
        return true;
    default:
        *error = QStringLiteral("a value of type %1 cannot be stored in a property list")
                     .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid"));
        return false;
    }
}

// Lets the unique_ptr in fromXml free the libxml2 tree on every way out.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Null counts as no element, so the <dict> loop can test for a value even when the children have
// run out.
bool isElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

QString nodeName(const xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// Text of a leaf element; refuses elements with child elements or entity references.
std::optional<QString> leafText(const xmlNode* n, QString* error)
{
    // Text can lie in several nodes, split by comments or CDATA sections: "ab", a comment, then
    // "cd" give "abcd". An element without children gives an empty string, which is not a failure.
    QByteArray text;
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            text += reinterpret_cast<const char*>(c->content);
        } else if (c->type == XML_COMMENT_NODE) {
            continue;
        } else {
            *error = QStringLiteral("unexpected content in <%1>").arg(nodeName(n));
            return std::nullopt;
        }
    }
    return QString::fromUtf8(text);
}

// Tells the layout between elements, which is whitespace and comments, from real content. A CDATA
// section counts as content even when it holds only spaces. The node must not be null, so the
// loops test that first.
bool onlyBlank(const xmlNode* c)
{
    if (c->type == XML_COMMENT_NODE)
        return true;
    if (c->type != XML_TEXT_NODE)
        return false;
    return QByteArray(reinterpret_cast<const char*>(c->content)).trimmed().isEmpty();
}

// Turns one element into a variant, recursing for <dict> and <array>. An empty optional means
// failure, with the reason in *error; an empty string, map or list is an ordinary result.
std::optional<QVariant> readValue(const xmlNode* n, int depth, QString* error)
{
    if (depth > kMaxPlistDepth) {
        *error = QStringLiteral("nesting too deep");
        return std::nullopt;
    }
    const QString name = nodeName(n);
    if (name == QLatin1String("dict")) {
        QVariantMap map;
        const xmlNode* c = n->children;
        // Each round takes a pair: a <key>, then the next element that follows it, with blanks
        // skipped before both. A last <key> with nothing after it leaves c null and is refused as
        // a missing value.
        while (c) {
            if (onlyBlank(c)) {
                c = c->next;
                continue;
            }
            if (!isElement(c) || nodeName(c) != QLatin1String("key")) {
                *error = QStringLiteral("expected <key> in <dict>");
                return std::nullopt;
            }
            auto key = leafText(c, error);
            if (!key)
                return std::nullopt;
            c = c->next;
            while (c && onlyBlank(c))
                c = c->next;
            if (!isElement(c)) {
                *error = QStringLiteral("missing value for key \"%1\"").arg(*key);
                return std::nullopt;
            }
            auto value = readValue(c, depth + 1, error);
            if (!value)
                return std::nullopt;
            // When a key occurs twice, the later value replaces the earlier one.
            map.insert(*key, *value);
            c = c->next;
        }
        return QVariant(map);
    }
    if (name == QLatin1String("array")) {
        QVariantList list;
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (onlyBlank(c))
                continue;
            if (!isElement(c)) {
                *error = QStringLiteral("unexpected content in <array>");
                return std::nullopt;
            }
            auto value = readValue(c, depth + 1, error);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        return QVariant(list);
    }
    // The element's name is the value, so only blanks and comments may stand inside.
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (!onlyBlank(c)) {
                *error = QStringLiteral("unexpected content in <%1>").arg(name);
                return std::nullopt;
            }
        }
        return QVariant(name == QLatin1String("true"));
    }
    // The remaining types are all leaves, so their text is taken before the name is looked at. An
    // unknown element with child elements is therefore reported for its content, not its name.
    auto text = leafText(n, error);
    if (!text)
        return std::nullopt;
    // Whitespace belongs to a string and is kept, whereas numbers and dates are trimmed before
    // parsing.
    if (name == QLatin1String("string"))
        return QVariant(*text);
    if (name == QLatin1String("integer")) {
        bool ok = false;
        const qint64 v = text->trimmed().toLongLong(&ok);
        if (!ok) {
            // Reached when the signed parse fails. 18446744073709551615 is too large for qint64
            // but comes back as a quint64; whatever fits the signed type comes back as qint64,
            // even if it was written from a smaller or unsigned type.
            const quint64 u = text->trimmed().toULongLong(&ok);
            if (ok)
                return QVariant(u);
            *error = QStringLiteral("bad <integer> \"%1\"").arg(*text);
            return std::nullopt;
        }
        return QVariant(v);
    }
    if (name == QLatin1String("real")) {
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral("bad <real> \"%1\"").arg(*text);
            return std::nullopt;
        }
        return QVariant(v);
    }
    if (name == QLatin1String("date")) {
        // ISO text without a zone is taken as local time, then converted, so the result is in UTC
        // either way.
        QDateTime d = QDateTime::fromString(text->trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            *error = QStringLiteral("bad <date> \"%1\"").arg(*text);
            return std::nullopt;
        }
        return QVariant(d.toUTC());
    }
    if (name == QLatin1String("data")) {
        // The data may be wrapped and indented over many lines. The strict decoding below would
        // refuse that whitespace, so it is taken out first; any other foreign character still
        // fails the value.
        QByteArray compact = text->toLatin1();
        compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
        auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            *error = QStringLiteral("bad <data>");
            return std::nullopt;
        }
        return QVariant(decoded.decoded);
    }
    *error = QStringLiteral("unknown element <%1>").arg(name);
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> PropertyList::toXml(const QVariant& root, QString* error)
{
    QString localError;
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!writeValue(out, root, 0, error ? error : &localError))
        return std::nullopt;
    out += "</plist>\n";
    return out;
}

std::optional<QVariant> PropertyList::fromXml(const QByteArray& xml, QString* error)
{
    QString localError;
    QString& err = error ? *error : localError;
    if (xml.size() > kMaxFileSize) {
        err = QStringLiteral("property list too large");
        return std::nullopt;
    }
    // XML_PARSE_NONET forbids network access while parsing. The other two flags keep libxml2 from
    // printing its messages; the reason for a failure is fetched with xmlGetLastError instead.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        err = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("not XML");
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || nodeName(root) != QLatin1String("plist")) {
        err = QStringLiteral("not a property list");
        return std::nullopt;
    }
    const xmlNode* value = nullptr;
    // Exactly one element may stand inside <plist>. Going through all the children, not stopping
    // at the first, is what catches a second value or stray text after it.
    for (const xmlNode* c = root->children; c; c = c->next) {
        if (onlyBlank(c))
            continue;
        if (!isElement(c) || value) {
            err = QStringLiteral("a property list holds one value");
            return std::nullopt;
        }
        value = c;
    }
    if (!value) {
        err = QStringLiteral("empty property list");
        return std::nullopt;
    }
    return readValue(value, 0, &err);
}

std::optional<QVariant> PropertyList::readFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    // Checked before readAll, so that an oversized file is never loaded into memory. fromXml
    // checks again for callers that bring their own bytes.
    if (f.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("property list too large");
        return std::nullopt;
    }
    return fromXml(f.readAll(), error);
}

bool PropertyList::writeFile(const QString& path, const QVariant& root, QString* error)
{
    // The whole text is made before the disk is touched, so a value that cannot be stored leaves
    // an existing file as it was and creates no directories.
    const auto xml = toXml(root, error);
    if (!xml)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, *xml, error);
}

} // namespace platform
