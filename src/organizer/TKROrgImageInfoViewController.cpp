#include "organizer/TKROrgImageInfoViewController.h"

#include "foundation/ui/PhotoInfoPage.h"
#include "foundation/ui/TKRCustomTabView.h"
#include "organizer/TKROrgImageInfoInfoTabView.h"
#include "organizer/TKROrgImageInfoKeywordTabView.h"
#include "organizer/TKROrgImageInfoTabView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>

TKROrgImageInfoViewController::TKROrgImageInfoViewController(QWidget* parent)
    : QWidget(parent)
    , m_tabView(new TKRCustomTabView(this))
    , m_infoView(new TKROrgImageInfoInfoTabView)
    , m_keywordView(new TKROrgImageInfoKeywordTabView)
    , m_imageView(new TKROrgImageInfoTabView)
{
    m_tabView->addTabViewItem(std::make_unique<TKRCustomTabViewItem>(platform::localized("STR_ORG_INFO_IMAGE_TAB"),
                                                                     PhotoInfoPage::scrollingPage(m_imageView)));
    m_tabView->addTabViewItem(std::make_unique<TKRCustomTabViewItem>(
        platform::localized("STR_ORG_INFO_INFOMATION_TAB"), PhotoInfoPage::scrollingPage(m_infoView)));
    m_tabView->addTabViewItem(std::make_unique<TKRCustomTabViewItem>(
        platform::localized("STR_ORG_INFO_KEYWORDS_TAB"), PhotoInfoPage::scrollingPage(m_keywordView)));
    // Every tab as wide as the wider label of the last two, with room beside it.
    const double width = std::max(m_tabView->tabViewItemAtIndex(kInformationTab)->sizeOfDrawLabelString().width(),
                                  m_tabView->tabViewItemAtIndex(kKeywordsTab)->sizeOfDrawLabelString().width())
        + 20;
    for (int tab = kImageTab; tab <= kKeywordsTab; ++tab)
        m_tabView->tabViewItemAtIndex(tab)->setDefaultWidth(width);
    m_tabView->selectTabViewItemAtIndex(kImageTab);

    auto& center = platform::NotificationCenter::defaultCenter();
    const QPointer<TKROrgImageInfoViewController> self(this);
    const auto activeChanged = [self](const platform::Notification& n) {
        platform::runOnMainThread(
            [self, n] {
                if (self)
                    self->handleActiveThumbnailChanged(n);
            },
            false);
    };
    // Posted on the preview's own thread.
    const auto previewCreated = [self](const platform::Notification& n) {
        const QImage image = n.userInfo.value(organizer::kOrgImageKey).value<QImage>();
        platform::runOnMainThread(
            [self, image] {
                if (self)
                    self->handlePreviewImageCreated(image);
            },
            false);
    };
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgActiveThumbnailChanged, nullptr, activeChanged));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgPreviewImageCreated, nullptr, previewCreated));
}

TKROrgImageInfoViewController::~TKROrgImageInfoViewController() = default;

void TKROrgImageInfoViewController::handleActiveThumbnailChanged(const platform::Notification& notification)
{
    const auto item =
        notification.userInfo.value(organizer::kOrgThumbnailItemKey).value<std::shared_ptr<TKROrgThumbnailItem>>();
    m_imageView->activeThumbnailChanged(item);
    m_isReceiveCreatedImage = item != nullptr;
    // A photo placed from a page is edited in the user's own file.
    const QString path = !item ? QString() : item->isLaytout() ? item->originalPath() : item->filePath();
    if (item)
        m_infoView->setImageInfo(path, item->fileAttributes(), item->imageProperties(), item->updataDate());
    else
        m_infoView->setImageInfo(path, {}, {}, {});
    m_keywordView->setKeywordsList(notification.userInfo.value(organizer::kOrgKeywordsKey).toStringList());
    m_keywordView->setKeywords(item ? item->propertyIPTCKeywords().value_or(QStringList()) : QStringList(), path);
}

void TKROrgImageInfoViewController::handlePreviewImageCreated(const QImage& image)
{
    // A preview that arrives after the photo was left is not shown.
    if (m_isReceiveCreatedImage)
        m_imageView->previewImageCreated(image);
}

void TKROrgImageInfoViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TKROrgImageInfoViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Inside the frame, which the tab strip's top line keeps clear.
    m_tabView->setGeometry(1, 1, width() - 2, height() - 1);
}
