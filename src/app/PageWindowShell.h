#pragma once

#include "app/services/AppDocumentServices.h"
#include "canvas/CanvasShellServices.h"
#include "model/book/BookShellServices.h"
#include "platform/NotificationCenter.h"

class QWidget;

namespace app {

// What the canvas, the book and the application delegate ask of the book's
// page windows, answered by the document of the open book. It also turns
// "OpenPage" requests into page windows, and runs the book's message window
// and file panels. Page windows are the windows whose class is
// TKRWindow; the main window is the one TKRWindow's rule names.
class PageWindowShell : public CanvasShellServices, public AppDocumentServices, public BookShellServices {
public:
    PageWindowShell();

    void decideToolButtonsEnabled() override;
    void decideAlignButtonsEnabled() override;
    bool isMainWindowPageWindow() const override;
    TKRDocumentView* documentViewWithPage(qint64 pageIndex) const override;
    std::shared_ptr<TKRAlbumObject> currentAlbum() const override;
    void selectPage(qint64 pageNumber) override;
    void nextTab(const TKRDocumentView* view) override;
    void previousTab(const TKRDocumentView* view) override;
    qint64 winContNo(const TKRDocumentView* view) const override;
    qint64 activeTabIndex(const TKRDocumentView* view) const override;
    void linkImageList() override;

    void setHideAllWindowControllers(bool hide) override;

    // The book's file panels, over the open book.
    std::optional<QString> openPanel(int kind, const QString& folderPath) override;
    std::optional<QString> savePanel(int kind, const QString& defaultFileName,
                                     const QStringList& fileNameArray) override;
    std::optional<SaveChoice> savePanelOfPageMulti(const QStringList& pageFileNames) override;
    std::optional<SaveChoice> savePanelOfSelectSaveType(int kind, const QString& defaultFileName,
                                                        const QStringList& fileNameArray) override;
    bool runMessageWindow(const QString& messageText, const QString& checkBoxText) override;
    bool isOpendWindowControllersWithPage(qint64 pageIndex) const override;
    void makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page) override;
    void closeWindowControllersWithPage(qint64 pageIndex) override;
    void updateWindowControllers() override;

    // Shows each listed page of the open book ("OpenPage", object: page numbers).
    static void openPages(const QVariantList& pages);

    static bool isPageWindow(const QWidget* window);

private:
    platform::ObserverGuard m_openPage;
};

} // namespace app
