/*
 * Joins the palettes and the shell in both directions. Layout, tab and folder calls from the
 * application go to the palette manager, while questions from the palettes go to the delegate, the
 * open/save panels or the document. No palette state is kept here apart from the manager itself.
 * The document is looked up anew for each question, because it may not exist yet, and each answer
 * has a value for that case.
 */
#include "app/windows/DockingPalettes.h"

#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"

#include <algorithm>

// Makes the manager at once, so the forwarding methods below can use it without a null check. The
// delegate is only stored, not called.
DockingPalettes::DockingPalettes(TKRAppllicationDelegate& delegate)
    : m_delegate(delegate)
    , m_manager(std::make_unique<DockingManager>())
{
}

DockingPalettes::~DockingPalettes() = default;

QVariantMap DockingPalettes::getDockingWindowInfo() const { return m_manager->getDockingWindowInfo(); }

void DockingPalettes::setHideAllDockingWindow(bool hide) { m_manager->setHideAllDockingWindow(hide); }

QList<QRectF> DockingPalettes::getWndPosArray() const { return m_manager->getWndPosArray(); }

bool DockingPalettes::loadDockingWindow(const QVariantMap& dockingWindow)
{
    return m_manager->loadDockingWindow(dockingWindow);
}

void DockingPalettes::defaultData() { m_manager->defaultData(); }

void DockingPalettes::prepareAppResignActive() { m_manager->prepareAppResignActive(); }

void DockingPalettes::prepareAppBecomeActive() { m_manager->prepareAppBecomeActive(); }

void DockingPalettes::displayTab(int tabType, const QString& path, int folderIndex)
{
    m_manager->displayTab(tabType, path, folderIndex);
}

void DockingPalettes::closeTab(int tabType, const QString& path) { m_manager->closeTab(tabType, path); }

bool DockingPalettes::isVisibleTab(int tabType, const QString& path) const
{
    return m_manager->isVisibleTab(tabType, path);
}

void DockingPalettes::paletteFix() { m_manager->paletteFix(); }

QStringList DockingPalettes::folderPathList() const { return m_manager->folderPathList(); }

void DockingPalettes::setHideFolderTab(bool hide) { m_manager->setHideFolderTab(hide); }

void DockingPalettes::closeAndOpenAtFolderTab(const QStringList& paths) { m_manager->closeAndOpenAtFolderTab(paths); }

void DockingPalettes::updateFolderTab() { m_manager->updateFolderTab(); }

void DockingPalettes::returnDockingWindow() { m_manager->returnDockingWindow(); }

void DockingPalettes::initDockingWindow() { m_manager->initDockingWindow(); }

// The rule is shared with the open and save panels, so a path is judged alike in a palette and in
// a panel.
bool DockingPalettes::isEnableChild(const QString& path) const { return app::OpenSavePanels::isEnableChild(path); }

void DockingPalettes::runTwoStageOrganizerMode() { m_delegate.runTwoStageOrganizerMode(); }

std::shared_ptr<TKRAlbumObject> DockingPalettes::getAlbumObject() const { return m_delegate.getAlbumObject(); }

// An existing document decides alone: its album is returned as it is, and the delegate is asked
// only when there is no document.
std::shared_ptr<TKRAlbumObject> DockingPalettes::currentDocumentAlbum() const
{
    // The document is not made here: without one the delegate's book is the same.
    if (const TKRDocument* document = TKRDocument::existingDocument())
        return document->albumObject();
    return m_delegate.getAlbumObject();
}

// Gives -1 when there is no document, so callers must check before using the result as an index.
// The document's page number is narrowed to int.
int DockingPalettes::activePage() const
{
    const TKRDocument* document = TKRDocument::existingDocument();
    return document ? int(document->activePage()) : -1;
}

// True as soon as one of the pages has an open window; false for an empty list or without a
// document.
bool DockingPalettes::isOpendWindowControllersWithPage(const QList<qint64>& pages) const
{
    const TKRDocument* document = TKRDocument::existingDocument();
    return document && std::any_of(pages.cbegin(), pages.cend(), [document](qint64 page) {
               return document->isOpendWindowControllersWithPage(page);
           });
}

void DockingPalettes::setCursor(int type) { m_delegate.setCursor(type); }

QVariantMap DockingPalettes::makeInitialWindowInfo(const QVariantMap& systemSettings) const
{
    return m_delegate.makeInitialWindowInfo(systemSettings);
}
