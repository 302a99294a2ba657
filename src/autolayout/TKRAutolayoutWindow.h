#pragma once

#include <QMainWindow>

#include <functional>

// The autolayout window. While the layout-box chooser is open over it, every
// input event meant for the window or its widgets is swallowed, so that the
// user stays in the chooser; a left mouse release only brings the window to
// the front as the active window.
//
// Closing asks shouldClose first (the close box: a false answer keeps the
// window open), then tells willClose once; close() of the controller skips
// the question.
class TKRAutolayoutWindow : public QMainWindow {
public:
    explicit TKRAutolayoutWindow(QWidget* parent = nullptr);
    ~TKRAutolayoutWindow() override;

    void setChooserOpenQuery(std::function<bool()> query) { m_isChooserOpen = std::move(query); }
    void setShouldClose(std::function<bool()> shouldClose) { m_shouldClose = std::move(shouldClose); }
    void setWillClose(std::function<void()> willClose) { m_willClose = std::move(willClose); }
    // Closes without asking shouldClose.
    void closeWithoutQuestion();

    // Whether the event, sent to watched, is one the open chooser swallows;
    // a left release activates the window first.
    bool filterForChooser(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_isChooserOpen;
    std::function<bool()> m_shouldClose;
    std::function<void()> m_willClose;
    bool m_askBeforeClosing = true;
    bool m_closed = false;
};
