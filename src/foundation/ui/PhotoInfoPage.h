#pragma once

#include <QSize>
#include <QWidget>

// A tab page of an image information pane: one view filling it on white,
// never smaller than its minimum size (the scroll area around it scrolls
// below that).
class PhotoInfoPage : public QWidget {
public:
    // The page takes the content as its child.
    PhotoInfoPage(QWidget* content, const QSize& minimumSize, QWidget* parent = nullptr);

    // A frameless scroll area showing the page, as the panes' tab views hold it.
    static QWidget* scrollingPage(QWidget* page);

protected:
    void paintEvent(QPaintEvent* event) override;
};
