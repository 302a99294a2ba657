#include "autolayout/TKRAutolayoutImageInfoViewController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutImageInfoInfoTabView.h"
#include "autolayout/TKRAutolayoutImageInfoKeywordTabView.h"
#include "autolayout/TKRAutolayoutImageInfoMainView.h"
#include "foundation/ui/PhotoInfoPage.h"
#include "foundation/ui/TKRCustomTabView.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

TKRAutolayoutImageInfoViewController::TKRAutolayoutImageInfoViewController(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new TKRAutolayoutImageInfoMainView(this))
    , m_tabView(new TKRCustomTabView(this))
    , m_infoView(new TKRAutolayoutImageInfoInfoTabView)
    , m_keywordView(new TKRAutolayoutImageInfoKeywordTabView)
{
    m_tabView->addTabViewItem(std::make_unique<TKRCustomTabViewItem>(
        platform::localized("STR_AUTO_INFO_INFOMATION_TAB"), PhotoInfoPage::scrollingPage(m_infoView)));
    m_tabView->addTabViewItem(std::make_unique<TKRCustomTabViewItem>(
        platform::localized("STR_AUTO_INFO_KEYWORDS_TAB"), PhotoInfoPage::scrollingPage(m_keywordView)));
    // Both tabs as wide as the wider label, with room beside it.
    const double width = std::max(m_tabView->tabViewItemAtIndex(kInformationTab)->sizeOfDrawLabelString().width(),
                                  m_tabView->tabViewItemAtIndex(kKeywordsTab)->sizeOfDrawLabelString().width())
        + 20;
    for (int tab = kInformationTab; tab <= kKeywordsTab; ++tab)
        m_tabView->tabViewItemAtIndex(tab)->setDefaultWidth(width);
    m_tabView->selectTabViewItemAtIndex(kInformationTab);

    // Both arrive on the main thread; the hand-over guards a pane that went.
    auto& center = platform::NotificationCenter::defaultCenter();
    const QPointer<TKRAutolayoutImageInfoViewController> self(this);
    const auto activeChanged = [self](const platform::Notification& n) {
        const auto item = n.userInfo.value(autolayout::kThumbnailItemKey).value<TKRAutolayoutThumbnailItem::ItemRef>();
        const QStringList keywords = n.userInfo.value(autolayout::kKeywordsKey).toStringList();
        platform::runOnMainThread(
            [self, item, keywords] {
                if (self)
                    self->handleActiveThumbnailChanged(item, keywords);
            },
            false);
    };
    const auto previewCreated = [self](const platform::Notification& n) {
        const QImage image = n.userInfo.value(autolayout::kImageKey).value<QImage>();
        const QString path = n.userInfo.value(autolayout::kFilePathKey).toString();
        platform::runOnMainThread(
            [self, image, path] {
                if (self)
                    self->handlePreviewImageCreated(image, path);
            },
            false);
    };
    m_observers.emplace_back(center, center.addObserver(autolayout::kAutoActiveThumbnailChanged, nullptr, activeChanged));
    m_observers.emplace_back(center, center.addObserver(autolayout::kAutoPreviewImageCreated, nullptr, previewCreated));
}

TKRAutolayoutImageInfoViewController::~TKRAutolayoutImageInfoViewController() = default;

void TKRAutolayoutImageInfoViewController::handleActiveThumbnailChanged(const TKRAutolayoutThumbnailItem::ItemRef& item,
                                                                        const QStringList& keywords)
{
    m_imageView->activePhotoChanged(item != nullptr, item ? item->rotate() : 0);
    m_isReceiveCreatedImage = item != nullptr;
    m_awaitedPath = item ? item->filePath() : QString();
    if (item)
        m_infoView->setImageInfo(item->originalPath(), item->fileAttributes(), item->imageProperties(),
                                 item->updataDate());
    else
        m_infoView->setImageInfo({}, {}, {}, {});
    m_keywordView->setKeywordsList(keywords);
    // The keywords are those of the file the photo pane lists and reloads.
    m_keywordView->setKeywords(item ? item->propertyIPTCKeywords() : QStringList(),
                               item ? item->filePath() : QString());
}

void TKRAutolayoutImageInfoViewController::handlePreviewImageCreated(const QImage& image, const QString& path)
{
    // A preview that arrives after the photo was left is not shown.
    if (!m_isReceiveCreatedImage || (!path.isEmpty() && path != m_awaitedPath))
        return;
    m_imageView->previewArrived(image);
}

void TKRAutolayoutImageInfoViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TKRAutolayoutImageInfoViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The preview in the upper half, the tab view in the lower, inside the frame.
    const int w = width();
    const int h = height();
    m_imageView->setGeometry(1, 1, w - 2, h / 2 - 1);
    m_tabView->setGeometry(1, h / 2 - 1, w - 2, h / 2);
}
