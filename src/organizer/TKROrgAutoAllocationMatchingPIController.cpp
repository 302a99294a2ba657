/*
 * Matches pages to collaboration photos on a worker and reports progress as it goes. The worker
 * reads the allocation file into entries, copies the page names from the strip, then walks the
 * pages in order and takes the fitting photos out of a shared pool. It touches the strip only
 * inside blocks run on the main thread, which it waits for. The result travels in m_output to the
 * end step, which shows the error text, if there is one, and marks a failed run as cancelled.
 */
#include "organizer/TKROrgAutoAllocationMatchingPIController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"
#include "settings/TKRSystemValues.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kAllocationRoot = QStringLiteral("pirolex");
const QString kAllocationBookType = QStringLiteral("booktype");
const QString kAllocationPageName = QStringLiteral("tkr-page-name");
const QString kAllocationFolderName = QStringLiteral("prx-folder-name");
const QString kAllocationAllBookTypes = QStringLiteral("ALL");

// The first step and the share of the pages, of the bar's maximum.
constexpr float kAllocationStartShare = 0.05f;
// With a maximum of 100 and 4 pages, the bar gets 5 at the start and 20 per page, so the work ends
// at 85.
constexpr float kAllocationPagesShare = 0.8f;

// Page and folder names pass through here before they are compared; the book types are compared as
// written in the file.
QString allocationText(const QString& text)
{
    return TKRSystemValues::sharedInstance().stringFromCharset(text);
}

} // namespace

TKROrgAutoAllocationMatchingPIController::TKROrgAutoAllocationMatchingPIController(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

// The worker has to stop here and not in the base destructor, because the members of this class
// are already destroyed when that one runs.
TKROrgAutoAllocationMatchingPIController::~TKROrgAutoAllocationMatchingPIController()
{
    // The worker reads this task's entries.
    stopWorker();
}

void TKROrgAutoAllocationMatchingPIController::setControllTitlrString()
{
    // Only an empty text is filled, so a title or message set beforehand stays.
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::localized(QStringLiteral("STR_PIROLEX_AUTO_ALLOCATION_WAITTING_TITLE"));
    if (m_stateString.isEmpty())
        m_stateString = platform::localized(QStringLiteral("STR_PIROLEX_AUTO_ALLOCATION_WAITTING_MESSAGE"));
    SelfClosingPIController::setControllTitlrString();
}

void TKROrgAutoAllocationMatchingPIController::startThread()
{
    // The failure of an earlier run is dropped before the worker starts, else endThread could show
    // it again.
    m_errMsg.clear();
    m_failure = {};
    SelfClosingPIController::startThread();
}

void TKROrgAutoAllocationMatchingPIController::runThread(std::any)
{
    // The result is stored before the end is announced, because endThread reads it from m_output
    // as a bool.
    m_output = autoAllocationMatching();
    performEndThread();
}

void TKROrgAutoAllocationMatchingPIController::endThread()
{
    // The pointer form gives null instead of throwing when m_output is empty or holds another
    // type; that counts as a failure.
    const bool* result = std::any_cast<bool>(&m_output);
    const bool done = result && *result;
    // A run that fails without a text, as when there is no allocation file path, shows no alert
    // but still sets the cancel flag below.
    if (!done && !m_errMsg.isEmpty()) {
        if (platform::UiServices* ui = platform::UiServices::instance()) {
            platform::AlertRequest request;
            request.title = m_failure.title;
            request.message = m_errMsg;
            request.buttons = {m_failure.okButton};
            request.style = platform::AlertStyle::Critical;
            ui->alert(request);
        }
    }
    // The bar stays where the work left it.
    finish();
    if (!done)
        setCanselFlag();
}

QList<TKROrgAutoAllocationMatchingPIController::Entry>
TKROrgAutoAllocationMatchingPIController::entriesOf(const settings::DefinitionXmlElement& root)
{
    // Each child of the root gives one entry, whatever its element name, and file order is kept
    // because the first match wins later.
    QList<Entry> entries;
    for (const settings::DefinitionXmlElement& child : root.children) {
        Entry entry;
        if (const QString types = child.attribute(kAllocationBookType); !types.isNull())
            entry.bookTypeArray = types.split(QLatin1Char(','));
        if (const QString name = child.attribute(kAllocationPageName); !name.isNull())
            entry.tkrPageName = allocationText(name);
        const QList<const settings::DefinitionXmlElement*> folders = child.childrenNamed(kAllocationFolderName);
        if (!folders.isEmpty()) {
            QStringList names;
            for (const settings::DefinitionXmlElement* folder : folders)
                names.append(allocationText(folder->text));
            entry.folderNameArray = names;
        }
        entries.append(entry);
    }
    return entries;
}

bool TKROrgAutoAllocationMatchingPIController::setPirolexXMLDic(const QString& path)
{
    m_prxCollaboInfo.clear();
    const auto fail = [this, &path](const QString& key) {
        m_failure = settings::DefinitionXml::failureTexts(key, path);
        m_errMsg = m_failure.message;
        return false;
    };
    // The checksum is tested before anything is parsed, and a mismatch gives the same text as a
    // missing file.
    if (!QFileInfo(path).isFile() || !TKRSha256::checkXmlSHA256(path))
        return fail(settings::kLangErrXmlFailed);
    QFile file(path);
    std::optional<settings::DefinitionXmlElement> root;
    if (file.open(QIODevice::ReadOnly))
        root = settings::DefinitionXml::parse(file.readAll());
    if (!root)
        return fail(settings::kLangErrXmlReadFailed);
    if (root->name == kAllocationRoot)
        m_prxCollaboInfo = entriesOf(*root);
    return true;
}

bool TKROrgAutoAllocationMatchingPIController::autoAllocationMatching()
{
    requestIncrementPI(float(piMaxValue()) * kAllocationStartShare);
    QList<TKRPirolexCollaboItem> photos =
        TKRPirolexCollaboItem::itemsOf(AppDelegateState::sharedInstance().pirolexInfoDict());
    const QString path = TKRUtils::pirolexXmlFilePath();
    // An empty path returns before setPirolexXMLDic can set a message, so this case ends silently.
    if (path.isEmpty() || !setPirolexXMLDic(path))
        return false;
    const QString bookType =
        platform::UserDefaults::standard().dictionary(foundation::kBookAttributes).value(settings::kBookTypeKey).toString();

    // The strip lives on the main thread: its names are read there once.
    QStringList pageNames;
    // The block fills a local list by reference, which holds only because this call waits for it.
    // If the strip is gone, the list stays empty and the run succeeds without placing a photo.
    platform::runOnMainThread(
        [this, &pageNames] {
            if (m_pageThumbView)
                for (const auto& page : m_pageThumbView->pageAreaArray())
                    pageNames.append(page->pageName());
        },
        true);

    const qsizetype count = pageNames.size();
    for (qsizetype i = 0; i < count; ++i) {
        // The optional name is tested before it is read, so an entry without a page name is passed
        // over.
        const auto entry = std::find_if(m_prxCollaboInfo.cbegin(), m_prxCollaboInfo.cend(), [&](const Entry& e) {
            return e.tkrPageName && *e.tkrPageName == pageNames.at(i)
                   && (e.bookTypeArray.contains(kAllocationAllBookTypes) || e.bookTypeArray.contains(bookType));
        });
        // An entry without folders still counts as the page's match: the page gets nothing and
        // later entries for it are not tried.
        if (entry != m_prxCollaboInfo.cend() && entry->folderNameArray) {
            TKROrgPageThumbnailView::OrgItemList items;
            for (auto photo = photos.begin(); photo != photos.end();) {
                if (!entry->folderNameArray->contains(photo->categoryName())) {
                    ++photo;
                    continue;
                }
                auto item = std::make_shared<TKROrgThumbnailItem>();
                item->setLayoutFlag(false);
                // Whole degrees; the fraction is cut.
                item->setRotate(qint64(photo->angle()));
                item->setOriginalPath(photo->filePath());
                item->setImageFilePath(photo->filePath());
                item->setPirolexKeywords(photo->keywords());
                // Made here, so that the main thread only inserts.
                item->makeSmallThumbnail();
                items.append(item);
                // Erasing gives the next photo, so the iterator is not advanced here. Pages
                // further on search only what is left.
                photo = photos.erase(photo);
            }
            if (!items.isEmpty()) {
                platform::runOnMainThread(
                    [this, &items, i] {
                        // Tested again because the strip can be destroyed between two blocks. The
                        // index i is the page's place when the names were read.
                        if (m_pageThumbView)
                            m_pageThumbView->insertThumbnailItems(items, i, 0);
                    },
                    true);
            }
        }
        // Pages without a match count too. The loop body runs only when count is above zero, so
        // the division holds.
        requestIncrementPI(float(piMaxValue()) / float(count) * kAllocationPagesShare);
    }
    return true;
}
