/*
 * Checks an application-wide event filter that sends the release of a Ctrl+arrow key to the focus
 * widget of the page window, whichever widget of that window the event was addressed to. Counting
 * line edits stand in a real page window and in a plain one, and each case compares how many
 * releases reached the focus widget and the addressed widget. Other keys, arrows without Ctrl and
 * windows that are not page windows must see normal delivery.
 */
#include "app/windows/PageWindowKeyFilter.h"

#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the key releases it receives.
class Receiver : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++releases;
        QLineEdit::keyReleaseEvent(event);
    }
};

} // namespace

TEST(PageWindowKeyFilter, CtrlArrowReleasesStayInThePageWindowsFocusWidget)
{
    app::PageWindowKeyFilter filter;
    // Installed on the application object, the filter sees events for widgets in both windows.
    qApp->installEventFilter(&filter);

    TKRDocument document(nullptr);
    TKRWindowController controller(document);
    TKRWindow& page = *controller.window();
    auto* focused = new Receiver(&page);
    auto* other = new Receiver(&page);
    page.show();
    // setFocus() also records the page window's focus widget when the window system has not
    // activated the window.
    focused->setFocus();
    QWidget plain;
    auto* plainTarget = new Receiver(&plain);
    plain.show();

    struct Case {
        const char* name;
        QWidget* target;
        int key;
        Qt::KeyboardModifiers modifiers;
        int focusedReleases; // what the page window's focus widget gets
        int targetReleases;  // what the widget the event was sent to gets
    };
    const Case cases[] = {
        {"Ctrl+Left in a page window", other, Qt::Key_Left, Qt::ControlModifier, 1, 0},
        {"Ctrl+Shift+Up in a page window", other, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {"Left without Ctrl", other, Qt::Key_Left, Qt::NoModifier, 0, 1},
        {"Ctrl+A in a page window", other, Qt::Key_A, Qt::ControlModifier, 0, 1},
        {"Ctrl+Down elsewhere", plainTarget, Qt::Key_Down, Qt::ControlModifier, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focused->releases = 0;
        // The cast is valid because the targets in the table are all Receiver objects.
        auto* target = static_cast<Receiver*>(c.target);
        target->releases = 0;
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        QCoreApplication::sendEvent(c.target, &release);
        EXPECT_EQ(focused->releases, c.focusedReleases);
        EXPECT_EQ(target->releases, c.targetReleases);
    }
    // Detached while the filter is still alive, before the local windows are destroyed.
    qApp->removeEventFilter(&filter);
}

