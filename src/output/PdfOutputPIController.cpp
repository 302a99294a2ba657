/*
 * Writes a set of pages into one PDF on a worker thread while the progress window shows how far it
 * is. One of the two setters names the job first: setPageArray for an order PDF with its
 * information page, setSaveFileName for a confirmation PDF of the open book. startThread then
 * leads through runThread to OutputPDF, which draws masks and pictures, writes the file front to
 * back beside the target and puts it in place at the end. Between steps goOn is asked, so a cancel
 * takes the same way out as a failure, and endThread tells the two apart.
 */
#include "output/PdfOutputPIController.h"

#include "foundation/CodePages.h"
#include "foundation/ColorRGB.h"
#include "foundation/GeometryText.h"
#include "foundation/ItemPass.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_digests.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextFormat.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/DirectPDF.h"
#include "output/ImageInfo.h"
#include "output/OrderSystemLink.h"
#include "output/OutputShellServices.h"
#include "palettes/PalettesProofServices.h"
#include "platform/ColorSpace.h"
#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <future>
#include <cmath>
#include <sys/stat.h>

namespace {

// Shares of the bar, of its maximum.
constexpr double kPdfStartShare = 0.03;
// Divided evenly over the pages: with 10 pages each picture taken moves the bar by 0.077 of its
// maximum. The four shares add up to 0.925, so OutputPDF does not fill the bar by itself.
constexpr double kPdfPagesShare = 0.77;
constexpr double kPdfEmbeddedShare = 0.075;
constexpr double kPdfMarksShare = 0.05;
// The information page: A4 in points.
constexpr double kPdfInfoWidth = 595;
constexpr double kPdfInfoHeight = 842;
constexpr double kPdfPoints = 72;
// Text masks are measured at this resolution, whatever the page's own: 800 mask pixels are 72
// points.
constexpr double kPdfTextDpi = 800;

const QString kPdfImageName = QStringLiteral("PDFOutputImage");

QString pdfText(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

QString twoDigits(int value)
{
    // Pads but does not cut: 7 gives "07" and 123 stays "123", so file names stay distinct beyond
    // 99 pages.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The page images and text masks of one run: whatever happens, none stays.
struct PdfScratchFiles {
    QStringList files;
    // The pages' mask prefixes: every mask written under one goes, also those
    // a failed page did not report.
    QStringList prefixes;
    // Covers the early returns of OutputPDF. After a good run removeAll has already been called
    // and both lists are empty.
    ~PdfScratchFiles() { removeAll(); }
    void removeAll()
    {
        for (const QString& file : std::as_const(files))
            QFile::remove(file);
        files.clear();
        for (const QString& prefix : std::as_const(prefixes)) {
            const QFileInfo info(prefix);
            QDir folder(info.absolutePath());
            // The prefix ends in an underscore, so the pattern for page index 10,
            // "PDFOutputImage10_Text*.bmp", does not catch the files of index 100.
            for (const QString& name : folder.entryList({info.fileName() + QStringLiteral("Text*.bmp")}, QDir::Files))
                folder.remove(name);
        }
        prefixes.clear();
    }
};

// One page's text masks, each deflated in place.
struct PdfPageMasks {
    bool written = false;
    QList<QVariantMap> entries;
};

// Exports one page's masks and replaces each file by its zlib-deflated content. An early return
// leaves written false even though entries may already be filled, so callers have to look at
// written first.
PdfPageMasks pdfPageMasks(const TKRPageObject& page, const QString& prefix, const std::atomic<qint32>* state)
{
    PdfPageMasks masks;
    if (!page.exportTextBitmaps(prefix, &masks.entries))
        return masks;
    for (const QVariantMap& entry : std::as_const(masks.entries)) {
        // Looked at before each mask, so that a stop does not wait for a page with many texts.
        if (state->load() == foundation::ProgressTask::kThreadStop)
            return masks;
        QFile file(entry.value(book::kTextDataPath).toString());
        if (!file.open(QIODevice::ReadOnly))
            return masks;
        const QByteArray deflated = TKRUtils::zlibDeflate(file.readAll());
        file.close();
        // The flush brings buffered write errors, such as a full disk, to light here and not
        // unnoticed when the file closes.
        if (deflated.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(deflated) != deflated.size() || !file.flush())
            return masks;
    }
    masks.written = true;
    return masks;
}

// What drawing one page for the order PDF holds at its peak, at most over the
// pages: the page picture, its JPEG and the photos decoded for it come to about
// three times the picture's four bytes a pixel.
qint64 pdfPageBytes(const QList<std::shared_ptr<TKRPageObject>>& pages)
{
    // Three times four bytes: a page of 1000 by 2000 pixels counts as 24,000,000 bytes. The
    // largest page decides, since every worker may meet it.
    constexpr qint64 kPageBytesPerPicturePixel = 12;
    double pixels = 0;
    for (const std::shared_ptr<TKRPageObject>& page : pages)
        pixels = std::max(pixels, double(page->getPageWidth()) * page->getPageHeight());
    // The cap keeps the cast and the product inside 64 bits: 1e15 times 12 is 1.2e16.
    return qint64(std::min(pixels, 1e15)) * kPageBytesPerPicturePixel;
}

// A page value in points.
double pdfPoints(double pixels, double dpi)
{
    // 300 pixels at 150 dpi are 144 points. A resolution of 0 gives 0 instead of a division by
    // zero, and pdfPageSizeIsPositive then refuses the page.
    return dpi > 0 ? pixels / dpi * kPdfPoints : 0;
}

// A PDF page of no size shows nothing, whatever its picture holds.
bool pdfPageSizeIsPositive(const TKRPageObject& page)
{
    const double width = pdfPoints(page.getPdfPageSize().width(), page.getDpi());
    const double height = pdfPoints(page.getPdfPageSize().height(), page.getDpi());
    // The comparisons already fail for NaN; isfinite is there for infinite sizes.
    return width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
}

// Turns a list of point lists into curve segments in points. A segment without points is kept as
// an empty one, so positions match the source.
std::vector<std::vector<CPoint>> pdfSegments(const QVariantList& jointArray, double dpi)
{
    std::vector<std::vector<CPoint>> segments;
    for (const QVariant& segmentValue : jointArray) {
        std::vector<CPoint> segment;
        for (const QVariant& pointValue : segmentValue.toList()) {
            const QPointF p = TKRUtils::convertPointByDpi(pointValue.toPointF(), dpi, kPdfPoints);
            segment.push_back({p.x(), p.y()});
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

std::array<unsigned char, 3> colorOrBlack(const std::optional<std::array<unsigned char, 3>>& color)
{
    return color ? *color : std::array<unsigned char, 3>{0, 0, 0};
}

// The book's colour profile and its number of components.
bool addPdfBookProfile(CDirectPDF& pdf)
{
    const platform::ColorSpaceRef space = TKRUtils::copyCurrentBookColorSpace();
    const QString profilePath = TKRUtils::bookColorSpacePath();
    if (!space || profilePath.isEmpty())
        return false;
    QFile profile(profilePath);
    if (!profile.open(QIODevice::ReadOnly))
        return false;
    pdf.profile = profile.readAll();
    if (pdf.profile.isEmpty())
        return false;
    // The count has to agree with the profile's data. Models other than grey and CMYK are taken as
    // three components.
    switch (space->model()) {
    case platform::ColorSpace::Model::Gray:
        pdf.components = 1;
        break;
    case platform::ColorSpace::Model::CMYK:
        pdf.components = 4;
        break;
    default:
        pdf.components = 3;
    }
    return true;
}

void addPdfBezierMarks(CDirectPDF& pdf, const QVariantList& paths, double dpi, int p)
{
    for (const QVariant& value : paths) {
        const QVariantMap path = value.toMap();
        const auto lineColor = colorOrBlack(PdfOutputPIController::markColor(path.value(book::kPathLineColor)));
        // A curve without a readable fill colour is filled black, unlike a rectangle, which takes
        // its stroke colour.
        const auto fillColor = colorOrBlack(PdfOutputPIController::markColor(path.value(book::kPathFillColor)));
        pdf.SetBezierCurve(pdfSegments(path.value(book::kPathJointArray).toList(), dpi),
                           path.value(book::kPathDash).toString().toUtf8(), lineColor.data(),
                           PdfOutputPIController::markOpacity(path, book::kPathLineOpacity), fillColor.data(),
                           PdfOutputPIController::markOpacity(path, book::kPathFillOpacity), p);
    }
}

void addPdfQuadrangleMarks(CDirectPDF& pdf, const QVariantList& quads, double dpi, int p)
{
    for (const QVariant& value : quads) {
        const QVariantMap quad = value.toMap();
        const QRectF rect =
            TKRUtils::convertRectByDpi(foundation::rectFromString(quad.value(book::kRect).toString()), dpi, kPdfPoints);
        const auto strokeColor = colorOrBlack(PdfOutputPIController::markColor(quad.value(book::kSColor)));
        // The fallback is the stroke colour after its own fallback, so a rectangle with neither
        // colour is black in both.
        const auto fillColor = PdfOutputPIController::markColor(quad.value(book::kFColor)).value_or(strokeColor);
        pdf.SetQuadrangleContents(rect.x(), rect.y(), rect.width(), rect.height(),
                                  PdfOutputPIController::hatchType(quad.value(book::kType).toString()),
                                  quad.value(book::kDash).toString().toUtf8(), strokeColor.data(),
                                  PdfOutputPIController::markOpacity(quad, book::kSOpacity), fillColor.data(),
                                  PdfOutputPIController::markOpacity(quad, book::kFOpacity), p);
    }
}

void addPdfLineMarks(CDirectPDF& pdf, const QVariantList& lines, double dpi, int p)
{
    for (const QVariant& value : lines) {
        const QVariantMap line = value.toMap();
        const QPointF from = TKRUtils::convertPointByDpi(
            foundation::pointFromString(line.value(book::kPosition1).toString()), dpi, kPdfPoints);
        const QPointF to = TKRUtils::convertPointByDpi(
            foundation::pointFromString(line.value(book::kPosition2).toString()), dpi, kPdfPoints);
        const auto color = colorOrBlack(PdfOutputPIController::markColor(line.value(book::kColor)));
        pdf.SetLineContents(from.x(), from.y(), to.x(), to.y(), line.value(book::kDash).toString().toUtf8(),
                            color.data(), PdfOutputPIController::markOpacity(line, book::kOpacity), p);
    }
}

// Every page's guide marks: its curves, rectangles and lines, in points.
void addPdfGuideMarks(CDirectPDF& pdf, const PdfOutputPIController::PageList& pageArray)
{
    for (int p = 0; p < int(pageArray.size()); ++p) {
        const TKRPageObject& page = *pageArray[p];
        const double dpi = page.getDpi();
        const QVariantList paths = page.getPdfBezierDictArray();
        const QVariantList quads = page.getPdfQuadArray();
        const QVariantList lines = page.getPdfLineArray();
        // addPageGeometry has counted the same three arrays into markCounts earlier in the run.
        // They are read again here, so a page's marks must not change in between or the two counts
        // differ.
        pdf.SetImprintableObjectStart(int(quads.size()), int(lines.size()), int(paths.size()), p);
        addPdfBezierMarks(pdf, paths, dpi, p);
        addPdfQuadrangleMarks(pdf, quads, dpi, p);
        addPdfLineMarks(pdf, lines, dpi, p);
        pdf.SetImprintableObjectEnd(int(quads.size()), int(lines.size()), int(paths.size()));
    }
}

} // namespace

PdfOutputPIController::PdfOutputPIController(QWidget* parent)
    : PIController(parent)
{
}

// Stops the worker while this class's members still exist: its job captures this and uses the page
// list, the definitions and the file name.
PdfOutputPIController::~PdfOutputPIController() { stopWorker(); }

// Sets up an order PDF with everything supplied by the caller. Call it before the run starts,
// since the worker reads these members without a lock.
void PdfOutputPIController::setPageArray(const PageList& pages, const QList<QVariantMap>& pdfFontArray,
                                         const QStringList& xmlDefineArray,
                                         const QList<QVariantMap>& orderFormDefineArray, const QString& saveFileName)
{
    m_pageArray = pages;
    m_pdfFontArray = pdfFontArray;
    m_xmlDefineArray = xmlDefineArray;
    m_orderFormDefineArray = orderFormDefineArray;
    m_saveFileName = saveFileName;
    m_isOrderForm = true;
}

// Sets up a confirmation PDF from the open book, without fonts or order-form text. With no open
// book it returns at once and the earlier job's values stay. The result of setXmlDefine is not
// passed on: when it fails, the PDF is written without metadata definitions.
void PdfOutputPIController::setSaveFileName(const QString& saveFileName)
{
    const OutputShellServices* shell = OutputShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    if (!album)
        return;
    m_pageArray = album->getPageArray();
    m_pdfFontArray.clear();
    m_orderFormDefineArray.clear();
    m_saveFileName = saveFileName.isEmpty() ? QStringLiteral("tmp.pdf") : saveFileName;
    m_isOrderForm = false;
    setXmlDefine();
}

// ---- the metadata definition ------------------------------------------------

std::optional<QString> PdfOutputPIController::fillXmlTemplate(const QString& item, const QStringList& values)
{
    // Values go in as they are: neither their "%" nor their backslashes are
    // read again, so a typed "%s" cannot shift the values after it.
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < item.size(); ++i) {
        const QChar c = item.at(i);
        // A '%' and whatever character follows it are replaced by the next value. Once the values
        // are used up, a '%' is plain text: "x%s-%s" with the single value A gives "xA-%s". A '%'
        // at the very end is copied as well.
        if (c == QLatin1Char('%') && next < values.size() && i + 1 < item.size()) {
            out += values.at(next++);
            ++i;
        } else if (c == QLatin1Char('\\') && i + 1 < item.size()) {
            // An escape the system values do not know fails the whole template, and setXmlDefine
            // then reports the definition as unreadable.
            const std::optional<QString> escaped = TKRSystemValues::getStrFromEscapeStr(item.mid(i + 1, 1));
            if (!escaped)
                return std::nullopt;
            out += *escaped;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Gathers the stream elements at any depth in document order, without looking inside a stream for
// further ones. The pointers lead into the caller's tree, which must outlive the list and stay
// unchanged.
void collectStreams(const settings::DefinitionXmlElement& element,
                    QList<const settings::DefinitionXmlElement*>& streams)
{
    for (const settings::DefinitionXmlElement& child : element.children) {
        if (child.name == QLatin1String("stream"))
            streams.append(&child);
        else
            collectStreams(child, streams);
    }
}

} // namespace

// Reads the stored metadata definition and fills one text per stream. False means the definition
// could not be read or verified, holds no stream or has a bad escape. A file with another root
// element counts as success with no definitions.
bool PdfOutputPIController::setXmlDefine()
{
    m_xmlDefineArray.clear();
    const QString stored = platform::UserDefaults::standard().string(settings::kXMLFormatFilePath);
    const QString path = TKRUtils::xmlRootFilePath(stored);
    const std::optional<settings::DefinitionXmlElement> root =
        settings::DefinitionXml::readVerified(path.isEmpty() ? stored : path);
    if (!root)
        return false;
    if (root->name != QLatin1String("xmlformat"))
        return true;
    QList<const settings::DefinitionXmlElement*> streams;
    collectStreams(*root, streams);
    if (streams.isEmpty())
        return false;
    const TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    // Collected apart from the member, so that a failure halfway leaves m_xmlDefineArray empty and
    // not half filled.
    QStringList defines;
    for (const settings::DefinitionXmlElement* stream : std::as_const(streams)) {
        const settings::DefinitionXmlElement* item = stream->firstChild(QStringLiteral("item"));
        QStringList values;
        for (const settings::DefinitionXmlElement* param : stream->childrenNamed(QStringLiteral("param"))) {
            // The value is escaped for XML here because fillXmlTemplate inserts it untouched.
            if (const std::optional<QString> value = systemValues.getStrFromParamElement(param->text))
                values << TKRUtils::escapeXmlString(*value);
        }
        const std::optional<QString> filled = fillXmlTemplate(item ? item->text : QString(), values);
        if (!filled) {
            settings::DefinitionXml::alertFailure(settings::kLangErrXmlReadFailed, path);
            return false;
        }
        defines << *filled;
    }
    m_xmlDefineArray = defines;
    return true;
}

// ---- order-form text ----------------------------------------------------------

QByteArray PdfOutputPIController::escapeShiftJisString(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = uchar(bytes.at(i));
        out += char(c);
        // Lead bytes of a two-byte character, the vendor rows F0-FC included.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < bytes.size()) {
            // The trail byte is consumed together with its lead byte, so it is not itself taken
            // for a lead. When it is 0x5C, the backslash, it is doubled: 95 5C becomes 95 5C 5C. A
            // backslash standing alone stays single, and a lead byte at the very end is copied as
            // it is.
            const char trail = bytes.at(++i);
            out += trail;
            if (trail == '\\')
                out += '\\';
        }
    }
    return out;
}

// Replaces each "%s" by the next value. Unlike in fillXmlTemplate, a placeholder without a value
// vanishes: "%s/%s" with the single value A gives "A/". Surplus values are ignored.
QByteArray PdfOutputPIController::orderformItemStr(const QByteArray& item, const QList<QByteArray>& values)
{
    QByteArray out;
    qsizetype next = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = item.indexOf("%s", from);
        if (at < 0)
            break;
        out += item.mid(from, at - from);
        if (next < values.size())
            out += values.at(next++);
        // The search goes on in the item, behind the placeholder, so a "%s" inside an inserted
        // value is not replaced.
        from = at + 2;
    }
    out += item.mid(from);
    return out;
}

QByteArray PdfOutputPIController::codePageName(int codePage)
{
    return "CP" + QByteArray::number(codePage);
}

// Takes the language's "pdfencoding" when it is a number from 1 to 65535. A missing language, a
// text that is no number, 0 or 70000 all lead to the Shift_JIS code page.
int PdfOutputPIController::pdfEncoding()
{
    const std::optional<QVariantMap> language = TKRConfigurationData::sharedInstance().languageInfoDic();
    bool ok = false;
    const qint64 value = language ? language->value(QStringLiteral("pdfencoding")).toLongLong(&ok) : 0;
    return ok && value >= 1 && value <= 65535 ? int(value) : kShiftJisCodePage;
}

// Builds the bytes of one order-form text. The item is always encoded as Shift_JIS, but every
// parameter may use a code page of its own, so the result can mix encodings and must be handled as
// bytes, not as text.
QByteArray PdfOutputPIController::orderFormString(const QVariantMap& record, int defaultCodePage)
{
    const QByteArray shiftJis = codePageName(kShiftJisCodePage);
    const std::optional<QByteArray> item =
        foundation::encodeCodePage(record.value(kOrderFormItem).toString(), shiftJis.constData());
    // An item that cannot be encoded gives an empty text. The caller still appends it, so the
    // number of texts stays that of the records.
    if (!item)
        return {};
    QList<QByteArray> values;
    for (const QVariant& entryValue : record.value(kOrderFormParam).toList()) {
        const QVariantMap entry = entryValue.toMap();
        int codePage = defaultCodePage;
        bool hasOwn = false;
        const qint64 own = entry.value(kOrderFormEncoding).toLongLong(&hasOwn);
        // A code page the system does not know cannot even hold the empty text.
        const auto known = [](int page) {
            return foundation::encodeCodePage(QString(), codePageName(page).constData()).has_value();
        };
        // The entry's own code page wins when it is in range and known to the system; otherwise
        // the default passed in stays.
        if (hasOwn && own >= 0 && own <= 65535 && known(int(own)))
            codePage = int(own);
        std::optional<QByteArray> value;
        if (known(codePage))
            value = foundation::encodeCodePage(entry.value(kOrderFormParam).toString(), codePageName(codePage).constData());
        // A value that cannot be encoded becomes empty but still takes its placeholder, so the
        // values after it do not move up.
        QByteArray bytes = value.value_or(QByteArray());
        // The doubling suits Shift_JIS alone; in another code page the same bytes may be different
        // characters.
        if (codePage == kShiftJisCodePage)
            bytes = escapeShiftJisString(bytes);
        values << bytes;
    }
    // The item is escaped before the values go in, because these were escaped above where needed
    // and would otherwise have their backslashes doubled twice.
    return orderformItemStr(escapeShiftJisString(*item), values);
}

// ---- guide marks ----------------------------------------------------------------

std::optional<std::array<unsigned char, 3>> PdfOutputPIController::markColor(const QVariant& value)
{
    const QByteArray text = value.toString().toLatin1();
    // Fewer than six characters are no colour, and the callers choose the fallback. "FF8000" gives
    // 255, 128, 0; further characters are ignored and a digit with a negative value counts as 0.
    if (text.size() < 6)
        return std::nullopt;
    std::array<unsigned char, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        const int high = std::max(0, TKRUtils::hexCharToValue(text.at(2 * i)));
        const int low = std::max(0, TKRUtils::hexCharToValue(text.at(2 * i + 1)));
        rgb[std::size_t(i)] = static_cast<unsigned char>(high * 16 + low);
    }
    return rgb;
}

int PdfOutputPIController::markOpacity(const QVariantMap& mark, const QString& key)
{
    // A missing key means fully opaque, while a value that is no whole number means 0. Others are
    // held to 0 to 100, so "150" gives 100.
    if (!mark.contains(key))
        return 100;
    bool ok = false;
    const qint64 value = mark.value(key).toString().trimmed().toLongLong(&ok);
    return ok ? int(std::clamp<qint64>(value, 0, 100)) : 0;
}

int PdfOutputPIController::hatchType(const QString& type)
{
    if (type == QLatin1String("SLANT-LEFT"))
        return 1;
    if (type == QLatin1String("SLANT-RIGHT"))
        return 2;
    return 0;
}

// ---- the job ----------------------------------------------------------------------

QString PdfOutputPIController::GetTempFilePath() { return platform::TemporaryFolder::path() + QLatin1Char('/'); }

QString PdfOutputPIController::pageImagePath(int pageIndex)
{
    // Also used by OutputPDF to list the files for removal, so the name must depend on nothing but
    // the page index.
    return GetTempFilePath() + kPdfImageName + twoDigits(pageIndex) + QStringLiteral(".jpg");
}

QString PdfOutputPIController::textBitmapPrefix(int pageIndex)
{
    return GetTempFilePath() + kPdfImageName + twoDigits(pageIndex) + QLatin1Char('_');
}

// The question between two steps of the run. On false the callers give up with false, which ends
// OutputPDF before the target is replaced.
bool PdfOutputPIController::goOn() const { return waitWhilePaused() != kThreadStop; }

bool PdfOutputPIController::refusePageWithoutPdfSize()
{
    // Before any page is drawn: a book definition without the page's PDF size
    // is refused with its page named, not written as a file of empty pages.
    for (const std::shared_ptr<TKRPageObject>& page : std::as_const(m_pageArray)) {
        if (!pdfPageSizeIsPositive(*page)) {
            const QString format = pdfText("STR_PDF_CREATE_ERR_PAGE_SIZE");
            // When the message cannot be formatted, its raw text is shown, so the refusal is not
            // left without a reason.
            m_failureText = foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(
                                                                       page->getPageName())})
                                .value_or(format);
            return true;
        }
    }
    return false;
}

// Returns true only when the masks and the picture of every page were drawn and taken. writeFront
// is called once, in between, and fills in the geometry, fonts and profile before the first
// picture is appended.
bool PdfOutputPIController::drawPages(CDirectPDF& pdf, QList<CTextInfo>& texts,
                                      const std::function<bool()>& writeFront)
{
    // Every page's text masks first, then every page's picture, on the page
    // workers, taken in page order so that the file is the same whatever the
    // number of workers. The file's front needs only the masks: it is written
    // as soon as the last page's are in, and each picture goes into the file
    // as soon as it and those before it are drawn, while later pages are
    // still being drawn.
    const double P = piMaxValue();
    const int pages = int(m_pageArray.size());
    // Sized in full before the pass starts, so that workers write to their own elements while no
    // vector moves in memory.
    std::vector<PdfPageMasks> pageMasks(static_cast<size_t>(pages));
    std::vector<CImageInfo> images(static_cast<size_t>(pages));
    // The page stays the main thread's: its masks' item copies it there once,
    // and hands the copy on to its picture's item when done with it, so that
    // no two workers use one copy at once.
    std::vector<std::promise<std::shared_ptr<const TKRPageObject>>> copies(static_cast<size_t>(pages));
    std::vector<std::future<std::shared_ptr<const TKRPageObject>>> copied;
    copied.reserve(size_t(pages));
    for (auto& copy : copies)
        copied.push_back(copy.get_future());
    const std::atomic<qint32>* state = threadStateFlagAddress();
    const auto drawMasks = [&](int p) {
        std::shared_ptr<const TKRPageObject> page;
        // A stop skips the drawing but not the hand-over below.
        if (state->load() != kThreadStop) {
            page = std::as_const(m_pageArray)[p]->drawingCopy();
            pageMasks[size_t(p)] = pdfPageMasks(*page, textBitmapPrefix(p), state);
        }
        const bool written = pageMasks[size_t(p)].written;
        // Set on failure and on a stop too, with null: the picture's item waits for this promise,
        // and a worker would hang if it were never kept.
        copies[size_t(p)].set_value(written ? std::move(page) : nullptr);
        return written;
    };
    const auto drawPicture = [&](int p) {
        // Its masks' item was handed out before it, and always hands on.
        const std::shared_ptr<const TKRPageObject> page = copied[size_t(p)].get();
        // Null means the page's masks failed or were skipped.
        if (!page || state->load() == kThreadStop)
            return false;
        const QString jpeg = pageImagePath(p);
        return page->exportJpeg(jpeg, true, !m_isOrderForm, state, 0, 1, TKRPageObject::JpegFile::ScratchFile)
            && images[size_t(p)].GetInfo(jpeg);
    };
    const auto takeMasks = [&](int p) {
        const double dpi = std::as_const(m_pageArray)[p]->getDpi();
        const PdfPageMasks& masks = pageMasks[size_t(p)];
        for (const QVariantMap& entry : masks.entries) {
            const QSizeF pixels = entry.value(book::kTextPixelSize).toSizeF();
            QPointF position = entry.value(book::kTextPosition).toPointF();
            TKRUtils::convertUnitPointFrom(0, foundation::Pixel, position, dpi);
            const ColorRGB color = entry.value(book::kTextColor).value<ColorRGB>();
            CDirectPDF::TextPlacement placement;
            placement.left = pdfPoints(position.x(), dpi);
            placement.top = pdfPoints(position.y(), dpi);
            // The size comes from mask pixels at 800 dpi and the position from page pixels at the
            // page's dpi. A mask 1600 pixels wide is 144 points wide on any page.
            placement.width = pixels.width() / kPdfTextDpi * kPdfPoints;
            placement.height = pixels.height() / kPdfTextDpi * kPdfPoints;
            placement.red = double(color.selectColorRed()) / 255;
            placement.green = double(color.selectColorGreen()) / 255;
            placement.blue = double(color.selectColorBlue()) / 255;
            pdf.texts << placement;
            CTextInfo info;
            // Negative sizes are raised to 0 first, since casting a negative double to an unsigned
            // integer is undefined.
            info.SetInfo(entry.value(book::kTextDataPath).toString(), quint32(std::max(0.0, pixels.width())),
                         quint32(std::max(0.0, pixels.height())));
            texts << info;
        }
        // The placements of all pages lie in one flat list, and this count tells where a page's
        // share ends. A page without text adds 0, so the list keeps one entry a page.
        pdf.textsPerPage << int(masks.entries.size());
        // The last page's masks trigger the front of the file. By then pdf.texts is complete, and
        // no picture has been appended, because pictures are taken after the masks.
        return p + 1 < pages || writeFront();
    };
    const auto takePicture = [&](int p) {
        const CImageInfo& image = images[size_t(p)];
        if (!pdf.AppendJPEG(&image))
            return false;
        // Removed as soon as it is in the PDF, so that a long book does not pile up its pictures
        // on the disk.
        QFile::remove(image.path);
        requestIncrementPI(kPdfPagesShare * P / pages);
        return true;
    };
    // The items are numbered masks first: with 3 pages, items 0 to 2 are the masks and 3 to 5 the
    // pictures of pages 0 to 2.
    const auto work = [&](qsizetype k) { return k < pages ? drawMasks(int(k)) : drawPicture(int(k - pages)); };
    const auto take = [&](qsizetype k, bool drawn) {
        // An item that failed, or a cancel, ends the pass. Fewer items than two a page are then
        // taken, and drawPages returns false.
        if (!drawn || !goOn())
            return false;
        return k < pages ? takeMasks(int(k)) : takePicture(int(k - pages));
    };
    const int workers = foundation::pageWorkerCount(m_pageWorkers, pages, pdfPageBytes(m_pageArray));
    return foundation::runOrderedItemPass(2 * qsizetype(pages), workers, work, take) == 2 * qsizetype(pages);
}

// Adds one geometry, one mark count and one title for each page, in page order, so that the three
// lists share the page's index. Sizes and offsets are turned from page pixels into points.
bool PdfOutputPIController::addPageGeometry(CDirectPDF& pdf)
{
    const TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    for (const std::shared_ptr<TKRPageObject>& pageRef : std::as_const(m_pageArray)) {
        if (!goOn())
            return false;
        const TKRPageObject& page = *pageRef;
        const double dpi = page.getDpi();
        CDirectPDF::PageGeometry geometry;
        geometry.left = pdfPoints(page.getPdfPageOffset().x(), dpi);
        geometry.top = pdfPoints(page.getPdfPageOffset().y(), dpi);
        geometry.width = pdfPoints(page.getPageWidth(), dpi);
        geometry.height = pdfPoints(page.getPageHeight(), dpi);
        geometry.pdfWidth = pdfPoints(page.getPdfPageSize().width(), dpi);
        geometry.pdfHeight = pdfPoints(page.getPdfPageSize().height(), dpi);
        pdf.pages << geometry;
        // A line counts once, a rectangle or curve twice: 3 lines, 2 rectangles and 1 curve give 3
        // + 2 * 3 = 9.
        pdf.markCounts << int(page.getPdfLineArray().size()
                              + 2 * (page.getPdfQuadArray().size() + page.getPdfBezierDictArray().size()));
        // A title that cannot be resolved becomes empty instead of being left out, or later titles
        // would move to the wrong page.
        pdf.pageTitles << systemValues.getStrFromParamElement(page.getPdfTitle()).value_or(QString());
    }
    return true;
}

// Copies the font records in their order. The id is taken literally, while the other five entries
// are resolved through the system values and become empty when that fails.
bool PdfOutputPIController::addFonts(CDirectPDF& pdf)
{
    const TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    const auto resolved = [&systemValues](const QVariantMap& record, const QString& key) {
        return systemValues.getStrFromParamElement(record.value(key).toString()).value_or(QString()).toUtf8();
    };
    for (const QVariantMap& record : std::as_const(m_pdfFontArray)) {
        if (!goOn())
            return false;
        CDirectPDF::FontRecord font;
        font.name = record.value(kFontId).toString().toUtf8();
        font.baseFont = resolved(record, kFontName);
        font.subtype = resolved(record, kFontSubtype);
        font.encoding = resolved(record, kFontEncoding);
        font.descendant = resolved(record, kFontDescendantFonts);
        font.descriptor = resolved(record, kFontDescriptor);
        pdf.fonts << font;
    }
    return true;
}

// Writes what comes before the pictures, in a fixed order: the start of the file, the metadata,
// the order-form text, the page contents. The geometry, fonts, profile and page counts must be in
// pdf beforehand; writeFront in OutputPDF sees to that.
bool PdfOutputPIController::writeFileFront(CDirectPDF& pdf)
{
    if (!pdf.Begin() || !goOn())
        return false;
    QList<QByteArray> xmlData;
    for (const QString& define : std::as_const(m_xmlDefineArray))
        xmlData << define.toUtf8();
    // Called with a count of 0 as well when the job has no definitions.
    pdf.SetXmlData(int(xmlData.size()), xmlData);
    if (!goOn())
        return false;
    // The information page's content is always written, so that its object
    // exists even when the order form gives no text.
    if (m_isOrderForm) {
        const int codePage = pdfEncoding();
        QList<QByteArray> strings;
        for (const QVariantMap& record : std::as_const(m_orderFormDefineArray))
            strings << orderFormString(record, codePage);
        pdf.SetTextData(int(strings.size()), strings);
        if (!goOn())
            return false;
    }
    pdf.SetPageContens();
    return goOn();
}

// Appends the text masks after the last picture, in the order in which takeMasks listed them. The
// entries refer to files on the disk, so this has to run before the scratch files are removed.
bool PdfOutputPIController::embedTexts(CDirectPDF& pdf, const QList<CTextInfo>& texts)
{
    for (const CTextInfo& text : texts) {
        if (text.path.isEmpty())
            continue;
        if (!goOn() || !pdf.AppendText(&text))
            return false;
    }
    return true;
}

// Produces the whole PDF and returns whether the target was put in place. Every failure or cancel
// returns false before that, and m_failureText is filled when a page has no PDF size.
bool PdfOutputPIController::OutputPDF()
{
    const double P = piMaxValue();
    requestIncrementPI(kPdfStartShare * P);
    m_failureText.clear();
    if (m_pageArray.isEmpty() || refusePageWithoutPdfSize())
        return false;
    // Declared before pdf and so destroyed after it: on an early return the writer is gone before
    // the scratch files are deleted.
    PdfScratchFiles scratch;
    CDirectPDF pdf;
    pdf.creator = QGuiApplication::applicationDisplayName();
    pdf.time = m_stampTime;

    const int pages = int(m_pageArray.size());
    QList<CTextInfo> texts;
    // The names are listed before anything is drawn, so files of a page that fails halfway are
    // removed too.
    for (int p = 0; p < pages; ++p) {
        scratch.files << pageImagePath(p);
        scratch.prefixes << textBitmapPrefix(p);
    }
    std::chrono::steady_clock::time_point assemblyStart;
    const auto writeFront = [&] {
        // Runs inside drawPages once all masks are in. A false here ends the pass before any
        // picture is appended.
        if (!goOn() || !addPageGeometry(pdf) || !addFonts(pdf))
            return false;
        // The book's profile: no PDF without one.
        if (!goOn() || !addPdfBookProfile(pdf))
            return false;
        // The file, front to back, beside the target.
        pdf.destination = m_saveFileName;
        pdf.infoWidth = kPdfInfoWidth;
        pdf.infoHeight = kPdfInfoHeight;
        pdf.hasInfoPage = m_isOrderForm;
        // An order PDF has one page more than pictures: a book of 10 pages gives pageCount 11 and
        // imageCount 10.
        pdf.pageCount = pages + (m_isOrderForm ? 1 : 0);
        pdf.imageCount = pages;
        assemblyStart = std::chrono::steady_clock::now();
        return writeFileFront(pdf);
    };
    if (!goOn() || !drawPages(pdf, texts, writeFront) || !embedTexts(pdf, texts))
        return false;
    // Pictures and masks are in the file by now, so the disk space is freed before the closing
    // steps.
    scratch.removeAll();
    requestIncrementPI(kPdfEmbeddedShare * P);
    if (!goOn())
        return false;
    pdf.SetFontInfo();
    addPdfGuideMarks(pdf, m_pageArray);
    if (!goOn())
        return false;
    requestIncrementPI(kPdfMarksShare * P);

    // The end: a file whose digest could not be written is no order PDF.
    if (!pdf.End(true) || pdf.CheckSum(m_isOrderForm) != 0)
        return false;
    // The last moment a cancel still keeps the old target.
    if (!goOn() || !pdf.CreatePdfFromTemp())
        return false;
    // Measured from the writing of the front to the finished target, so it includes pictures still
    // being drawn meanwhile. A failed run leaves the earlier value.
    m_assemblySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - assemblyStart).count();
    return true;
}

// ---- the window -------------------------------------------------------------------

bool PdfOutputPIController::output() const
{
    // The pointer form of any_cast gives null for an empty or differently typed result instead of
    // throwing, so before the first run the answer is false.
    const bool* result = std::any_cast<bool>(&getOutput());
    return result && *result;
}

void PdfOutputPIController::awakeFromNib()
{
    resizeControlls();
    PIController::awakeFromNib();
}

void PdfOutputPIController::resizeControlls()
{
    // The window lays itself out; longer button titles only need more room.
    m_otherButton->setMinimumWidth(m_otherButton->sizeHint().width() + 90);
    // Adds to the present minimum, so a second call would widen the bar again.
    m_createStatePI->setMinimumWidth(m_createStatePI->minimumWidth() + 50);
}

void PdfOutputPIController::setControllTitlrString()
{
    // Defaults fill empty strings alone, so a title set beforehand is kept. The base class is
    // called last, when the strings are complete.
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = pdfText("STR_PDF_PROGRESS_TITLE");
    if (m_okButtonTitleString.isEmpty())
        m_okButtonTitleString = pdfText("STR_PDF_PROGRESS_OK_BTN");
    if (m_cancelButtonTitleString.isEmpty())
        m_cancelButtonTitleString = pdfText("STR_PDF_PROGRESS_CANCEL_BTN");
    if (m_stateString.isEmpty())
        m_stateString = pdfText("STR_PDF_PROGRESS_MSG");
    // A confirmation PDF has nothing to order, so even a title set beforehand is cleared.
    if (!m_isOrderForm)
        m_otherButtonTitleString.clear();
    else if (m_otherButtonTitleString.isEmpty())
        m_otherButtonTitleString =
            pdfText(m_isLoginWeb ? "STR_PDF_PROGRESS_LOGIN_WEB_BTN" : "STR_PDF_PROGRESS_WEB_BTN");
    PIController::setControllTitlrString();
}

void PdfOutputPIController::setControllStateEndString()
{
    if (m_stateEndString.isEmpty())
        m_stateEndString = pdfText(m_isOrderForm ? "STR_PDF_CREATE_OK" : "STR_CONFIRMATION_PDF_CREATE_OK");
    PIController::setControllStateEndString();
}

void PdfOutputPIController::startThread()
{
    // The flags of an earlier run are reset before the worker starts; a stop state left over would
    // end the new run at its first goOn.
    m_wasCancelled = false;
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    setThreadStateFlag(kThreadRun);
    startWorker([this] { runThread({}); });
}

void PdfOutputPIController::runThread(std::any)
{
    // The result is stored before the end is announced, because endThread reads it through
    // output().
    m_output = OutputPDF();
    performEndThread();
}

void PdfOutputPIController::endThread()
{
    if (output()) {
        // The file is in place: a cancel confirmed after the last look
        // comes too late to undo it.
        m_cancelFlag = false;
        // A finished order PDF is made read-only for everybody, so that it is not changed by
        // accident after its digest was written.
        if (m_isOrderForm)
            ::chmod(QFile::encodeName(m_saveFileName).constData(), 0444);
    } else {
        // Tells a cancel from a failure for later readers. It is taken before setCanselFlag is
        // called, so that it holds what the user did.
        m_wasCancelled = isCancel();
        setCanselFlag();
    }
    PIController::endThread();
}

void PdfOutputPIController::onOtherButton()
{
    // The written file is passed as a PDF order. Without a login the path plays no part and
    // kOrderPageParam chooses the page to open.
    output::openOrderSystem(m_isLoginWeb, kOrderPageParam, m_saveFileName, true);
}
