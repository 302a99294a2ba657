#pragma once

#include "foundation/CMD5.h"
#include "output/ImageInfo.h"
#include "platform/ColorSpace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A point of a guide-mark path, in points from the page's top-left corner.
struct CPoint {
    double x = 0.0;
    double y = 0.0;
};

// Writes the order PDF and the confirmation PDF (PDF 1.4) byte by byte. Every
// object number is fixed by Begin from the input below, so the objects must be
// written in the order of the operations: Begin, SetXmlData, SetTextData (order
// PDF only), SetPageContens, AppendJPEG per page, AppendText per text,
// SetFontInfo, per page SetImprintableObjectStart / drawing / End, End,
// CheckSum, CreatePdfFromTemp.
//
// The file is written once, front to back, into a hidden temporary file beside
// the destination; CreatePdfFromTemp renames it over the destination, so an old
// file stays untouched until the new one is complete. Nothing throws: a failed
// write clears the ok flag for good, and End(true) then removes the temporary
// file and answers false.
class CDirectPDF {
public:
    struct FontRecord {
        QByteArray name;        // resource name
        QByteArray baseFont;
        QByteArray subtype;
        QByteArray encoding;
        QByteArray descendant;  // descendant-font template; its first "%d" is the descriptor's number
        QByteArray descriptor;  // font-descriptor text
        bool isComposite() const { return !descendant.isEmpty() && !descriptor.isEmpty(); }
    };
    struct TextPlacement {
        double left = 0, top = 0, width = 0, height = 0; // points, relative to the page image
        double red = 0, green = 0, blue = 0;             // fractions 0-1, sRGB
    };
    struct PageGeometry {
        double left = 0, top = 0;           // page image's offset inside the PDF page
        double width = 0, height = 0;       // page image size
        double pdfWidth = 0, pdfHeight = 0; // PDF page size
    };

    CDirectPDF() = default;
    ~CDirectPDF();
    CDirectPDF(const CDirectPDF&) = delete;
    CDirectPDF& operator=(const CDirectPDF&) = delete;

    // Input, filled before Begin.
    QString creator;
    QString destination;
    QString title;
    QString subject;
    QByteArray profile;          // the book's ICC profile
    int components = 3;          // of the profile: 1, 3 or 4
    int pageCount = 0;           // book pages + 1 with the information page
    int imageCount = 0;          // book pages
    QStringList pageTitles;      // per book page; empty: a spread label
    QList<int> markCounts;       // per book page: lines + 2 x rectangles + 2 x paths
    QList<FontRecord> fonts;
    QList<int> textsPerPage;     // per book page
    QList<TextPlacement> texts;  // all texts, in page order
    double infoWidth = 595.0;
    double infoHeight = 842.0;
    QList<PageGeometry> pages;   // per book page
    bool hasInfoPage = false;
    // The moment stamped into the file; the current time when left invalid.
    QDateTime time;

    bool Begin();
    int SetXmlData(int count, const QList<QByteArray>& strings);
    int SetTextData(int count, const QList<QByteArray>& strings);
    void SetPageContens();
    bool AppendJPEG(const CImageInfo* image);
    bool AppendText(const CTextInfo* text);
    void SetFontInfo();

    void SetImprintableObjectStart(int rectangles, int lines, int paths, int pageIndex);
    void SetBezierCurve(const std::vector<std::vector<CPoint>>& segments, const QByteArray& dash,
                        const unsigned char lineColor[3], double lineOpacity, const unsigned char fillColor[3],
                        int fillOpacity, int pageIndex);
    void SetQuadrangleContents(double left, double top, double width, double height, int hatch,
                               const QByteArray& dash, const unsigned char strokeColor[3], int strokeOpacity,
                               const unsigned char fillColor[3], int fillOpacity, int pageIndex);
    void SetLineContents(double x1, double y1, double x2, double y2, const QByteArray& dash,
                         const unsigned char color[3], double opacity, int pageIndex);
    void SetImprintableObjectEnd(int rectangles, int lines, int paths);
    void SetSharingContents(double spacing, int hatch, double left, double bottom, double right, double top);

    bool End(bool complete);
    int CheckSum(bool order);
    bool CreatePdfFromTemp();

    bool ok() const { return m_ok; }
    const QString& temporaryPath() const { return m_tempPath; }

    // "D:YYYYMMDDhhmmss+HH'mm'" of a moment in its own zone.
    static QByteArray pdfDate(const QDateTime& time);
    // The dash operator of a guide mark's dash text ("5,3" gives "[ 5 ] 3 d\r").
    static QByteArray dashOperator(const QByteArray& dash);
    // A PDF literal string body: "(", ")" and "\" escaped.
    static QByteArray escapeLiteral(const QByteArray& bytes);
    // A PDF text string body: FE FF and UTF-16BE, escaped; empty for empty text.
    static QByteArray textString(const QString& text);

    static constexpr qint64 kCopyBlock = 419304;

private:
    bool createTemporary();
    void put(const QByteArray& bytes);
    void put(const char* bytes, qint64 count);
    bool flush();
    void startWriteback();
    void objectBegin();
    void objectEnd();
    void stream(const QByteArray& dictionary, const QByteArray& data);
    // The file's bytes from offset on as one stream object; false (ok
    // cleared) when they cannot all be read.
    bool appendFile(const QString& path, QByteArray dictionary, qint64 offset = 0);
    void closeAndDelete();
    QByteArray fillColor(double r, double g, double b) const;
    QByteArray strokeColor(const unsigned char rgb[3]) const;
    QByteArray fillColor(const unsigned char rgb[3]) const;
    QByteArray colorOperands(double r, double g, double b, const char* rgbOp, const char* grayOp,
                             const char* cmykOp) const;
    bool pageIndexValid(int pageIndex) const;
    void writeCatalog();
    void writeInformation();
    void writeFonts();
    void writePageTree();
    void writePages();

    QString m_tempPath;
    int m_fd = -1;
    QDateTime m_time;
    qint64 m_written = 0;
    qint64 m_writtenBack = 0;
    bool m_ok = false;
    bool m_finished = false;
    qint64 m_nextObject = 1;
    std::vector<qint64> m_offsets;
    QByteArray m_buffer;
    CMD5::MD5_CTX m_md5;
    platform::ColorSpaceRef m_bookSpace;

    // Object numbers fixed by Begin.
    int m_fontFirst = 0, m_pageTree = 0, m_pageFirst = 0, m_icc = 0, m_metadata = 0, m_contentFirst = 0,
        m_imageFirst = 0, m_textFirst = 0, m_compositeFirst = 0, m_formFirst = 0;
    qint64 m_objectTotal = 0;

    // Guide-mark form being built.
    int m_stateCounter = 0;
    int m_formStates = 0;
    QByteArray m_form;
    QList<char> m_opacityKinds;    // 1 stroke, 0 fill
    QList<double> m_opacityValues; // percentages
};
