#pragma once

#include "palettes/DockingView.h"

#include <functional>
#include <vector>

class DockingPageThumbnailView;
class MouseOverButton;
class QAction;

// The pane of the page palette (tab type 3): the page grid under a toolbar
// with two proof-server buttons (link the whole book, open its proof web page)
// and the size button. Its menu offers the grid's page commands for the grid's
// selection; the proof-server buttons stand in for the grid's page-linkage
// item and are shown only when the user's office works with the proof server.
// The grid's selection follows the active page window.
class DockingPageView : public DockingView {
    Q_OBJECT
public:
    explicit DockingPageView(QWidget* parent = nullptr);
    ~DockingPageView() override;

    DockingPageThumbnailView* pageThumbnailView() const { return m_grid; }

    // ---- pane base ----
    void setToolBarFrame() override;
    void adjustThumbnaiView() override;
    void showMenu() override;
    void addedTabView() override;
    void removedTabView() override;
    void createAllPageImageMaking(const TKRAlbumObject::PageList* pages) override;
    void createPageImageMaking(const TKRAlbumObject::PageRef& page) override;

    // ---- menu ----
    // Sets the pane menu's enabling for the grid's selection as showMenu() shows it.
    void updateMenuStates();
    // The menu item with the title key, sub-menu items included; none without.
    void openPage();

    // ---- proof server ----
    // Shows both proof-server buttons exactly when the office links to the server.
    void setProofBookBtnShowFlag();
    bool isProofBookBtn() const { return m_isProofBookBtn; }
    // The linkage button's look: up to date, or the caution images.
    void setLinkageButton();
    void setEnabledOfLinkageButtons(bool enabled);
    void clickLinkageButton();
    void clickShowWebPageButton();
    MouseOverButton* linkageButton() const { return m_linkageButton; }
    MouseOverButton* showWebPageButton() const { return m_showWebPage; }
    // The image name the linkage button shows now.
    QString linkageImageName() const { return m_linkageImageName; }

    // ---- notification handlers ----
    void activeDocumentWindowNotification(qint64 page);
    void closeDocumentViewNotification();

private:
    void makeMenu();
    void observe(const QString& name, std::function<void(const platform::Notification&)> handler);

    DockingPageThumbnailView* m_grid = nullptr;
    MouseOverButton* m_linkageButton = nullptr;
    MouseOverButton* m_showWebPage = nullptr;
    bool m_isProofBookBtn = false;
    QString m_linkageImageName;
    std::vector<platform::ObserverGuard> m_tabObservers;
};
