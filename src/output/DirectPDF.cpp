/*
 * Writes a PDF 1.4 book straight to a hidden temporary file, object after object, and renames it
 * to the destination at the end. Begin computes the number of each object from the counts, so
 * references can be written before their targets, and the later calls must follow that numbering:
 * metadata, the information page's text if there is one, page contents, images, texts, composite
 * fonts, then one guide-mark form per image page. Everything passes through put, which buffers,
 * counts and hashes it. A failure clears m_ok, which makes later writes do nothing and makes End
 * delete the file. After End come CheckSum, then CreatePdfFromTemp.
 */
#include "output/DirectPDF.h"

#include "platform/FileDescriptors.h"

#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sideways shift of a hatch line per point of height in wide rectangles, and its rise per point of
// width in the others.
constexpr double kTan30 = 0.5773502691896256;
constexpr double kHatchSpacing = 30.0;
// Small writes gather here; page images and masks bypass it.
constexpr qint64 kBufferLimit = 1 << 20;
// How much written data may wait before its writing to the disk is started.
constexpr qint64 kWritebackStep = 16 << 20;
// A stream's data begins after "stream" and CR LF: PDF readers may take a lone
// carriage return for the data's first byte, so the rest of the file's single
// carriage returns do not serve here.
constexpr char kStreamStart[] = "stream\r\n";

QByteArray num(qint64 value)
{
    return QByteArray::number(value);
}

// QByteArray::number ignores the user's locale, so the decimal separator is a point, as PDF syntax
// requires.
QByteArray f2(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray f1(double value)
{
    return QByteArray::number(value, 'f', 1);
}

// Pads to two digits but does not cut longer numbers, which is why the year is reduced modulo 100
// before it comes here.
QByteArray two(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray point(double x, double y)
{
    return f2(x) + ' ' + f2(y);
}

const char* deviceSpace(int components)
{
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

} // namespace

// A document that was not renamed into place is thrown away with its temporary file. After a
// successful CreatePdfFromTemp the descriptor is -1 and nothing is deleted.
CDirectPDF::~CDirectPDF()
{
    if (m_fd >= 0)
        closeAndDelete();
}

// ---- helpers ---------------------------------------------------------------

QByteArray CDirectPDF::pdfDate(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // The offset is turned into minutes and split without its sign, which is written separately.
    // Three and a half hours west of UTC is -210 minutes and gives -03'30'.
    const int offset = time.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    return "D:" + QByteArray::number(d.year()).rightJustified(4, '0') + two(d.month()) + two(d.day())
        + two(t.hour()) + two(t.minute()) + two(t.second()) + (offset < 0 ? '-' : '+') + two(hours) + '\''
        + two(minutes) + '\'';
}

// Turns a comma-separated dash text into the PDF dash operator, where the last of several numbers
// is the phase: "4" gives [ 4 ] 0 d, "4,2" gives [ 4 ] 2 d and "4,2,1" gives [ 4 2 ] 1 d. Empty
// text, a single 0 or more than three parts give a solid line.
QByteArray CDirectPDF::dashOperator(const QByteArray& dash)
{
    static const QByteArray solid = "[ ] 0 d\r";
    if (dash.isEmpty())
        return solid;
    const QList<QByteArray> parts = dash.split(',');
    if (parts.size() > 3)
        return solid;
    int values[3] = {};
    for (int i = 0; i < parts.size(); ++i) {
        // Like atoi: leading blanks, a sign, digits; anything else ends the number.
        const QByteArray& part = parts[i];
        qsizetype p = 0;
        while (p < part.size() && (part[p] == ' ' || part[p] == '\t'))
            ++p;
        bool negative = false;
        if (p < part.size() && (part[p] == '-' || part[p] == '+'))
            negative = part[p++] == '-';
        qint64 value = 0;
        while (p < part.size() && part[p] >= '0' && part[p] <= '9' && value < 1000000000)
            value = value * 10 + (part[p++] - '0');
        values[i] = int(negative ? -value : value);
    }
    switch (parts.size()) {
    case 1:
        return values[0] == 0 ? solid : "[ " + num(values[0]) + " ] 0 d\r";
    case 2:
        return "[ " + num(values[0]) + " ] " + num(values[1]) + " d\r";
    default:
        return "[ " + num(values[0]) + ' ' + num(values[1]) + " ] " + num(values[2]) + " d\r";
    }
}

// Parentheses delimit a PDF literal string and the backslash starts an escape, so these three get
// a backslash in front.
QByteArray CDirectPDF::escapeLiteral(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Writes UTF-16 with the high byte first, after the byte order mark that tells readers so. Empty
// text returns nothing, not even the mark.
QByteArray CDirectPDF::textString(const QString& text)
{
    if (text.isEmpty())
        return {};
    QByteArray out("\xFE\xFF", 2);
    for (const QChar unit : text) {
        // Escaping works on bytes, not characters, because either half of a unit can equal a
        // special byte. U+0A28 is the bytes 0A 28 and becomes \n followed by \(. A bare carriage
        // return would be read back as a line feed, hence \r.
        const char bytes[2] = {char(unit.unicode() >> 8), char(unit.unicode() & 0xFF)};
        for (const char c : bytes) {
            switch (c) {
            case '(':
            case ')':
            case '\\':
                out += '\\';
                out += c;
                break;
            case 8:
                out += "\\b";
                break;
            case 9:
                out += "\\t";
                break;
            case 10:
                out += "\\n";
                break;
            case 12:
                out += "\\f";
                break;
            case 13:
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
    }
    return out;
}

// Returns the colour operands followed by the operator that fits the book's number of components.
// Callers pass lower-case operators for filling and upper-case ones for stroking.
QByteArray CDirectPDF::colorOperands(double r, double g, double b, const char* rgbOp, const char* grayOp,
                                     const char* cmykOp) const
{
    if (components != 1 && components != 4)
        return f2(r) + ' ' + f2(g) + ' ' + f2(b) + ' ' + rgbOp;
    // Colours are chosen in sRGB; a grey or CMYK book gets them in its own
    // space, which /DefaultGray or /DefaultCMYK ties to the book's profile.
    const double in[3] = {r, g, b};
    double out[4] = {};
    if (!m_bookSpace
        || !platform::ColorSpace::convertComponents(*platform::ColorSpace::sRGB(), in, *m_bookSpace, out)) {
        // Plain arithmetic takes over when there is no book space or the conversion fails. For r
        // 0.5, g 0.25, b 0 the black part k is 0.5, and the rest becomes cyan 0, magenta 0.5 and
        // yellow 1.
        const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
        const double k = 1.0 - std::max({r, g, b});
        out[0] = grey;
        if (components == 4) {
            // Pure black has k = 1, which would divide by zero; dividing by 1 gives 0 for the
            // other three inks.
            const double rest = k < 1.0 ? 1.0 - k : 1.0;
            out[0] = (1.0 - r - k) / rest;
            out[1] = (1.0 - g - k) / rest;
            out[2] = (1.0 - b - k) / rest;
            out[3] = k;
        }
    }
    if (components == 1)
        return f2(out[0]) + ' ' + grayOp;
    return f2(out[0]) + ' ' + f2(out[1]) + ' ' + f2(out[2]) + ' ' + f2(out[3]) + ' ' + cmykOp;
}

QByteArray CDirectPDF::fillColor(double r, double g, double b) const
{
    return colorOperands(r, g, b, "rg", "g", "k");
}

QByteArray CDirectPDF::strokeColor(const unsigned char rgb[3]) const
{
    return colorOperands(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, "RG", "G", "K");
}

QByteArray CDirectPDF::fillColor(const unsigned char rgb[3]) const
{
    return fillColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
}

// ---- file layer ------------------------------------------------------------

bool CDirectPDF::createTemporary()
{
    const QFileInfo target(destination);
    const QByteArray stamp = "temporaryFCfile" + two(m_time.date().year() % 100) + two(m_time.date().month())
        + two(m_time.date().day()) + two(m_time.time().hour()) + two(m_time.time().minute())
        + two(m_time.time().second());
    // Beside the destination, so the finished file is renamed into place
    // rather than copied; hidden, and never someone else's file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = target.absolutePath() + QLatin1String("/.") + QString::fromLatin1(stamp);
        if (attempt > 0)
            name += QLatin1Char('-') + QString::number(attempt);
        const QByteArray native = QFile::encodeName(name);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);
            m_fd = fd;
            m_tempPath = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Single way into the file for the document's bytes, so the digest and m_written, from which the
// object offsets are taken, cover them in file order. After a failure it does nothing.
void CDirectPDF::put(const char* bytes, qint64 count)
{
    if (!m_ok || count <= 0)
        return;
    CMD5::MD5Update(&m_md5, bytes, quint32(count));
    m_written += count;
    // Blocks from 256 KiB up are written directly. The buffer has to be flushed first, or earlier
    // bytes would land behind later ones.
    if (count >= kBufferLimit / 4) {
        if (flush() && !platform::writeAll(m_fd, bytes, std::size_t(count)))
            m_ok = false;
        startWriteback();
        return;
    }
    m_buffer.append(bytes, count);
    if (m_buffer.size() >= kBufferLimit)
        flush();
}

void CDirectPDF::put(const QByteArray& bytes)
{
    put(bytes.constData(), bytes.size());
}

bool CDirectPDF::flush()
{
    if (m_buffer.isEmpty())
        return m_ok;
    if (m_ok && !platform::writeAll(m_fd, m_buffer.constData(), std::size_t(m_buffer.size())))
        m_ok = false;
    // The buffer is emptied after a failed write too; m_ok is false by then, so nothing more is
    // added.
    m_buffer.clear();
    startWriteback();
    return m_ok;
}

void CDirectPDF::startWriteback()
{
    // The disk writes the file while the rest is still being made, so that
    // the last fsync waits for the last bytes only, not for the whole file.
    const qint64 onDisk = m_written - m_buffer.size();
    if (!m_ok || m_fd < 0 || onDisk - m_writtenBack < kWritebackStep)
        return;
    ::sync_file_range(m_fd, off64_t(m_writtenBack), off64_t(onDisk - m_writtenBack), SYNC_FILE_RANGE_WRITE);
    m_writtenBack = onDisk;
}

// Also used after the descriptor has been closed, when a rename failed: then just the temporary
// file is removed. Clearing m_ok and m_finished makes the later calls refuse to work.
void CDirectPDF::closeAndDelete()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty())
        ::unlink(QFile::encodeName(m_tempPath).constData());
    m_tempPath.clear();
    m_buffer.clear();
    m_ok = false;
    m_finished = false;
}

// Notes where the object starts. Offsets are stored in writing order, so entry i belongs to object
// i + 1; objects must therefore be written in number order and one at a time.
void CDirectPDF::objectBegin()
{
    m_offsets.push_back(m_written);
    put(num(m_nextObject) + " 0 obj\r");
}

void CDirectPDF::objectEnd()
{
    put("\rendobj\r");
    ++m_nextObject;
}

// The dictionary must already hold a /Length equal to the data's size. The carriage return before
// "endstream" is not part of that length.
void CDirectPDF::stream(const QByteArray& dictionary, const QByteArray& data)
{
    objectBegin();
    put(dictionary);
    put(QByteArray("\r") + kStreamStart);
    put(data);
    put("\rendstream");
    objectEnd();
}

// Copies a file from the given offset to its end into a stream object. The dictionary must come
// still open, since /Length and the closing brackets are added here. A failure marks the whole
// document as failed.
bool CDirectPDF::appendFile(const QString& path, QByteArray dictionary, qint64 offset)
{
    if (!m_ok || path.isEmpty()) {
        m_ok = false;
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from hanging on a named pipe; the check for a regular file then
    // turns such a path down.
    const platform::ScopedDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const int fd = file.get();
    struct stat info {};
    if (!file || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || offset < 0 || offset > info.st_size
        || ::lseek(fd, off_t(offset), SEEK_SET) != off_t(offset)) {
        m_ok = false;
        return false;
    }
    const qint64 size = info.st_size - offset;
    objectBegin();
    put(dictionary + "/Length " + num(size) + "\r>>\r" + kStreamStart);
    QByteArray block(int(std::min(size, kCopyBlock)), Qt::Uninitialized);
    qint64 left = size;
    while (m_ok && left > 0) {
        const qint64 want = std::min(left, kCopyBlock);
        // The length is already written: a file that shrank meanwhile fails.
        if (!platform::readFull(fd, block.data(), std::size_t(want))) {
            m_ok = false;
            break;
        }
        put(block.constData(), want);
        left -= want;
    }
    put("\rendstream");
    objectEnd();
    return m_ok;
}

// ---- the document ----------------------------------------------------------

bool CDirectPDF::pageIndexValid(int pageIndex) const
{
    return pageIndex >= 0 && pageIndex < pages.size();
}

// Checks the counts, opens the temporary file, lays out the object numbers and writes the objects
// up to the colour profile. It returns false while another document is open, leaving that one
// untouched.
bool CDirectPDF::Begin()
{
    if (m_fd >= 0 || destination.isEmpty() || profile.isEmpty())
        return false;
    // These are the component counts for grey, RGB and CMYK, which the device spaces and colour
    // operators are chosen by.
    if (components != 1 && components != 3 && components != 4)
        return false;
    const int info = hasInfoPage ? 1 : 0;
    // Every array is read by index of the counts, so they must agree.
    if (imageCount < 0 || pageCount != imageCount + info || pageCount < 1 || pageTitles.size() != imageCount
        || markCounts.size() != imageCount || textsPerPage.size() != imageCount || pages.size() != imageCount)
        return false;
    qint64 textTotal = 0;
    qint64 markTotal = 0;
    for (int i = 0; i < imageCount; ++i) {
        if (textsPerPage[i] < 0 || markCounts[i] < 0)
            return false;
        textTotal += textsPerPage[i];
        markTotal += markCounts[i];
    }
    // The texts of all pages lie in one list and are taken in page order, so the per-page counts
    // must add up to its length exactly.
    if (textTotal != texts.size())
        return false;

    m_time = time.isValid() ? time : QDateTime::currentDateTime();
    if (!createTemporary())
        return false;
    m_ok = true;
    m_finished = false;
    m_written = 0;
    m_writtenBack = 0;
    m_nextObject = 1;
    m_offsets.clear();
    m_stateCounter = 0;
    // -1 means that no guide-mark form is open; the drawing calls and End check for it.
    m_formStates = -1;
    CMD5::MD5Init(&m_md5);
    m_bookSpace = components == 3 ? nullptr : platform::ColorSpace::fromIccData(profile);

    // With 2 fonts, one of them composite, 3 pages including an information page, 2 images, 1 text
    // and 4 mark states, the page tree is object 5, the pages 6 to 8, the profile 9, the metadata
    // 10, the contents 11 to 13, the images 14 and 15, the text 16, the composite parts 17 and 18,
    // and the forms with their states 19 to 24.
    const int F = int(fonts.size());
    int C = 0;
    for (const FontRecord& font : fonts)
        C += font.isComposite() ? 1 : 0;
    const int N = pageCount;
    const int M = imageCount;
    const int T = int(textTotal);
    m_fontFirst = 3;
    m_pageTree = F + 3;
    m_pageFirst = F + 4;
    m_icc = F + N + 4;
    m_metadata = F + N + 5;
    m_contentFirst = F + N + 6;
    m_imageFirst = F + 2 * N + 6;
    m_textFirst = F + 2 * N + M + 6;
    m_compositeFirst = F + 2 * N + M + T + 6;
    m_formFirst = F + 2 * N + M + T + 2 * C + 6;
    m_objectTotal = m_formFirst - 1 + M + markTotal;

    // The 32 X bytes hold the place of the checksum. They start at byte 19, after the 9 bytes of
    // the first line and the 10 of "%CHECKSUM=", and CheckSum relies on that position.
    put("%PDF-1.4\n%CHECKSUM=" + QByteArray(32, 'X') + "\n%Veldonet\n");
    writeCatalog();
    writeInformation();
    writeFonts();
    writePageTree();
    writePages();
    stream("<< /N " + num(components) + " /Length " + num(profile.size()) + " /Alternate "
               + deviceSpace(components) + " >>",
           profile);
    return m_ok;
}

void CDirectPDF::writeCatalog()
{
    const int info = hasInfoPage ? 1 : 0;
    QByteArray body = "<<\r/Type /Catalog\r/Pages " + num(m_pageTree) + " 0 R\r/PageLayout /SinglePage\r"
        + "/OpenAction << /S /GoTo /D [ " + num(m_pageFirst) + " 0 R /Fit ] >>\r/PageLabels << /Nums [\r";
    if (hasInfoPage)
        body += "0 << /P (info) >>\r";
    // Pages without a title are numbered as spreads after the first one. Five untitled images are
    // labelled "case", "  -01", "02-03", "04-05" and "06-  ". A page with its own title does not
    // advance the counter.
    int counter = 1;
    for (int k = 0; k < imageCount; ++k) {
        QByteArray label;
        if (!pageTitles[k].isEmpty()) {
            label = escapeLiteral(pageTitles[k].toUtf8());
        } else if (k == 1) {
            // Tested before the last-page case, so in a book of two images the second one gets
            // this label.
            label = "  -" + two(counter);
            counter += 1;
        } else if (k == 0) {
            label = "case";
        } else if (k == imageCount - 1) {
            label = two(counter) + "-  ";
            counter += 1;
        } else {
            label = two(counter) + '-' + two(counter + 1);
            counter += 2;
        }
        // Page labels count from the first page of the file, so an information page moves the
        // images' labels up by one.
        body += num(k + info) + " << /P (" + label + ") >>\r";
    }
    body += "]\r>>\r/Metadata " + num(m_metadata) + " 0 R\r>>";
    objectBegin();
    put(body);
    objectEnd();
}

void CDirectPDF::writeInformation()
{
    const QByteArray date = pdfDate(m_time);
    QByteArray body = "<<\r/Title (" + textString(title) + ")\r";
    if (!subject.isEmpty())
        body += "/Subject (" + textString(subject) + ")\r";
    body += "/Creator (" + escapeLiteral(creator.toUtf8()) + ")\r/Producer (VUZAVUZOD Duver PDF Library)\r"
        + "/ModDate (" + date + ")\r/CreationDate (" + date + ")\r>>";
    objectBegin();
    put(body);
    objectEnd();
}

// A composite font points to a descendant that is written much later by SetFontInfo. Two numbers
// are set aside for it, one for the descendant and one for its descriptor, and both methods go
// through the fonts in the same order.
void CDirectPDF::writeFonts()
{
    int composite = m_compositeFirst;
    for (const FontRecord& font : fonts) {
        QByteArray body = "<<\r/Type /Font\r/Subtype /" + font.subtype + "\r/BaseFont /" + font.baseFont
            + "\r/Encoding /" + font.encoding;
        if (font.isComposite()) {
            body += "\r/DescendantFonts [ " + num(composite) + " 0 R ]";
            composite += 2;
        }
        body += "\r>>";
        objectBegin();
        put(body);
        objectEnd();
    }
}

// The resources sit in the tree's root and are inherited by the pages, so the content streams can
// use the names /Im1, /Text1 and /Imprintable1 without declaring them. The media box here is a
// default that the pages replace with their own.
void CDirectPDF::writePageTree()
{
    QByteArray body = "<<\r/Type /Pages\r/MediaBox [ 0 0 100.00 100.00 ]\r/Kids [";
    for (int p = 0; p < pageCount; ++p)
        body += ' ' + num(m_pageFirst + p) + " 0 R";
    body += " ]\r/Count " + num(pageCount) + "\r/Resources << /ProcSet [ /PDF /Text /ImageB /ImageC ]\r";
    // The /Default entry makes readers interpret plain device colours of the book's kind through
    // the embedded profile.
    body += "/ColorSpace << /Default"
        + QByteArray(components == 1 ? "Gray" : components == 4 ? "CMYK" : "RGB") + " [ /ICCBased " + num(m_icc)
        + " 0 R ] >>\r/Font << ";
    int font = m_fontFirst;
    for (const FontRecord& record : fonts)
        body += '/' + record.name + ' ' + num(font++) + " 0 R ";
    body += ">>\r/XObject <<";
    for (int i = 0; i < imageCount; ++i)
        body += " /Im" + num(i + 1) + ' ' + num(m_imageFirst + i) + " 0 R";
    for (int t = 0; t < texts.size(); ++t)
        body += " /Text" + num(t + 1) + ' ' + num(m_textFirst + t) + " 0 R";
    qint64 form = m_formFirst;
    for (int i = 0; i < imageCount; ++i) {
        body += " /Imprintable" + num(i + 1) + ' ' + num(form) + " 0 R";
        // A form is followed directly by its mark states: if the first form is object 19 and has 3
        // states, the second is object 23.
        form += 1 + markCounts[i];
    }
    body += " >>\r>>\r>>";
    objectBegin();
    put(body);
    objectEnd();
}

void CDirectPDF::writePages()
{
    const QByteArray head = "<<\r/Type /Page\r/Parent " + num(m_pageTree) + " 0 R\r/Contents ";
    int content = m_contentFirst;
    // The information page comes first and takes the first content number, so its text stream must
    // be written before those of the image pages.
    if (hasInfoPage) {
        objectBegin();
        put(head + num(content++) + " 0 R\r/MediaBox [ 0.00 0.00 " + f2(infoWidth) + ' ' + f2(infoHeight)
            + " ]\r>>");
        objectEnd();
    }
    for (int k = 0; k < imageCount; ++k) {
        objectBegin();
        put(head + num(content++) + " 0 R\r/MediaBox [ 0.00 0.00 " + f2(pages[k].pdfWidth) + ' '
            + f2(pages[k].pdfHeight) + " ]\r>>");
        objectEnd();
    }
}

// Has to be the first call after Begin, because the catalog already names the next object as the
// metadata. The strings are joined up to count or the end of the list, whichever comes first.
int CDirectPDF::SetXmlData(int count, const QList<QByteArray>& strings)
{
    QByteArray data;
    for (int i = 0; i < count && i < strings.size(); ++i)
        data += strings[i];
    stream("<< /Length " + num(data.size()) + " /Type /Metadata /Subtype /XML >>", data);
    return 0;
}

// Writes one content stream from the joined strings. For an information page it belongs before
// SetPageContens, where the first content number is due.
int CDirectPDF::SetTextData(int count, const QList<QByteArray>& strings)
{
    QByteArray data;
    for (int i = 0; i < count && i < strings.size(); ++i)
        data += strings[i];
    objectBegin();
    put("<< /Length " + num(data.size()) + " >>\r" + kStreamStart);
    put(data);
    put("endstream");
    objectEnd();
    return 0;
}

void CDirectPDF::SetPageContens()
{
    // Without a successful Begin the counts were never checked against the arrays.
    if (!m_ok)
        return;
    // Runs on across the pages, because the texts are one list and their /Text names are numbered
    // through the whole book.
    int text = 0;
    for (int i = 0; i < imageCount; ++i) {
        const PageGeometry& page = pages[i];
        // Placements are measured from the top, PDF coordinates from the bottom. A page 800 high
        // with an image 600 high at top 50 gives a lower edge of 150.
        const double bottom = page.pdfHeight - page.top - page.height;
        // An image fills the unit square in PDF, so the matrix holds its width and height as the
        // scale and its lower left corner as the position.
        QByteArray data = "q " + f2(page.width) + " 0 0 " + f2(page.height) + ' ' + point(page.left, bottom)
            + " cm /Im" + num(i + 1) + " Do Q\r";
        for (int j = 0; j < textsPerPage[i]; ++j, ++text) {
            const TextPlacement& t = texts[text];
            // The text is an image mask, which is painted in the current fill colour, so the
            // colour is set before it is drawn.
            data += "q " + fillColor(t.red, t.green, t.blue) + ' ' + f2(t.width) + " 0 0 " + f2(t.height) + ' '
                + point(page.left + t.left, page.pdfHeight - page.top - t.top - t.height) + " cm /Text"
                + num(text + 1) + " Do Q\r";
        }
        // The guide marks are drawn last and therefore lie over the image and the texts. A form is
        // drawn for a page without marks as well, so it must be written for that page too.
        data += "q 1 0 0 1 0 0 cm /Imprintable" + num(i + 1) + " Do Q";
        stream("<< /Length " + num(data.size()) + " >>", data);
    }
}

// Embeds the JPEG data as it is, without decoding. Calls must follow the page order, since the
// page tree has already tied /Im1, /Im2 and so on to consecutive objects.
bool CDirectPDF::AppendJPEG(const CImageInfo* image)
{
    if (!image || !image->success) {
        m_ok = false;
        return false;
    }
    // A page image in another space than the profile's cannot use it.
    const QByteArray space = image->components == components
        ? "[ /ICCBased " + num(m_icc) + " 0 R ]"
        : QByteArray(deviceSpace(image->components));
    QByteArray dictionary = "<<\r/Type /XObject\r/Subtype /Image\r/Width " + num(image->width) + " /Height "
        + num(image->height) + "\r/BitsPerComponent 8\r/ColorSpace " + space + "\r/Filter /DCTDecode\r";
    // Swaps the minimum and maximum of the four channels, for CMYK data that is stored inverted.
    if (image->adobeInverted)
        dictionary += "/Decode [ 1 0 1 0 1 0 1 0 ]\r";
    return appendFile(image->path, dictionary, image->offset);
}

// Embeds an already deflated mask and must be called in the order of the texts list. The mask
// holds no colour; SetPageContens supplies it.
bool CDirectPDF::AppendText(const CTextInfo* text)
{
    if (!text) {
        m_ok = false;
        return false;
    }
    return appendFile(text->path, "<<\r/Type /XObject\r/Subtype /Image\r/Width " + num(text->width) + " /Height "
                                      + num(text->height) + "\r/Filter /FlateDecode\r/ImageMask true\r"
                                      + "/Interpolate true\r");
}

void CDirectPDF::SetFontInfo()
{
    if (!m_ok)
        return;
    for (const FontRecord& font : fonts) {
        if (!font.isComposite())
            continue;
        // The template is text, never a format: only its first "%d" is filled.
        QByteArray descendant = font.descendant;
        const qsizetype at = descendant.indexOf("%d");
        // The descendant is the object about to be written and its descriptor the one after it. If
        // the next object is 17, "%d" becomes 18.
        if (at >= 0)
            descendant.replace(at, 2, num(m_nextObject + 1));
        objectBegin();
        put("<<\r" + descendant + "\r>>");
        objectEnd();
        objectBegin();
        put("<<\r" + font.descriptor + "\r>>");
        objectEnd();
    }
}

// ---- guide-mark forms ------------------------------------------------------

void CDirectPDF::SetImprintableObjectStart(int rectangles, int lines, int paths, int pageIndex)
{
    if (!m_ok || !pageIndexValid(pageIndex) || pageIndex >= markCounts.size() || rectangles < 0 || lines < 0
        || paths < 0) {
        m_ok = false;
        return;
    }
    // A line needs one opacity state; a rectangle or path needs two, for stroke and fill. One
    // line, two rectangles and one path make 1 + 4 + 2 = 7.
    const int states = lines + 2 * rectangles + 2 * paths;
    qint64 expected = m_formFirst + pageIndex;
    for (int j = 0; j < pageIndex; ++j)
        expected += markCounts[j];
    // The page tree already names this form and its states by number.
    if (states != markCounts[pageIndex] || expected != m_nextObject)
        m_ok = false;
    const qint64 form = m_nextObject;
    objectBegin();
    QByteArray head = "<<\r/Group << /S /Transparency >>\r/Type /XObject\r/Subtype /Form\r"
                      "/Resources << /ProcSet [ /PDF /Text /ImageB /ImageC ]\r/ExtGState <<";
    for (int n = 1; n <= states; ++n)
        head += " /GS" + num(m_stateCounter + n) + ' ' + num(form + n) + " 0 R";
    head += " >>\r>>\r/BBox [ 0.00 0.00 " + f2(pages[pageIndex].pdfWidth) + ' ' + f2(pages[pageIndex].pdfHeight)
        + " ]\r";
    put(head);
    m_form.clear();
    m_opacityKinds.clear();
    m_opacityValues.clear();
    m_formStates = states;
}

void CDirectPDF::SetBezierCurve(const std::vector<std::vector<CPoint>>& segments, const QByteArray& dash,
                                const unsigned char lineColor[3], double lineOpacity,
                                const unsigned char fillColorBytes[3], int fillOpacity, int pageIndex)
{
    if (!pageIndexValid(pageIndex) || m_formStates < 0) {
        m_ok = false;
        return;
    }
    const double H = pages[pageIndex].pdfHeight;
    QByteArray path;
    for (const std::vector<CPoint>& segment : segments) {
        // A segment is a line (2 points) or a cubic (4; more are cut to 4).
        if (segment.size() != 2 && segment.size() < 4)
            continue;
        // Just the first usable segment sets the start point. Later ones continue from where the
        // path ended, and their own first point is not used.
        if (path.isEmpty())
            path += point(segment[0].x, H - segment[0].y) + " m ";
        if (segment.size() == 2)
            path += point(segment[1].x, H - segment[1].y) + " l ";
        else
            path += point(segment[1].x, H - segment[1].y) + ' ' + point(segment[2].x, H - segment[2].y) + ' '
                + point(segment[3].x, H - segment[3].y) + " c ";
    }
    const int s = ++m_stateCounter;
    const QByteArray colours = strokeColor(lineColor) + ' ' + fillColor(fillColorBytes);
    m_form += "q /GS" + num(s) + " gs\r0 w " + colours + "\r" + dashOperator(dash);
    // Painting uses up a path, and the opacity has to change between stroke and fill, so the path
    // is written twice.
    if (fillOpacity != 0) {
        m_form += ' ' + colours + "\r";
        if (!path.isEmpty())
            m_form += path + "S\r";
        m_form += "/GS" + num(++m_stateCounter) + " gs\r";
        m_form += path.isEmpty() ? QByteArray("Q\r") : path + "f Q\r";
    } else {
        m_form += path.isEmpty() ? QByteArray("Q\r") : path + "S Q\r";
        // Without a fill the second state goes unused but is still counted, since two were
        // reserved for this path.
        ++m_stateCounter;
    }
    // Kind 1 is a stroke opacity and 0 a fill opacity. They are stored in the order the state
    // numbers were taken, because SetImprintableObjectEnd writes them out by position.
    m_opacityKinds << 1 << 0;
    m_opacityValues << lineOpacity << double(fillOpacity);
}

void CDirectPDF::SetQuadrangleContents(double left, double top, double width, double height, int hatch,
                                       const QByteArray& dash, const unsigned char strokeColorBytes[3],
                                       int strokeOpacity, const unsigned char fillColorBytes[3], int fillOpacity,
                                       int pageIndex)
{
    if (!pageIndexValid(pageIndex) || m_formStates < 0) {
        m_ok = false;
        return;
    }
    const double H = pages[pageIndex].pdfHeight;
    // The top edge is measured downwards, PDF measures upwards: on a page 800 high, top 100 and
    // height 50 give a lower edge of 650.
    const double bottom = H - (top + height);
    const int s = ++m_stateCounter;
    const QByteArray colours = strokeColor(strokeColorBytes) + ' ' + fillColor(fillColorBytes);
    m_form += "q /GS" + num(s) + " gs\r0 w " + colours + "\r" + dashOperator(dash);
    const QByteArray rect = point(left, bottom) + ' ' + point(width, height) + " re S";
    if (fillOpacity != 0) {
        m_form += ' ' + colours + "\r" + rect + "\r/GS" + num(++m_stateCounter) + " gs\r" + point(left, bottom)
            + " m " + point(left, bottom + height) + " l " + point(left + width, bottom + height) + " l "
            + point(left + width, bottom) + " l f Q\r";
    } else {
        m_form += rect + " Q\r";
        ++m_stateCounter;
    }
    // The hatch takes no state number, so a hatched rectangle still counts two.
    if (hatch == 1 || hatch == 2)
        SetSharingContents(kHatchSpacing, hatch, left, bottom, left + width, bottom + height);
    m_opacityKinds << 1 << 0;
    m_opacityValues << double(strokeOpacity) << double(fillOpacity);
}

void CDirectPDF::SetLineContents(double x1, double y1, double x2, double y2, const QByteArray& dash,
                                 const unsigned char color[3], double opacity, int pageIndex)
{
    if (!pageIndexValid(pageIndex) || m_formStates < 0) {
        m_ok = false;
        return;
    }
    const double H = pages[pageIndex].pdfHeight;
    const int s = ++m_stateCounter;
    m_form += "q /GS" + num(s) + " gs\r0 w " + strokeColor(color) + ' ' + dashOperator(dash) + point(x1, H - y1)
        + " m " + point(x2, H - y2) + " l S Q\r";
    m_opacityKinds << 1;
    m_opacityValues << opacity;
}

// Adds parallel hatch lines inside a rectangle given in PDF coordinates; 2 slants them to the
// right, 1 to the left. Wide rectangles step along the width, the others up the height.
void CDirectPDF::SetSharingContents(double spacing, int hatch, double x1, double y1, double x2, double y2)
{
    if ((hatch != 1 && hatch != 2) || !(spacing > 0))
        return;
    const bool right = hatch == 2;
    const double w = x2 - x1;
    const double h = y2 - y1;
    // Upper bound for the number of lines. A rectangle 100 wide and 50 high with spacing 30 gives
    // 3.33, so four steps are tried. Slanting right, the lines start at 0, 30, 60 and 90; the last
    // would end near 119, past the edge, and is left out.
    const double n = w > h ? w / spacing : (h - w * kTan30) / spacing;
    // Written this way the test also catches NaN. An infinite count would keep the loop running
    // without end.
    if (!(n > 0) || !std::isfinite(n))
        return;
    bool first = true;
    for (qint64 k = 0; double(k) < n; ++k) {
        const double step = double(k) * spacing;
        double sx, sy, ex, ey;
        bool drawn;
        if (w > h) {
            sy = y1;
            ey = y2;
            if (right) {
                sx = x1 + step;
                ex = x1 + h * kTan30 + step;
                drawn = ex <= x2 && sx < x2;
            } else {
                sx = x2 - step;
                ex = x2 - h * kTan30 - step;
                drawn = ex > x1 && sx >= x1;
            }
        } else {
            sx = right ? x1 : x2;
            ex = right ? x2 : x1;
            sy = y1 + step;
            ey = y1 + w * kTan30 + step;
            drawn = sy <= y2;
        }
        if (k > 0 && !drawn)
            continue;
        if (first)
            m_form += point(sx, sy) + " m " + point(ex, ey) + " l S\r";
        else
            m_form += point(sx, sy) + " m\r" + point(ex, ey) + " l S\r";
        first = false;
    }
}

void CDirectPDF::SetImprintableObjectEnd(int rectangles, int lines, int paths)
{
    if (m_formStates < 0) {
        m_ok = false;
        return;
    }
    if (lines + 2 * rectangles + 2 * paths != m_formStates || m_opacityKinds.size() != m_formStates)
        m_ok = false;
    // The marks were gathered in m_form so that their length can be written ahead of them, which
    // completes the dictionary begun in SetImprintableObjectStart.
    put("/Length " + num(m_form.size()) + "\r>>\r" + kStreamStart);
    put(m_form);
    put("endstream");
    objectEnd();
    for (qsizetype i = 0; i < m_opacityKinds.size(); ++i) {
        objectBegin();
        // /CA is the opacity for strokes and /ca the one for fills. The values arrive as
        // percentages, so 80 is written as 0.8.
        put(QByteArray(m_opacityKinds[i] ? "<< /CA " : "<< /ca ") + f1(m_opacityValues[i] / 100.0) + " >>");
        objectEnd();
    }
    m_form.clear();
    m_formStates = -1;
}

// ---- the end ---------------------------------------------------------------

bool CDirectPDF::End(bool complete)
{
    if (!complete || !m_ok || m_fd < 0 || m_formStates >= 0 || m_nextObject - 1 != m_objectTotal) {
        closeAndDelete();
        return false;
    }
    const qint64 table = m_written;
    m_offsets.push_back(table);
    // Cross-reference entries must be exactly 20 bytes long, because readers find them by
    // calculation: 10 digits, a blank, 5 digits, a blank, the letter, a blank and the carriage
    // return. Entry 0 is the head of the free list, hence the size of one more than the objects.
    QByteArray tail = "xref\r0 " + num(m_objectTotal + 1) + "\r0000000000 65535 f \r";
    for (qint64 i = 0; i < m_objectTotal; ++i)
        tail += num(m_offsets[std::size_t(i)]).rightJustified(10, '0') + " 00000 n \r";
    tail += "trailer\r<<\r/Size " + num(m_objectTotal + 1) + "\r/Root 1 0 R\r/Info 2 0 R\r>>\rstartxref\r"
        + num(table) + "\r%%EOF\r";
    put(tail);
    if (!flush()) {
        closeAndDelete();
        return false;
    }
    // The bytes are with the system now but still under the temporary name. This flag is what lets
    // CheckSum and CreatePdfFromTemp proceed.
    m_finished = true;
    return true;
}

// Fills the header's checksum field, with the MD5 digest or, if order is false, with 32 zeros. It
// belongs between End and CreatePdfFromTemp, which closes the file. Returns 0, or -1 on failure.
int CDirectPDF::CheckSum(bool order)
{
    if (!m_finished || m_fd < 0)
        return -1;
    QByteArray field(32, '0');
    if (order) {
        // Every byte went through the digest as it was written, with the 32
        // "X" of the header still in place.
        CMD5::MD5Final(&m_md5);
        if (m_md5.failed)
            return -1;
        field = QByteArray(reinterpret_cast<const char*>(m_md5.digest), 16).toHex();
    }
    // Writes in place, past put, so the digest is not changed by its own value. To verify a file,
    // the 32 characters must be set back to X before hashing.
    if (::pwrite(m_fd, field.constData(), 32, 19) != 32)
        return -1;
    return 0;
}

bool CDirectPDF::CreatePdfFromTemp()
{
    // The data must be on the disk before the rename; otherwise a crash could leave the
    // destination's name on an incomplete file.
    if (!m_finished || m_fd < 0 || ::fsync(m_fd) != 0) {
        closeAndDelete();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_tempPath);
    const QByteArray to = QFile::encodeName(QFileInfo(destination).absoluteFilePath());
    ::close(m_fd);
    m_fd = -1;
    // The rename replaces an existing destination in one step, so readers see either the old file
    // or the finished one. If it fails, the temporary file is removed.
    if (::rename(from.constData(), to.constData()) != 0) {
        closeAndDelete();
        return false;
    }
    // The file now belongs to the destination. Forgetting the temporary path keeps a later cleanup
    // from trying to delete it.
    m_tempPath.clear();
    m_finished = false;
    m_ok = false;
    // Syncing the directory makes the new name itself survive a crash. The document is already in
    // place, so a failure here does not change the result.
    const int dir = ::open(QFile::encodeName(QFileInfo(destination).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
