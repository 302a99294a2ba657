/*
 * Carries out the toolbar's and the window's commands on the photos and answers reports of changed
 * files. Removing and reloading go through m_queue between a stop and a start of its worker, while
 * rotating, sorting and searching act on the shown mode view directly. The search text and type
 * kept here are read back by isVisibleThumbnail, and the sort type and direction by
 * isBackwordThumbnailItem, so both sets of fields must be up to date before a view filters or
 * places photos. Info strips and the size rate are passed to the four mode views, so a later
 * change of mode finds them set.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>

#include <array>

namespace {

// Without a delegate the answer is no, so the bracket search in isVisibleThumbnail finds nothing
// then.
bool orgCommandCollaborating()
{
    const AppDelegateServices* delegate = AppDelegateServices::instance();
    return delegate && delegate->isPirolexCollabo();
}

// Only the keyword is put in lower case, so text must already be; serchTextDidChange sees to that.
// A photo without keywords does not match.
bool orgCommandAnyContains(const std::optional<QStringList>& keywords, const QString& text)
{
    for (const QString& keyword : keywords.value_or(QStringList()))
        if (keyword.toLower().contains(text))
            return true;
    return false;
}

} // namespace

void TKROrgThumbnailViewController::connectCommands()
{
    buildMenus();
    connectToolbar();

    const std::array<const char*, 4> sortTitles = {"STR_ORG_SORT_COMBO_BOX_FILENAME", "STR_ORG_SORT_COMBO_BOX_FILESIZE",
                                                   "STR_ORG_SORT_COMBO_BOX_CAPTURED_DATE",
                                                   "STR_ORG_SORT_COMBO_BOX_KEYWORD"};
    // The position in sortTitles is stored as the entry's data, from 0 for the file name to 3 for
    // the keyword. Moving a title therefore changes the number its entry carries.
    for (int tag = 0; tag < int(sortTitles.size()); ++tag)
        m_sortPopUpButton->addItem(platform::localized(QLatin1String(sortTitles[size_t(tag)])), tag);
    buildSearchMenu();
}

// The worker is stopped before the selection is read and is started again even if nothing was
// selected; an early return in between would leave it stopped.
void TKROrgThumbnailViewController::rotateSelection(int degrees)
{
    m_queue->cancelOperateThumbnailItemThread();
    TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    const QStringList paths = view ? view->selectedFilePathArray() : QStringList();
    if (!paths.isEmpty()) {
        setEdited();
        view->rotateThumbnail(paths, degrees);
        // Waits until the four views have rebuilt their arrays, because the shown view's frame is
        // calculated from here right afterwards.
        runMethodToThumbnailViews([](TKROrgThumbnailModeView& each) { each.makeThumbnailViewArray(); }, true);
        view->calcThumbnailViewFrame();
        view->display();
        // The last selected photo is announced as the active one. The selection is read anew and
        // tested, since last() must not be called on an empty list.
        const ItemList selected = view->selectedThumbnail();
        if (!selected.isEmpty())
            postChangedActiveThumbnail(selected.last(), true);
    }
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::deleteThumbnail()
{
    // No stop or start of the worker here: removeThumbnails does both. Without a shown view it
    // gets an empty list.
    const TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    removeThumbnails(view ? view->selectedFilePathArray() : QStringList());
}

void TKROrgThumbnailViewController::removeThumbnails(const QStringList& paths)
{
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->removeImages(paths);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::deleteAll()
{
    m_queue->cancelOperateThumbnailItemThread();
    QStringList unused;
    if (const TKROrgThumbnailModeView* view = selectedThumbnailModeView()) {
        // A file listed twice is queued for removal once. A photo with a use count of 1 or more
        // stays, and a path unknown to the page counts reads as 0 and goes.
        for (const ItemPtr& item : view->thumbnailArray())
            if (usedCountOnPageThumbnail(item->filePath()) == 0 && !unused.contains(item->filePath()))
                unused.append(item->filePath());
    }
    m_queue->removeImages(unused);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::updateFolder()
{
    m_queue->cancelOperateThumbnailItemThread();
    const TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    for (const ItemPtr& item : view ? view->selectedThumbnail() : ItemList()) {
        const QFileInfo info(item->filePath());
        if (!info.exists()) {
            m_queue->removeImage(item->filePath());
            continue;
        }
        const QDateTime known = item->fileAttributes().value(foundation::kFileModificationDateKey).toDateTime();
        // A photo with no stored date counts as changed. Otherwise the file must be strictly
        // newer: with 10:00 stored, a file of 10:05 is reloaded and one of 10:00 is left alone.
        if (!known.isValid() || info.lastModified() > known) {
            m_queue->reloadImage(item->filePath());
            // Ends the whole pass, so selected photos after this one are not looked at, not even
            // for missing files.
            break;
        }
    }
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::sortCurrentView()
{
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView())
        view->sortThumbnailArray(m_thumbSortType, m_isAscend);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::selectedSearchMenu(int searchType)
{
    m_thumbSearchType = searchType;
    // Each entry carries its search type as data. Setting the marks by hand leaves only the entry
    // of the chosen type checked.
    for (QAction* item : m_searchMenu->actions())
        item->setChecked(item->data().toInt() == searchType);
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView()) {
        view->applyFilter();
        view->calcThumbnailViewFrame();
        view->display();
    }
}

void TKROrgThumbnailViewController::serchTextDidChange(const QString& text)
{
    m_queue->cancelOperateThumbnailItemThread();
    // Stored in lower case once, because the name and keyword tests lower only their own side
    // before comparing.
    m_filterString = text.toLower();
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView()) {
        view->applyFilter();
        view->calcThumbnailViewFrame();
        view->display();
    }
    m_queue->operateThumbnailItem();
}

// Decides whether a photo passes the search. The tests are lambdas so that a search type runs just
// those it needs, and || stops at the first match.
bool TKROrgThumbnailViewController::isVisibleThumbnail(const TKROrgThumbnailItem& item) const
{
    const QString& f = m_filterString;
    if (f.isEmpty())
        return true;
    const auto nameTest = [&] { return item.fileName().toLower().contains(f); };
    const auto keywordTest = [&] { return orgCommandAnyContains(item.propertyIPTCKeywords(), f); };
    const auto pirolexTest = [&] {
        // Takes only text in square brackets, and asks about the collaboration last. For "[3]" the
        // size is 3, so mid(1, 1) gives "3", which is put behind each of the two localized
        // prefixes.
        if (f.size() < 2 || !f.startsWith(QLatin1Char('[')) || !f.endsWith(QLatin1Char(']')) || !orgCommandCollaborating())
            return false;
        const QString x = f.mid(1, f.size() - 2);
        const QString rate = platform::localized(QStringLiteral("STR_PIROLEX_RATE_KEYWORD")) + x;
        const QString label = platform::localized(QStringLiteral("STR_PIROLEX_LABEL_KEYWORD")) + x;
        // Whole keywords are compared, not parts, so "3" does not match a keyword ending in "35".
        // Case is ignored because the typed text was lowered but the prefixes and keywords were
        // not.
        for (const QString& keyword : item.pirolexKeywords().value_or(QStringList()))
            if (keyword.compare(rate, Qt::CaseInsensitive) == 0 || keyword.compare(label, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    switch (m_thumbSearchType) {
    case kSearchFileName: return nameTest();
    case kSearchKeyword: return keywordTest() || pirolexTest();
    case kSearchBoth: return nameTest() || keywordTest() || pirolexTest();
    // An unknown search type hides nothing.
    default: return true;
    }
}

// True places the new photo behind the listed one. If it compares as -1, the answer is false when
// ascending and true when descending. If the two compare as equal, before is false, so the new
// photo goes behind when ascending and ahead when descending.
std::optional<bool> TKROrgThumbnailViewController::isBackwordThumbnailItem(const TKROrgThumbnailItem& newItem,
                                                                           const TKROrgThumbnailItem& listed) const
{
    // With a sort type outside the known range nothing is compared: the new photo goes behind each
    // listed one when ascending and ahead of each when descending.
    if (m_thumbSortType < TKROrgThumbnailItem::SortFileName || m_thumbSortType > TKROrgThumbnailItem::SortKeyword)
        return m_isAscend;
    const bool before = newItem.compareBySortType(m_thumbSortType, listed) == -1;
    return m_isAscend ? !before : before;
}

void TKROrgThumbnailViewController::showInfoStrips(bool shown)
{
    // Waits for the views, so the shown one already has the new setting when its frame is
    // calculated below.
    runMethodToThumbnailViews([shown](TKROrgThumbnailModeView& view) { view.setInfoViewShowed(shown); }, true);
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView()) {
        view->calcThumbnailViewFrame();
        view->display();
    }
}

void TKROrgThumbnailViewController::applySizeRate(double rate)
{
    runMethodToThumbnailViews([rate](TKROrgThumbnailModeView& view) { view.setThumbnailSizeRateWrap(rate); }, true);
    // The new rate is already in place in the views; only the shown view's layout is put off.
    calcShownViewFrameLater();
}

void TKROrgThumbnailViewController::keywordReplaced(const platform::Notification& notification)
{
    const QString path = notification.userInfo.value(organizer::kOrgFilePathKey).toString();
    // Tested before the worker is stopped, so this early return leaves it running.
    if (path.isEmpty())
        return;
    m_queue->cancelOperateThumbnailItemThread();
    reloadImage(path);
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path)
{
    Q_UNUSED(kq);
    m_queue->cancelOperateThumbnailItemThread();
    // A delete report is believed only if the file is really gone, as a program may save by
    // deleting and writing the file anew. Reports with other names change nothing, yet the worker
    // is still started again.
    if (receivedNotification == QLatin1String("WatchingRenewFile"))
        m_queue->reloadImage(path);
    else if (receivedNotification == QLatin1String("WatchingDeleteFile") && !QFileInfo::exists(path))
        m_queue->removeImage(path);
    m_queue->operateThumbnailItem();
}
