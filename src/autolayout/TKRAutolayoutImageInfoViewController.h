#pragma once

#include "foundation/ui/PhotoInfoPane.h"

class TKRAutolayoutImageInfoInfoTabView;
class TKRAutolayoutImageInfoKeywordTabView;
class TKRAutolayoutImageInfoMainView;

// The autolayout window's image information pane. It follows the photo
// pane's active photo ("AutoActiveThumbnailChanged"): the upper half shows
// the photo's preview ("AutoPreviewImageCreated") with the part the expand
// mode's large picture shows framed in red; the lower half is a tab view of
// two equally wide tabs, the photo's basic facts and its editable IPTC
// keywords.
class TKRAutolayoutImageInfoViewController : public foundation::PhotoInfoPane {
public:
    enum Tab { kInformationTab = 0, kKeywordsTab = 1 };

    explicit TKRAutolayoutImageInfoViewController(QWidget* parent = nullptr);
    ~TKRAutolayoutImageInfoViewController() override;

    TKRAutolayoutImageInfoMainView* imageView() const { return m_imageView; }
    TKRAutolayoutImageInfoInfoTabView* infoView() const { return m_infoView; }
    TKRAutolayoutImageInfoKeywordTabView* keywordView() const { return m_keywordView; }

protected:
    std::optional<QString> showActivePhoto(const QVariant& item, const QStringList& keywords) override;
    void showPreview(const QImage& image) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TKRAutolayoutImageInfoMainView* m_imageView = nullptr;
    TKRAutolayoutImageInfoInfoTabView* m_infoView = nullptr;
    TKRAutolayoutImageInfoKeywordTabView* m_keywordView = nullptr;
};
