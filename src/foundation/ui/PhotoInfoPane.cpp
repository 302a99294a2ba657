/*
 * Follows a photo list through two notifications, one for the active photo and one for its
 * finished preview. Each callback takes its values out of the notification and hands them to the
 * main thread, where the private handlers run. The active photo handler asks the subclass which
 * file's preview to await, and the preview handler uses that answer to drop images that come too
 * late. All changes to the awaited state therefore happen on one thread.
 */
#include "foundation/ui/PhotoInfoPane.h"

#include "foundation/ui/PhotoInfoPage.h"
#include "foundation/ui/TKRCustomTabView.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace foundation {

PhotoInfoPane::PhotoInfoPane(const PhotoInfoPaneNames& names, QWidget* parent)
    : QWidget(parent)
    , m_tabView(new TKRCustomTabView(this))
{
    // The hand-over to the main thread guards a pane that went.
    auto& center = platform::NotificationCenter::defaultCenter();
    // A queued call can run after the pane is destroyed; the QPointer is null by then and the call
    // does nothing.
    const QPointer<PhotoInfoPane> self(this);
    const auto activeChanged = [self, names](const platform::Notification& n) {
        const QVariant item = n.userInfo.value(names.itemKey);
        const QStringList keywords = n.userInfo.value(names.keywordsKey).toStringList();
        platform::runOnMainThread(
            [self, item, keywords] {
                if (self)
                    self->activeThumbnailChanged(item, keywords);
            },
            false);
    };
    const auto previewCreated = [self, names](const platform::Notification& n) {
        const QImage image = n.userInfo.value(names.imageKey).value<QImage>();
        const QString path = n.userInfo.value(names.filePathKey).toString();
        platform::runOnMainThread(
            [self, image, path] {
                if (self)
                    self->previewImageCreated(image, path);
            },
            false);
    };
    m_observers.emplace_back(center, center.addObserver(names.activeThumbnailChanged, nullptr, activeChanged));
    m_observers.emplace_back(center, center.addObserver(names.previewImageCreated, nullptr, previewCreated));
}

PhotoInfoPane::~PhotoInfoPane() = default;

// Positions are counted from 0, so the widths come out right only if the tab view was empty before
// the call.
void PhotoInfoPane::addTabs(const QList<QPair<QString, QWidget*>>& tabs)
{
    for (const auto& [label, page] : tabs)
        m_tabView->addTabViewItem(
            std::make_unique<TKRCustomTabViewItem>(platform::localized(label), PhotoInfoPage::scrollingPage(page)));
    const int count = int(tabs.size());
    if (count == 0)
        return;
    // Only the last two labels are measured. With label widths 90, 40 and 55 each tab gets 55 + 20
    // = 75, and a single tab is measured by itself.
    double width = 0;
    for (int tab = std::max(0, count - 2); tab < count; ++tab)
        width = std::max(width, m_tabView->tabViewItemAtIndex(tab)->sizeOfDrawLabelString().width());
    for (int tab = 0; tab < count; ++tab)
        m_tabView->tabViewItemAtIndex(tab)->setDefaultWidth(width + 20);
    m_tabView->selectTabViewItemAtIndex(0);
}

void PhotoInfoPane::activeThumbnailChanged(const QVariant& item, const QStringList& keywords)
{
    // No value means no active photo, which turns previews away. An empty path is still a value,
    // so a preview is then awaited.
    const std::optional<QString> awaited = showActivePhoto(item, keywords);
    m_isReceiveCreatedImage = awaited.has_value();
    m_awaitedPath = awaited.value_or(QString());
}

// An empty path passes the test and counts as the awaited file; a named one must equal
// m_awaitedPath exactly.
void PhotoInfoPane::previewImageCreated(const QImage& image, const QString& path)
{
    // A preview that arrives after its photo was left is not shown.
    if (!m_isReceiveCreatedImage || (!path.isEmpty() && path != m_awaitedPath))
        return;
    showPreview(image);
}

void PhotoInfoPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace foundation
