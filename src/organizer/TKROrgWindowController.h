#pragma once

#include "organizer/OrganizerAutolayoutServices.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QVariantMap>

#include <functional>
#include <memory>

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
class TKROrgThumbnailViewController;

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
class TKROrgWindowController : public QMainWindow {
public:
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
    // The banner from the book's product, and the page strip from the book.
    void updateAlbumInfo();
    void setWindowInfoDic(const QVariantMap& info) { m_windowInfoDic = info; }
    const QVariantMap& windowInfoDic() const { return m_windowInfoDic; }
    void setIsOtherAlbumOpen(bool open) { m_isOtherAlbumOpen = open; }
    bool isOtherAlbumOpen() const { return m_isOtherAlbumOpen; }
    void setIsOpenFileWithOrganizer(bool openFile) { m_isOpenFileWithOrganizer = openFile; }
    bool isOpenFileWithOrganizer() const { return m_isOpenFileWithOrganizer; }
    void setDisplayFolderBtn(bool disable);
    bool isEdited() const;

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
    TKROrgPageViewController* pageViewController() const { return m_pageViewCtrl; }
    TKROrgThumbnailViewController* thumbViewController() const { return m_thumbViewCtrl; }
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
    // Runs the product change; the flag is set while it runs.
    void setConvertBookTypeHandler(std::function<void()> handler) { m_convertBookTypeHandler = std::move(handler); }
    void convertBookType();
    bool isConvertTypeFlag() const { return m_isConvertBookType; }
    TKROrgImageView* bookchangeImageView() const { return m_bookchangeImageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();
    void makeMenus();
    void makeWindowMenu(QMenu* windowMenu);
    void makeEditMenu(QMenu* editMenu);
    void splitViewDidResizeSubviews(TKROrgSplitView* split);

    TKROrgImageInfoViewController* m_imageInfoCtrl = nullptr;
    TKROrgPageViewController* m_pageViewCtrl = nullptr;
    std::unique_ptr<OrganizerAutolayoutServices::LayoutPane> m_autolayoutPageViewCtrl;
    TKROrgThumbnailViewController* m_thumbViewCtrl = nullptr;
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
};
