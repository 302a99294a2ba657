#pragma once

#include "autolayout/TKRAutolayoutLayoutSets.h"
#include "autolayout/TKRAutolayoutThumbnailViewController.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "platform/HookSlot.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MouseArrowButton;
class MouseOverButton;
class QAction;
class QMenu;
class QPushButton;
class TKRAlbumObject;
class TKRAutoLayoutBookSpecUtilty;
class TKRAutoLayoutThumbnailCache;
class TKRAutolayoutImageView;
class TKRAutolayoutPageViewController;
class TKRAutolayoutSplitView;
class TKROrgSplitView;

// Runs the autolayout window, the application's display mode 2: the photo
// pane beside the image information pane's place, over the page area with
// its page arrows; the book and layout-set banners with the option,
// layout-set and custom-save buttons; Next and Cancel in the bottom bar. It
// holds the book being laid out and what is needed to bring back the book
// that was open before, and ends with a finish (the book is taken over) or a
// cancel (the old book comes back), reported by
// "AutolayoutCloseAutolayoutWindow" ("retCode": 1 finished, 0 otherwise).
//
// The window's layout is stored in the "AutolayoutInfo" settings when it
// closes and read when it is made; "x" and "y" are y-up screen coordinates.
// Main thread.
class TKRAutolayoutWindowController : public QObject {
public:
    using AlbumRef = std::shared_ptr<TKRAlbumObject>;
    using RecordList = TKRAutolayoutThumbnailViewController::RecordList;

    // What later parts give the window: the image information pane for its
    // place beside the photos, and the photo pane's view of one photo
    // expanded. Either may be missing; the place then stays empty and the
    // photo pane offers its all-photos view only.
    struct Panes {
        std::function<QWidget*()> imageInfoPane;
        std::function<std::unique_ptr<TKRAutolayoutThumbnailModeView>()> expandModeView;
    };
    struct PanesHook : platform::HookSlot<PanesHook, Panes> {};

    static constexpr int kMinimumWidth = 960;
    static constexpr int kMinimumHeight = 640;

    TKRAutolayoutWindowController();
    // The window goes later (it may be closing), the panes with it.
    ~TKRAutolayoutWindowController() override;

    TKRAutolayoutWindow* window() const { return m_window; }
    void showWindow();
    // Closes the window without a question: the layout is stored and the
    // outcome posted. Nothing after the second time.
    void close();

    // ---- set-up by the delegate ----
    void setAlbumObject(const AlbumRef& album) { m_albumObj = album; }
    const AlbumRef& albumObject() const { return m_albumObj; }
    void setOldAlbumObject(const AlbumRef& album) { m_oldAlbum = album; }
    const AlbumRef& oldAlbumObject() const { return m_oldAlbum; }
    void setOldBookDict(const QVariantMap& bookDict) { m_oldBookDict = bookDict; }
    const QVariantMap& oldBookDict() const { return m_oldBookDict; }
    void setWindowInfoDic(const QVariantMap& windowInfo) { m_windowInfoDic = windowInfo; }
    const QVariantMap& windowInfoDic() const { return m_windowInfoDic; }
    void setIsOtherAlbumOpen(bool open) { m_isOtherAlbumOpen = open; }
    bool isOtherAlbumOpen() const { return m_isOtherAlbumOpen; }
    void setIsRestoreAlbum(bool restore) { m_isRestoreAlbum = restore; }
    bool isRestoreAlbum() const { return m_isRestoreAlbum; }
    void setConvertedPageCodeKey(const std::optional<QString>& code) { m_convertedPageCodeKey = code; }
    const std::optional<QString>& convertedPageCodeKey() const { return m_convertedPageCodeKey; }
    void setNewAutolayout(bool isNew) { m_newAutolayout = isNew; }
    bool isNewAutolayout() const { return m_newAutolayout; }
    void setOrganaizerFlag(bool fromOrganizer) { m_isOrganizer = fromOrganizer; }
    bool isOrganizer() const { return m_isOrganizer; }
    qint64 retCode() const { return m_retCode; }

    // The book banner from the product, then the book to both panes, their
    // edit marks cleared. Nothing without a book.
    void updateAlbumInfo();
    // The book banner with the page text of a page-count step.
    void updateAlbumInfoFromPageStr(const QString& stepCode);
    void setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes);
    // The organizer's pages: their photos to the page area's layouts and to the photo list.
    void setThumbnailsOfOrganizer(const QList<QList<TKRAutolayoutOrganizerPhoto>>& pages);
    void collaborateWithPirolex();
    // A template session: the option, layout-set and custom-save controls go.
    void setHiddenControl(bool hidden);
    bool isTemplate() const { return m_isTemplate; }

    RecordList currentThumbnailInfo() const;
    QString getSelectXmlPageSet() const;
    TKRAutolayoutPageViewController* pageViewController() const { return m_pageViewCtrl.get(); }
    TKRAutolayoutThumbnailViewController* thumbViewController() const { return m_thumbViewCtrl.get(); }
    TKRAutoLayoutThumbnailCache* thumbCacheManager() const { return m_thumbCacheManager.get(); }
    bool isEdited() const;
    void cancelEdited();
    void setEditedWithPageViewCtrl();
    bool isEditedBoxLayoutSet() const;
    bool isCanOperateThumbnail() const;
    void cancelOperateThumbnailItemThread();

    // ---- actions (each does nothing while the photo list is read) ----
    void finishAutolayout();
    void cancelAutolayout();
    void setOption();
    void thumbLeftBtn();
    void thumbRightBtn();
    void changeThumbnailView();
    void changeExpandView();
    // The close box: false keeps the window open.
    bool windowShouldClose();

    // ---- layout sets (TKRAutolayoutWindowController_layoutSets.cpp) ----
    // The sets offered for the open book; with apply the starting one is applied.
    void readLayoutSetDataXML(bool apply);
    void setLayoutSetData();
    void setPageViewOfLayoutSet(autolayout::LayoutSetRecord& set);
    void selectLayoutSet();
    void saveCustomLayout();
    bool isValidSaveNameString(const QString& name);
    bool writeLayoutSetDataXML(const QString& path, const QString& name);
    const QList<autolayout::LayoutSetRecord>& layoutSetArray() const { return m_layoutSetArray; }
    const QString& selectedPresetName() const { return m_selectedPresetName; }

    // ---- window layout ----
    // Applies the "AutolayoutInfo" dictionary; values that are no numbers count as missing.
    void setAutolayoutDictionary(const QVariant& stored);
    // The window frame, y up from the bottom of the primary screen.
    QRectF yUpFrame() const;
    double constrainSplitPosition(const TKROrgSplitView& split, double proposed) const;
    void setPositionOfArrowBtn();

    // ---- the menu row (TKRAutolayoutWindowController_menu.cpp) ----
    // Menus by tag: 0 application, 1 File, 2 Edit, 4 Tool, 5 Window, 6 Help.
    // The application, File and Help items are the application's commands:
    // disabled until the shell gives them their actions.
    QMenu* autolayoutMenu(int tag) const;
    QAction* autolayoutMenuItem(int menuTag, int itemTag) const;
    // -1 for an item the window did not make.
    static int autolayoutMenuItemTag(const QAction* item);
    // The command the item stands for ("showAbout:").
    static QString autolayoutMenuItemAction(const QAction* item);
    // The two view-mode items: ticked by the photo pane's mode, enabled when
    // no modal window runs and the photo list is settled.
    void validateViewModeItems();
    // The Edit items for the widget with the focus: a text field's editing,
    // the photo grid's delete and select all; nothing else.
    void validateEditItems();

    // ---- controls ----
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    MouseOverButton* setOptionButton() const { return m_setOptionButton; }
    MouseOverButton* layoutSetSelectButton() const { return m_layoutSetSelectButton; }
    MouseOverButton* customLayoutSaveButton() const { return m_customLayoutSaveButton; }
    TKRAutolayoutImageView* bookchangeImageView() const { return m_bookchangeImageView; }
    TKRAutolayoutImageView* layoutsetImageView() const { return m_layoutsetImageView; }
    TKRAutolayoutSplitView* verticalSplitView() const { return m_verticalSplitView; }
    TKRAutolayoutSplitView* horizontalSplitView() const { return m_horizontalSplitView; }
    MouseArrowButton* thumbLeftButton() const { return m_thumbLeftBtn; }
    MouseArrowButton* thumbRightButton() const { return m_thumbRightBtn; }
    // The image information pane's place.
    QWidget* imageInfoView() const { return m_imageInfoView; }

protected:
    // Lays the window's content out again when its size changed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void layoutContent();
    void observeNotifications();
    void windowWillClose();
    // The questions of a cancel; false when the user keeps the window.
    bool confirmCancel();
    void showAutolayoutLayoutSaveBoxMessage();
    void postThumbnailsToPages();
    void applyStoredDividers();
    void makeMenus();
    void makeEditMenu();
    void runEditCommand(int tag);

    QPointer<TKRAutolayoutWindow> m_window;
    QWidget* m_imageInfoView = nullptr;
    QWidget* m_imageInfoCtrl = nullptr;
    QWidget* m_pageView = nullptr;
    QWidget* m_thumbView = nullptr;
    // The photo and page panes sit in their holders in the window but are
    // this controller's own, so that they end before the window.
    std::unique_ptr<TKRAutolayoutPageViewController> m_pageViewCtrl;
    std::unique_ptr<TKRAutolayoutThumbnailViewController> m_thumbViewCtrl;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    TKRAutolayoutImageView* m_bookchangeImageView = nullptr;
    TKRAutolayoutImageView* m_layoutsetImageView = nullptr;
    MouseOverButton* m_setOptionButton = nullptr;
    MouseOverButton* m_layoutSetSelectButton = nullptr;
    MouseOverButton* m_customLayoutSaveButton = nullptr;
    TKRAutolayoutSplitView* m_verticalSplitView = nullptr;
    TKRAutolayoutSplitView* m_horizontalSplitView = nullptr;
    MouseArrowButton* m_thumbLeftBtn = nullptr;
    MouseArrowButton* m_thumbRightBtn = nullptr;
    QMenu* m_autolayoutMenus[7] = {};
    std::unique_ptr<TKRAutoLayoutBookSpecUtilty> m_bookSpecUtilty;
    std::unique_ptr<TKRAutoLayoutThumbnailCache> m_thumbCacheManager;

    qint64 m_retCode = 0;
    AlbumRef m_albumObj;
    AlbumRef m_oldAlbum;
    QVariantMap m_oldBookDict;
    QVariantMap m_windowInfoDic;
    bool m_isOtherAlbumOpen = false;
    bool m_isRestoreAlbum = false;
    bool m_newAutolayout = false;
    bool m_isOrganizer = false;
    bool m_isTemplate = false;
    bool m_isClosed = false;
    QList<autolayout::LayoutSetRecord> m_layoutSetArray;
    QString m_selectedPresetName;
    std::optional<QString> m_convertedPageCodeKey;
    // The stored divider positions, applied again once the window is shown
    // at its size.
    std::optional<double> m_storedVerticalDivider;
    std::optional<double> m_storedHorizontalDivider;
    std::vector<platform::ObserverGuard> m_observers;
};
