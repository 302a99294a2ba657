#pragma once

#include <QObject>

namespace app {

// Keeps the release of an arrow key pressed with Ctrl (the page windows'
// nudging keys) inside the page window it happens in: the event goes to that
// window's focus widget and nowhere else. Page windows are the windows whose
// class is TKRWindow. Installed on the application.
class PageWindowKeyFilter : public QObject {
public:
    using QObject::QObject;

    // Whether the event is such a release in a page window; then the target it goes to.
    static QWidget* pageWindowTarget(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_delivering = false;
};

} // namespace app
