#pragma once

#include <QMainWindow>

class QMenu;

namespace app {

// The window a run shows until the property window and the main menu exist:
// the application's name and a File menu with New Book (Ctrl+N), which runs
// the new-book window, and Quit (Ctrl+Q), which runs the quit sequence.
// Closing it asks to quit too, so a run never lingers without a window.
class PlaceholderWindow : public QMainWindow {
public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);

    // For commands that join the menu before the main menu exists.
    QMenu* fileMenu() const { return m_fileMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* m_fileMenu = nullptr;
};

} // namespace app
