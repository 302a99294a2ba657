/*
 * Carries one update check from the server's list to an opened installer folder. checkUpdate
 * drives it: checkApplicationVersion picks the list entry that applies, the modal window lets the
 * user start the download, and install checks and unpacks the archive once the window has ended.
 * The download reports back through callbacks; a successful completion sets m_isAutoInstall,
 * without which install does not run. m_isDownload tells the stop button and closeEvent whether a
 * transfer still has to be ended, and m_isStop holds back a completion while the stop question is
 * open.
 */
#include "server/TKRUpdateWindowController.h"

#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "server/ServerKeys.h"
#include "server/ServerQueries.h"
#include "server/UpdateArchive.h"
#include "server/UpdateLists.h"
#include "server/UpdateWindowParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using platform::localized;
namespace lists = server::updatelists;

namespace {

// The progress bar counts in thousandths, so archives above 2 GB fit its int range.
constexpr int kUpdateProgressSteps = 1000;

// install looks for these two names in the unpacked folder and takes Setup.pkg only when there is
// no Setup.mpkg.
const QString kSetupMpkg = QStringLiteral("Setup.mpkg");
const QString kSetupPkg = QStringLiteral("Setup.pkg");

// Both codes say that nothing is at the address, which gets a message of its own in failDownload.
// Status 0, passed for a failed transfer, does not match.
bool isMissingStatus(int status) { return status == 404 || status == 410; }

// Removes a file or a whole folder, since an installer package may be either; a path that does not
// exist is left alone.
void removeEither(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder is removed as a link, so the folder it points to keeps its contents.
    // exists() is false for a link whose target is gone, hence the second isSymLink test.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

// Takes a string key, not display text. Without UI services nothing is shown and the caller
// carries on.
void showUpdateAlert(const char* text)
{
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.title = localized("STR_UPDATE_TITLE");
        request.message = localized(text);
        request.buttons = {localized("STR_UPDATE_USE_NEWVERSION_OK_BTN")};
        ui->alert(request);
    }
}

} // namespace

TKRUpdateWindowController::TKRUpdateWindowController(QWidget* parent) : QDialog(parent)
{
    const server::updatewindow::Parts parts = server::updatewindow::makeParts(*this, QStringLiteral("TKRUpdateWindow"));
    m_guidanceLabel = parts.guidance;
    m_downloadPI = parts.progress;
    m_updateButton = new QPushButton(this);
    m_confirmButton = new QPushButton(this);
    m_closeButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->hide();
    m_updateButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    // The stop button takes the close button's place while the download runs.
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_updateButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_guidanceLabel);
    layout->addWidget(m_downloadPI);
    layout->addLayout(buttons);

    connect(m_updateButton, &QPushButton::clicked, this, &TKRUpdateWindowController::clickUpdate);
    connect(m_cancelButton, &QPushButton::clicked, this, &TKRUpdateWindowController::clickCancel);
    connect(m_closeButton, &QPushButton::clicked, this, &TKRUpdateWindowController::clickClose);
    connect(m_confirmButton, &QPushButton::clicked, this, &TKRUpdateWindowController::clickConfirm);
}

TKRUpdateWindowController::~TKRUpdateWindowController()
{
    // The callbacks capture this, so a transfer that is still running is cancelled before the
    // window goes away.
    if (m_download)
        m_download->cancel();
}

QString TKRUpdateWindowController::updateFolderPath()
{
    return TKRUtils::appUserRootFolderPath() + QStringLiteral("/update");
}

// ---- the list ----

int TKRUpdateWindowController::checkApplicationVersion()
{
    const platform::HttpResult reply = server::sendCommandServingEvents(server::kCommandApplicationUpdate);
    // An error page is no list: a missing list is reported as not fetched.
    if (!reply.ok() || reply.status >= 400 || reply.body.isEmpty())
        return NotFetched;
    // This member first names the saved list; startDownload later points it at the archive, which
    // is the file install works on.
    m_downloadSavePath = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + server::replyFileName();
    if (!platform::writeFileAtomically(m_downloadSavePath, reply.body))
        return NotFetched;

    lists::ReadError error = lists::ReadError::None;
    const lists::Document doc = lists::readList(m_downloadSavePath, &error);
    if (error == lists::ReadError::NotUtf8)
        return NotUtf8;
    if (!doc)
        return NotXml;
    // The nodes belong to doc, so they may be used only while doc is alive; everything kept beyond
    // this method is copied into strings.
    const QList<xmlNode*> checks = lists::checks(doc.get());
    if (checks.isEmpty())
        return NoCheck;

    // A record that is missing or no dictionary matches only "ALL" and
    // checks without the attribute.
    const QString languageId = lists::storedLanguageId().value_or(QString());
    const QString officeId = lists::storedOfficeId().value_or(QString());
    bool found = false;
    QString version;
    std::optional<QString> url;
    std::optional<QString> checksum;
    for (xmlNode* check : checks) {
        if (!lists::matchesFilter(check, "office", officeId, Qt::CaseSensitive)
            || !lists::matchesFilter(check, "language", languageId, Qt::CaseSensitive))
            continue;
        for (xmlNode* entry = check->children; entry; entry = entry->next) {
            // Text nodes between the elements are skipped here as well as entries for another os
            // value.
            if (!lists::isElement(entry) || lists::attribute(entry, "os") != QStringLiteral("M"))
                continue;
            // Later entries replace earlier ones, across checks too.
            found = true;
            version = lists::attribute(entry, "version").value_or(QString());
            // The address and checksum sit on the entry's first child element, the version on the
            // entry itself. All three are replaced together, so an entry without a url also
            // discards the url of an earlier one.
            xmlNode* source = lists::firstElementChild(entry);
            url = lists::attribute(source, "url");
            checksum = lists::attribute(source, "checksum");
        }
    }
    if (!found)
        return NoUpdate;
    // Tested before the versions are compared: an entry without an address gives NoUrlOrBadArchive
    // even when its version is not newer.
    if (!url)
        return NoUrlOrBadArchive;
    // With 3.2.0 listed and 3.1.9 running the comparison gives 1 and the update is offered; an
    // equal or older listed version ends as NoUpdate.
    if (server::compareUpdateVersion(version, QCoreApplication::applicationVersion()) <= 0)
        return NoUpdate;
    m_downloadPath = *url;
    // A missing checksum becomes an empty string, which install can't match, so such an archive is
    // downloaded but refused.
    m_checksum = checksum.value_or(QString());
    return Newer;
}

// ---- the window ----

int TKRUpdateWindowController::checkUpdate()
{
    const int listed = checkApplicationVersion();
    if (listed != Newer)
        return listed;
    // The texts and the initial button state are set before the window is shown. The state flags
    // are not reset here, so an object serves a single check.
    windowDidLoad();
    server::updatewindow::runCentred(*this);
    // The window can also end by a way that does not stop the transfer, so a handle that is left
    // is cancelled here, before the result is decided.
    if (m_download) {
        m_download->cancel();
        m_download.reset();
    }
    if (!m_isAutoInstall)
        return NotInstalled;
    return install();
}

void TKRUpdateWindowController::windowDidLoad()
{
    setWindowTitle(localized("STR_UPDATE_TITLE"));
    m_guidanceLabel->setText(localized("STR_UPDATE_UPDATE"));
    m_updateButton->setText(localized("STR_UPDATE_UPDATE_BTN"));
    m_confirmButton->setText(localized("STR_DATA_CONF_BTN"));
    m_closeButton->setText(localized("STR_UPDATE_CLOSE_BTN"));
    m_cancelButton->setText(localized("STR_UPDATE_STOP_BTN"));
    m_closeButton->show();
    m_cancelButton->hide();
    m_downloadPI->hide();
    // An empty range makes QProgressBar a busy indicator; it stays one until didReceiveResponse
    // learns the archive's length.
    m_downloadPI->setRange(0, 0);
}

void TKRUpdateWindowController::urlLinkIdXmlUpdate() { server::openLinkPage(server::kLinkApplicationUpdateNotes); }

void TKRUpdateWindowController::clickConfirm() { urlLinkIdXmlUpdate(); }

void TKRUpdateWindowController::clickClose()
{
    m_downloadPI->hide();
    done(QDialog::Rejected);
}

void TKRUpdateWindowController::clickUpdate()
{
    // Disabled so that a second click can't start another download over the first.
    m_updateButton->setEnabled(false);
    m_closeButton->hide();
    m_cancelButton->show();
    m_guidanceLabel->setText(localized("STR_UPDATE_DWONLOAD"));
    m_downloadPI->setRange(0, 0);
    m_downloadPI->show();
    startDownload();
}

void TKRUpdateWindowController::startDownload()
{
    // The folder outlives the run; what an earlier download left goes first.
    const QString folder = updateFolderPath();
    // Clearing the folder also keeps files of an earlier archive from mixing with those unpacked
    // from the new one.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    m_downloadSavePath = folder + QLatin1Char('/') + server::replyFileName();
    // Set before the transfer starts, so that the callbacks and the stop button already find the
    // download marked as running.
    m_isDownload = true;
    platform::HttpDownloadCallbacks callbacks;
    callbacks.response = [this](const platform::HttpResponse& response) { didReceiveResponse(response); };
    callbacks.progress = [this](qint64 received, qint64) { didReceiveData(received); };
    callbacks.completion = [this](const platform::HttpResult& result, const platform::HttpResponse& response) {
        didComplete(result, response);
    };
    m_download = platform::HttpSession::shared().download(m_downloadPath, m_downloadSavePath, std::move(callbacks));
}

void TKRUpdateWindowController::didReceiveResponse(const platform::HttpResponse& response)
{
    m_downloadAllSize = response.expectedLength;
    m_downloadSize = 0;
    // Without a known length the bar keeps its busy state, and didReceiveData leaves it alone,
    // which also avoids a division by zero.
    if (m_downloadAllSize > 0) {
        m_downloadPI->setRange(0, kUpdateProgressSteps);
        m_downloadPI->setValue(0);
    }
}

void TKRUpdateWindowController::didReceiveData(qint64 received)
{
    m_downloadSize = received;
    // The product is formed in 64 bits before dividing: 3,000,000 of 12,000,000 bytes give 250 of
    // 1000 steps. The minimum keeps the bar in range if more arrives than was announced.
    if (m_downloadAllSize > 0)
        m_downloadPI->setValue(int(std::min<qint64>(kUpdateProgressSteps,
                                                    m_downloadSize * kUpdateProgressSteps / m_downloadAllSize)));
}

void TKRUpdateWindowController::didComplete(const platform::HttpResult& result, const platform::HttpResponse& response)
{
    if (m_isStop) {
        // The stop question is up: its answer decides.
        m_heldCompletion = Completion{result, response};
        return;
    }
    m_isDownload = false;
    m_download.reset();
    if (!result.ok()) {
        failDownload(0);
        return;
    }
    // The transfer itself can succeed with an error page as its content; that file is deleted so
    // it is not taken for the archive.
    if (response.status >= 400) {
        QFile::remove(m_downloadSavePath);
        failDownload(response.status);
        return;
    }
    // Set before done, because checkUpdate reads it as soon as the window has ended.
    m_isAutoInstall = true;
    done(QDialog::Accepted);
}

void TKRUpdateWindowController::failDownload(int status)
{
    // Leaves the busy state before hiding the bar. The stop button stays visible and, as
    // m_isDownload is already false, now closes the window without a question.
    m_downloadPI->setRange(0, 1);
    m_downloadPI->hide();
    m_isError = true;
    m_guidanceLabel->setText(localized(isMissingStatus(status) ? "STR_UPDATE_ERR_URL_NOT_EXIST" : "STR_UPDATE_FAIL"));
}

void TKRUpdateWindowController::clickCancel()
{
    if (!m_isDownload) {
        // After a failure the stop button only ends the window.
        done(QDialog::Rejected);
        return;
    }
    // The download can go on while the alert is open, so its completion may arrive during the
    // question and must not close the window beneath it.
    m_isStop = true;
    // 1 stands for the second button, No: without UI services the download simply continues.
    int answer = 1;
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.title = localized("STR_UPDATE_TITLE");
        request.message = localized("STR_UPDATE_CANCEL_ALERT");
        request.buttons = {localized("STR_COMMON_YES_BTN"), localized("STR_COMMON_NO_BTN")};
        answer = ui->alert(request).button;
    }
    // Cleared before the held completion is replayed below; otherwise didComplete would only store
    // it again.
    m_isStop = false;
    if (answer == 0) {
        m_cancelButton->setEnabled(false);
        m_isCancel = true;
        stopTransfer();
        done(QDialog::Rejected);
        return;
    }
    // The user chose to go on, so a completion that came in meanwhile is handled now. The exchange
    // empties the member first, so it is handled once.
    if (std::optional<Completion> held = std::exchange(m_heldCompletion, std::nullopt))
        didComplete(held->result, held->response);
}

void TKRUpdateWindowController::stopTransfer()
{
    m_isDownload = false;
    if (m_download) {
        m_download->cancel();
        m_download.reset();
    }
    // A download that completed meanwhile is not kept.
    if (m_heldCompletion) {
        m_heldCompletion.reset();
        QFile::remove(m_downloadSavePath);
    }
}

void TKRUpdateWindowController::closeEvent(QCloseEvent* event)
{
    // Closing the window by its frame stops a running download without asking; checkUpdate then
    // returns NotInstalled.
    if (m_isDownload)
        stopTransfer();
    QDialog::closeEvent(event);
}

// ---- installation ----

int TKRUpdateWindowController::install()
{
    // The sum is checked before anything is unpacked. An unreadable file gives an empty sum, and
    // the empty test keeps that from matching an empty expected checksum. Letter case of the hex
    // digits does not matter.
    const QString sum = TKRSha256::getFileSha256(m_downloadSavePath);
    if (sum.isEmpty() || sum.compare(m_checksum, Qt::CaseInsensitive) != 0) {
        QFile::remove(m_downloadSavePath);
        showUpdateAlert("STR_UPDATE_FAIL");
        return ChecksumFailed;
    }
    const QString folder = QFileInfo(m_downloadSavePath).path();
    // Removed before unpacking, so that a package found afterwards comes from this archive and not
    // from an earlier run.
    removeEither(folder + QLatin1Char('/') + kSetupMpkg);
    removeEither(folder + QLatin1Char('/') + kSetupPkg);
    if (!server::extractUpdateArchive(m_downloadSavePath, folder))
        return NoUrlOrBadArchive;
    QString package = folder + QLatin1Char('/') + kSetupMpkg;
    if (!QFileInfo::exists(package))
        package = folder + QLatin1Char('/') + kSetupPkg;
    if (!QFileInfo::exists(package))
        return NoUrlOrBadArchive;
    // The installer is not run from here: the desktop opens the folder that
    // holds it, and the user starts it once this run has ended.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(package).path())))
        return NoUrlOrBadArchive;
    return InstallerOpened;
}
