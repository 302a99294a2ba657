/*
 * Spreads the active photo over the three tabs. The base pane is given the notification names and
 * keys and calls back here: showActivePhoto fills every tab and returns the path of the listed
 * file, or none without a photo, and showPreview later hands the finished image to the image tab.
 */
#include "organizer/TKROrgImageInfoViewController.h"

#include "foundation/ui/TKRCustomTabView.h"
#include "organizer/TKROrgImageInfoInfoTabView.h"
#include "organizer/TKROrgImageInfoKeywordTabView.h"
#include "organizer/TKROrgImageInfoTabView.h"
#include "organizer/TKROrgThumbnailViewController.h"

#include <QImage>

TKROrgImageInfoViewController::TKROrgImageInfoViewController(QWidget* parent)
    : PhotoInfoPane({organizer::kOrgActiveThumbnailChanged, organizer::kOrgThumbnailItemKey, organizer::kOrgKeywordsKey,
                     organizer::kOrgPreviewImageCreated, organizer::kOrgImageKey, organizer::kOrgFilePathKey},
                    parent)
    , m_infoView(new TKROrgImageInfoInfoTabView)
    , m_keywordView(new TKROrgImageInfoKeywordTabView)
    , m_imageView(new TKROrgImageInfoTabView)
{
    // The order must match the Tab enum: image 0, information 1, keywords 2.
    addTabs({{QStringLiteral("STR_ORG_INFO_IMAGE_TAB"), m_imageView},
             {QStringLiteral("STR_ORG_INFO_INFOMATION_TAB"), m_infoView},
             {QStringLiteral("STR_ORG_INFO_KEYWORDS_TAB"), m_keywordView}});
}

TKROrgImageInfoViewController::~TKROrgImageInfoViewController() = default;

std::optional<QString> TKROrgImageInfoViewController::showActivePhoto(const QVariant& posted,
                                                                      const QStringList& keywords)
{
    // A variant that holds another type yields a null pointer and is treated as no active photo.
    const auto item = posted.value<std::shared_ptr<TKROrgThumbnailItem>>();
    m_imageView->activeThumbnailChanged(item);
    // A photo placed from a page is edited in the user's own file.
    const QString path = !item ? QString() : item->isLaytout() ? item->originalPath() : item->filePath();
    // Without a photo the path is empty too, so every row of the information tab returns to the
    // empty mark.
    if (item)
        m_infoView->setImageInfo(path, item->fileAttributes(), item->imageProperties(), item->updataDate());
    else
        m_infoView->setImageInfo(path, {}, {}, {});
    m_keywordView->setKeywordsList(keywords);
    // The path is the one the information tab shows. For a placed photo that is originalPath(),
    // while the path returned below is still filePath(); the two must not be exchanged. Missing
    // keywords become an empty list.
    m_keywordView->setKeywords(item ? item->propertyIPTCKeywords().value_or(QStringList()) : QStringList(), path);
    // The list makes the preview of the file it lists.
    return item ? std::optional<QString>(item->filePath()) : std::nullopt;
}

void TKROrgImageInfoViewController::showPreview(const QImage& image)
{
    m_imageView->previewImageCreated(image);
}

// At 200 by 300 the tab view gets 198 by 299 from point (1, 1): one pixel stays free at the left,
// right and top, and none at the bottom.
void TKROrgImageInfoViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Inside the frame, which the tab strip's top line keeps clear.
    tabView()->setGeometry(1, 1, width() - 2, height() - 1);
}
