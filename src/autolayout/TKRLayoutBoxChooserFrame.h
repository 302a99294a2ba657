#pragma once

#include "palettes/DockingThumbnailView.h"

class MouseOverButton;
class TKRSelectLayoutBoxThumbnailView;

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QScrollBar;

// What the content views of the two layout-box chooser panels (the
// autolayout window's and the organizer's) share: the template strip in its
// scroll area, standing in for whose scroller the panel shows its own, the
// status line left of that scroller (the strip's listing notice, then the
// format of statusFormatKey with the listed and the shown counts), and the
// frame drawn round the panel with the arrow pointing down at the page; the
// category folder listed, the two mirror switches and the relocation setting.
//
// The frame is drawn with the origin at the bottom left as the design gives
// its numbers. Main thread.
class TKRLayoutBoxChooserFrame : public QWidget, public DockingGridOwner {
public:
    static constexpr int kArrowHeight = 10;
    static constexpr int kWidthStatusLabel = 190;
    static constexpr int kScrollLine = 50;
    static constexpr int kScrollPage = 200;
    // The controls of the panels' top rows, in points, and their pictures.
    static constexpr int kButtonHeight = 26;
    static constexpr int kCategoryWidth = 150;
    static constexpr int kCountWidth = 80;
    static constexpr int kGap = 4;
    static constexpr int kStripHeight = 122;
    static inline const QString kImageBoxDel = QStringLiteral("main_view_btn_boxdel");
    static inline const QString kImageTurnLR = QStringLiteral("main_view_btn_turnlr");
    static inline const QString kImageTurnTB = QStringLiteral("main_view_btn_turntb");
    static inline const QString kImageRatio = QStringLiteral("main_view_btn_ratio");
    static inline const QString kImageSquare = QStringLiteral("main_view_btn_square");

    ~TKRLayoutBoxChooserFrame() override;

    // Where the arrow's tip stands from the left edge; negative: no arrow.
    void setArrowPoint(double x);
    double arrowPoint() const { return m_arrowPoint; }

    // ---- the strip's owner ----
    void waitTumbnail() override;
    void updateTumbnail() override;
    void horizonScrollUpdate() override;
    bool isHorizontalScrollerHidden() const override;
    double horizontalScrollerValue() const override;
    void scrollHorizontallyTo(double x) override;
    // The panel's scroller moved (a QAbstractSlider action).
    void horizontalScroll(int action);

    // ---- category and switches ----
    const QString& folderPath() const { return m_folderPath; }
    // Another folder than the listed one is listed in the strip.
    void setFolderPath(const QString& path);
    // Every listed template shows (and is placed) mirrored or not.
    void hantenLeftRight();
    void hantenTopBottom();
    bool isHantenLeftRight() const { return m_isHantenLeftRight; }
    bool isHantenTopBottom() const { return m_isHantenTopBottom; }
    // Inverts the setting "Relocation" and hands it to every listed template.
    // The organizer's panel sends it from its relocation switch; the
    // autolayout's panel gives it no control.
    void reArrangeBox();
    bool isReArrangeBox() const;
    // Both mirror switches off, the templates unmirrored.
    void resetMirrors();

    QScrollArea* scrollView() const { return m_scrollView; }
    QScrollBar* scrollerHorizon() const { return m_scrollerHorizon; }
    QLabel* statusLabel() const { return m_statusLabel; }

    // The frame: a control-coloured border round the window background above
    // the arrow strip, and the arrow pointing down at the page (none below 0).
    static void paintChooserFrame(QWidget& view, double arrowPoint);
    static QString statusText(const QString& formatKey, qint64 listed, qint64 shown);

protected:
    // The strip goes into the frame's scroll area and lists sub-folders.
    TKRLayoutBoxChooserFrame(TKRSelectLayoutBoxThumbnailView* strip, const QString& statusFormatKey, QWidget* parent);

    // The panel's scroller and the status line; made once.
    void createStatusBar();
    void paintEvent(QPaintEvent* event) override;

    int m_widthStatusLabel = kWidthStatusLabel;
    // Made by the panel.
    MouseOverButton* m_hantenLeftRightButton = nullptr;
    MouseOverButton* m_hantenTopBottomButton = nullptr;

private:
    TKRSelectLayoutBoxThumbnailView* m_strip = nullptr;
    QString m_folderPath;
    bool m_isHantenLeftRight = false;
    bool m_isHantenTopBottom = false;
    QString m_statusFormatKey;
    double m_arrowPoint = -1;
    QScrollArea* m_scrollView = nullptr;
    QScrollBar* m_scrollerHorizon = nullptr;
    QLabel* m_statusLabel = nullptr;
};
