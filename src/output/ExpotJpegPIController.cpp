/*
 * Exports book pages as JPEG files on a worker thread, either one page to a given path or a folder
 * of pages, and reports progress and errors through the progress controller it derives from.
 * setPath or setDir stores the input and selects the mode, and must come before startThread,
 * because jobs() turns that input into page and target pairs on the worker. runJob first renders
 * every page into a hidden staging file and only then renames them over their targets, so a stop
 * or failure during rendering leaves existing files untouched. The result travels through m_output
 * to endThread, which sets the cancel state from it.
 */
#include "output/ExpotJpegPIController.h"

#include "foundation/TKRUtils_files.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRPageObject.h"
#include "output/OrderSystemLink.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Shares of the bar, of its maximum: a step before each page, and the pages'
// rendering spread over their objects.
constexpr double kJpegPageStartShare = 0.05;
constexpr double kJpegRenderShare = 0.8;

// Flushes a file, or a directory when flags include O_DIRECTORY, to disk; false when it cannot be
// opened or synced.
bool syncJpegPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The staged files of one job: whatever is not renamed into place goes.
struct JpegStagedFiles {
    // Holds only files not yet renamed; runJob drops an entry after its rename, and the destructor
    // deletes what remains on every early return.
    QList<std::pair<QString, QString>> stagedToTarget; // in the order of first use
    QHash<QString, QString> byTarget;
    ~JpegStagedFiles() { removeAll(); }
    QString stagingFor(const QString& target)
    {
        if (const auto it = byTarget.constFind(target); it != byTarget.cend())
            return *it;
        // Hidden beside the target, so that its rename stays on one volume.
        const QString staging = QFileInfo(target).absolutePath() + QStringLiteral("/.temporary")
                                + TKRUtils::stringWithUUID() + QStringLiteral(".jpg");
        // Recorded before anything is written, so a file left half rendered by a failure is
        // removed too.
        byTarget.insert(target, staging);
        stagedToTarget.append({staging, target});
        return staging;
    }
    void removeAll()
    {
        for (const auto& [staging, target] : std::as_const(stagedToTarget))
            QFile::remove(staging);
        stagedToTarget.clear();
        byTarget.clear();
    }
};

} // namespace

ExpotJpegPIController::ExpotJpegPIController(QWidget* parent)
    : PIController(parent)
{
}

// The worker's function uses this object's members, so it is stopped here, before they are
// destroyed.
ExpotJpegPIController::~ExpotJpegPIController() { stopWorker(); }

void ExpotJpegPIController::setPath(const QString& path, const std::shared_ptr<TKRPageObject>& page)
{
    m_strPath = path;
    m_pageObject = page;
    m_outputType = OnePageToFile;
}

// indexList holds zero-based positions in pageArray, not page numbers.
void ExpotJpegPIController::setDir(const QString& dir, const QList<qint64>& indexList, const PageList& pageArray)
{
    m_strDir = dir;
    m_indexList = indexList;
    m_pageObjectArray = pageArray;
    m_outputType = ListedPagesToFolder;
}

void ExpotJpegPIController::setDir(const QString& dir, const PageList& pageArray)
{
    m_strDir = dir;
    m_pageObjectArray = pageArray;
    m_outputType = AllPagesToFolder;
}

// Adds the extension only when the name has none: "cover" becomes "cover.jpg", while "cover.png"
// and "v1.2" stay as they are.
QString ExpotJpegPIController::onePageTarget(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".jpg") : path;
}

// Returns nullopt instead of an empty list, so runJob can divide by the list's size.
std::optional<QList<ExpotJpegPIController::Job>> ExpotJpegPIController::jobs() const
{
    QList<Job> list;
    const auto inFolder = [this](const std::shared_ptr<TKRPageObject>& page) {
        return Job{QDir(m_strDir).filePath(book::pageFileBaseName(page->getIOFileName()) + QStringLiteral(".jpg")), page};
    };
    switch (m_outputType) {
    case OnePageToFile:
        if (!m_pageObject || m_strPath.isEmpty())
            return std::nullopt;
        list.append(Job{onePageTarget(m_strPath), m_pageObject});
        break;
    case ListedPagesToFolder:
        if (!m_indexList)
            return std::nullopt;
        // Indexes out of range and null pages are skipped silently: 0 and 7 with three pages give
        // one job.
        for (const qint64 index : *m_indexList)
            if (index >= 0 && index < m_pageObjectArray.size() && m_pageObjectArray.at(index))
                list.append(inFolder(m_pageObjectArray.at(index)));
        break;
    case AllPagesToFolder:
        for (const auto& page : m_pageObjectArray)
            if (page)
                list.append(inFolder(page));
        break;
    default:
        return std::nullopt;
    }
    if (list.isEmpty() || (m_outputType != OnePageToFile && m_strDir.isEmpty()))
        return std::nullopt;
    return list;
}

bool ExpotJpegPIController::renderPage(TKRPageObject& page, const QString& stagingPath, double budget)
{
    // The page stays the main thread's: the worker renders a copy made there.
    return page.drawingCopy()->exportJpeg(stagingPath, false, false, threadStateFlagAddress(), budget, m_outputSize,
                                          TKRPageObject::JpegFile::ScratchFile);
}

// The data is synced before the rename, so that after a crash the target's name does not stand for
// unwritten contents.
bool ExpotJpegPIController::replaceTarget(const QString& stagingPath, const QString& target)
{
    if (!syncJpegPath(stagingPath, O_RDONLY))
        return false;
    if (::rename(QFile::encodeName(stagingPath).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // Makes the new directory entry durable; its result is ignored because the target has already
    // been replaced.
    syncJpegPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

void ExpotJpegPIController::showErrorAlertAndWait()
{
    platform::runOnMainThread([this] { showErrorAlert(); }, true);
}

bool ExpotJpegPIController::runJob()
{
    const std::optional<QList<Job>> list = jobs();
    if (!list)
        return false;
    if (m_outputType != OnePageToFile && !QDir().mkpath(m_strDir)) {
        showErrorAlertAndWait();
        return false;
    }
    const double P = piMaxValue();
    // With a maximum of 100 and four pages, each page gets 20 for its rendering, besides the step
    // of 5 before it.
    const double budget = kJpegRenderShare * P / double(list->size());
    JpegStagedFiles staged;
    for (const Job& job : *list) {
        requestIncrementPI(kJpegPageStartShare * P);
        // An equal output name stages into the same file: the later page wins.
        const QString staging = staged.stagingFor(job.target);
        if (!renderPage(*job.page, staging, budget)) {
            // renderPage also ends with false when the job is stopped, so the alert is shown only
            // for a real failure.
            if (waitWhilePaused(threadStateFlagAddress()) != kThreadStop)
                showErrorAlertAndWait();
            return false;
        }
    }
    if (waitWhilePaused(threadStateFlagAddress()) == kThreadStop)
        return false;
    // From here a cancel comes too late: the targets are being replaced.
    while (!staged.stagedToTarget.isEmpty()) {
        // Copied, not referenced: removeFirst and removeAll destroy the entry while target is
        // still needed.
        const auto [staging, target] = staged.stagedToTarget.first();
        if (!replaceTarget(staging, target)) {
            // Clears the remaining staging files before the alert, not after it is closed. Targets
            // renamed earlier in the loop keep their new contents.
            staged.removeAll();
            showErrorAlertAndWait();
            return false;
        }
        staged.stagedToTarget.removeFirst();
        staged.byTarget.remove(target);
    }
    return true;
}

// The pointer form of any_cast yields null when no bool is stored, so a job without a result
// counts as failed.
bool ExpotJpegPIController::output() const
{
    const bool* result = std::any_cast<bool>(&getOutput());
    return result && *result;
}

// Fills only texts that are still empty, so those set beforehand survive; the other button has a
// title only for orders.
void ExpotJpegPIController::setControllTitlrString()
{
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::localized("STR_PRG_TITLE_EXPORT_JPEG");
    if (m_okButtonTitleString.isEmpty())
        m_okButtonTitleString = platform::localized("STR_PRG_EXPORT_JPEG_OK_BTN");
    if (m_cancelButtonTitleString.isEmpty())
        m_cancelButtonTitleString = platform::localized("STR_PRG_EXPORT_JPEG_CANCEL_BTN");
    if (m_stateString.isEmpty())
        m_stateString = platform::localized("STR_PRG_MESSAGE");
    if (!m_isOrder)
        m_otherButtonTitleString.clear();
    else if (m_otherButtonTitleString.isEmpty())
        m_otherButtonTitleString =
            platform::localized(m_isLoginWeb ? "STR_PDF_PROGRESS_LOGIN_WEB_BTN" : "STR_PDF_PROGRESS_WEB_BTN");
    PIController::setControllTitlrString();
}

void ExpotJpegPIController::setControllStateEndString()
{
    if (m_stateEndString.isEmpty())
        m_stateEndString = platform::localized(m_isOrder ? "STR_JPEG_CREATE_OK" : "STR_PRG_EXPORT_JPEG_MSG_END");
    PIController::setControllStateEndString();
}

void ExpotJpegPIController::startThread()
{
    m_wasCancelled = false;
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    // The flags and the observer must be in place before the worker starts, since it reads the
    // state flag and reports progress at once.
    setThreadStateFlag(kThreadRun);
    // The page renderer reports its progress on the worker thread.
    m_incrementObserver = observeIncrementPI();
    startWorker([this] { runThread({}); });
}

void ExpotJpegPIController::runThread(std::any)
{
    // Stored before performEndThread, because endThread reads it through output().
    m_output = runJob();
    performEndThread();
}

void ExpotJpegPIController::endThread()
{
    m_incrementObserver.reset();
    if (output()) {
        // A cancel that arrived during the renames had no effect, so a finished export is not
        // reported as cancelled.
        m_cancelFlag = false;
    } else {
        // Read before setCanselFlag, so that m_wasCancelled tells a cancel from a failure.
        m_wasCancelled = isCancel();
        setCanselFlag();
    }
    PIController::endThread();
}

void ExpotJpegPIController::onOtherButton()
{
    output::openOrderSystem(m_isLoginWeb, kOrderPageParam, m_strDir, false);
}
