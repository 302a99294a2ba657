#pragma once

#include "platform/NotificationCenter.h"

#include <QWidget>

#include <vector>

class TKRCustomTabView;
class TKROrgImageInfoInfoTabView;
class TKROrgImageInfoKeywordTabView;
class TKROrgImageInfoTabView;

// The image information pane beside the organizer's photo list. It follows the
// list's active photo ("OrgActiveThumbnailChanged") in three tabs of equal
// width: its preview ("OrgPreviewImageCreated", made off the main thread and
// shown on it), its basic facts and its editable IPTC keywords. The widget is
// the pane's content view, framed in light grey.
class TKROrgImageInfoViewController : public QWidget {
public:
    enum Tab { kImageTab = 0, kInformationTab = 1, kKeywordsTab = 2 };

    explicit TKROrgImageInfoViewController(QWidget* parent = nullptr);
    ~TKROrgImageInfoViewController() override;

    TKRCustomTabView* tabView() const { return m_tabView; }
    TKROrgImageInfoTabView* imageView() const { return m_imageView; }
    TKROrgImageInfoInfoTabView* infoView() const { return m_infoView; }
    TKROrgImageInfoKeywordTabView* keywordView() const { return m_keywordView; }
    // A photo is active, so a finished preview is shown.
    bool isReceiveCreatedImage() const { return m_isReceiveCreatedImage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void handleActiveThumbnailChanged(const platform::Notification& notification);
    void handlePreviewImageCreated(const QImage& image);

    TKRCustomTabView* m_tabView = nullptr;
    TKROrgImageInfoInfoTabView* m_infoView = nullptr;
    TKROrgImageInfoKeywordTabView* m_keywordView = nullptr;
    TKROrgImageInfoTabView* m_imageView = nullptr;
    bool m_isReceiveCreatedImage = false;
    std::vector<platform::ObserverGuard> m_observers;
};
