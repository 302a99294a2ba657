/*
 * Fills the information pane from the active photo. The constructor gives the shared pane the
 * autolayout's notification names and keys; the pane's hooks showActivePhoto and showPreview then
 * pass the data on to the preview and the two tabs.
 */
#include "autolayout/TKRAutolayoutImageInfoViewController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutImageInfoInfoTabView.h"
#include "autolayout/TKRAutolayoutImageInfoKeywordTabView.h"
#include "autolayout/TKRAutolayoutImageInfoMainView.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/ui/TKRCustomTabView.h"

TKRAutolayoutImageInfoViewController::TKRAutolayoutImageInfoViewController(QWidget* parent)
    : PhotoInfoPane({autolayout::kAutoActiveThumbnailChanged, autolayout::kThumbnailItemKey, autolayout::kKeywordsKey,
                     autolayout::kAutoPreviewImageCreated, autolayout::kImageKey, autolayout::kFilePathKey},
                    parent)
    , m_imageView(new TKRAutolayoutImageInfoMainView(this))
    , m_infoView(new TKRAutolayoutImageInfoInfoTabView)
    , m_keywordView(new TKRAutolayoutImageInfoKeywordTabView)
{
    // The order must match the Tab enum: information is 0, keywords is 1.
    addTabs({{QStringLiteral("STR_AUTO_INFO_INFOMATION_TAB"), m_infoView},
             {QStringLiteral("STR_AUTO_INFO_KEYWORDS_TAB"), m_keywordView}});
}

TKRAutolayoutImageInfoViewController::~TKRAutolayoutImageInfoViewController() = default;

std::optional<QString> TKRAutolayoutImageInfoViewController::showActivePhoto(const QVariant& posted,
                                                                             const QStringList& keywords)
{
    // A variant that holds no item reference yields a null one. The preview, facts and keywords
    // are then all emptied, so nothing of the previous photo stays on show.
    const auto item = posted.value<TKRAutolayoutThumbnailItem::ItemRef>();
    m_imageView->activePhotoChanged(item != nullptr, item ? item->rotate() : 0);
    if (item)
        m_infoView->setImageInfo(item->originalPath(), item->fileAttributes(), item->imageProperties(),
                                 item->updataDate());
    else
        m_infoView->setImageInfo({}, {}, {}, {});
    m_keywordView->setKeywordsList(keywords);
    // The keywords are those of the file the photo pane lists and reloads.
    m_keywordView->setKeywords(item ? item->propertyIPTCKeywords() : QStringList(),
                               item ? item->filePath() : QString());
    // This is the path the keywords belong to; the basic facts above use originalPath instead.
    return item ? std::optional<QString>(item->filePath()) : std::nullopt;
}

void TKRAutolayoutImageInfoViewController::showPreview(const QImage& image)
{
    m_imageView->previewArrived(image);
}

void TKRAutolayoutImageInfoViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The preview in the upper half, the tab view in the lower, inside the frame.
    const int w = width();
    // For a height of 400 the preview takes rows 1 to 199 and the tab view rows 199 to 398,
    // leaving rows 0 and 399 to the frame. The two share row 199.
    const int h = height();
    m_imageView->setGeometry(1, 1, w - 2, h / 2 - 1);
    tabView()->setGeometry(1, h / 2 - 1, w - 2, h / 2);
}
