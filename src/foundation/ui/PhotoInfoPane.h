#pragma once

#include "platform/NotificationCenter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

class QImage;
class TKRCustomTabView;

namespace foundation {

// What an image information pane hears from its photo list: the active photo
// (under itemKey, with every keyword of the list under keywordsKey; no
// userInfo without a photo) and its full-size preview (under imageKey, the
// file it was made of under filePathKey). Either may be posted on any thread.
struct PhotoInfoPaneNames {
    QString activeThumbnailChanged;
    QString itemKey;
    QString keywordsKey;
    QString previewImageCreated;
    QString imageKey;
    QString filePathKey;
};

// The image information pane beside a photo list: it follows the list's
// active photo in a tab view of equally wide tabs, and shows the photo's
// preview once it comes. Notifications are handled on the main thread; a
// preview is shown only while a photo is active and only when it was made of
// that photo's file (one without a file named is taken as the awaited one).
// The widget is the pane's content view, framed in light grey.
class PhotoInfoPane : public QWidget {
public:
    ~PhotoInfoPane() override;

    TKRCustomTabView* tabView() const { return m_tabView; }
    // A photo is active, so its preview is awaited.
    bool isReceiveCreatedImage() const { return m_isReceiveCreatedImage; }

protected:
    PhotoInfoPane(const PhotoInfoPaneNames& names, QWidget* parent);

    // The tabs (a label's text key and its page) in order, each as wide as
    // the wider label of the last two with room beside it; the first is
    // selected.
    void addTabs(const QList<QPair<QString, QWidget*>>& tabs);

    // The active photo as posted (an invalid value without one) and the
    // list's keywords; answers the file whose preview is awaited, none when
    // no photo is active.
    virtual std::optional<QString> showActivePhoto(const QVariant& item, const QStringList& keywords) = 0;
    // The awaited photo's preview.
    virtual void showPreview(const QImage& image) = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    void activeThumbnailChanged(const QVariant& item, const QStringList& keywords);
    void previewImageCreated(const QImage& image, const QString& path);

    TKRCustomTabView* m_tabView = nullptr;
    bool m_isReceiveCreatedImage = false;
    QString m_awaitedPath;
    std::vector<platform::ObserverGuard> m_observers;
};

} // namespace foundation
