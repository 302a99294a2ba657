/*
 * Runs the page palette's pane: its toolbar, its menu of page commands and the handlers that
 * follow the open book. The constructor builds grid, buttons and menu once; later, showMenu()
 * enables the menu for the current selection, while notifications update the proof-server buttons
 * and move the selection. These are observed only between addedTabView() and removedTabView().
 * Page commands go on to the grid, and linking goes to the proof service, whose numeric results
 * steer the repeat loops. Shell, album and service are fetched at each use and may be null.
 */
#include "palettes/DockingPageView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesProofServices.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

namespace {

constexpr int kPagePaneButtonWidth = 30;
constexpr int kPagePaneButtonHeight = 26;

QPixmap pagePaneImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

// One base name gives the pictures of all states, with "_hov" added for the mouse over the button
// and "_dis" for disabled. The title is set only when the normal picture is missing, so that the
// button is not blank.
void setPagePaneButtonImages(MouseOverButton* button, const QString& image, const QString& fallbackTitle)
{
    button->setNormalImage(pagePaneImage(image));
    button->setImage(pagePaneImage(image));
    button->setMouseOverImage(pagePaneImage(image + QStringLiteral("_hov")));
    button->setDisabledImage(pagePaneImage(image + QStringLiteral("_dis")));
    if (button->image().isNull())
        button->setTitle(fallbackTitle);
}

// Each key is both looked up for the item's title and stored as the item's data, by which
// updateMenuStates() finds the item again. A key that matches no item is passed over silently
// there.
const QString kPageMenuOpen = QStringLiteral("STR_MENU_P_OPEN");
const QString kPageMenuCopy = QStringLiteral("STR_MENU_P_COPY");
const QString kPageMenuPaste = QStringLiteral("STR_MENU_P_PASTE");
const QString kPageMenuGuideCopy = QStringLiteral("STR_MENU_P_GUIDE_COPY");
const QString kPageMenuGuidePaste = QStringLiteral("STR_MENU_P_GUIDE_PASTE");
const QString kPageMenuClear = QStringLiteral("STR_MENU_P_CLEAR");
const QString kPageMenuExport = QStringLiteral("STR_MENU_P_EXPORT");
const QString kPageMenuReplace = QStringLiteral("STR_MENU_P_REPRACE");
const QString kPageMenuExportBox = QStringLiteral("STR_MENU_P_EXPORT_BOX");
const QString kPageMenuClose = QStringLiteral("STR_MENU_P_CLOSE");

} // namespace

// Both proof-server buttons must exist before the calls at the end, which use them without a null
// check. The sizes are fixed before setProofBookBtnShowFlag() lays out the toolbar from them.
DockingPageView::DockingPageView(QWidget* parent)
    : DockingView(parent)
    , m_grid(new DockingPageThumbnailView)
{
    setViewType(palettes::kTabPage);
    setThumbnailGrid(m_grid);
    categoryListPopUp()->hide();

    QWidget* tools = toolView();
    m_linkageButton = new MouseOverButton(tools);
    m_linkageButton->setFixedSize(kPagePaneButtonWidth, kPagePaneButtonHeight);
    m_showWebPage = new MouseOverButton(tools);
    m_showWebPage->setFixedSize(kPagePaneButtonWidth, kPagePaneButtonHeight);
    setPagePaneButtonImages(m_showWebPage, QStringLiteral("main_view_btn_web"), QStringLiteral("W"));
    m_showWebPage->setToolTip(platform::localized(QStringLiteral("STR_MENU_P_P_WEB_PROOF")));
    connect(m_linkageButton, &QAbstractButton::clicked, this, [this] { clickLinkageButton(); });
    connect(m_showWebPage, &QAbstractButton::clicked, this, [this] { clickShowWebPageButton(); });

    menuButton()->setToolTip(platform::localized(QStringLiteral("STR_MENU_P_MENU")));
    menuButton()->setFixedSize(kPagePaneButtonWidth, kPagePaneButtonHeight);
    thumbnailSliderButton()->setToolTip(platform::localized(QStringLiteral("STR_MENU_P_P_THUMB_SIZE")));
    thumbnailSliderButton()->setFixedSize(kPagePaneButtonWidth, kPagePaneButtonHeight);

    makeMenu();
    setLinkageButton();
    // The buttons stay disabled until a kChangeValidityOfButton notification carries a true
    // changeFlag.
    setEnabledOfLinkageButtons(false);
    setProofBookBtnShowFlag();
    createStatusBar();
}

DockingPageView::~DockingPageView()
{
    // The observers go first, so that no notification reaches a pane being taken down. Then the
    // thumbnail threads and the one-page refresh are ended while the grid still exists.
    m_tabObservers.clear();
    m_grid->stopThumbnailThreads();
    m_grid->waitForPageRefresh();
}

// ---- menu ----

void DockingPageView::makeMenu()
{
    QMenu* menu = myMenu();
    using G = DockingPageThumbnailView;
    // The pane is the context of the connection, so an action that holds this cannot run after the
    // pane has gone.
    const auto add = [this](QMenu* into, const QString& key, std::function<void()> action) {
        QAction* item = into->addAction(platform::localized(key));
        item->setData(key);
        connect(item, &QAction::triggered, this, std::move(action));
    };
    const auto gridAction = [this](void (G::*action)()) { return [this, action] { (m_grid->*action)(); }; };
    const auto sub = [](QMenu* into, const QString& key) {
        QMenu* child = into->addMenu(platform::localized(key));
        child->menuAction()->setData(key);
        return child;
    };
    add(menu, kPageMenuOpen, [this] { openPage(); });
    menu->addSeparator();
    add(menu, kPageMenuCopy, gridAction(&G::copyPage));
    add(menu, kPageMenuPaste, gridAction(&G::pastePage));
    add(menu, kPageMenuGuideCopy, gridAction(&G::copyGuideline));
    add(menu, kPageMenuGuidePaste, gridAction(&G::pasteGuideline));
    menu->addSeparator();
    add(menu, kPageMenuClear, gridAction(&G::clearPage));
    menu->addSeparator();
    QMenu* exportMenu = sub(menu, kPageMenuExport);
    add(exportMenu, QStringLiteral("STR_MENU_P_EXPORT_PAGEDATA"), gridAction(&G::exportPageData));
    // The JPEG switches are read while the menu is built, and makeMenu() runs only from the
    // constructor: a changed setting shows in a newly made pane.
    if (DockingPageThumbnailView::jpegMenuSetting(QStringLiteral("EXPORT"))) {
        QMenu* jpeg = sub(exportMenu, QStringLiteral("STR_MENU_P_EXPORT_JPEG"));
        add(jpeg, QStringLiteral("STR_MENU_P_EXPORT_JPEG_HIGH"), gridAction(&G::exportJpegData));
        add(jpeg, QStringLiteral("STR_MENU_P_EXPORT_JPEG_LOW"), gridAction(&G::exportJpegLowData));
    }
    QMenu* replaceMenu = sub(menu, kPageMenuReplace);
    add(replaceMenu, QStringLiteral("STR_MENU_P_REPRACE_PAGEDATA"), gridAction(&G::replacePageData));
    if (DockingPageThumbnailView::jpegMenuSetting(QStringLiteral("REPLACE")))
        add(replaceMenu, QStringLiteral("STR_MENU_P_REPRACE_JPEG"), gridAction(&G::replaceJpegData));
    add(menu, kPageMenuExportBox, gridAction(&G::outputBoxData));
    add(menu, kPageMenuClose, gridAction(&G::closePage));
}

// Starts with everything enabled and lets later steps override earlier ones, so the order of the
// blocks is part of the result. With two read pages selected, Copy, guideline copy and box export
// end up off, while the two paste items are switched off and then decided again by the album at
// the end.
void DockingPageView::updateMenuStates()
{
    enableAllMenuItems(myMenu());
    const auto enable = [this](const QString& key, bool on) {
        if (QAction* item = menuAction(key))
            item->setEnabled(on);
    };
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    const QList<qint64> selection = m_grid->selIndexes();
    const TKRAlbumObject::PageList pages = album ? album->getPageArray() : TKRAlbumObject::PageList();
    const auto pageOf = [&pages](qint64 index) {
        return index >= 0 && index < pages.size() ? pages.at(index) : TKRAlbumObject::PageRef();
    };
    // Only a single selected page has its content looked at. The fallback index -1 gives an empty
    // reference through pageOf(), which skips those checks.
    const TKRAlbumObject::PageRef reference =
        selection.size() == 1 ? pageOf(m_grid->selectIndexesArray().value(0, -1)) : nullptr;
    // One unread page, or one index without a page, makes this false for the whole selection. An
    // empty selection leaves it true, which is why the test below also asks for a non-empty one.
    bool allRead = true;
    for (qint64 index : selection) {
        const TKRAlbumObject::PageRef page = pageOf(index);
        allRead = allRead && page && page->isReadPageData();
    }
    if (allRead && !selection.isEmpty()) {
        if (selection.size() >= 2) {
            for (const QString& key : {kPageMenuCopy, kPageMenuPaste, kPageMenuGuideCopy, kPageMenuGuidePaste,
                                       kPageMenuExportBox})
                enable(key, false);
            enable(kPageMenuExport, true);
            enable(kPageMenuReplace, true);
        }
    } else {
        for (const QString& key : {kPageMenuOpen, kPageMenuCopy, kPageMenuPaste, kPageMenuGuideCopy,
                                   kPageMenuGuidePaste, kPageMenuClear, kPageMenuExport, kPageMenuReplace,
                                   kPageMenuExportBox, kPageMenuClose})
            enable(key, false);
    }
    // Close depends on open windows and not on read data, so it overrides the blocks above: an
    // unread page can still be closed.
    if (!selection.isEmpty())
        enable(kPageMenuClose, shell && shell->isOpendWindowControllersWithPage(selection));
    if (reference) {
        if (reference->guideLineVCount() == 0 && reference->guideLineHCount() == 0)
            enable(kPageMenuGuideCopy, false);
        if (reference->objectCount(1) == 0)
            enable(kPageMenuExportBox, false);
    }
    // These come last because they replace what was set above for both paste items. Without an
    // album both are off.
    enable(kPageMenuPaste, album && album->isPageCopy() && album->canPageCopy(selection));
    enable(kPageMenuGuidePaste, album && album->isCanPasteGuideLine());
}

void DockingPageView::showMenu()
{
    updateMenuStates();
    DockingView::showMenu();
}

void DockingPageView::openPage() { m_grid->apply(); }

// ---- toolbar ----

void DockingPageView::setToolBarFrame()
{
    // Covers a layout asked for before the constructor has made the buttons: only the base's own
    // part can run then.
    if (!m_linkageButton) {
        DockingView::setToolBarFrame();
        return;
    }
    QList<QWidget*> row;
    if (m_isProofBookBtn)
        row = {m_linkageButton, m_showWebPage};
    row.append(thumbnailSliderButton());
    // Controls are placed from the left without gaps. After two proof-server buttons of 30 each
    // the size button lands at x = 60; without them it moves to 0, so the hidden buttons leave no
    // hole.
    int x = 0;
    for (QWidget* control : std::as_const(row)) {
        control->move(x, (kToolbarH - control->height()) / 2);
        x += control->width();
    }
    const int w = width();
    // The button keeps 4 from the right edge: a pane 200 wide puts it at 200 - 30 - 4 = 166. Below
    // a width of 34 the result would be negative, and 0 is used.
    menuButton()->move(std::max(0, w - menuButton()->width() - 4), (kToolbarH - menuButton()->height()) / 2);
    setLineCount(1);
    toolView()->setGeometry(0, 0, w, kToolbarH);
    DockingView::setToolBarFrame();
}

void DockingPageView::adjustThumbnaiView()
{
    m_grid->setRelatedDispArg(true);
    setToolBarFrame();
    updateWindowSize();
}

// ---- proof server ----

void DockingPageView::setProofBookBtnShowFlag()
{
    m_isProofBookBtn = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer);
    m_linkageButton->setVisible(m_isProofBookBtn);
    m_showWebPage->setVisible(m_isProofBookBtn);
    // The size button's place depends on m_isProofBookBtn, so the row is laid out again after each
    // change.
    setToolBarFrame();
}

void DockingPageView::setLinkageButton()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    const qint64 queueId = TKRConfigurationData::sharedInstance().configurationIntData(
        TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
    const bool edited = album && album->isProofBookEditedFlagForAllPage();
    const bool sorted = album && album->isProofBookPageSort();
    // Takes all three at once: no edited page, a queue id other than -1 and no re-ordered pages.
    // Without an album, edited and sorted are both false and the queue id alone decides.
    const bool upToDate = !edited && queueId != -1 && !sorted;
    m_linkageImageName = upToDate ? QStringLiteral("main_view_btn_update") : QStringLiteral("main_view_btn_update_caution");
    m_linkageButton->setToolTip(
        platform::localized(upToDate ? QStringLiteral("STR_MENU_P_P_PROOF") : QStringLiteral("STR_MENU_P_P_NOT_PROOF")));
    setPagePaneButtonImages(m_linkageButton, m_linkageImageName, upToDate ? QStringLiteral("\u21BB") : QStringLiteral("!"));
    m_linkageButton->setAlternateImage(pagePaneImage(m_linkageImageName + QStringLiteral("_pus")));
}

void DockingPageView::setEnabledOfLinkageButtons(bool enabled)
{
    m_linkageButton->setEnabled(enabled);
    m_showWebPage->setEnabled(enabled);
}

void DockingPageView::clickLinkageButton()
{
    PalettesProofServices* proof = PalettesProofServices::instance();
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    if (!proof || !album)
        return;
    // A final 0 sets the album's flag; a value other than 0 and 1 ends the linkage and leaves the
    // flag as it was.
    int result = proof->linkageOfProofBook(album);
    while (result == 1) // the user fixed the settings: the linkage starts over
        result = proof->linkageOfProofBook(album);
    if (result == 0)
        album->setEditFlagOfProofSystem(true);
}

void DockingPageView::clickShowWebPageButton()
{
    PalettesProofServices* proof = PalettesProofServices::instance();
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    if (!proof || !album)
        return;
    // The result is carried through both loops. A 1 links the book until the answer is no longer
    // 1; a 3, whether from the first call or from the linkage, then asks for the web page again as
    // long as 3 comes back.
    int result = proof->showWebPage(album);
    while (result == 1) // not linked yet: link the book first
        result = proof->linkageOfProofBook(album);
    while (result == 3)
        result = proof->showWebPage(album);
}

// ---- book changes ----

void DockingPageView::createAllPageImageMaking(const TKRAlbumObject::PageList* pages)
{
    m_grid->createAllPageImageMaking(pages);
}

void DockingPageView::createPageImageMaking(const TKRAlbumObject::PageRef& page)
{
    m_grid->createPageImageMaking(page);
}

// ---- tabs and notifications ----

void DockingPageView::observe(const QString& name, std::function<void(const platform::Notification&)> handler)
{
    // The guard is kept in m_tabObservers, and emptying that list is how the pane drops its
    // registrations.
    auto& center = platform::NotificationCenter::defaultCenter();
    m_tabObservers.push_back(platform::ObserverGuard(center, center.addObserver(name, nullptr, std::move(handler))));
}

void DockingPageView::addedTabView()
{
    DockingView::addedTabView();
    // Keeps a second call without a removal in between from registering the handlers twice.
    m_tabObservers.clear();
    // The handlers that hand work to the main thread hold this pointer instead of this: the pane
    // may be gone when the work runs, and self is then null.
    QPointer<DockingPageView> self(this);
    observe(canvas::kActiveDocumentWindow, [this](const platform::Notification& n) {
        activeDocumentWindowNotification(n.userInfo.value(platform::kNotificationObjectKey).toLongLong());
    });
    observe(palettes::kCloseDocumentViewNotification,
            [this](const platform::Notification&) { closeDocumentViewNotification(); });
    // These two may come from any thread; their work waits for the main thread's turn.
    observe(objects::kChangeProofEditFlagNotification, [self](const platform::Notification&) {
        platform::runOnMainThread(
            [self] {
                if (self)
                    self->setLinkageButton();
            },
            false);
    });
    observe(settings::kChangeValueFromOffice, [self](const platform::Notification&) {
        platform::runOnMainThread(
            [self] {
                if (self)
                    self->setProofBookBtnShowFlag();
            },
            false);
    });
    observe(book::kChangeValidityOfButton, [this](const platform::Notification& n) {
        setEnabledOfLinkageButtons(n.userInfo.value(QStringLiteral("changeFlag")).toBool());
    });
}

void DockingPageView::removedTabView()
{
    DockingView::removedTabView();
    m_tabObservers.clear();
}

void DockingPageView::activeDocumentWindowNotification(qint64 page)
{
    // The active page replaces the whole selection, even one of several pages. The items' states
    // are set from the new list before the repaint.
    m_grid->setSelIndexArrayPtr({page});
    m_grid->setSelectState();
    m_grid->update();
}

void DockingPageView::closeDocumentViewNotification()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    // The selection stays while there is a current album and an active page; index 0 counts, being
    // the first page. Otherwise no page is left to follow and the selection is emptied.
    if (shell && shell->currentDocumentAlbum() && shell->activePage() >= 0)
        return;
    m_grid->removeSelIndexes();
    m_grid->setSelectState();
    m_grid->update();
}
