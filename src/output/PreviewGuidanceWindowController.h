#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class ExpotJpegPIController;
class QLabel;
class QPushButton;
class TKRAlbumObject;

// The small modal dialog between "TOOLPDF" and the order: a preview of the
// book, or the order output after the checks an order needs (saved, no
// missing image, cautions, unedited pages, fonts). The product's book index
// tells whether the product is ordered as a PDF (the order-form window) or as
// JPEG files (the order export of every page at full size into a new folder).
//
// Owner: create, setAlbumObj, exec(); Cancel, the close box or a finished
// order output end the run.
class PreviewGuidanceWindowController : public QDialog {
public:
    explicit PreviewGuidanceWindowController(QWidget* parent = nullptr);
    ~PreviewGuidanceWindowController() override;

    void setAlbumObj(const std::shared_ptr<TKRAlbumObject>& album) { m_albumObj = album; }
    // The object "TOOLPREVIEW" is posted with: the dialog unless the owner
    // names the one the preview's handler knows.
    void setPreviewSender(const void* sender) { m_previewSender = sender; }

    // Preview button: posts "TOOLPREVIEW".
    void previewWindow();
    // Order output button: the checks, then the order output of the product's kind.
    void pdfOutputWindow();
    // Cancel button and close box: the run ends.
    void cancel();

    // The order kind of the current book type: empty for none (also after the
    // index's alert), nullopt when its item names no kind (ordered as a PDF).
    static std::optional<QString> readBookIndexFile();

    QPushButton* previewButton() const { return m_previewButton; }
    QPushButton* pdfOutputButton() const { return m_pdfOutputButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    // Runs the configured export task modally; its exec() code.
    virtual int runJpegExport(ExpotJpegPIController& task);
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool passesOrderChecks() const;
    void runOrderJpegExport();

    QLabel* m_guidanceLabel = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_pdfOutputButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::shared_ptr<TKRAlbumObject> m_albumObj;
    const void* m_previewSender = nullptr;
};
