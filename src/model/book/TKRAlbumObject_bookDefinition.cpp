/*
 * Reads a book specification from XML and turns it into nested QVariantMap and QVariantList values
 * from which a new album is initialised. albumWithSpecXml calls readSpecDictionary, which checks,
 * loads and parses the file and then has specDictionary walk the element tree, one builder
 * function per kind of element. Geometry goes mostly into the records as formatted text, and other
 * attributes stay strings. A missing required attribute is thrown from any depth and caught in
 * readSpecDictionary, so a spec is converted completely or rejected. Failures travel back as a
 * settings key, which albumWithSpecXml turns into message texts or an alert.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/GeometryText.h"
#include "foundation/TKRSha256.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "platform/SmallFile.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"

#include <QFileInfo>

#include <cmath>

namespace {

using Element = settings::DefinitionXmlElement;
using namespace book;

// A book spec is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxSpecFileSize = 64 * 1024 * 1024;

// Thrown inside this file only: an attribute the format requires is missing,
// so the file is not a book spec.
struct MissingAttribute {};

QString requiredAttribute(const Element& element, const char* name)
{
    const QString value = element.attribute(QLatin1String(name));
    // The test is isNull, not isEmpty: an attribute that yields an empty but non-null string
    // passes as present. The exception crosses the builder functions and mapChildren, and is
    // caught only in readSpecDictionary.
    if (value.isNull())
        throw MissingAttribute{};
    return value;
}

QString attributeOr(const Element& element, const char* name, const char* fallback)
{
    const QString value = element.attribute(QLatin1String(name));
    // The fallback replaces a null value only; an empty non-null one is returned as it stands.
    return value.isNull() ? QString::fromLatin1(fallback) : value;
}

// A numeric attribute in single precision; absent, unreadable or not finite is 0.
double number(const Element& element, const char* name)
{
    const float value = foundation::floatValue(element.attribute(QLatin1String(name)));
    // Widening back to double keeps the single-precision rounding, so "0.1" comes out as about
    // 0.100000001. Code that compares or formats these numbers sees that value, not the decimal in
    // the file.
    return std::isfinite(value) ? double(value) : 0.0;
}

QString rectText(const Element& e, const char* x, const char* y, const char* width, const char* height)
{
    // Each part falls back to 0 on its own through number(), so an element with only width 10 and
    // height 5 gives a 10 by 5 rectangle at the origin, not an error.
    return foundation::stringFromRect(QRectF(number(e, x), number(e, y), number(e, width), number(e, height)));
}

QString rectText(const Element& e) { return rectText(e, "x", "y", "width", "height"); }

QString sizeText(const Element& e, const char* width, const char* height)
{
    return foundation::stringFromSize(QSizeF(number(e, width), number(e, height)));
}

QString pointText(const Element& e, const char* x, const char* y)
{
    return foundation::stringFromPoint(QPointF(number(e, x), number(e, y)));
}

QPointF pointValue(const Element& e, const char* x, const char* y) { return QPointF(number(e, x), number(e, y)); }

// Split at every comma, nothing trimmed.
QStringList commaList(const QString& text) { return text.split(QLatin1Char(',')); }

const Element* firstChild(const Element& parent, const char* name)
{
    // Looks at direct children only, and the first match wins when a name is repeated. The
    // returned pointer refers into parent.children, so it must not outlive the parent or a change
    // to that list.
    for (const Element& child : parent.children) {
        if (child.name == QLatin1String(name))
            return &child;
    }
    return nullptr;
}

QList<const Element*> children(const Element& parent, const char* name)
{
    // Holds pointers into parent.children, under the same lifetime rule as firstChild. The list is
    // empty when nothing matches.
    QList<const Element*> found;
    for (const Element& child : parent.children) {
        if (child.name == QLatin1String(name))
            found.append(&child);
    }
    return found;
}

// Each child of that name made into a value, in document order.
template <typename Build>
QVariantList mapChildren(const Element& parent, const char* name, Build build)
{
    QVariantList values;
    // The explicit QVariant wrapper matters when build returns a QVariantList: appending the bare
    // list would join its items to values, while the wrapped one stays a single nested element.
    // The previews in previewSetRecord and the lines in readBezierInfo rely on this.
    for (const Element* child : children(parent, name))
        values.append(QVariant(build(*child)));
    return values;
}

// A record whose keys are filled in order, where the first text value whose
// attribute is absent ends the record: it and every later key stay out.
class RecordBuilder {
public:
    RecordBuilder& text(const QString& key, const QString& value)
    {
        // The flag is set before value() runs, so the absent key itself is left out too. It is
        // never reset: with "left" and "top" present but "right" missing, the record holds only
        // the left entry.
        if (value.isNull())
            m_ended = true;
        // The parameter named value hides the method, hence the explicit this->.
        return this->value(key, value);
    }
    RecordBuilder& value(const QString& key, const QVariant& value)
    {
        // Nothing is tested for null here, so a key added through value() can be skipped but never
        // ends the record.
        if (!m_ended)
            m_record.insert(key, value);
        return *this;
    }
    QVariantMap record() const { return m_record; }

private:
    QVariantMap m_record;
    bool m_ended = false;
};

QVariantMap lineRecord(const Element& e)
{
    return {{kPosition1, pointText(e, "x1", "y1")},
            {kPosition2, pointText(e, "x2", "y2")},
            {kDash, attributeOr(e, "dash", "0")},
            {kColor, attributeOr(e, "color", "000000")},
            {kOpacity, attributeOr(e, "opacity", "0")}};
}

QVariantMap quadrangleRecord(const Element& e)
{
    return {{kRect, rectText(e)},
            {kType, attributeOr(e, "type", "STANDERD")},
            {kDash, attributeOr(e, "dash", "0")},
            {kSColor, attributeOr(e, "s-color", "000000")},
            {kSOpacity, attributeOr(e, "s-opacity", "0")},
            {kFColor, attributeOr(e, "f-color", "000000")},
            {kFOpacity, attributeOr(e, "f-opacity", "0")}};
}

QVariantMap mountAreaRecord(const Element& e, const QString& idKey, const char* idAttribute)
{
    // The id comes first, so an element without it gives an empty map, with both rectangles
    // dropped. Callers still store that empty map, so a reader must not assume the keys are there.
    return RecordBuilder()
        .text(idKey, e.attribute(QLatin1String(idAttribute)))
        .value(kBoxMountAreaBox, rectText(e))
        .value(kBoxMountAreaMax, rectText(e, "max-x", "max-y", "max-width", "max-height"))
        .record();
}

QList<Element> elementCopies(const QList<const Element*>& elements)
{
    // readBezierInfo takes elements by value, while children() gives pointers; this bridges the
    // two.
    QList<Element> copies;
    for (const Element* element : elements)
        copies.append(*element);
    return copies;
}

QVariantMap dataFileEntry(const Element& dataFile)
{
    QVariantMap entry;
    // A data file without an id rejects the whole spec, not just this entry.
    entry.insert(kDataFileID, requiredAttribute(dataFile, "id"));
    entry.insert(kDataFileFilePath, attributeOr(dataFile, "filepath", ""));
    entry.insert(kRemovable, attributeOr(dataFile, "removable", "false"));
    // Optional single elements leave their key out when absent, whereas the mapChildren lists
    // below are inserted even when empty. Readers need a presence test for the first kind only.
    if (const Element* name = firstChild(dataFile, "name"))
        entry.insert(kDataFileName, name->text);
    if (const Element* whiteBase = firstChild(dataFile, "whitebase")) {
        // The order of the calls decides what survives: without "dpi" the record keeps the size
        // but loses the origin as well.
        entry.insert(kWhiteBase, RecordBuilder()
                                     .value(kSize, sizeText(*whiteBase, "width", "height"))
                                     .text(kDPI, whiteBase->attribute(QStringLiteral("dpi")))
                                     .value(kOriginCoord, pointText(*whiteBase, "origin-x", "origin-y"))
                                     .record());
    }

    entry.insert(kFlip, mapChildren(dataFile, "flip", [](const Element& flip) {
                     return QVariantMap{{kFlipArea, rectText(flip)}, {kFlipName, flip.text}};
                 }));
    entry.insert(kProof, mapChildren(dataFile, "proof-area", [](const Element& proof) {
                     return QVariantMap{{kProofArea, rectText(proof)}, {kProofAreaName, proof.text}};
                 }));
    entry.insert(kPreview, mapChildren(dataFile, "preview-area", [](const Element& preview) {
                     return RecordBuilder()
                         .text(kPreviewID, preview.attribute(QStringLiteral("area-id")))
                         .value(kPreviewArea, rectText(preview))
                         .record();
                 }));
    // The list holds the bare "y" texts, not records. A stop without its coordinate throws and so
    // rejects the spec; the vertical stops do the same with "x".
    entry.insert(kHGuideLineStop, mapChildren(dataFile, "h-guideline-stop", [](const Element& stop) {
                     return requiredAttribute(stop, "y");
                 }));
    entry.insert(kVGuideLineStop, mapChildren(dataFile, "v-guideline-stop", [](const Element& stop) {
                     return requiredAttribute(stop, "x");
                 }));

    if (const Element* finishArea = firstChild(dataFile, "finish-area"))
        entry.insert(kFinishArea, rectText(*finishArea));
    if (const Element* adsorb = firstChild(dataFile, "adsorb")) {
        entry.insert(kAdsorb, RecordBuilder()
                                  .text(kLeft, adsorb->attribute(QStringLiteral("left")))
                                  .text(kRight, adsorb->attribute(QStringLiteral("right")))
                                  .text(kTop, adsorb->attribute(QStringLiteral("top")))
                                  .text(kBottom, adsorb->attribute(QStringLiteral("bottom")))
                                  .record());
    }

    entry.insert(kFillArea,
                 mapChildren(dataFile, "fill-area", [](const Element& fillArea) { return rectText(fillArea); }));

    if (const Element* mount = firstChild(dataFile, "al-box-mount-area"))
        entry.insert(kAlBoxMountArea, mountAreaRecord(*mount, kBoxArea, "boxid"));

    // kBoxArea is used on two levels: in the entry it names this list, and inside each record it
    // holds the "boxid" text.
    entry.insert(kBoxArea, mapChildren(dataFile, "box-area", [](const Element& boxArea) {
                     const QVariantList mounts = mapChildren(boxArea, "box-mount-area", [](const Element& mount) {
                         return mountAreaRecord(mount, kOffset, "offset");
                     });
                     // A box without "name" keeps only its id and loses its mount areas, while one
                     // without "autofit" loses nothing else, because that key comes last.
                     return RecordBuilder()
                         .text(kBoxArea, boxArea.attribute(QStringLiteral("boxid")))
                         .text(kBoxAreaName, boxArea.attribute(QStringLiteral("name")))
                         .value(kBoxMountArea, mounts)
                         .text(kAutofit, boxArea.attribute(QStringLiteral("autofit")))
                         .record();
                 }));

    entry.insert(kWBLine, mapChildren(dataFile, "wb-line", lineRecord));
    entry.insert(kPDFLine, mapChildren(dataFile, "pdf-line", lineRecord));
    entry.insert(kWBQuadrangle, mapChildren(dataFile, "wb-quadrangle", quadrangleRecord));
    entry.insert(kPDFQuadrangle, mapChildren(dataFile, "pdf-quadrangle", quadrangleRecord));

    if (const Element* pdfPageSize = firstChild(dataFile, "pdf-pagesize")) {
        entry.insert(kPDFPageSize, QVariantMap{{kSize, sizeText(*pdfPageSize, "width", "height")},
                                               {kOffset, pointText(*pdfPageSize, "offset-x", "offset-y")}});
    }
    const Element* maxImageSize = firstChild(dataFile, "max_imagesize");
    // Unlike the other optional single elements, this key is always set; an absent element is
    // stored as a zero size.
    entry.insert(kMaxImageSize, maxImageSize ? sizeText(*maxImageSize, "width", "height")
                                             : foundation::stringFromSize(QSizeF(0, 0)));

    const QList<const Element*> wbPaths = children(dataFile, "wb-path");
    // The path keys exist only when there is at least one path, unlike the line and quadrangle
    // lists above, which may be present and empty.
    if (!wbPaths.isEmpty())
        entry.insert(kWhiteBasePath, TKRAlbumObject::readBezierInfo(elementCopies(wbPaths)));
    const QList<const Element*> pdfPaths = children(dataFile, "pdf-path");
    if (!pdfPaths.isEmpty())
        entry.insert(kPdfPath, TKRAlbumObject::readBezierInfo(elementCopies(pdfPaths)));
    return entry;
}

// "booktype", "size", "page", "finish" (required) and "colorspace" ("ALL" when absent).
void insertProductLists(QVariantMap& record, const Element& e, bool withColorSpace)
{
    // Since nothing is trimmed, "A, B" becomes "A" and " B" with its leading space. An empty value
    // gives a list of one empty string, not an empty list.
    record.insert(kBookType, commaList(requiredAttribute(e, "booktype")));
    record.insert(kSize, commaList(requiredAttribute(e, "size")));
    record.insert(kPage, commaList(requiredAttribute(e, "page")));
    record.insert(kFinish, commaList(requiredAttribute(e, "finish")));
    if (withColorSpace)
        record.insert(kColorSpace, commaList(attributeOr(e, "colorspace", "ALL")));
}

QVariantMap pageSetRecord(const Element& pageSet)
{
    QVariantMap record;
    insertProductLists(record, pageSet, true);
    record.insert(kDocument, mapChildren(pageSet, "document", [](const Element& document) {
                      return QVariantMap{{kDocumentFile, requiredAttribute(document, "file")},
                                         {kDocumentIOFileName, requiredAttribute(document, "iofilename")},
                                         {kDocumentPDFTitle, requiredAttribute(document, "pdftitle")},
                                         {kDocumentName, document.text}};
                  }));
    return record;
}

QVariantMap previewSetRecord(const Element& previewSet)
{
    QVariantMap record;
    // Passing false means preview sets carry no kColorSpace key at all, not even the "ALL"
    // default.
    insertProductLists(record, previewSet, false);
    record.insert(kPreview, mapChildren(previewSet, "preview", [](const Element& preview) {
                      // Each preview becomes a plain list of document records, so kPreview is a
                      // list of lists. A document without "area-id" keeps its file but loses its
                      // name, and one without "file" gives an empty record.
                      return mapChildren(preview, "document", [](const Element& document) {
                          return RecordBuilder()
                              .text(kDocumentFile, document.attribute(QStringLiteral("file")))
                              .text(kDocumentAreaId, document.attribute(QStringLiteral("area-id")))
                              .value(kDocumentName, document.text)
                              .record();
                      });
                  }));
    return record;
}

QVariantMap convertsRecord(const Element& converts)
{
    QVariantMap record;
    insertProductLists(record, converts, true);
    record.insert(kConv, mapChildren(converts, "conv", [](const Element& conv) {
                      QVariantMap convRecord;
                      // Each conv must carry its own four product lists; nothing is inherited from
                      // the enclosing converts element, and a missing one throws.
                      insertProductLists(convRecord, conv, true);
                      convRecord.insert(kConvRule, mapChildren(conv, "conv-rule", [](const Element& rule) {
                                            return QVariantMap{
                                                {kConvRuleFrom, requiredAttribute(rule, "from")},
                                                {kConvRuleTo, attributeOr(rule, "to", "")},
                                                {kConvRuleNoConvert, attributeOr(rule, "noconvert", "false")}};
                                        }));
                      return convRecord;
                  }));
    return record;
}

QVariantMap specDictionary(const Element& root)
{
    QVariantMap spec;
    spec.insert(kBookSpecID, requiredAttribute(root, "id"));
    spec.insert(kBookSpecVersion, requiredAttribute(root, "version"));
    spec.insert(kBookSpecChecksum, requiredAttribute(root, "checksum"));

    // Only the first "files" element is used, and without one the kDataFile key stays out.
    if (const Element* files = firstChild(root, "files"))
        spec.insert(kDataFile, mapChildren(*files, "datafile", dataFileEntry));

    spec.insert(kPageSet, mapChildren(root, "page-set", pageSetRecord));
    spec.insert(kPreviewSet, mapChildren(root, "preview-set", previewSetRecord));

    QStringList variablePages;
    for (const Element* autolayout : children(root, "autolayout")) {
        // All pages end up in one flat list, in document order with duplicates kept: "1,2" in one
        // element and "3" in another give 1, 2, 3.
        for (const Element* variablePage : children(*autolayout, "variable-page"))
            variablePages.append(commaList(variablePage->text));
    }
    spec.insert(kAutoLayoutDelPageKey, variablePages);

    spec.insert(kConverts, mapChildren(root, "converts", convertsRecord));
    return spec;
}

} // namespace

QVariantList TKRAlbumObject::readBezierInfo(const QList<settings::DefinitionXmlElement>& paths)
{
    QVariantList records;
    for (const Element& path : paths) {
        // Line ends are stored as QPointF values, while arc centres below are stored as text, so
        // the two lists need different handling when read.
        const QVariantList lines = mapChildren(path, "line", [](const Element& line) {
            return QVariantList{pointValue(line, "x1", "y1"), pointValue(line, "x2", "y2")};
        });
        const QVariantList arcs = mapChildren(path, "arc", [](const Element& arc) {
            return RecordBuilder()
                .value(kCenterPoint, pointText(arc, "cx", "cy"))
                .text(kXRadius, arc.attribute(QStringLiteral("xradius")))
                .text(kYRadius, arc.attribute(QStringLiteral("yradius")))
                .text(kType, arc.attribute(QStringLiteral("type")))
                .record();
        });
        // Lines and arcs go into separate lists, so the order between a line and an arc in the
        // path element is not kept.
        records.append(QVariantMap{{kDash, attributeOr(path, "dash", "0")},
                                   {kSColor, attributeOr(path, "s-color", "000000")},
                                   {kSOpacity, attributeOr(path, "s-opacity", "0")},
                                   {kFColor, attributeOr(path, "f-color", "000000")},
                                   {kFOpacity, attributeOr(path, "f-opacity", "0")},
                                   {kLine, lines},
                                   {kArc, arcs}});
    }
    return records;
}

std::optional<QVariantMap> TKRAlbumObject::readSpecDictionary(const QString& path, QString* failureKey)
{
    const auto fail = [&](const QString& key) -> std::optional<QVariantMap> {
        if (failureKey)
            *failureKey = key;
        return std::nullopt;
    };
    // The file test comes first, so a missing path or a directory never reaches the checksum test.
    // Both cases report the same key, distinct from the one used for read, parse and attribute
    // failures.
    if (!QFileInfo(path).isFile() || !TKRSha256::checkXmlSHA256(path))
        return fail(settings::kLangErrXmlFailed);

    const std::optional<QByteArray> bytes = platform::readSmallFile(path, kMaxSpecFileSize);
    if (!bytes)
        return fail(settings::kLangErrXmlReadFailed);
    const std::optional<settings::DefinitionXmlElement> root = settings::DefinitionXml::parse(*bytes);
    if (!root)
        return fail(settings::kLangErrXmlReadFailed);
    // Another root element is not treated as a failure: the result is an engaged optional holding
    // an empty map, and failureKey is left untouched. Callers that care must test for emptiness as
    // well as for nullopt.
    if (root->name != QLatin1String("bookspec"))
        return QVariantMap();
    try {
        // When a builder throws, the partly filled map is discarded during unwinding, so no
        // incomplete dictionary gets out.
        return specDictionary(*root);
    } catch (const MissingAttribute&) {
        return fail(settings::kLangErrXmlReadFailed);
    }
}

std::shared_ptr<TKRAlbumObject> TKRAlbumObject::albumWithSpecXml(const QString& path, QString* errTitle,
                                                                 QString* errMsg, QString* errOkBtn)
{
    QString failureKey;
    const std::optional<QVariantMap> spec = readSpecDictionary(path, &failureKey);
    if (!spec) {
        // Title and message are needed together: if either pointer is null, nothing is written to
        // the other or to errOkBtn, and the failure is shown as an alert instead. The button text
        // alone is optional. On success none of the three is touched.
        if (errTitle && errMsg) {
            const settings::DefinitionXml::FailureTexts texts = settings::DefinitionXml::failureTexts(failureKey, path);
            *errTitle = texts.title;
            *errMsg = texts.message;
            if (errOkBtn)
                *errOkBtn = texts.okButton;
        } else {
            settings::DefinitionXml::alertFailure(failureKey, path);
        }
        return nullptr;
    }
    auto album = std::make_shared<TKRAlbumObject>();
    album->initWithNewAlbum(*spec);
    return album;
}

std::shared_ptr<TKRAlbumObject> TKRAlbumObject::albumWithSpecXml(const QString& path)
{
    // The null pointers select the alert branch, so this overload reports failures itself and the
    // caller only sees a null album.
    return albumWithSpecXml(path, nullptr, nullptr, nullptr);
}
