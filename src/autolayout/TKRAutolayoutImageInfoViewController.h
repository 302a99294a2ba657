#pragma once

#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class TKRAutolayoutImageInfoInfoTabView;
class TKRAutolayoutImageInfoKeywordTabView;
class TKRAutolayoutImageInfoMainView;
class TKRCustomTabView;

// The autolayout window's image information pane. It follows the photo
// pane's active photo ("AutoActiveThumbnailChanged"): the upper half shows
// the photo's preview ("AutoPreviewImageCreated") with the part the expand
// mode's large picture shows framed in red; the lower half is a tab view of
// two equally wide tabs, the photo's basic facts and its editable IPTC
// keywords. The widget is the pane's content view, framed in light grey.
// Everything runs on the main thread.
class TKRAutolayoutImageInfoViewController : public QWidget {
public:
    enum Tab { kInformationTab = 0, kKeywordsTab = 1 };

    explicit TKRAutolayoutImageInfoViewController(QWidget* parent = nullptr);
    ~TKRAutolayoutImageInfoViewController() override;

    TKRAutolayoutImageInfoMainView* imageView() const { return m_imageView; }
    TKRCustomTabView* tabView() const { return m_tabView; }
    TKRAutolayoutImageInfoInfoTabView* infoView() const { return m_infoView; }
    TKRAutolayoutImageInfoKeywordTabView* keywordView() const { return m_keywordView; }
    // A photo is active, so its preview is awaited.
    bool isReceiveCreatedImage() const { return m_isReceiveCreatedImage; }

    // The notifications' handling: the photo (none: no photo) and every
    // keyword of the photo list; a preview of the photo at path (empty: of
    // whichever photo is awaited).
    void handleActiveThumbnailChanged(const TKRAutolayoutThumbnailItem::ItemRef& item, const QStringList& keywords);
    void handlePreviewImageCreated(const QImage& image, const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TKRAutolayoutImageInfoMainView* m_imageView = nullptr;
    TKRCustomTabView* m_tabView = nullptr;
    TKRAutolayoutImageInfoInfoTabView* m_infoView = nullptr;
    TKRAutolayoutImageInfoKeywordTabView* m_keywordView = nullptr;
    bool m_isReceiveCreatedImage = false;
    QString m_awaitedPath;
    std::vector<platform::ObserverGuard> m_observers;
};
