/*
 * Turns the open book into another product in stages: prompts and the product window first, then
 * the choice of pages that must go, then the swap of the open book, and last the conversion task
 * and the display of its result. convertBookType drives the stages and stops when one of them is
 * cancelled, which can happen only before the old book is closed. The helpers turn the answers
 * into request and task structures. The user defaults are shared state that the swap rewrites, and
 * they are put back if the new album cannot be made.
 */
#include "project/ui/ProjectFlows.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ProjectKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlowServices.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <algorithm>
#include <array>

namespace {

using Services = ProjectFlowServices;

// The user defaults a product change writes from the product window's book dictionary.
const std::array<const QString*, 5> kNewProductKeys = {&foundation::kBookAttributes, &settings::kBookSpecFilePath,
                                                       &settings::kOrderFormFilePath, &settings::kXMLFormatFilePath,
                                                       &settings::kUIFilePath};

// Keys the product window did not supply keep their current value, whereas restoreBookDefaults
// removes what its dictionary lacks. openNewProductAlbum calls this twice, so it has to give the
// same result when repeated.
void storeNewProduct(const QVariantMap& userDefaultDict)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    for (const QString* key : kNewProductKeys) {
        if (userDefaultDict.contains(*key))
            defaults.setValue(*key, userDefaultDict.value(*key));
    }
    defaults.synchronize();
}

// Puts the book's defaults back exactly as they were taken by currentBookInfo.
void restoreBookDefaults(const QVariantMap& bookInfo)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    for (const QString* key : kNewProductKeys) {
        if (bookInfo.contains(*key))
            defaults.setValue(*key, bookInfo.value(*key));
        else
            defaults.remove(*key);
    }
    if (bookInfo.contains(project::kProofBookInfo))
        defaults.setValue(project::kProofBookInfo, bookInfo.value(project::kProofBookInfo));
    else
        defaults.remove(project::kProofBookInfo);
    defaults.synchronize();
}

// The attribute's text goes through stringFromCharset before it is read as a number. Old and new
// counts both come from here, so choosePagesToDelete compares like with like.
int pageCountOf(const QVariantMap& bookAttributes)
{
    const QString value = bookAttributes.value(settings::kPageValue).toString();
    return foundation::intValue(TKRSystemValues::sharedInstance().stringFromCharset(value));
}

// "STR_CONV_WORNING_1" filled with the new page count.
QString pageCountMessage(int newCount)
{
    // If the format cannot be filled, the localized text is shown unfilled, so the user still gets
    // the question.
    const QString format = platform::LocalizedStrings::localized(project::kStrConvWorning1);
    return foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofInteger(newCount)})
        .value_or(format);
}

// The OK button has to stay first: callers take answer 0 as consent. A forced conversion offers no
// cancel button, so its prompts merely inform.
QStringList conversionButtons(bool forcing)
{
    if (forcing)
        return {project::kStrConvWorningOkBtn};
    return {project::kStrConvWorningOkBtn, project::kStrConvWorningCancelBtn};
}

// The first kind of page, in the new documents' order, of which the book has
// more shown pages than the new product; the positions of its shown pages.
struct Surplus {
    // How many of the candidates have to go; at least 1 whenever findSurplus returns a value.
    qint64 needed = 0;
    QList<qint64> candidates;
};

// Compares page kinds by document file id, ignoring case. With new documents A, B, B, C and shown
// pages A, B, B, B, C, kind A fits (1 against 1), while B has candidates 1, 2, 3 against 2 places,
// so the result is needed 1 with those three positions. The search ends there, and C is not looked
// at.
std::optional<Surplus> findSurplus(const QVariantList& documentArray, const TKRAlbumObject::PageList& shownPages)
{
    QStringList newIds;
    for (const QVariant& document : documentArray)
        newIds.append(document.toMap().value(book::kDocumentFile).toString());
    QStringList visited;
    for (const QString& id : newIds) {
        // An id that occurs several times in the new product is counted in full at its first
        // occurrence, so the repeats are skipped.
        if (visited.contains(id, Qt::CaseInsensitive))
            continue;
        visited.append(id);
        const qint64 newCount = std::count_if(newIds.cbegin(), newIds.cend(), [&id](const QString& other) {
            return other.compare(id, Qt::CaseInsensitive) == 0;
        });
        Surplus surplus;
        for (qint64 i = 0; i < shownPages.size(); ++i) {
            if (shownPages[i]->getPageFileId().compare(id, Qt::CaseInsensitive) == 0)
                surplus.candidates.append(i);
        }
        if (surplus.candidates.size() > newCount) {
            surplus.needed = surplus.candidates.size() - newCount;
            return surplus;
        }
    }
    return std::nullopt;
}

// The product window's preset: the autolayout's chosen product, or the book's own.
Services::ChangeBookRequest changeBookRequest(const QVariantMap& userInfo, const QVariantMap& oldAttributes,
                                              bool isAutoLayout, bool forcing)
{
    // Entries missing from either source become empty strings. The wanted page arrives under a
    // different key in the autolayout case, and the forcing flag is passed on only when the user
    // picks the product.
    Services::ChangeBookRequest request;
    if (isAutoLayout) {
        request.beforeType = userInfo.value(settings::kBookTypeKey).toString();
        request.beforeSize = userInfo.value(settings::kSizeKey).toString();
        request.beforeColor = userInfo.value(foundation::kColorSpaceKey).toString();
        request.beforePage = userInfo.value(project::kPageCode).toString();
        request.beforeFinish = userInfo.value(settings::kFinishKey).toString();
        request.preset = true;
    } else {
        request.beforeType = oldAttributes.value(settings::kBookTypeKey).toString();
        request.beforeSize = oldAttributes.value(settings::kSizeKey).toString();
        request.beforeColor = oldAttributes.value(foundation::kColorSpaceKey).toString();
        request.beforePage = oldAttributes.value(settings::kPageKey).toString();
        request.beforeFinish = oldAttributes.value(settings::kFinishKey).toString();
        request.forcingConvert = forcing;
    }
    return request;
}

// The pages that must go for the new product: none when it has room for every
// shown page. False when the user cancelled the conversion.
bool choosePagesToDelete(const Services& services, const Services::ChangeBookAnswer& product, int oldCount,
                         const TKRAlbumObject::PageList& shownPages, bool isAutoLayout, bool forcing,
                         std::optional<QList<qint64>>& deletePages)
{
    // The return value, not deletePages, tells whether to go on: deletePages also stays empty when
    // the conversion proceeds and no page has to go.
    const int newCount = pageCountOf(product.userDefaultDict.value(foundation::kBookAttributes).toMap());
    // With more pages than before, the search for a surplus is skipped and no page is marked for
    // deletion. Autolayout accepts the increase without asking.
    if (newCount > oldCount) {
        return isAutoLayout
               || book::askUser(project::kStrConvWorningIncreaseTitle, pageCountMessage(newCount),
                                conversionButtons(forcing))
                      == 0;
    }
    // Also reached when both counts are equal, because the mix of page kinds can still differ and
    // leave one kind with too many pages.
    const std::optional<Surplus> surplus = findSurplus(product.documentArray, shownPages);
    if (!surplus)
        return true;
    if (!isAutoLayout
        && book::askUser(project::kStrConvWorningDecreaseTitle, pageCountMessage(newCount), conversionButtons(forcing))
               != 0)
        return false;
    // The windows show the shown pages, so their positions and the
    // candidates count in the same list also while pages are hidden.
    Services::PageDeleteRequest deletion{surplus->needed, surplus->candidates, shownPages, forcing, {}};
    // An open organizer window takes precedence over autolayout: its own delete window runs then,
    // even in a change that otherwise asks nothing.
    if (services.organizer.isOrgWindowOpen()) {
        deletion.sortedOrgData = services.organizer.orgSortedOrganizerData();
        deletePages = services.catalogue.runOrganizerPageDeleteWindow(deletion);
    } else if (isAutoLayout) {
        // The last pages of the kind go.
        deletePages = surplus->candidates.mid(surplus->candidates.size() - surplus->needed);
    } else {
        // Example for the autolayout branch above: candidates 2, 4, 6, 8 with needed 2 give
        // mid(2), so positions 6 and 8 go.
        deletePages = services.catalogue.runPageDeleteWindow(deletion);
    }
    // A delete window that returns no list was cancelled, which stops the whole conversion.
    return deletePages.has_value();
}

// What the conversion carries over: the shown pages, the pages that go, the
// conversion rules and the organizer's data (the open window's, else the book's).
Services::ConvertBookTask conversionTask(const Services& services, const TKRAlbumObject& album,
                                         const TKRAlbumObject::PageList& shownPages,
                                         const std::optional<QList<qint64>>& deletePages,
                                         const Services::ChangeBookAnswer& product, bool isAutoLayout)
{
    // The album and the forcing flag are left for convertBookType to fill in, since the new book
    // does not exist yet. This has to run while the old book is still open, as its pages and
    // organizer data are read here.
    Services::ConvertBookTask task;
    task.pageArray = shownPages;
    task.deletePageArray = deletePages;
    task.convRuleArray = product.convRuleArray;
    task.cutFinishMsg = isAutoLayout;
    if (services.organizer.isOrgWindowOpen()) {
        task.orgThumbnailInfo = services.organizer.orgCurrentThumbnailInfo();
        task.orgSortedData = services.organizer.orgSortedOrganizerData();
    } else {
        task.orgThumbnailInfo = album.organizerThumbnailDatas();
        task.orgSortedData = album.organizerDatas();
    }
    return task;
}

} // namespace

// Saving settles the matter without a further question. Discarding edits, or having none, leads to
// a second prompt if the book is linked to a proof-book queue, because the conversion drops that
// link.
bool ProjectFlows::confirmProductChange(bool forcing)
{
    // Read as the save prompt reads it: a book without an entry has no proof book.
    const qint64 queueId = bookQueueId();
    bool proofWarning = false;
    if (Services::current().book.editedFlag()) {
        // The values match the order of the buttons passed below, as askUser answers with a
        // button's position. Reordering one means reordering the other.
        enum { Yes, Cancel, No };
        const int answer = book::askUser(
            project::kStrWarningNotSaveProjectTitle,
            platform::LocalizedStrings::localized(project::kStrWarningNotSaveProject),
            {project::kStrWarningNotSaveProjectYesBtn, project::kStrWarningNotSaveProjectCancelBtn,
             project::kStrWarningNotSaveProjectNoBtn});
        if (answer == Cancel)
            return false;
        if (answer == Yes) {
            // A Save As that is not completed stops the change, so edits the user wanted to keep
            // are not lost.
            if (!saveAsAlbumObject())
                return false;
        } else {
            proofWarning = queueId >= 0;
        }
    } else if (queueId >= 0) {
        // A forced conversion cannot be refused here: the notice has a single button and its
        // answer is ignored.
        if (forcing)
            book::askUser(book::kStrCommonWarningTitle,
                          platform::LocalizedStrings::localized(project::kStrConvWorning5),
                          {project::kStrConvWorningOkBtn});
        else
            proofWarning = true;
    }
    return !proofWarning
           || book::askUser(project::kStrWarningNotSaveProjectTitle,
                            platform::LocalizedStrings::localized(project::kStrConvWorning4), conversionButtons(false))
                  == 0;
}

ProjectFlows::AlbumRef ProjectFlows::openNewProductAlbum(const QVariantMap& userDefaultDict, int saveMode)
{
    // The new product's album is made before the old book is closed: when it
    // cannot be made, the old book stays open with its defaults and its edits.
    const QVariantMap oldBookInfo = currentBookInfo(true);
    storeNewProduct(userDefaultDict);
    const QString specPath = TKRUtils::xmlRootFolderPath() + QLatin1Char('/')
                             + userDefaultDict.value(settings::kBookSpecFilePath).toString();
    const AlbumRef newAlbum = TKRAlbumObject::albumWithSpecXml(specPath);
    if (!newAlbum) {
        restoreBookDefaults(oldBookInfo);
        return nullptr;
    }

    const Services services = Services::current();
    TKRImageCache& cache = TKRImageCache::sharedInstance();
    // Clears the temporary name first so the rename finds it free. The image cache is then moved
    // aside while the old book closes and moved back afterwards, so it is not at its usual place
    // during the close and the new book can go on using it.
    cache.deleteTmp();
    cache.renameCache2Tmp();
    services.book.closeAlbumObj();
    cache.renameTmp2Cache();
    services.book.setAlbumObject(nullptr);
    // Closing removed the book's defaults.
    storeNewProduct(userDefaultDict);
    // The old book's proof-book link must not pass to the new one; with -1 stored, bookQueueId
    // reports no queue.
    TKRConfigurationData::sharedInstance().setConfigurationIntData(-1, TKRConfigurationData::kProofBookInfo,
                                                                   TKRConfigurationData::ProofBookInfoKey::BookQueueID);
    newAlbum->setSaveMode(saveMode);
    services.book.setAlbumObject(newAlbum);
    return newAlbum;
}

// Expects the conversion task to have run, since the page caches are built from the finished pages
// before observers hear of the book.
void ProjectFlows::showConvertedAlbum(const AlbumRef& newAlbum, const QString& fileId)
{
    const Services services = Services::current();
    newAlbum->setFileId(fileId);
    newAlbum->setEditedFlag();
    newAlbum->createAllPageCash();
    postWithAlbum(project::kCreateNewAlbum, newAlbum);
    services.palettes.changeSelectMode();
    services.palettes.enableButtonsInitialize();
    services.palettes.updateFolderTab();
    // An open organizer window is handed the new album directly, as it would otherwise keep
    // working with the old one. Without that window, the first page is opened instead.
    if (services.organizer.isOrgWindowOpen()) {
        services.organizer.orgSetAlbumObject(newAlbum);
        services.organizer.orgUpdateAlbumInfo();
        services.organizer.orgSetEditedWithPageViewCtrl();
    } else {
        postOpenFirstPage();
    }
}

void ProjectFlows::convertBookType(const QVariantMap& userInfo, bool isAutoLayout)
{
    const Services services = Services::current();
    const AlbumRef album = services.book.getAlbumObject();
    if (!album)
        return;
    // This is the old book's flag, which governs the prompts and windows. The conversion task
    // later gets the new book's own flag.
    const bool forcing = album->isForcingConvert();
    if (!isAutoLayout && !confirmProductChange(forcing))
        return;

    const QVariantMap oldAttributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    const Services::ChangeBookRequest request = changeBookRequest(userInfo, oldAttributes, isAutoLayout, forcing);
    const Services::ChangeBookAnswer product = services.catalogue.runChangeBookSelectWindow(request);
    // Anything but code 1, or a product without documents, ends the change while the old book is
    // still untouched.
    if (product.code != 1 || product.documentArray.isEmpty())
        return;

    // One snapshot of the shown pages serves both the page choice and the task. Positions to
    // delete are indexes into this list, so it must not be fetched again in between.
    const TKRAlbumObject::PageList shownPages = album->getShownPageArray();
    std::optional<QList<qint64>> deletePages;
    if (!choosePagesToDelete(services, product, pageCountOf(oldAttributes), shownPages, isAutoLayout, forcing,
                             deletePages))
        return;

    // What the new book takes over from the old one.
    album->resetUndoStack();
    // File id, task data and save mode are all read before openNewProductAlbum closes the old
    // book. The local album reference keeps the old object alive beyond that point.
    const QString fileId = album->getFileId();
    Services::ConvertBookTask task = conversionTask(services, *album, shownPages, deletePages, product, isAutoLayout);
    const AlbumRef newAlbum = openNewProductAlbum(product.userDefaultDict, album->saveMode());
    if (!newAlbum)
        return;
    // The new album has to be in the task before it runs, and it is shown only after the run.
    task.album = newAlbum;
    task.forcingConvert = newAlbum->isForcingConvert();
    services.catalogue.runConvertBookTask(task);
    showConvertedAlbum(newAlbum, fileId);
}
