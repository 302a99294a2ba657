#pragma once

#include "foundation/ui/PhotoInfoPane.h"

class TKROrgImageInfoInfoTabView;
class TKROrgImageInfoKeywordTabView;
class TKROrgImageInfoTabView;

// The image information pane beside the organizer's photo list. It follows the
// list's active photo ("OrgActiveThumbnailChanged") in three tabs of equal
// width: its preview ("OrgPreviewImageCreated", made off the main thread and
// shown on it), its basic facts and its editable IPTC keywords.
class TKROrgImageInfoViewController : public foundation::PhotoInfoPane {
public:
    enum Tab { kImageTab = 0, kInformationTab = 1, kKeywordsTab = 2 };

    explicit TKROrgImageInfoViewController(QWidget* parent = nullptr);
    ~TKROrgImageInfoViewController() override;

    TKROrgImageInfoTabView* imageView() const { return m_imageView; }
    TKROrgImageInfoInfoTabView* infoView() const { return m_infoView; }
    TKROrgImageInfoKeywordTabView* keywordView() const { return m_keywordView; }

protected:
    std::optional<QString> showActivePhoto(const QVariant& item, const QStringList& keywords) override;
    void showPreview(const QImage& image) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TKROrgImageInfoInfoTabView* m_infoView = nullptr;
    TKROrgImageInfoKeywordTabView* m_keywordView = nullptr;
    TKROrgImageInfoTabView* m_imageView = nullptr;
};
