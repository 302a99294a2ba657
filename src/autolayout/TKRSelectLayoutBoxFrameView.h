#pragma once

#include "autolayout/TKRLayoutBoxChooserFrame.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class MouseOverButton;
class QComboBox;
class QLabel;
class QScrollArea;
class QScrollBar;
class TKRAlbumObject;
class TKRPageObject;
class TKRSelectLayoutBoxThumbnailView;

// The content of the layout-box chooser panel: its menus (category, box area
// of the page, box count), its switches (mirrors, and with the setting
// "SelectBoxType" interlock with the page's photos, aspect ratio, put in
// square), the remove-layout and close buttons, the template strip in its
// scroll view with the panel's own scroller, the status line, and the arrow
// pointing down at the page.
//
// Drawn with the origin at the bottom left as the design gives its numbers;
// Qt's top-left coordinates are used only where children are placed and
// painted. Main thread.
//
// Posts (sender: the view): "deletedBoxThumbnail" from the remove-layout
// button, "ApplyBoxNotification" from apply().
class TKRSelectLayoutBoxFrameView : public TKRLayoutBoxChooserFrame {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 190;

    explicit TKRSelectLayoutBoxFrameView(QWidget* parent = nullptr);
    ~TKRSelectLayoutBoxFrameView() override;

    // Resets the view for a new opening of the panel.
    void initWithFlag();

    // The book the strip previews the templates for.
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album);

    // ---- category ----
    void selectNarrowBoxList(int index);
    void setNarrowBoxList(int index);
    int narrowBoxSelectIndex() const { return m_narrowBoxSelectIndex; }
    const QStringList& narrowBoxList() const { return m_narrowBoxList; }

    // ---- box area ----
    // The page's box areas into the menu; the first handed to the strip.
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page);
    void selectLayoutBoxList(int index);
    void setLayoutBoxList(int index);
    // The box area chosen in the menu; empty for none.
    QVariantMap getSelectBoxAreaDict() const;

    // ---- box count ----
    // Only while "SelectBoxType" is off.
    void makeSelectBoxNumber();
    void selectBoxNumber(int index);
    void setSelectBoxNum(int index);
    int nBoxIndex() const { return m_nBoxIndex; }

    // ---- buttons ----
    void cancelBox();
    void interlock();
    void aspectRatio();
    void putInSquare();
    // The close button; the panel closes itself through this.
    void setEndButtonAction(std::function<void()> action) { m_endButtonAction = std::move(action); }
    void endButton();
    // Posts "ApplyBoxNotification" for the selected templates.
    void apply();

    bool isInterLock() const { return m_isInterLock; }
    bool isAspectRatio() const { return m_isAspectRatio; }
    bool isPutInSquare() const { return m_isPutInSquare; }

    // Lays the strip out again, redraws it and updates the scroller.
    void adjustThumbnaiView();

    // ---- parts, for the panel and tests ----
    TKRSelectLayoutBoxThumbnailView* thumbnailView() const { return m_thumbnailView; }
    QComboBox* narrowBoxListPopUp() const { return m_narrowBoxListPopUp; }
    QComboBox* layoutBoxListPopUp() const { return m_layoutBoxListPopUp; }
    QComboBox* boxNumberListPopUp() const { return m_boxNumberListPopUp; }
    MouseOverButton* cancelBoxButton() const { return m_cancelBoxButton; }
    MouseOverButton* hantenLeftRightButton() const { return m_hantenLeftRightButton; }
    MouseOverButton* hantenTopBottomButton() const { return m_hantenTopBottomButton; }
    MouseOverButton* interlockButton() const { return m_interlockButton; }
    MouseOverButton* aspectRatioButton() const { return m_aspectRatioButton; }
    MouseOverButton* putInSquareButton() const { return m_putInSquareButton; }
    MouseOverButton* endButtonControl() const { return m_endButton; }

    // ---- what the organizer's chooser panel draws and builds alike ----
    static MouseOverButton* makeChooserButton(QWidget* parent, const QString& image, const QString& toolTipKey,
                                              const QString& title);
    static QComboBox* makeChooserPopUp(QWidget* parent, int width, const QString& toolTipKey);
    // A switch's pictures: "_pus" while on, the plain ones otherwise.
    static void showSwitch(MouseOverButton* button, const QString& image, bool on);
    // The box root (every template), the favourites, then the root's folders
    // sorted by name; the autofit folder last when its title is given.
    static QStringList fillCategoryMenu(QComboBox* popUp, const QString& originalTitle, const QString& favoriteTitle,
                                        const QString& autofitTitle = QString());
    // The title for any number, then 1 up to the settings' "MAX_COUNT".
    static void fillBoxCountMenu(QComboBox* popUp, const QString& anyNumberTitle);

private:
    void makeNarrowBoxList();
    void placeControls();
    void setToolBarPos();
    void showFilterSwitches();
    // A rectangle given with the origin at the bottom left, in Qt's coordinates.
    QRect flipped(int x, int y, int width, int height) const;

    QComboBox* m_narrowBoxListPopUp = nullptr;
    QComboBox* m_layoutBoxListPopUp = nullptr;
    QComboBox* m_boxNumberListPopUp = nullptr;
    TKRSelectLayoutBoxThumbnailView* m_thumbnailView = nullptr;
    MouseOverButton* m_cancelBoxButton = nullptr;
    MouseOverButton* m_interlockButton = nullptr;
    MouseOverButton* m_aspectRatioButton = nullptr;
    MouseOverButton* m_putInSquareButton = nullptr;
    MouseOverButton* m_endButton = nullptr;
    QStringList m_narrowBoxList;
    int m_narrowBoxSelectIndex = -1;
    QVariantList m_layoutBoxList;
    int m_nBoxIndex = 0;
    bool m_isInterLock = false;
    bool m_isAspectRatio = false;
    bool m_isPutInSquare = false;
    std::function<void()> m_endButtonAction;
};
