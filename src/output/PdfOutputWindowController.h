#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class PdfFormControl;
class PdfOutputPIController;
class PdfPopUpButton;
class PdfTextField;
class QPushButton;
class QScrollArea;
class TKRPageObject;
namespace settings {
struct DefinitionXmlElement;
}

// The order form: built from the product's UI definition, filtered while the
// user types, checked as a whole on OK, then handed with the XML-format and
// order-form definitions to the PDF output task. exec() answers 1 when the
// order PDF was written, 0 when the user gave up (Cancel, Escape, close box).
// Every other outcome leaves the window open for corrections.
class PdfOutputWindowController : public QDialog {
public:
    // Where the two buttons go in a window of the given width: their left
    // edges, 20 points above the bottom, and their widths.
    struct ButtonPlacement {
        int cancelX = 0;
        int cancelWidth = 0;
        int okX = 0;
        int okWidth = 0;
    };
    static ButtonPlacement buttonPlacement(int windowWidth, int cancelWidth, int okWidth);

    explicit PdfOutputWindowController(QWidget* parent = nullptr);
    ~PdfOutputWindowController() override;

    // Builds the form anew from the UI definition (or, during a rebuild, from
    // the chosen option's file).
    void createUI();
    // OK: check, read the definitions, ask for the target, store the identity
    // and run the PDF task.
    void outputPdf();
    void cancel() { done(0); }
    // A pop-up's choice: rebuild from the UI definition its option names.
    void selectPopUp(PdfPopUpButton* popUp);
    // Live filter: an edit the field refuses is undone.
    void controlTextDidBeginEditing(PdfTextField* field);
    void controlTextDidChange(PdfTextField* field);
    void setTextString(const QString& text) { m_tmpTextString = text; }

    // The whole-form check, with its alerts; false stops the output.
    bool inputCheck();
    bool setXmlDefine();
    bool setOrderFormDefine();
    bool makeUserInfo();
    void setNewSystemValue();
    void setTmpData();
    void setValueStringXMLDefineControlls();
    // The stored office's type; "" without an office.
    static QString officeType();

    // Backslash escapes resolved as a PDF literal string needs them.
    static QString pdfStrFromXmlDefinedStr(const QString& text);
    // "(", ")" and backslash doubly escaped for pdfStrFromXmlDefinedStr.
    static QString escapePdfString(const QString& text);

    const QList<PdfFormControl*>& controls() const { return m_controls; }
    QWidget* documentView() const { return m_documentView; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The control that got the first focus from the tab order; null for none.
    PdfFormControl* firstResponder() const { return m_firstResponder; }
    const QStringList& xmlDefineArray() const { return m_xmlDefineArray; }
    const QList<QVariantMap>& pdfFontArray() const { return m_pdfFontArray; }
    const QList<QVariantMap>& orderFormDefineArray() const { return m_orderFormDefineArray; }
    const QString& orderFormDefineFileName() const { return m_orderFormDefineFileName; }
    const QString& saveFileName() const { return m_saveFileName; }

protected:
    // Runs the PDF task modally; its exec() answer.
    virtual int runOutputTask(PdfOutputPIController& task);
    // Shows the written PDF in its default application.
    virtual void openOutput(const QString& path);
    void resizeEvent(QResizeEvent* event) override;

private:
    bool buildFromRoot(const settings::DefinitionXmlElement& root);
    void clearControls();
    void placeControls();
    void placeButtons();
    void appendControl(PdfFormControl* control, const settings::DefinitionXmlElement& element);
    // The control's name for a message; nullopt when it resolves to nothing.
    std::optional<QString> messageName(const PdfFormControl& control) const;

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_documentView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_saveFileName;
    QList<std::shared_ptr<TKRPageObject>> m_pageArray;
    QStringList m_xmlDefineArray;
    QList<QVariantMap> m_orderFormDefineArray;
    QList<QVariantMap> m_pdfFontArray;
    QString m_tmpTextString;
    QList<PdfFormControl*> m_controls;
    PdfFormControl* m_firstResponder = nullptr;
    QString m_orderFormDefineFileName;
    QString m_refreshPath;
    bool m_refresh = false;
    QString m_refreshID;
    int m_refreshIndex = 0;
    // The task of the running OK, which also reads the XML-format definition.
    std::unique_ptr<PdfOutputPIController> m_task;
};
