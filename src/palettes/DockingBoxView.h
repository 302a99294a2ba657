#pragma once

#include "foundation/ui/BaseThumbnailView.h"
#include "palettes/DockingView.h"

#include <QVariantMap>

class DockingBoxThumbnailView;
class MouseOverButton;
class QAction;
class QComboBox;

// The pane of the layout-box palette (tab type 0): its grid shows the
// templates of the chosen category that fit the active page and pass the
// palette's filter. Beside the pane base it has the box-count pop-up, the three
// filter switches (interlock with the organizer's photos, with the aspect
// ratios, include squares), the left-right and top-bottom mirrors of the
// previews, relocation, favourites, cancelling the page's layout boxes and
// rebuilding the template list. The switches live in the settings store
// (category "Box"); the mirrors and the box count only in the pane.
class DockingBoxView : public DockingView {
    Q_OBJECT
public:
    explicit DockingBoxView(QWidget* parent = nullptr);
    ~DockingBoxView() override;

    DockingBoxThumbnailView* boxThumbnailView() const { return m_grid; }

    // ---- pane base ----
    // The root ("all"), the favourites, then the root's sub-folders.
    void makeCategory() override;
    void setToolBarFrame() override;
    void adjustThumbnaiView() override;
    void showMenu() override;
    void addedTabView() override;
    void removedTabView() override;
    // "%ld of %ld" style: all templates of the category, then those shown.
    void updateTumbnail() override;
    void makeSelectBoxNumber() override;
    int boxNumber() const override;
    void setActivePageNum(int page, int boxNumber) override;

    // ---- actions ----
    void reArrangeBox();
    void addToFavorites();
    void interlockOrganizer();
    void aspectRatio();
    void putInSquare();
    void hantenLeftRight();
    void hantenTopBottom();
    void cancelBox();
    void rebuildCacheOfBoxData();
    // Posts "ApplyBoxNotification" with one dictionary per selected template.
    void apply();
    // The same for any sender and list of templates; nothing for an empty list.
    static void postApplyBox(const void* sender, const BaseThumbnailView::ItemList& selected, bool reverseLR,
                             bool reverseTB);
    // The setting "Relocation": the stored choice, else the system settings'
    // "BOX"/"AUTORELOCATION" (on when missing), written back.
    static void initRelocationSetting();
    void selectBoxNumber(int index);

    // ---- notification handlers ----
    void activeDocumentWindowNotification(int page);
    void closeDocumentViewNotification();
    void handleChangeSelectedObj();
    void handleOrgTabChangeThumbnailObj();
    void handleChangeValueFromOption(const QVariantMap& userInfo);
    void reloadBoxDataNotification();

    // ---- state, for the window and tests ----
    // Sets the pane menu's enabled and ticked states as showMenu() shows them.
    void updateMenuStates();
    QComboBox* boxNumberListPopUp() const { return m_boxNumberListPopUp; }
    MouseOverButton* cancelButton() const { return m_cancelButton; }
    MouseOverButton* hantenLeftRightButton() const { return m_hantenLeftRightButton; }
    MouseOverButton* hantenTopBottomButton() const { return m_hantenTopBottomButton; }
    MouseOverButton* interlockOrganizerButton() const { return m_interlockOrganizerButton; }
    MouseOverButton* aspectRatioButton() const { return m_aspectRatioButton; }
    MouseOverButton* putInSquareButton() const { return m_putInSquareButton; }
    bool isHantenLeftRight() const { return m_isHantenLeftRight; }
    bool isHantenTopBottom() const { return m_isHantenTopBottom; }

private:
    void makeMenu();
    // The button's images for the state of its setting (the "_pus" variant while on).
    static void setFilterButtonImages(MouseOverButton* button, const QString& image, bool on);
    // The three filter buttons from their settings; squares only without the aspect interlock.
    void showFilterButtonStates();
    void refilter();
    void observe(const QString& name, std::function<void(const platform::Notification&)> handler);

    DockingBoxThumbnailView* m_grid = nullptr;
    QComboBox* m_boxNumberListPopUp = nullptr;
    MouseOverButton* m_hantenLeftRightButton = nullptr;
    MouseOverButton* m_hantenTopBottomButton = nullptr;
    MouseOverButton* m_cancelButton = nullptr;
    MouseOverButton* m_interlockOrganizerButton = nullptr;
    MouseOverButton* m_aspectRatioButton = nullptr;
    MouseOverButton* m_putInSquareButton = nullptr;
    qint64 m_nBoxIndex = 0;
    bool m_isHantenLeftRight = false;
    bool m_isHantenTopBottom = false;
    QMenu* m_categoryMenu = nullptr;
    std::vector<platform::ObserverGuard> m_tabObservers;
};
