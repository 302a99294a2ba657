/*
 * Brings the local definition files up to date with the server's list. checkUpdate() first asks
 * for the list and collects the needed downloads; only if there are some does the window open, and
 * showing it starts the worker. The worker fetches every file into a temporary folder and copies
 * them into place only when all have passed their checksum. The main thread and the worker share
 * the download list and the error flag, so the worker is joined before the final result is read.
 */
#include "server/DefineFileUpdateWindowController.h"

#include "foundation/TKRFileManager.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_text.h"
#include "platform/AtomicFile.h"
#include "platform/HttpSession.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "server/ServerKeys.h"
#include "server/ServerQueries.h"
#include "server/UpdateLists.h"
#include "server/UpdateWindowParts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using platform::localized;
namespace lists = server::updatelists;

namespace {

// A definition file the server offers: its entry element, id and version.
struct OfferedFile {
    // Borrowed from the parsed list, so it is valid only while that document lives.
    xmlNode* node = nullptr;
    QString id;
    QString version;
};

// Definition files are small; anything near this is no definition file.
constexpr qint64 kMaxDefinitionBytes = 64LL * 1024 * 1024;

// base followed by target as plain text, as the server means it; a null text
// when target climbs with ".." or the result leaves the user root, so that
// server text cannot place a file anywhere else.
QString placeBelow(const QString& base, const QString& target)
{
    // Checked on the raw text, before cleanPath() could resolve the climb and hide it.
    if (target.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    // No separator is added: base "/u/xml" with target "/a/b.xml" gives "/u/xml/a/b.xml", so the
    // target brings its own leading slash.
    const QString path = QDir::cleanPath(base + target);
    const QString root = QDir::cleanPath(TKRUtils::appUserRootFolderPath());
    // The slash after the root keeps out siblings that share its prefix: with root "/u/app", the
    // path "/u/app2/x" is refused.
    return path.startsWith(root + QLatin1Char('/')) ? path : QString();
}

// Fetches one file into its temporary place; true only if the stored copy matches the listed
// checksum. The target is not touched here.
bool fetchInto(const DefineFileUpdateWindowController::Download& record)
{
    // A path refused by placeBelow() arrives as empty text, so one such entry fails the download
    // and with it the whole update.
    if (record.target.isEmpty() || record.temp.isEmpty())
        return false;
    platform::HttpOptions options;
    options.maxReplyBytes = kMaxDefinitionBytes;
    const platform::HttpResult reply = platform::HttpSession::shared().get(record.url, options);
    if (!reply.ok() || reply.status >= 400 || reply.body.isEmpty())
        return false;
    // The target may name subfolders, which have to exist in the temporary folder before the
    // write.
    if (!QDir().mkpath(QFileInfo(record.temp).path()) || !platform::writeFileAtomically(record.temp, reply.body))
        return false;
    // The digest is taken from the file on disk, so a bad write is noticed as well as a bad
    // transfer. Hex case doesn't matter: "AB12" equals "ab12".
    return TKRSha256::getFileSha256(record.temp).compare(record.checksum, Qt::CaseInsensitive) == 0;
}

} // namespace

DefineFileUpdateWindowController::DefineFileUpdateWindowController(QWidget* parent) : QDialog(parent)
{
    const server::updatewindow::Parts parts = server::updatewindow::makeParts(*this, QStringLiteral("DefineFileUpdateWindow"));
    m_guidanceLabel = parts.guidance;
    m_downloadPI = parts.progress;
    m_okButton = new QPushButton(this);
    m_confirmButton = new QPushButton(this);
    m_okButton->hide();
    m_confirmButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_guidanceLabel);
    layout->addWidget(m_downloadPI);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &DefineFileUpdateWindowController::clickOk);
    connect(m_confirmButton, &QPushButton::clicked, this, &DefineFileUpdateWindowController::clickConfirm);
}

// The worker uses this object's members, so it must have ended before they are destroyed.
DefineFileUpdateWindowController::~DefineFileUpdateWindowController() { m_worker.join(); }

// Folders get 0755 and files 0644: the owner may write, everyone else may only read.
void DefineFileUpdateWindowController::setDefinitionPermissions()
{
    // The group is left as it is: there is no common group to give the files.
    TKRFileManager::changeDirAttributesByRecursive(0755, 0644, TKRUtils::xmlRootFolderPath());
}

int DefineFileUpdateWindowController::checkUpdate()
{
    setDefinitionPermissions();
    const int listed = checkDefineFileVersion();
    // Here Updated means that there is something to download; every other answer is final and no
    // window appears.
    if (listed != Updated)
        return listed;
    windowDidLoad();
    server::updatewindow::runCentred(*this);
    // m_isError is written by the worker, so it is read only after this join.
    m_worker.join();
    hide();
    // Repeated because the update may have put new files and folders in place.
    setDefinitionPermissions();
    return m_isError ? Failed : Updated;
}

// Fills m_updateList and answers Updated when the window should run. The other answers tell apart
// missing ids, a failed request or write, an unreadable list and nothing to do.
int DefineFileUpdateWindowController::checkDefineFileVersion()
{
    // Entries of an earlier check must not be downloaded again.
    m_updateList.clear();
    const std::optional<QString> languageId = lists::storedLanguageId();
    const std::optional<QString> officeId = lists::storedOfficeId();
    if (!languageId || !officeId)
        return NoStoredIds;

    const platform::HttpResult reply = server::sendCommandServingEvents(server::kCommandDefinitionUpdate);
    if (!reply.ok() || reply.status >= 400 || reply.body.isEmpty())
        return Failed;
    // The list is read from a file, so the reply is stored first and removed again on either
    // outcome of the parsing.
    const QString savePath = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + server::replyFileName();
    if (!platform::writeFileAtomically(savePath, reply.body))
        return Failed;
    lists::ReadError error = lists::ReadError::None;
    const lists::Document doc = lists::readList(savePath, &error);
    if (!doc) {
        QFile::remove(savePath);
        return error == lists::ReadError::NotUtf8 ? NotUtf8 : NotXml;
    }

    // Only the first check that applies is used.
    xmlNode* used = nullptr;
    for (xmlNode* check : lists::checks(doc.get())) {
        if (lists::matchesFilter(check, "office", *officeId, Qt::CaseInsensitive)
            && lists::matchesFilter(check, "language", *languageId, Qt::CaseInsensitive)) {
            used = check;
            break;
        }
    }
    std::optional<OfferedFile> languageEntry;
    std::optional<OfferedFile> officeEntry;
    QList<OfferedFile> others;
    // With no matching check the loop is skipped and the answer becomes NothingToUpdate.
    for (xmlNode* entry = used ? used->children : nullptr; entry; entry = entry->next) {
        const std::optional<QString> id = lists::attribute(entry, "id");
        const std::optional<QString> version = lists::attribute(entry, "version");
        if (!lists::isElement(entry) || !id || !version)
            continue;
        const OfferedFile file{entry, *id, *version};
        // A repeated language or office entry replaces the one before it, while all other ids are
        // collected in list order.
        if (id->compare(QLatin1String("language"), Qt::CaseInsensitive) == 0)
            languageEntry = file;
        else if (id->compare(QLatin1String("office"), Qt::CaseInsensitive) == 0)
            officeEntry = file;
        else
            others.append(file);
    }
    // The parsed tree stays in memory through doc, so the entry nodes remain usable after the file
    // is gone.
    QFile::remove(savePath);
    if (!languageEntry && !officeEntry && others.isEmpty())
        return NothingToUpdate;

    const QVariantMap local = TKRUtils::getAllXmFileVersions();
    // Decides by the local record of the same id. A file unknown locally, or without a path, is
    // not fetched. A known one is fetched if its own checksum test fails, even at an equal
    // version, or if the comparison of the local with the offered version gives -1.
    const auto needsUpdate = [&](const OfferedFile& file) {
        const QVariantMap record = local.value(file.id).toMap();
        const QString path = record.value(QStringLiteral("file_path")).toString();
        if (record.isEmpty() || path.isEmpty())
            return false;
        return !TKRSha256::checkXmlSHA256(path)
            || TKRUtils::compareVersion(record.value(QStringLiteral("file_version")).toString(), file.version) == -1;
    };
    const QString root = TKRUtils::xmlRootFolderPath();
    const QString temp = TKRUtils::xmlTempFolderPath();
    // Queues each item element of an entry, so one entry can bring several files. The same target
    // is placed below both roots, which gives the temporary copy the same subfolders as the final
    // file. Missing attributes become empty text and are left for the download step to refuse.
    const auto append = [&](const OfferedFile& file) {
        for (xmlNode* item = file.node->children; item; item = item->next) {
            if (!lists::isElement(item))
                continue;
            const QString target = lists::attribute(item, "target").value_or(QString());
            m_updateList.append({lists::attribute(item, "url").value_or(QString()), placeBelow(root, target),
                                 placeBelow(temp, target), lists::attribute(item, "checksum").value_or(QString())});
        }
    };

    // The language and office lists go alone: the other files are judged
    // against the office chosen after them, at the next check.
    bool updatingLanguage = false;
    // No return yet: an outdated office list is added to the same run. If language and office both
    // need updating, both are queued and the others wait.
    if (languageEntry && needsUpdate(*languageEntry)) {
        append(*languageEntry);
        updatingLanguage = true;
    }
    if (officeEntry && needsUpdate(*officeEntry)) {
        append(*officeEntry);
        return Updated;
    }
    if (updatingLanguage)
        return Updated;
    for (const OfferedFile& file : others)
        if (needsUpdate(file))
            append(file);
    return m_updateList.isEmpty() ? NothingToUpdate : Updated;
}

void DefineFileUpdateWindowController::windowDidLoad()
{
    setWindowTitle(localized("STR_DATA_TITLE"));
    m_guidanceLabel->clear();
    m_okButton->setText(localized("STR_DATA_OK_BTN"));
    m_confirmButton->setText(localized("STR_DATA_CONF_BTN"));
    m_okButton->hide();
    m_confirmButton->hide();
}

void DefineFileUpdateWindowController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden, but the download must
    // start only once.
    if (m_started)
        return;
    m_started = true;
    m_guidanceLabel->setText(localized("STR_DATA_UPDATE"));
    m_downloadPI->show();
    // The worker downloads without touching widgets and then queues downloadEnded() to the main
    // thread, where labels and buttons may be changed.
    m_worker.start([this] {
        startDownload();
        platform::queueOnMainThread(this, [this] { downloadEnded(); });
    });
}

// Runs on the worker in two passes: fetch and verify everything, then copy. If the third of five
// files fails, the remaining two are not requested and no installed file has been changed.
void DefineFileUpdateWindowController::startDownload()
{
    const QString temp = TKRUtils::xmlTempFolderPath();
    QDir().mkpath(temp);
    bool complete = true;
    for (const Download& record : std::as_const(m_updateList)) {
        if (!fetchInto(record)) {
            complete = false;
            break;
        }
    }
    if (complete) {
        for (const Download& record : std::as_const(m_updateList)) {
            QDir().mkpath(QFileInfo(record.target).path());
            // QFile::copy() doesn't overwrite, so the old file has to go first.
            QFile::remove(record.target);
            QFile::copy(record.temp, record.target);
        }
    } else {
        m_isError = true;
    }
    // Done after success and failure alike, so no partial download is left for the next run.
    QDir(temp).removeRecursively();
}

void DefineFileUpdateWindowController::downloadEnded()
{
    m_downloadPI->hide();
    m_guidanceLabel->setText(localized(m_isError ? "STR_DATA_FAIL" : "STR_DATA_FINISH"));
    m_okButton->show();
    // The button for the update notes makes sense only when an update went through.
    m_confirmButton->setVisible(!m_isError);
}

void DefineFileUpdateWindowController::clickOk() { done(QDialog::Accepted); }

void DefineFileUpdateWindowController::clickConfirm() { server::openLinkPage(server::kLinkDefinitionUpdateNotes); }

// Joining blocks the window until the worker has finished, because a running download is not
// cancelled.
void DefineFileUpdateWindowController::closeEvent(QCloseEvent* event)
{
    // The close box acts as OK, once the files are in place or left alone.
    m_worker.join();
    QDialog::closeEvent(event);
}
