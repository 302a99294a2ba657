#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

class QLabel;
class QToolButton;

// The face shared by the tabs of the page windows and of the palette windows:
// a label, a close button beside it, and the active and inactive pictures
// stretched over the tab. Frames are measured from the tab's bottom-left corner.
class TabStripItem : public QWidget {
    Q_OBJECT
public:
    // Straight-line distance the pointer may move before a press becomes a drag.
    static constexpr double kDragThreshold = 10.0;
    static bool isBeyondDragThreshold(const QPointF& from, const QPointF& to);

    // The font of the tab labels, and the height of a tab with a one-line label.
    static QFont labelFont();
    static int tabHeight();
    // The size a label of that size makes and the close button's frame (y up).
    static QSizeF tabSizeForLabel(const QSizeF& labelSize);
    static QRectF closeButtonFrame(const QSizeF& labelSize);

    bool isActive() const { return m_isActive; }
    // Picture resources (":/images/<name>"), stretched to the tab size.
    void setTabImage(const QString& name);
    void setTabImageInactive(const QString& name);
    QSizeF tabSize() const { return m_tabSize; }
    void setTabSize(const QSizeF& size);
    QString labelText() const;
    QToolButton* closeButton() const { return m_closeButton; }

    // Posts the close request of this tab; the close button's action.
    virtual void closeTabItem() = 0;

protected:
    explicit TabStripItem(QWidget* parent = nullptr);

    // Sizes the tab to the label's text and places label and close button.
    void setLabelLayout(const QString& text);
    // Black while active, dark grey while not.
    void setActiveLook(bool active);
    void paintEvent(QPaintEvent* event) override;

    bool m_isActive = false;

private:
    QImage scaledTabImage(const QString& name) const;

    QLabel* m_tabLabel = nullptr;
    QToolButton* m_closeButton = nullptr;
    QString m_tabImageActiveName;
    QString m_tabImageInactiveName;
    QImage m_tabImageActive;
    QImage m_tabImageInactive;
    QSizeF m_tabSize;
};
