/*
 * Answers questions and commands about page windows by looking up the TKRDocument at the time of
 * each call and forwarding to it; no document is stored here. Where a method looks one up and
 * finds none, it does nothing or returns null, false or -1. Pages are also opened by notification:
 * the constructor registers an observer that passes the page list to openPages. The file panels
 * are built anew for each call over the shared application state and the album open at that
 * moment.
 */
#include "app/PageWindowShell.h"

#include "app/services/AppMenuServices.h"
#include "app/windows/MsgWindowController.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"

#include <QWidget>

namespace app {

PageWindowShell::PageWindowShell()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handler captures nothing, as openPages is static. The registration is held by the guard
    // member and so is tied to this shell's lifetime.
    m_openPage = platform::ObserverGuard(
        center, center.addObserver(book::kOpenPage, nullptr, [](const platform::Notification& n) {
            openPages(n.userInfo.value(platform::kNotificationObjectKey).toList());
        }));
}

void PageWindowShell::openPages(const QVariantList& pages)
{
    for (const QVariant& number : pages) {
        // The document is looked up again for each page, so the loop ends as soon as no book is
        // open.
        TKRDocument* document = TKRDocument::currentDocument();
        if (!document || !document->albumObject())
            return;
        bool ok = false;
        const qint64 page = number.toLongLong(&ok);
        // Page numbers count from 0: in a book of 20 pages, 0 to 19 are accepted. A -1, a 20 or a
        // value that is not a number is skipped, and the rest of the list still runs.
        if (!ok || page < 0 || page >= document->albumObject()->getPageCount())
            continue;
        document->makeWindowControllersWithPage(document->albumObject()->getPageObjectAtPage(page));
    }
}

void PageWindowShell::decideToolButtonsEnabled()
{
    TKRDocument::decideToolButtonsEnabled();
}

void PageWindowShell::decideAlignButtonsEnabled()
{
    TKRDocument::decideAlignButtonsEnabled();
}

bool PageWindowShell::isMainWindowPageWindow() const
{
    return isPageWindow(TKRWindow::mainWindow());
}

TKRDocumentView* PageWindowShell::documentViewWithPage(qint64 pageIndex) const
{
    const TKRDocument* document = TKRDocument::existingDocument();
    return document ? document->documentViewWithPage(pageIndex) : nullptr;
}

namespace {

// The page window whose tabs hold the canvas.
TKRWindowController* pageWindowShellControllerOf(const TKRDocumentView* view)
{
    // Finds the window by comparing the address of each page's canvas with the given one. A null
    // canvas, or one that no window holds, gives null.
    const TKRDocument* document = TKRDocument::existingDocument();
    if (!document || !view)
        return nullptr;
    for (TKRWindowController* controller : document->windowControllers())
        for (const qint64 page : controller->pageNumbers())
            if (controller->documentView(page) == view)
                return controller;
    return nullptr;
}

} // namespace

void PageWindowShell::nextTab(const TKRDocumentView* view)
{
    // The canvas plays no part in the choice: the document decides which window changes its tab.
    Q_UNUSED(view);
    if (TKRDocument* document = TKRDocument::currentDocument())
        document->nextTab();
}

void PageWindowShell::previousTab(const TKRDocumentView* view)
{
    Q_UNUSED(view);
    if (TKRDocument* document = TKRDocument::currentDocument())
        document->previousTab();
}

// Gives -1 when no page window holds the canvas.
qint64 PageWindowShell::winContNo(const TKRDocumentView* view) const
{
    const TKRWindowController* controller = pageWindowShellControllerOf(view);
    return controller ? controller->winContNo() : -1;
}

// The index is that of the active tab in the window holding the canvas, which may be a different
// tab from the canvas's own. It is -1 when no window holds it.
qint64 PageWindowShell::activeTabIndex(const TKRDocumentView* view) const
{
    const TKRWindowController* controller = pageWindowShellControllerOf(view);
    return controller ? controller->activeTabIndex() : -1;
}

void PageWindowShell::linkImageList()
{
    // Without a menu service instance the request is dropped.
    if (AppMenuServices* menus = AppMenuServices::instance())
        menus->linkImageList();
}

std::shared_ptr<TKRAlbumObject> PageWindowShell::currentAlbum() const
{
    return TKRDocument::environmentAlbum();
}

void PageWindowShell::selectPage(qint64 pageNumber)
{
    if (TKRDocument* document = TKRDocument::existingDocument())
        document->selectPage(pageNumber);
}

void PageWindowShell::setHideAllWindowControllers(bool hide)
{
    if (TKRDocument* document = TKRDocument::existingDocument())
        document->setHideAllWindowControllers(hide);
}

bool PageWindowShell::isOpendWindowControllersWithPage(qint64 pageIndex) const
{
    const TKRDocument* document = TKRDocument::existingDocument();
    return document && document->isOpendWindowControllersWithPage(pageIndex);
}

void PageWindowShell::makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page)
{
    if (TKRDocument* document = TKRDocument::currentDocument())
        document->makeWindowControllersWithPage(page);
}

void PageWindowShell::closeWindowControllersWithPage(qint64 pageIndex)
{
    if (TKRDocument* document = TKRDocument::existingDocument())
        document->closeWindowControllersWithPage(pageIndex);
}

void PageWindowShell::updateWindowControllers()
{
    if (TKRDocument* document = TKRDocument::existingDocument())
        document->updateWindowControllers();
}

bool PageWindowShell::isPageWindow(const QWidget* window)
{
    // The class test goes by name through Qt's meta-object, so it accepts subclasses of TKRWindow
    // as well, and renaming that class would break it without a compile error. Null and child
    // widgets give false.
    return window && window->isWindow() && window->inherits("TKRWindow");
}

bool PageWindowShell::runMessageWindow(const QString& messageText, const QString& checkBoxText)
{
    MsgWindowController window;
    window.setMessageText(messageText);
    window.setCheckBoxText(checkBoxText);
    // True needs both a result of 1 and the check box set. After any other result the box is not
    // read, so a tick in a dismissed window does not count.
    return window.exec() == 1 && window.checkboxButton();
}

} // namespace app

namespace app {

namespace {

// Returns a temporary that lives only for the one panel call, so a change of album between two
// calls is picked up.
OpenSavePanels panelsOverOpenBook()
{
    return OpenSavePanels(AppDelegateState::sharedInstance(), TKRDocument::environmentAlbum());
}

} // namespace

std::optional<QString> PageWindowShell::openPanel(int kind, const QString& folderPath)
{
    // Only the path of the choice is passed on. No choice stays nullopt, which callers can tell
    // apart from a path.
    const auto choice = panelsOverOpenBook().openPanel(kind, folderPath);
    if (!choice)
        return std::nullopt;
    return choice->selectPath;
}

std::optional<QString> PageWindowShell::savePanel(int kind, const QString& defaultFileName,
                                                  const QStringList& fileNameArray)
{
    return panelsOverOpenBook().savePanel(kind, defaultFileName, fileNameArray);
}

std::optional<PageWindowShell::SaveChoice> PageWindowShell::savePanelOfPageMulti(const QStringList& pageFileNames)
{
    return panelsOverOpenBook().savePanelOfPageMulti(pageFileNames);
}

std::optional<PageWindowShell::SaveChoice>
PageWindowShell::savePanelOfSelectSaveType(int kind, const QString& defaultFileName, const QStringList& fileNameArray)
{
    return panelsOverOpenBook().savePanelOfSelectSaveType(kind, defaultFileName, fileNameArray);
}

} // namespace app
