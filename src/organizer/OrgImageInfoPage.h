#pragma once

#include <QSize>
#include <QWidget>

namespace organizer {

// A tab page of the image information pane: one view filling it on white,
// never smaller than its minimum size (the scroll area around it scrolls
// below that).
class OrgImageInfoPage : public QWidget {
public:
    // The page takes the content as its child.
    OrgImageInfoPage(QWidget* content, const QSize& minimumSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace organizer
