/*
 * Carries the organizer window through its time with a book: loading it into the panes, storing
 * the result, changing the product and closing. The panes hold the working state, and
 * storeOrganizerPhotos writes it back to the book and sets m_retCode to 1. A close ends in
 * closeEvent, which asks through windowShouldClose unless closeWithoutAsking has set its flag, and
 * then runs windowWillClose. That posts m_retCode to the listeners, so the photos have to be
 * stored before it runs.
 */
#include "organizer/TKROrgWindowController.h"

#include "foundation/AppDelegateServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/OrgWindowKeys.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

// Without a delegate there is no collaboration, and closing leaves the book's photo list as it
// was.
bool isCollaborating()
{
    const AppDelegateServices* delegate = AppDelegateServices::instance();
    return delegate && delegate->isPirolexCollabo();
}

} // namespace

// ---- loading the book and the edit marks ----

void TKROrgWindowController::showWindow()
{
    // The flag is set whether or not a book was there to load, so a book set after the first show
    // needs its own call of updateAlbumInfo. Later shows keep the panes and m_retCode as they are.
    if (!m_isLoaded) {
        m_isLoaded = true;
        m_retCode = 0;
        updateAlbumInfo();
    }
    show();
    raise();
    activateWindow();
}

void TKROrgWindowController::updateAlbumInfo()
{
    // Without a book nothing is touched, the banner included.
    if (!m_albumObj)
        return;
    updateBanner();
    m_thumbViewCtrl->setInitialOrgData(*m_albumObj);
    m_pageViewCtrl->setInitialOrgData(m_albumObj);
    if (m_autolayoutPageViewCtrl)
        m_autolayoutPageViewCtrl->setInitialOrgData(m_albumObj);
    // This comes last so that marks the loading may have left in the panes do not count as the
    // user's changes.
    cancelEdited();
}

bool TKROrgWindowController::isEdited() const
{
    return m_thumbViewCtrl->isEdited() || m_pageViewCtrl->isEdited();
}

void TKROrgWindowController::cancelEdited()
{
    m_thumbViewCtrl->cancelEdited();
    m_pageViewCtrl->cancelEdited();
    if (m_autolayoutPageViewCtrl)
        m_autolayoutPageViewCtrl->cancelEdited();
}

void TKROrgWindowController::setEditedWithPageViewCtrl()
{
    m_pageViewCtrl->setEdited();
    if (m_autolayoutPageViewCtrl)
        m_autolayoutPageViewCtrl->setEdited();
}

// Each QVariant wraps the shared pointer, so the list refers to the photo list's own records and
// does not copy them.
QVariantList TKROrgWindowController::currentThumbnailInfo() const
{
    const TKROrgThumbnailViewController::RecordList records = m_thumbViewCtrl->currentThumbnailInfo();
    QVariantList list;
    list.reserve(records.size());
    for (const auto& record : records)
        list.append(QVariant::fromValue(record));
    return list;
}

QList<TKROrgWindowController::OrganizerDataList> TKROrgWindowController::sortedOrganizerData() const
{
    return m_pageViewCtrl->sortedOrganizerData();
}

QList<TKROrgWindowController::OrgItemList> TKROrgWindowController::orgAllPageThumbArray() const
{
    return m_pageViewCtrl->orgAllPageThumbArray();
}

bool TKROrgWindowController::isOpenTemplateFlag() const
{
    return m_autolayoutPageViewCtrl && m_autolayoutPageViewCtrl->isTemplateFlag();
}

// ---- storing the photos and the missing-photo check ----

void TKROrgWindowController::storeOrganizerPhotos()
{
    // The code is set before the book is looked at, so without a book the close still reports 1.
    m_retCode = 1;
    if (!m_albumObj)
        return;
    m_albumObj->setOrganizerThumbnailDatas(currentThumbnailInfo());
    m_albumObj->setOrganizerDatas(sortedOrganizerData());
    // Works on the records the book holds, so both lists must have been handed over first.
    m_albumObj->organizerDataMoveCache();
}

bool TKROrgWindowController::checkAllocatedPhotos() const
{
    QString missing;
    if (m_pageViewCtrl->existAllSortedImageFile(&missing))
        return true;
    // Plain replacement: the path never passes through a format function.
    QString message = platform::localized("STR_ORG_ALLOCATE_IMAGE_NOT_EXIST");
    // Puts the first missing path in place of the %@ mark in the localized text.
    message.replace(QLatin1String("%@"), missing);
    platform::alertWithButtonKeys(platform::localized("STR_ORG_ALLOCATE_IMAGE_NOT_EXIST_TITLE"), message,
                                  {QStringLiteral("STR_COMMON_OK_BTN")});
    return false;
}

// The result is the index of the pressed button, so the order of the keys is what gives 0, 1 and 2
// their meaning. Reordering the buttons means changing openAutolayout and windowShouldClose too.
int TKROrgWindowController::askCloseWithEdited() const
{
    return platform::alertWithButtonKeys(
        platform::localized("STR_ORG_CLOSE_WITH_EDITED_TITLE"), platform::localized("STR_ORG_CLOSE_WITH_EDITED"),
        {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN"),
         QStringLiteral("STR_COMMON_CANCEL_BTN")});
}

bool TKROrgWindowController::confirmCancelWithLayoutPane() const
{
    return platform::alertWithButtonKeys(platform::localized("STR_COMMON_CONFIRMATION"),
                                         platform::localized("STR_ORG_CANCEL_WARNING"),
                                         {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")})
           == 0;
}

// ---- next, cancel and the close box ----

void TKROrgWindowController::finishOrganizer()
{
    if (!checkAllocatedPhotos())
        return;
    // Any answer but OK, which is index 0, returns before anything is stored, so the book and
    // m_retCode stay as they were.
    if (m_isDisplayAutolayout
        && platform::alertWithButtonKeys(platform::localized("STR_COMMON_CONFIRMATION"),
                                         platform::localized("STR_ORG_NEXT_BTN_MESSAGE"),
                                         {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")})
               != 0)
        return;
    storeOrganizerPhotos();
    closeWithoutAsking();
}

void TKROrgWindowController::openAutolayout()
{
    // Only one question is asked: with unsaved changes the layout pane's confirmation is skipped.
    // With no changes and no pane shown the window closes at once.
    if (isEdited()) {
        // Yes stores the photos as they are, missing files and all.
        const int answer = askCloseWithEdited();
        if (answer == 2)
            return;
        if (answer == 0)
            storeOrganizerPhotos();
    } else if (m_isDisplayAutolayout) {
        if (!confirmCancelWithLayoutPane())
            return;
        m_retCode = 0;
    }
    closeWithoutAsking();
}

bool TKROrgWindowController::windowShouldClose()
{
    // A code of 1 means the photos are already in the book, so there is nothing left to ask.
    if (m_retCode != 0)
        return true;
    if (!checkAllocatedPhotos())
        return false;
    if (isEdited()) {
        const int answer = askCloseWithEdited();
        if (answer == 2)
            return false;
        // Answer 1 falls through without storing: the window closes and m_retCode stays 0.
        if (answer == 0)
            storeOrganizerPhotos();
        return true;
    }
    return !m_isDisplayAutolayout || confirmCancelWithLayoutPane();
}

void TKROrgWindowController::closeWithoutAsking()
{
    // Closing runs the listeners of the close notification, which may let the window go, so the
    // member is written afterwards only if the window still exists. Putting the flag back matters
    // for a window that lives on: otherwise its next close by the close box would ask nothing.
    const QPointer<TKROrgWindowController> self(this);
    m_closeWithoutAsking = true;
    close();
    if (self)
        m_closeWithoutAsking = false;
}

void TKROrgWindowController::closeEvent(QCloseEvent* event)
{
    // A second close arriving while the listeners are still handling the first is ignored, so the
    // notification is not posted twice for one close.
    if (m_isClosing || (!m_closeWithoutAsking && !windowShouldClose())) {
        event->ignore();
        return;
    }
    event->accept();
    m_isClosing = true;
    windowWillClose();
    // This writes to the window after the listeners have run, which is why they may only delete it
    // later and not on the spot.
    m_isClosing = false;
}

void TKROrgWindowController::windowWillClose()
{
    saveOrganizerLayout();
    // In a collaboration the list is kept whatever the user answered, even after a cancel with
    // m_retCode 0. collaborateWithPirolex can then show it again for the same book.
    if (isCollaborating() && m_albumObj)
        m_albumObj->setOrganizerThumbnailDatas(currentThumbnailInfo());
    AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(false);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgCloseOrgWindow, this,
                                                       {{project::kRetCode, m_retCode}});
}

// ---- notifications ----

void TKROrgWindowController::createOrganizerDataNotification()
{
    // The shell takes a finished book back with "CreateNewAlbum" and asks
    // isEdited afterwards to mark the book: while closing the marks stay.
    if (!m_isClosing) {
        cancelEdited();
    }
    m_isOtherAlbumOpen = true;
}

void TKROrgWindowController::replacePageNotification(const platform::Notification& notification)
{
    if (!m_albumObj)
        return;
    const QVariantList indexes = notification.userInfo.value(organizer::kOrgPageIndexArrayKey).toList();
    if (indexes.isEmpty())
        return;
    // The order is collected completely before the book sees it, so one bad entry leaves the pages
    // untouched.
    QList<qint64> order;
    order.reserve(indexes.size());
    for (const QVariant& index : indexes) {
        bool ok = false;
        // A text such as "3" would convert with ok set to true, so texts are refused by their type
        // as well.
        const qint64 value = index.toLongLong(&ok);
        // An entry that is no number makes no page order.
        if (!ok || index.typeId() == QMetaType::QString)
            return;
        order.append(value);
    }
    // The album refuses a list that is not an order of all its pages.
    m_albumObj->replacePageOfAutolayout(order);
}

// ---- the product change and the collaboration ----

void TKROrgWindowController::convertBookType()
{
    // Chosen by its key, the item is checked again.
    if (!validateConvertBookType() || !m_convertBookTypeHandler || m_isConvertBookType)
        return;
    if (!checkAllocatedPhotos())
        return;
    // The flag stays set until the caption update has been posted, so a second call made from the
    // handler or from a listener returns early.
    m_isConvertBookType = true;
    if (m_autolayoutPageViewCtrl)
        m_autolayoutPageViewCtrl->removeAllCaptionText();
    // The handler may end with this window gone, so no member is touched afterwards without this
    // check.
    const QPointer<TKROrgWindowController> self(this);
    m_convertBookTypeHandler();
    if (!self)
        return;
    if (AppDelegateState::sharedInstance().isFirstDisplayThreeType())
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoUpdateCaptionTextOfAllPage, this);
    m_isConvertBookType = false;
}

void TKROrgWindowController::collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>& album, bool threeStage,
                                                    bool isOpenFile)
{
    m_thumbViewCtrl->changeViewMode(TKROrgThumbnailViewController::kFolderMode);
    // A book that already keeps a photo list gets that list back, and the collaboration's photos
    // are not added on top of it.
    if (!isOpenFile && album && !album->organizerThumbnailDatas().isEmpty()) {
        m_thumbViewCtrl->setInitialOrgData(*album);
        m_thumbViewCtrl->changeViewMode(TKROrgThumbnailViewController::kFolderMode);
        return;
    }
    m_thumbViewCtrl->addImageFromPirolex();
    // A new book in three stages gets its pages from the office's allocation file.
    if (!isOpenFile && threeStage)
        m_pageViewCtrl->autoAllocationMatching();
}
