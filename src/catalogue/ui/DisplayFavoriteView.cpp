/*
 * Keeps two lists in step: the favourite entries held here and the text items of the thumbnail
 * view, where an entry and its item share one position. An edit changes both lists, then calls
 * rebuild() so that the rows are made anew. New, Select and Change edit nothing themselves: they
 * post notifications, and the outcome of an edit comes back through addList() or editList().
 * Entries are read from the file once, when the pane is built, and go back to it only in
 * saveList().
 */
#include "catalogue/ui/DisplayFavoriteView.h"

#include "catalogue/FavoriteBookList.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void postFavoriteView(const void* sender, const QVariantMap& userInfo)
{
    platform::NotificationCenter::defaultCenter().post(catalogue::kChnageFavoriteViewNotification, sender, userInfo);
}

} // namespace

DisplayFavoriteView::DisplayFavoriteView(QWidget* parent)
    : QWidget(parent)
{
    m_thumbnailView = new FavoriteThumbnailView;
    QScrollArea* area = BaseThumbnailView::makeScrollArea(m_thumbnailView, this);
    area->setMinimumSize(420, 240);
    m_registerNameLabel = new QLabel(this);
    m_infoLabel = new QLabel(this);
    const auto button = [this](void (DisplayFavoriteView::*click)()) {
        auto* made = new QPushButton(this);
        // In a dialog, a focused auto-default button is pressed by Enter; these buttons must not
        // react to that.
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return made;
    };
    m_newEntryBtn = button(&DisplayFavoriteView::clickNewEntryBtn);
    m_selectBtn = button(&DisplayFavoriteView::clickSelectBtn);
    m_changeBtn = button(&DisplayFavoriteView::clickChangeBtn);
    m_deleteBtn = button(&DisplayFavoriteView::clickDeleteBtn);
    m_upBtn = button(&DisplayFavoriteView::clickUpBtn);
    m_downBtn = button(&DisplayFavoriteView::clickDownBtn);

    auto* titles = new QHBoxLayout;
    titles->addWidget(m_registerNameLabel, 2);
    titles->addWidget(m_infoLabel, 3);
    auto* list = new QVBoxLayout;
    list->addLayout(titles);
    list->addWidget(area, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_newEntryBtn, m_selectBtn, m_changeBtn, m_deleteBtn})
        buttons->addWidget(each);
    // The stretch keeps the four entry buttons at the top and pushes Up and Down to the bottom.
    buttons->addStretch(1);
    buttons->addWidget(m_upBtn);
    buttons->addWidget(m_downBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    // Comes last because it sets texts on the labels and buttons and fills the view, so they must
    // exist by now.
    awakeFromNib();
}

DisplayFavoriteView::~DisplayFavoriteView()
{
    // Stops the workers before the members of this pane are destroyed.
    m_thumbnailView->stopThumbnailThreads();
}

void DisplayFavoriteView::awakeFromNib()
{
    m_registerNameLabel->setText(platform::localized("STR_ADD_FAVORITE_REGISTER_LABEL"));
    m_infoLabel->setText(platform::localized("STR_ADD_FAVORITE_INFO_LABEL"));
    m_newEntryBtn->setText(platform::localized("STR_ADD_FAVORITE_NEW_REGISTER_BTN"));
    m_selectBtn->setText(platform::localized("STR_ADD_FAVORITE_SELECT_BTN"));
    m_changeBtn->setText(platform::localized("STR_ADD_FAVORITE_CHANGE_BTN"));
    m_deleteBtn->setText(platform::localized("STR_ADD_FAVORITE_DELETE_BTN"));
    m_upBtn->setText(platform::localized("STR_ADD_FAVORITE_UP_BTN"));
    m_downBtn->setText(platform::localized("STR_ADD_FAVORITE_DOWN_BTN"));
    m_thumbnailView->setType(8);
    m_thumbnailView->setIsSelectable(true);
    m_thumbnailView->setCanInputDirectories(false);
    // Must be read before createList(), which makes the rows from this array.
    m_favoriteListArray = catalogue::readFavoriteBooks();
    createList();
}

structFavoriteItem DisplayFavoriteView::makeFavoriteItem(const QVariantMap& entry)
{
    return structFavoriteItem(entry.value(catalogue::kFavoriteRegisteredName).toString(),
                              catalogue::favoriteBookInfo(entry));
}

void DisplayFavoriteView::createList()
{
    m_thumbnailView->deleteAllItem();
    for (const QVariantMap& entry : std::as_const(m_favoriteListArray))
        m_thumbnailView->addThumbailBaseItem(makeFavoriteItem(entry));
    // The selection is set before the rebuild, which keeps it. An empty list passes -1, and
    // select() turns that into an empty selection.
    select(m_favoriteListArray.isEmpty() ? -1 : 0);
    m_thumbnailView->rebuild();
    setEnabledBtn();
}

void DisplayFavoriteView::select(qsizetype index)
{
    if (index < 0)
        m_thumbnailView->setSelIndexArrayPtr({});
    else
        m_thumbnailView->setSelIndexArrayPtr({qint64(index)});
}

qsizetype DisplayFavoriteView::selectedIndex() const
{
    const QList<qint64> selected = m_thumbnailView->selIndexes();
    // The view holds its selection apart from the entries, so the index is checked against the
    // entries before it is used on them. Callers can pass a result of 0 or more straight to at()
    // or removeAt().
    if (selected.isEmpty() || selected.first() < 0 || selected.first() >= m_favoriteListArray.size())
        return -1;
    return qsizetype(selected.first());
}

void DisplayFavoriteView::addList(const QVariantMap& entry)
{
    m_favoriteListArray.append(entry);
    m_thumbnailView->addThumbailBaseItem(makeFavoriteItem(entry));
    select(m_favoriteListArray.size() - 1);
    m_thumbnailView->rebuild();
    setEnabledBtn();
}

void DisplayFavoriteView::editList(const QVariantMap& entry)
{
    // The entry replaces the one at the view's current index. With no current row, or one beyond
    // the list, the entry is dropped and nothing changes. The count stays the same, so the buttons
    // need no update.
    const qint64 current = m_thumbnailView->currentIndex();
    if (current < 0 || current >= m_favoriteListArray.size())
        return;
    m_favoriteListArray[current] = entry;
    m_thumbnailView->replaceThumbnailBaseItemAtIndex(current, makeFavoriteItem(entry));
    m_thumbnailView->rebuild();
}

void DisplayFavoriteView::saveList()
{
    QString error;
    // A failed write is only logged; the caller is not told, and the entries stay in memory.
    if (!catalogue::writeFavoriteBooks(m_favoriteListArray, TKRUtils::favoriteBookPlistPath(), &error))
        qWarning("The favourite books could not be saved: %s", qPrintable(error));
}

void DisplayFavoriteView::setEnabledBtn()
{
    const qsizetype count = m_favoriteListArray.size();
    m_newEntryBtn->setEnabled(true);
    for (QPushButton* each : {m_selectBtn, m_changeBtn, m_deleteBtn})
        each->setEnabled(count >= 1);
    // Moving needs a second entry to change places with. The buttons do not follow the selected
    // position: Up stays enabled on the first row, where moveSelected() simply returns.
    for (QPushButton* each : {m_upBtn, m_downBtn})
        each->setEnabled(count >= 2);
}

void DisplayFavoriteView::clickNewEntryBtn()
{
    // The limit is enforced here, before the editor is asked for; addList() does not check it
    // again.
    if (m_favoriteListArray.size() < catalogue::kFavoriteLimit) {
        postFavoriteView(this, {{catalogue::kTabTypeKey, 1}, {catalogue::kTabIsNewAddtionKey, true}});
        return;
    }
    platform::alertWithButtonKeys(platform::localized("STR_COMMON_WARNING_TITLE"),
                                  platform::localized("STR_WARNING_LIMIT_ADD_FAVORITE"), {"STR_COMMON_OK_BTN"});
}

void DisplayFavoriteView::clickSelectBtn()
{
    const qsizetype selected = selectedIndex();
    if (selected < 0)
        return;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The change to tab index 0 is posted before the entry, so observers hear of the tab first and
    // of the book second.
    center.post(catalogue::kChangeTabNotification, this, {{catalogue::kTabIndexKey, 0}});
    center.post(catalogue::kSetSelectBookNotification, this,
                {{catalogue::kTabSelectBookKey, m_favoriteListArray.at(selected)}});
}

void DisplayFavoriteView::clickChangeBtn()
{
    const qsizetype selected = selectedIndex();
    if (selected < 0)
        return;
    // Carries the entry to be edited, with the "new" flag false; clickNewEntryBtn() sends the flag
    // as true and no entry.
    postFavoriteView(this, {{catalogue::kTabTypeKey, 1},
                            {catalogue::kTabSelectBookKey, m_favoriteListArray.at(selected)},
                            {catalogue::kTabIsNewAddtionKey, false}});
}

void DisplayFavoriteView::clickDeleteBtn()
{
    const qsizetype selected = selectedIndex();
    if (selected < 0)
        return;
    // Result 1 is the second button, cancel. Any other result goes on to delete.
    if (platform::alertWithButtonKeys(platform::localized("STR_PAIN_COMMON_DELETE_TITLE"),
                                      platform::localized("STR_ADD_FAVORITE_DELETE_MESSAGE"),
                                      {"STR_PAIN_COMMON_DELETE_OK", "STR_PAIN_COMMON_DELETE_CANCEL"})
        == 1)
        return;
    // Both values are taken before the removal. With three entries, deleting position 2 selects 1,
    // while deleting 0 selects 0 again, which is then the former entry 1. Deleting the only entry
    // gives -1 and clears the selection.
    const qsizetype count = m_favoriteListArray.size();
    // The following entry moves into the place; after the last, the one before it.
    const qsizetype next = selected == count - 1 ? selected - 1 : selected;
    m_favoriteListArray.removeAt(selected);
    m_thumbnailView->removeThumbailBaseItem(selected);
    select(next);
    m_thumbnailView->rebuild();
    // The count has dropped, so Up and Down may have to go off at one entry, and Select, Change
    // and Delete at none.
    setEnabledBtn();
}

void DisplayFavoriteView::clickUpBtn() { moveSelected(-1); }
void DisplayFavoriteView::clickDownBtn() { moveSelected(1); }

void DisplayFavoriteView::moveSelected(qsizetype by)
{
    const qsizetype selected = selectedIndex();
    const qsizetype target = selected + by;
    // The selected test is needed beside the range test: with nothing selected, moving down gives
    // -1 + 1 = 0, a valid target. Moving up from 0 gives -1 and stops here, so the list does not
    // wrap round.
    if (selected < 0 || target < 0 || target >= m_favoriteListArray.size())
        return;
    m_favoriteListArray.swapItemsAt(selected, target);
    m_thumbnailView->exchangeThumbnailBaseItemAtIndex(selected, target);
    // The selection follows the moved entry, so repeated clicks carry the same favourite further.
    select(target);
    m_thumbnailView->rebuild();
}
