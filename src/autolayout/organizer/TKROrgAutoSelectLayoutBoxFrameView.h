#pragma once

#include "autolayout/TKRLayoutBoxChooserFrame.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class MouseArrowButton;
class MouseOverButton;
class QComboBox;
class QLabel;
class QTimer;
class TKRPageObject;

// The content of the organizer's layout-box chooser: its title, the category
// and box-count menus, the buttons (remove the page's boxes, mirror left and
// right, top and bottom, the exact and the ambiguous aspect-ratio rules, the
// square-box switch, the relocation switch, close), the list between two scroll arrows that scroll
// once a second while the mouse rests on them, the panel's own scroller, the
// status line and the arrow pointing down at the page. At most one of the
// three rule switches is on; the square switch is disabled while a ratio rule
// is.
//
// The template state the page area keeps between openings: {"categoryIndexKey":
// index in the category menu, "ratioButtonTypeKey": 0 no rule, 1 exact, 2
// ambiguous, 3 square boxes}.
//
// Posts (sender: the view): "OrgAutoDeletedBoxThumbnail" from the remove
// button. Observes "OrgAutoSelectMessageArea" (any sender): the box count goes
// back to any number. Main thread.
class TKROrgAutoSelectLayoutBoxFrameView : public TKRLayoutBoxChooserFrame {
public:
    static constexpr int kFrameHeight = 200;
    static inline const QString kCategoryIndexKey = QStringLiteral("categoryIndexKey");
    static inline const QString kRatioButtonTypeKey = QStringLiteral("ratioButtonTypeKey");
    static inline const QString kDeletedBoxThumbnail = QStringLiteral("OrgAutoDeletedBoxThumbnail");
    // How often the list scrolls while the mouse rests on an arrow.
    static constexpr int kScrollingIntervalMs = 1000;

    explicit TKROrgAutoSelectLayoutBoxFrameView(QWidget* parent = nullptr);
    ~TKROrgAutoSelectLayoutBoxFrameView() override;

    // What ends the modal run: code 1 after a pick or the removal, 0 to close.
    void setEndAction(std::function<void(int)> action) { m_endAction = std::move(action); }

    // The panel's frame: the right arrow goes to its right edge.
    void setTrackingArea(const QRect& frame);

    // ---- what the opener hands over ----
    void setBoxThumbnailDict(TKROrgAutoSelectLayoutBoxThumbnailView::CatalogueRef catalogue);
    void setActivePageNum(qint64 page, const TKROrgPagePhotos::ItemList& photos);
    // The page's autolayout mount area becomes the list's box area.
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page);
    void makeSelectBoxNumber(qint64 count);
    void selectBoxTempateFilePath(const QString& path);
    QVariantMap selectTemplateState() const;
    void setTSelectTemplateState(const QVariantMap& state);
    // Prepares the controls once everything is handed over.
    void initWithFlag();

    // ---- controls ----
    void setNarrowBoxList(int index);
    int narrowBoxSelectIndex() const { return m_narrowBoxSelectIndex; }
    const QStringList& narrowBoxList() const { return m_narrowBoxList; }
    void selectBoxNumber(int index);
    void setSelectBoxNum(qint64 count);
    qint64 nBoxIndex() const { return m_nBoxIndex; }
    void cancelBox();
    void aspectRatio();
    void opacityAspectRatio();
    void putInSquare();
    void endButton();
    void leftButton();
    void rightButton();
    // 1 exact, 2 ambiguous, 3 square boxes, 0 none.
    int selectRatio() const;
    void setSelectRatio(int type);
    bool isAspectRatio() const { return m_isAspectRatio; }
    bool isOpacityAspectRatio() const { return m_isOpacityAspectRatio; }
    bool isPutInSquare() const { return m_isPutInSquare; }

    // ---- the scroll arrows' timer ----
    void startScrollingTimer(bool left);
    void stopScrollingTimer();
    bool isScrolling() const { return m_scrollingTimer != nullptr; }

    // ---- parts ----
    TKROrgAutoSelectLayoutBoxThumbnailView* thumbnailView() const { return m_thumbnailView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QComboBox* narrowBoxListPopUp() const { return m_narrowBoxListPopUp; }
    QComboBox* boxNumberListPopUp() const { return m_boxNumberListPopUp; }
    MouseOverButton* cancelBoxButton() const { return m_cancelBoxButton; }
    MouseOverButton* hantenLeftRightButton() const { return m_hantenLeftRightButton; }
    MouseOverButton* hantenTopBottomButton() const { return m_hantenTopBottomButton; }
    MouseOverButton* aspectRatioButton() const { return m_aspectRatioButton; }
    MouseOverButton* opacityAspectRatioButton() const { return m_opacityAspectRatioButton; }
    MouseOverButton* putInSquareButton() const { return m_putInSquareButton; }
    MouseOverButton* reArrangeBoxButton() const { return m_reArrangeBoxButton; }
    MouseOverButton* endButtonControl() const { return m_endButton; }
    MouseArrowButton* leftArrowButton() const { return m_leftButton; }
    MouseArrowButton* rightArrowButton() const { return m_rightButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeNarrowBoxList();
    void placeControls();
    // The pressed switch turns over, the other two off; the list follows.
    void ratioSwitch(int type);
    void showRatioSwitches();
    // The relocation switch shows the stored setting.
    void showRelocationSwitch();
    void end(int code);

    QComboBox* m_narrowBoxListPopUp = nullptr;
    QComboBox* m_boxNumberListPopUp = nullptr;
    TKROrgAutoSelectLayoutBoxThumbnailView* m_thumbnailView = nullptr;
    MouseOverButton* m_cancelBoxButton = nullptr;
    MouseOverButton* m_aspectRatioButton = nullptr;
    MouseOverButton* m_opacityAspectRatioButton = nullptr;
    MouseOverButton* m_putInSquareButton = nullptr;
    MouseOverButton* m_reArrangeBoxButton = nullptr;
    MouseOverButton* m_endButton = nullptr;
    MouseArrowButton* m_leftButton = nullptr;
    MouseArrowButton* m_rightButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QTimer* m_scrollingTimer = nullptr;
    bool m_scrollingLeft = false;
    QStringList m_narrowBoxList;
    int m_narrowBoxSelectIndex = -1;
    qint64 m_nBoxIndex = 0;
    bool m_isAspectRatio = false;
    bool m_isOpacityAspectRatio = false;
    bool m_isPutInSquare = false;
    std::function<void(int)> m_endAction;
    std::vector<platform::ObserverGuard> m_observers;
};
