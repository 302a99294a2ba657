#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;
class QStackedWidget;
class TKRCustomTabView;

// One tab of a TKRCustomTabView: its label, the page it shows and the widths
// the tab strip lays it out with.
class TKRCustomTabViewItem {
public:
    static constexpr double kMinWidth = 84;
    static constexpr double kDefaultWidth = 100;
    static constexpr int kTabHeight = 19;

    // The page is owned by the tab view once the item is added.
    explicit TKRCustomTabViewItem(const QString& label = {}, QWidget* view = nullptr);
    TKRCustomTabViewItem(const TKRCustomTabViewItem&) = delete;
    TKRCustomTabViewItem& operator=(const TKRCustomTabViewItem&) = delete;
    virtual ~TKRCustomTabViewItem();

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QWidget* view() const { return m_view; }
    TKRCustomTabView* tabView() const { return m_tabView; }

    // Widths that are no numbers are ignored.
    void setMinWidth(double minWidth);
    double minWidth() const { return m_minWidth; }
    void setDefaultWidth(double defaultWidth);
    double defaultWidth() const { return m_defaultWidth; }
    static int tabHeight() { return kTabHeight; }
    // The width the tab asks for: minWidth when it may be shortened, else the
    // larger of minWidth and defaultWidth.
    QSizeF sizeOfLabel(bool truncating) const;
    // The label's size in the label font; owners size their tabs from it.
    QSizeF sizeOfDrawLabelString() const;
    // The system font at 10.5 points.
    static QFont labelFont();

    // Draws the tab's images for its state and the label, elided in the middle
    // when it does not fit.
    virtual void drawLabel(QPainter& painter, const QRect& rect) const;

private:
    friend class TKRCustomTabView;

    void widthChanged();

    QString m_label;
    QPointer<QWidget> m_view;
    TKRCustomTabView* m_tabView = nullptr;
    double m_minWidth = kMinWidth;
    double m_defaultWidth = kDefaultWidth;
};

// A tab view whose tab strip, a band 20 pixels high along the top, is drawn
// from images, with a hover state per tab and tabs that shrink when the view is
// narrow; below the strip the selected tab's page fills contentRect().
//
// A tab is pressed while the mouse is down on it and selected when the button
// is released over it. Left and Right (Home, End) select tabs from the keyboard.
class TKRCustomTabView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTabStripHeight = 20;

    enum class TabState { Normal, MouseOver, Pressed, Selected };

    explicit TKRCustomTabView(QWidget* parent = nullptr);
    ~TKRCustomTabView() override;

    // The tab view owns the item and its page.
    void addTabViewItem(std::unique_ptr<TKRCustomTabViewItem> item);
    void insertTabViewItem(std::unique_ptr<TKRCustomTabViewItem> item, int index);
    // Destroys the item and its page.
    void removeTabViewItem(TKRCustomTabViewItem* item);
    int numberOfTabViewItems() const { return static_cast<int>(m_items.size()); }
    TKRCustomTabViewItem* tabViewItemAtIndex(int index) const;
    int indexOfTabViewItem(const TKRCustomTabViewItem* item) const;

    void selectTabViewItemAtIndex(int index);
    void selectTabViewItem(TKRCustomTabViewItem* item);
    int indexOfSelectedTabViewItem() const { return m_selectedIndex; }
    TKRCustomTabViewItem* selectedTabViewItem() const;

    // Tab i of count in a view viewWidth wide, every tab as wide as the larger of
    // minWidth and defaultWidth: tabs stand 1 apart after a left margin that
    // shrinks from 8 to 2 as the view narrows; then the tabs shrink, down to
    // minWidth.
    static QRect tabRect(int index, int count, double viewWidth, double minWidth, double defaultWidth);
    QRect tabRectAtIndex(int index) const;
    QRect tabAllRect() const;
    QRect contentRect() const;
    // The first tab whose rectangle holds the point.
    TKRCustomTabViewItem* tabViewItemAtPoint(const QPoint& point) const;
    int mouseOverIndex() const { return m_mouseOverIndex; }
    TabState tabState(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void didSelectTabViewItem(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int indexAtPoint(const QPoint& point) const;
    void setMouseOverIndex(int index);
    void updateTab(int index);
    void showPage(int index);

    std::vector<std::unique_ptr<TKRCustomTabViewItem>> m_items;
    QStackedWidget* m_content = nullptr;
    int m_selectedIndex = -1;
    int m_mouseOverIndex = -1;
    int m_pressedIndex = -1;
};
