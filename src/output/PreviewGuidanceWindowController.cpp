/*
 * Lets the user preview the book or order it, and carries out the choice. The order button runs a
 * chain: checks on the album, a lookup of the current book type in the product's book index, then
 * the order-form window or the JPEG export. A stop along the way leaves the dialog open for
 * another try; a finished order form or a JPEG run ends it with 1, a cancel with 0. The album has
 * to be set first, as the checks refuse without one.
 */
#include "output/PreviewGuidanceWindowController.h"

#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/TKRAlbumObject.h"
#include "output/ExpotJpegPIController.h"
#include "output/OutputGuidanceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kGuidanceBrokenLinkPdf = QStringLiteral("STR_WARNING_BROKEN_LINK_PDF");
const QString kGuidanceOrderPdf = QStringLiteral("pdf");
// The order export: every page at full size.
constexpr int kGuidanceOrderJpegSize = 2;

// An alert of localised texts; without anyone to ask, the last button.
int guidanceAlert(const QString& message, const QStringList& buttons)
{
    platform::AlertRequest request;
    request.message = message;
    request.buttons = buttons;
    platform::UiServices* ui = platform::UiServices::instance();
    // The answer is the index of the pressed button. Without a UI, an OK/Cancel pair yields 1,
    // which the caution loop takes as a refusal, and a lone OK yields 0.
    return ui ? ui->alert(request).button : int(buttons.size()) - 1;
}

} // namespace

PreviewGuidanceWindowController::PreviewGuidanceWindowController(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(platform::localized("STR_PDF_VIEW_GUIDE_TITLE"));
    m_guidanceLabel = new QLabel(platform::localized("STR_PDF_VIEW_GUIDE_LBL"), this);
    m_guidanceLabel->setWordWrap(true);
    m_guidanceLabel->setMinimumWidth(360);
    m_previewButton = new QPushButton(platform::localized("STR_PDF_VIEW_GUIDE_PREVIEW"), this);
    m_pdfOutputButton = new QPushButton(platform::localized("STR_PDF_VIEW_GUIDE_PDF"), this);
    m_cancelButton = new QPushButton(platform::localized("STR_PDF_VIEW_GUIDE_CANCEL"), this);
    // Return starts the order output, not the preview.
    m_pdfOutputButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(m_previewButton);
    buttons->addWidget(m_pdfOutputButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_guidanceLabel);
    layout->addLayout(buttons);

    connect(m_previewButton, &QPushButton::clicked, this, [this] { previewWindow(); });
    connect(m_pdfOutputButton, &QPushButton::clicked, this, [this] { pdfOutputWindow(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

PreviewGuidanceWindowController::~PreviewGuidanceWindowController() = default;

void PreviewGuidanceWindowController::previewWindow()
{
    platform::NotificationCenter::defaultCenter().post(canvas::kToolPreview,
                                                       m_previewSender ? m_previewSender : this);
}

void PreviewGuidanceWindowController::cancel() { done(0); }

// Escape arrives here, so it ends the run with the same 0 as the Cancel button.
void PreviewGuidanceWindowController::reject() { cancel(); }

void PreviewGuidanceWindowController::closeEvent(QCloseEvent* event)
{
    cancel();
    event->accept();
}

// Checks that can stop the order come first, the purely informing ones last, so the user isn't
// told about fonts or unedited pages for an order that is then refused.
bool PreviewGuidanceWindowController::passesOrderChecks() const
{
    OutputGuidanceServices* shell = OutputGuidanceServices::instance();
    if (!m_albumObj || !shell || !shell->overwriteConfirmationAlbumObject())
        return false;
    QString missing;
    if (!m_albumObj->existAllImageFilePath(&missing)) {
        // Return must not wave this warning away.
        book::warnMissingImage(kGuidanceBrokenLinkPdf, missing, false);
        return false;
    }
    QStringList cautions;
    m_albumObj->isCautionObject(&cautions);
    // Several objects can raise the same text; each distinct text is asked once.
    cautions.removeDuplicates();
    const QStringList okCancel = {platform::localized("STR_COMMON_OK_BTN"), platform::localized("STR_COMMON_CANCEL_BTN")};
    // OK is button 0, so any other answer to any one caution abandons the order at once.
    for (const QString& caution : std::as_const(cautions))
        if (guidanceAlert(caution, okCancel) != 0)
            return false;
    // The last two only inform.
    if (!m_albumObj->isUserChanged())
        guidanceAlert(platform::localized("STR_PDF_PAGE_NOT_EDIT"), {platform::localized("STR_PDF_OK_BTN")});
    if (!m_albumObj->usingNotSystemFont().isEmpty())
        guidanceAlert(platform::localized("STR_PDF_SYSTEM_FONT"), {platform::localized("STR_PDF_OK_BTN")});
    return true;
}

void PreviewGuidanceWindowController::pdfOutputWindow()
{
    if (!passesOrderChecks())
        return;
    // Three outcomes: an empty string means no usable kind and stops here, nullopt falls through
    // to the order form just as "pdf" does, and any other text selects the JPEG export.
    const std::optional<QString> kind = readBookIndexFile();
    if (kind && kind->isEmpty())
        return;
    if (kind && *kind != kGuidanceOrderPdf) {
        runOrderJpegExport();
        return;
    }
    OutputGuidanceServices* shell = OutputGuidanceServices::instance();
    // Any result but 1 keeps this dialog open, so the user can try again or cancel.
    if (shell && shell->runOrderFormWindow(m_albumObj) == 1)
        done(1);
}

void PreviewGuidanceWindowController::runOrderJpegExport()
{
    // Without a folder nothing is exported and the dialog stays open.
    OutputGuidanceServices* shell = OutputGuidanceServices::instance();
    const std::optional<QString> folder = shell ? shell->orderJpegFolder() : std::nullopt;
    if (!folder)
        return;
    // The task lives on the stack with the dialog as parent; it is destroyed on return, before the
    // dialog could delete it as a child.
    ExpotJpegPIController task(this);
    task.setOutputSize(kGuidanceOrderJpegSize);
    task.setIsOrder(true);
    task.setIsLoginWeb(TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer));
    // The album is dereferenced without a test: passesOrderChecks() has already refused a null
    // one, so call this only after it.
    task.setDir(*folder, m_albumObj->getPageArray());
    runJpegExport(task);
    // The task has shown its own error: the dialog ends either way.
    done(1);
}

int PreviewGuidanceWindowController::runJpegExport(ExpotJpegPIController& task) { return task.exec(); }

std::optional<QString> PreviewGuidanceWindowController::readBookIndexFile()
{
    const std::optional<settings::DefinitionXmlElement> root =
        settings::DefinitionXml::readVerified(TKRUtils::bookIndexXmlFilePath());
    // An unreadable index, a different root element or a missing booktype all give the empty
    // string, which stops the order.
    if (!root || root->name != QStringLiteral("bookindex"))
        return QString();
    const settings::DefinitionXmlElement* bookType = root->firstChild(QStringLiteral("booktype"));
    if (!bookType)
        return QString();
    const QString current = platform::UserDefaults::standard()
                                .dictionary(foundation::kBookAttributes)
                                .value(settings::kBookTypeKey)
                                .toString();
    // The first item whose val equals the stored book type decides; later ones with the same val
    // are not looked at. With output="pdf" it returns "pdf", without an output attribute nullopt.
    // If no item matches, the result is empty.
    for (const settings::DefinitionXmlElement* item : bookType->childrenNamed(QStringLiteral("booktype-item"))) {
        if (item->attribute(QStringLiteral("val")) != current)
            continue;
        for (const auto& [name, value] : item->attributes)
            if (name == QStringLiteral("output"))
                return value;
        return std::nullopt;
    }
    return QString();
}
