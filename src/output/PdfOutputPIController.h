#pragma once

#include "foundation/ui/PIController.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDirectPDF;
class CImageInfo;
class CTextInfo;
class TKRPageObject;

// Turns the book into a PDF while its progress window is shown modally: the
// order PDF (full-size page images, the information page with the order form,
// fonts, an MD5 digest, read-only at the end) or the confirmation PDF (page
// images at the settings' PDF size, 32 zeros as digest, left writable).
//
// Page images and text masks are made in the private temporary folder and
// deleted at every end. The target is only ever replaced by renaming the
// finished file over it: a failed or cancelled run leaves the old one as it was.
//
// Owner: create, setPageArray (order) or setSaveFileName (confirmation),
// exec() (0 after OK, 1 after a failure or a cancel), then getOutput() and
// wasCancelled(), destroy.
class PdfOutputPIController : public PIController {
public:
    using PageList = QList<std::shared_ptr<TKRPageObject>>;

    // Keys of the font and order-form records.
    static inline const QString kFontId = QStringLiteral("id");
    static inline const QString kFontName = QStringLiteral("name");
    static inline const QString kFontSubtype = QStringLiteral("subtype");
    static inline const QString kFontEncoding = QStringLiteral("encoding");
    static inline const QString kFontDescendantFonts = QStringLiteral("descendantfonts");
    static inline const QString kFontDescriptor = QStringLiteral("fontdescriptor");
    static inline const QString kOrderFormItem = QStringLiteral("item");
    static inline const QString kOrderFormParam = QStringLiteral("param");
    static inline const QString kOrderFormEncoding = QStringLiteral("encoding");

    // The code page of order-form values when the language names none.
    static constexpr int kShiftJisCodePage = 932;
    // The LINK page of the service's order page.
    static inline const QString kOrderPageParam = QStringLiteral("0002");

    explicit PdfOutputPIController(QWidget* parent = nullptr);
    ~PdfOutputPIController() override;

    // The order PDF: the order-form window's pages, font records, metadata
    // strings and order-form records, and the target.
    void setPageArray(const PageList& pages, const QList<QVariantMap>& pdfFontArray, const QStringList& xmlDefineArray,
                      const QList<QVariantMap>& orderFormDefineArray, const QString& saveFileName);
    // The confirmation PDF of the open book (nothing without one) to the
    // target; "tmp.pdf" for an empty name. Reads the metadata definition, whose
    // failure is reported here and leaves the metadata empty.
    void setSaveFileName(const QString& saveFileName);
    // Whether the office signs in to the order system: the Other button's role.
    void setIsLoginWeb(bool isLoginWeb) { m_isLoginWeb = isLoginWeb; }
    // How many pages are drawn at once: 0 (the default) one per core, as
    // memory allows; the file is the same for every number.
    void setPageWorkers(int workers) { m_pageWorkers = workers; }
    // The moment stamped into the file; the current time when left invalid.
    void setStampTime(const QDateTime& time) { m_stampTime = time; }
    bool isOrderForm() const { return m_isOrderForm; }
    const PageList& pageArray() const { return m_pageArray; }
    const QStringList& xmlDefineArray() const { return m_xmlDefineArray; }
    const QString& saveFileName() const { return m_saveFileName; }

    // Reads the product's XML-format definition into the metadata strings;
    // false (after its alert) when it is missing, altered or unreadable.
    bool setXmlDefine();

    // The folder of the page images and text masks, with a trailing "/".
    static QString GetTempFilePath();
    static QString pageImagePath(int pageIndex);
    static QString textBitmapPrefix(int pageIndex);

    // Worker: the whole job; true when the target holds the new PDF.
    bool OutputPDF();
    // After the run: whether the user stopped it (no failure alert then).
    bool wasCancelled() const { return m_wasCancelled; }
    // After a failed run: what the failure alert tells when the run knew why
    // (a page without a PDF page size); empty for the common message.
    const QString& failureText() const { return m_failureText; }
    bool output() const;
    // The last job's time from Begin to the renamed file, in seconds.
    double assemblySeconds() const { return m_assemblySeconds; }
    // The sign-in to the order system (again while it asks for it), or the
    // service's order page.
    void onOtherButton() override;

    // Order-form text. A Shift-JIS text with every backslash that is the
    // second byte of a character doubled, so that PDF string syntax keeps it.
    static QByteArray escapeShiftJisString(const QByteArray& bytes);
    // The template with its "%s" filled left to right by the values (removed
    // once they are used up); inserted values are never scanned again.
    static QByteArray orderformItemStr(const QByteArray& item, const QList<QByteArray>& values);
    // One order-form record as the bytes of the information page, values in
    // their code page (defaultCodePage unless the entry names a known one).
    static QByteArray orderFormString(const QVariantMap& record, int defaultCodePage);
    // The language's "pdfencoding"; 932 when missing or below 1.
    static int pdfEncoding();
    // The iconv name of a Windows code page ("CP932", "CP1252").
    static QByteArray codePageName(int codePage);
    // A metadata template filled from its values left to right ("%" and the
    // next character per value), its backslash escapes resolved; nullopt for
    // an escape that stands for nothing.
    static std::optional<QString> fillXmlTemplate(const QString& item, const QStringList& values);

    // Guide-mark values: an "RRGGBB" text (black when shorter; nullopt then,
    // so that a rectangle's fill can take its stroke colour), an opacity in
    // percent (100 when missing), and a rectangle's hatch kind.
    static std::optional<std::array<unsigned char, 3>> markColor(const QVariant& text);
    static int markOpacity(const QVariantMap& mark, const QString& key);
    static int hatchType(const QString& type);

protected:
    void awakeFromNib() override;
    void setControllTitlrString() override;
    void setControllStateEndString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

private:
    // Waits while the cancel question is open; false when the run must stop.
    bool goOn() const;
    void resizeControlls();

    // The job's steps, in their order; each false when the run must end.
    // A page whose PDF page size is not positive: true after naming it.
    bool refusePageWithoutPdfSize();
    // The pages' text masks and pictures, drawn on the page workers; the
    // pictures go into the file from within, once writeFront has written its
    // front.
    bool drawPages(CDirectPDF& pdf, QList<CTextInfo>& texts, const std::function<bool()>& writeFront);
    bool addPageGeometry(CDirectPDF& pdf);
    bool addFonts(CDirectPDF& pdf);
    // From the file's start to the pages' contents: metadata, the information page.
    bool writeFileFront(CDirectPDF& pdf);
    bool embedTexts(CDirectPDF& pdf, const QList<CTextInfo>& texts);

    PageList m_pageArray;
    QList<QVariantMap> m_pdfFontArray;
    QStringList m_xmlDefineArray;
    QList<QVariantMap> m_orderFormDefineArray;
    QString m_saveFileName;
    bool m_isLoginWeb = false;
    int m_pageWorkers = 0;
    QDateTime m_stampTime;
    bool m_isOrderForm = false;
    bool m_wasCancelled = false;
    QString m_failureText;
    double m_assemblySeconds = 0;
};
