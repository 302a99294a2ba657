#pragma once

#include "organizer/OrganizerAutolayoutServices.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class BaseThumbnailView;
class MouseArrowButton;
class QAction;
class MouseOverButton;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class TKROrgImageInfoViewController;
class TKROrgPageViewController;
class TKROrgSplitView;
class TKROrgThumbnailItem;
class TKROrgThumbnailViewController;
class TKROrganizerData;

// The banner above the organizer's panes that names the book's product.
class TKROrgImageView : public QWidget {
public:
    explicit TKROrgImageView(QWidget* parent = nullptr);
    void updateAlbumInfo(const QString& text);
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The plate: its two ends at their own size, the middle stretched between.
    void paintEvent(QPaintEvent* event) override;

private:
    static QImage bannerImage(const char* name);
    QLabel* m_bookTypeText = nullptr;
};

// The organizer window: the image information pane beside the photo list on
// top, the page strip over the automatic layout pane below, page arrows beside
// the strip and the layout pane, and a bottom bar with the next and cancel
// buttons. It switches between two-stage display (no layout pane) and
// three-stage display, and saves and restores its layout in the settings
// store. Stored "x" and "y" are y-up screen coordinates.
//
// Its life with a book: the first showWindow loads the book into the panes;
// Next stores the photos in the book and closes; Cancel and the close box ask
// about unsaved changes first. However it closes, it posts "OrgCloseOrgWindow"
// with "retCode" (1: the book takes the organizer's photos) while the close is
// under way; whoever lets the window go then must delete it later
// (isClosing()). Main thread only.
class TKROrgWindowController : public QMainWindow {
public:
    using OrganizerDataList = QList<std::shared_ptr<TKROrganizerData>>;
    using OrgItemList = QList<std::shared_ptr<TKROrgThumbnailItem>>;

    static constexpr int kMinimumWidth = 960;
    static constexpr int kMinimumHeight = 640;
    static constexpr double kThreeStageDivider = 450;

    explicit TKROrgWindowController(QWidget* parent = nullptr);
    ~TKROrgWindowController() override;

    // "%1 %2 %3" of the product's type, size and page values that are set,
    // filled up with empty texts.
    static QString bannerText(const QVariantMap& bookAttributes);
    void updateBanner();

    void setDisplayThreeStage(bool threeStage);
    void setDisplayAutolayout(bool display);
    bool isDisplayAutolayout() const { return m_isDisplayAutolayout; }
    // The check box's action: switching the pane off warns first.
    void checkIsAutolayoutBtn();
    // Runs the option window unless the photo list is busy.
    void setOptionBtn();
    bool isCanOperateThumbnail() const;

    void setPositionOfArrowBtn();

    // The book the organizer works on.
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) { m_albumObj = album; }
    const std::shared_ptr<TKRAlbumObject>& albumObject() const { return m_albumObj; }
    // Shows the window; the first time it also loads the book (updateAlbumInfo).
    void showWindow();
    // The banner from the book's product; the photo list, the page strip and
    // the layout pane from the book, their edit marks cleared. Without a book
    // only the banner.
    void updateAlbumInfo();
    void setWindowInfoDic(const QVariantMap& info) { m_windowInfoDic = info; }
    const QVariantMap& windowInfoDic() const { return m_windowInfoDic; }
    void setIsOtherAlbumOpen(bool open) { m_isOtherAlbumOpen = open; }
    bool isOtherAlbumOpen() const { return m_isOtherAlbumOpen; }
    void setIsOpenFileWithOrganizer(bool openFile) { m_isOpenFileWithOrganizer = openFile; }
    bool isOpenFileWithOrganizer() const { return m_isOpenFileWithOrganizer; }
    void setDisplayFolderBtn(bool disable);
    // The photo list or the page strip has unsaved changes (the layout pane is not asked).
    bool isEdited() const;
    // Clears the edit marks of the photo list, the strip and the layout pane.
    void cancelEdited();
    // Marks the strip and the layout pane edited (after a product change).
    void setEditedWithPageViewCtrl();
    // The photo list's records in list order, as the book keeps them
    // (QVariant of std::shared_ptr<TKROrganizerData>).
    QVariantList currentThumbnailInfo() const;
    // The strip's records, one list per page in book order.
    QList<OrganizerDataList> sortedOrganizerData() const;
    // The strip's photo items, one list per page.
    QList<OrgItemList> orgAllPageThumbArray() const;
    // The layout pane builds pages from a template; NO without a pane.
    bool isOpenTemplateFlag() const;

    // 1 once the photos were stored in the book, else 0.
    int retCode() const { return m_retCode; }
    // The next button: the missing-photo check, the layout pane's
    // confirmation, then the photos go into the book and the window closes.
    void finishOrganizer();
    // The cancel button: asks about unsaved changes (storing the photos on
    // Yes) or, with the layout pane shown, for confirmation; then closes.
    void openAutolayout();
    // The close box's question; NO keeps the window open.
    bool windowShouldClose();
    // Closes without asking windowShouldClose (as the shell does).
    void closeWithoutAsking();
    // YES while the window is closing: "OrgCloseOrgWindow" is being handled.
    bool isClosing() const { return m_isClosing; }
    // Brings the collaboration's photos in: threeStage is the display,
    // isOpenFile whether the book was opened from a file.
    void collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>& album, bool threeStage, bool isOpenFile);

    // Applies a stored layout (the "OrganizerInfo" dictionary); missing values,
    // and values that are no numbers, are left out.
    void setOrganizerDictionary(const QVariant& stored);
    // Stores the layout in the settings store.
    void saveOrganizerLayout() const;
    // The window frame with y up from the bottom of the primary screen.
    QRectF yUpFrame() const;

    // The divider position the window allows.
    double constrainSplitPosition(const TKROrgSplitView& split, double proposed) const;

    TKROrgSplitView* verticalSplitView() const { return m_verticalSplitView; }
    TKROrgSplitView* horizontalSplitView() const { return m_horizontalSplitView; }
    TKROrgSplitView* autolayoutHorizontalSplitView() const { return m_autolayoutHorizontalSplitView; }
    TKROrgPageViewController* pageViewController() const { return m_pageViewCtrl.get(); }
    TKROrgThumbnailViewController* thumbViewController() const { return m_thumbViewCtrl.get(); }
    TKROrgImageInfoViewController* imageInfoController() const { return m_imageInfoCtrl; }
    OrganizerAutolayoutServices::LayoutPane* autolayoutPageViewController() const { return m_autolayoutPageViewCtrl.get(); }
    QWidget* pageView() const { return m_pageView; }
    QWidget* autolayoutPageView() const { return m_autolayoutPageView; }
    MouseArrowButton* midThumbLeftBtn() const { return m_midThumbLeftBtn; }
    MouseArrowButton* midThumbRightBtn() const { return m_midThumbRightBtn; }
    MouseArrowButton* lowThumbLeftBtn() const { return m_lowThumbLeftBtn; }
    MouseArrowButton* lowThumbRightBtn() const { return m_lowThumbRightBtn; }
    QCheckBox* isAutolayoutButton() const { return m_isAutolayoutButton; }
    MouseOverButton* setOptionButton() const { return m_setOptionButton; }
    MouseOverButton* bookchangeButton() const { return m_bookchangeButton; }
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* cancelButton() const { return m_autolayoutButton; }
    // The window menu's four view-mode items, in mode order.
    const QList<QAction*>& viewModeActions() const { return m_viewModeActions; }
    // Checks the item of the photo list's current mode.
    void validateViewModeItems();

    // The window's own menu row, its menus found by tag: 0 application, 1 File,
    // 2 Edit, 4 Tool, 5 Window, 6 Help. The items of the application, File and
    // Help menus are the application's commands: they stay disabled until the
    // shell gives them their actions. None for another tag.
    QMenu* orgMenu(int tag) const;
    // An item by its menu's tag and its own; none when there is no such item.
    QAction* orgMenuItem(int menuTag, int itemTag) const;
    // -1 for an item the window did not make.
    static int orgMenuItemTag(const QAction* item);
    // Edit: Delete and Select All act on the photo grid that has the focus;
    // the other edit commands have nothing to act on here.
    void validateEditItems();
    BaseThumbnailView* focusedPhotoGrid() const;
    // The product change is offered only in three-stage display, not for a
    // template carried on into the organizer, with a book and no modal window.
    bool validateConvertBookType() const;
    // Runs the product change; the flag is set while it runs. Refused while an
    // allocated photo is missing; the layout pane's captions go first.
    void setConvertBookTypeHandler(std::function<void()> handler) { m_convertBookTypeHandler = std::move(handler); }
    void convertBookType();
    bool isConvertTypeFlag() const { return m_isConvertBookType; }
    TKROrgImageView* bookchangeImageView() const { return m_bookchangeImageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The photos go into the book: its list, each shown page's records, and
    // cache paths for records without one.
    void storeOrganizerPhotos();
    // NO, after its alert naming the first missing file, when an allocated
    // photo's file has gone or is a folder.
    bool checkAllocatedPhotos() const;
    // The unsaved-changes question: 0 store, 1 do not store, 2 keep the window open.
    int askCloseWithEdited() const;
    // The layout pane's confirmation before a cancel: YES to go on.
    bool confirmCancelWithLayoutPane() const;
    // Every close: layout stored, collaboration list kept, the template flag
    // cleared, "OrgCloseOrgWindow" posted.
    void windowWillClose();
    void createOrganizerDataNotification();
    void replacePageNotification(const platform::Notification& notification);
    void layoutContent();
    void makeMenus();
    void makeWindowMenu(QMenu* windowMenu);
    void makeEditMenu(QMenu* editMenu);
    void splitViewDidResizeSubviews(TKROrgSplitView* split);

    // The information pane is its holder's child; the other panes sit in
    // their holders but are this window's own, so that they end before it.
    TKROrgImageInfoViewController* m_imageInfoCtrl = nullptr;
    std::unique_ptr<TKROrgPageViewController> m_pageViewCtrl;
    std::unique_ptr<OrganizerAutolayoutServices::LayoutPane> m_autolayoutPageViewCtrl;
    std::unique_ptr<TKROrgThumbnailViewController> m_thumbViewCtrl;
    QWidget* m_imageInfoView = nullptr;
    QWidget* m_pageView = nullptr;
    QWidget* m_autolayoutPageView = nullptr;
    QWidget* m_thumbView = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_autolayoutButton = nullptr;
    QCheckBox* m_isAutolayoutButton = nullptr;
    TKROrgImageView* m_bookchangeImageView = nullptr;
    MouseOverButton* m_bookchangeButton = nullptr;
    MouseOverButton* m_setOptionButton = nullptr;
    TKROrgSplitView* m_verticalSplitView = nullptr;
    TKROrgSplitView* m_horizontalSplitView = nullptr;
    TKROrgSplitView* m_autolayoutHorizontalSplitView = nullptr;
    MouseArrowButton* m_midThumbLeftBtn = nullptr;
    MouseArrowButton* m_midThumbRightBtn = nullptr;
    MouseArrowButton* m_lowThumbLeftBtn = nullptr;
    MouseArrowButton* m_lowThumbRightBtn = nullptr;
    QList<QAction*> m_viewModeActions;
    QMenu* m_orgMenus[7] = {};
    std::function<void()> m_convertBookTypeHandler;
    bool m_isConvertBookType = false;
    std::shared_ptr<TKRAlbumObject> m_albumObj;
    QVariantMap m_windowInfoDic;
    bool m_isOtherAlbumOpen = false;
    bool m_isOpenFileWithOrganizer = false;
    bool m_isDisplayAutolayout = false;
    bool m_isEqualizing = false;
    bool m_isLoaded = false;
    int m_retCode = 0;
    bool m_closeWithoutAsking = false;
    bool m_isClosing = false;
    std::vector<platform::ObserverGuard> m_observers;
};
