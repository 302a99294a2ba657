#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace foundation {

// The pane a photo list shows while it holds no photos: a short message on a
// guide picture, centred, a folder choice on a double click, and files and
// folders dropped from the file manager (during a collaboration too). The list
// says which message it shows, how the dropped paths are filtered and where
// the photos go.
class EmptyListView : public QWidget {
public:
    // messageKey: the localised text of the message.
    explicit EmptyListView(const QString& messageKey, QWidget* parent = nullptr);
    ~EmptyListView() override;

    // Where the message and the guide picture are drawn in the pane.
    QRectF messageRect() const;
    QRectF guideRect() const;
    // Hands the photos among dropped local paths (a folder: its entries, one
    // level) to the list; false when nothing was dropped.
    bool dropFilePaths(const QStringList& paths);

protected:
    // The double click's folder choice.
    virtual void showFolderSelectWindow() = 0;
    // The image paths among the collected ones; isOutChar is set when a name
    // was refused for its characters.
    virtual QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) = 0;
    virtual void addThumbnails(const QStringList& paths) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QFont messageFont() const;
    QString message() const;

    QString m_messageKey;
    QImage m_guideBackGroundImage;
};

// The empty pane as a list's mode view, itself the widget the list stacks:
// EmptyBase (a foundation::EmptyModeView of the list's protocol, or a subclass
// of one) answers the list's requests with nothing, and the double click's
// folder choice and the dropped photos go to the delegate.
template <class EmptyBase>
class EmptyListModeView : public EmptyListView, public EmptyBase {
public:
    QWidget* modeWidget() override { return this; }
    void setUpDragOperation() override { setAcceptDrops(true); }

protected:
    using EmptyListView::EmptyListView;

    void showFolderSelectWindow() override
    {
        if (this->delegate())
            this->delegate()->showFolderSelectWindow();
    }
    void addThumbnails(const QStringList& paths) override
    {
        if (this->delegate())
            this->delegate()->addThumbnails(paths);
    }
};

} // namespace foundation
