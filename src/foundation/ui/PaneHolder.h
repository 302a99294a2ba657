#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>

// The place of one pane in a window: the pane fills it less fixed insets, and
// follows its size. onResized is told after every change of size.
class PaneHolder : public QWidget {
public:
    explicit PaneHolder(const QMargins& insets, QWidget* parent = nullptr);

    // The pane becomes the holder's child; none leaves the place empty.
    void setPane(QWidget* pane);
    QWidget* pane() const { return m_pane; }
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMargins m_insets;
    QWidget* m_pane = nullptr;
};
