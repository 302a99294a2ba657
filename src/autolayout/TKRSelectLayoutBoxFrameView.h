#pragma once

#include "palettes/DockingThumbnailView.h"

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
class TKRSelectLayoutBoxFrameView : public QWidget, public DockingGridOwner {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 190;
    static constexpr int kWidthStatusLabel = 190;
    static constexpr int kArrowHeight = 10;

    explicit TKRSelectLayoutBoxFrameView(QWidget* parent = nullptr);
    ~TKRSelectLayoutBoxFrameView() override;

    // Resets the view for a new opening of the panel.
    void initWithFlag();

    // The book the strip previews the templates for.
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album);
    // Where the arrow's tip stands from the left edge; negative: no arrow.
    void setArrowPoint(double x);
    double arrowPoint() const { return m_arrowPoint; }

    // ---- category ----
    const QString& folderPath() const { return m_folderPath; }
    // Another folder than the listed one is listed in the strip.
    void setFolderPath(const QString& path);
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
    void hantenLeftRight();
    void hantenTopBottom();
    void interlock();
    void aspectRatio();
    void putInSquare();
    // The close button; the panel closes itself through this.
    void setEndButtonAction(std::function<void()> action) { m_endButtonAction = std::move(action); }
    void endButton();
    // Inverts the setting "Relocation" and hands it to every listed template.
    void reArrangeBox();
    // Posts "ApplyBoxNotification" for the selected templates.
    void apply();

    bool isHantenLeftRight() const { return m_isHantenLeftRight; }
    bool isHantenTopBottom() const { return m_isHantenTopBottom; }
    bool isInterLock() const { return m_isInterLock; }
    bool isAspectRatio() const { return m_isAspectRatio; }
    bool isPutInSquare() const { return m_isPutInSquare; }

    // ---- the strip's owner ----
    void waitTumbnail() override;
    void updateTumbnail() override;
    void horizonScrollUpdate() override;
    bool isHorizontalScrollerHidden() const override;
    double horizontalScrollerValue() const override;
    void scrollHorizontallyTo(double x) override;
    // The panel's scroller moved (a QAbstractSlider action).
    void horizontalScroll(int action);
    // Lays the strip out again, redraws it and updates the scroller.
    void adjustThumbnaiView();

    // ---- parts, for the panel and tests ----
    TKRSelectLayoutBoxThumbnailView* thumbnailView() const { return m_thumbnailView; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QScrollBar* scrollerHorizon() const { return m_scrollerHorizon; }
    QLabel* statusLabel() const { return m_statusLabel; }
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeNarrowBoxList();
    void createStatusBar();
    void placeControls();
    void setToolBarPos();
    // A switch's pictures: "_pus" while on and enabled, the plain ones otherwise.
    static void showSwitch(MouseOverButton* button, const QString& image, bool on);
    void showFilterSwitches();
    // A rectangle given with the origin at the bottom left, in Qt's coordinates.
    QRect flipped(int x, int y, int width, int height) const;

    double m_arrowPoint = -1;
    QComboBox* m_narrowBoxListPopUp = nullptr;
    QComboBox* m_layoutBoxListPopUp = nullptr;
    QComboBox* m_boxNumberListPopUp = nullptr;
    QScrollArea* m_scrollView = nullptr;
    TKRSelectLayoutBoxThumbnailView* m_thumbnailView = nullptr;
    MouseOverButton* m_cancelBoxButton = nullptr;
    MouseOverButton* m_hantenLeftRightButton = nullptr;
    MouseOverButton* m_hantenTopBottomButton = nullptr;
    MouseOverButton* m_interlockButton = nullptr;
    MouseOverButton* m_aspectRatioButton = nullptr;
    MouseOverButton* m_putInSquareButton = nullptr;
    MouseOverButton* m_endButton = nullptr;
    QScrollBar* m_scrollerHorizon = nullptr;
    int m_widthStatusLabel = kWidthStatusLabel;
    QLabel* m_statusLabel = nullptr;
    QString m_folderPath;
    QStringList m_narrowBoxList;
    int m_narrowBoxSelectIndex = -1;
    QVariantList m_layoutBoxList;
    int m_nBoxIndex = 0;
    bool m_isHantenLeftRight = false;
    bool m_isHantenTopBottom = false;
    bool m_isInterLock = false;
    bool m_isAspectRatio = false;
    bool m_isPutInSquare = false;
    std::function<void()> m_endButtonAction;
};
