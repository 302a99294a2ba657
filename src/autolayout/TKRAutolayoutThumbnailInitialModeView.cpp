#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The plate reaches past the message by these points on each side.
constexpr double kAutolayoutPlateSideMargin = 20;
constexpr double kAutolayoutPlateVerticalMargin = 3;

QString autolayoutNoImageMessage()
{
    return platform::localized(QStringLiteral("STR_AUTO_THUMBNAIL_NOIMAGE"));
}

} // namespace

TKRAutolayoutThumbnailInitialModeView::TKRAutolayoutThumbnailInitialModeView(QWidget* parent)
    : QWidget(parent)
    , m_guideBackGroundImage(foundation::uiImage(QStringLiteral("Organizer_InitialMessage")))
{
    setFocusPolicy(Qt::ClickFocus);
}

TKRAutolayoutThumbnailInitialModeView::~TKRAutolayoutThumbnailInitialModeView() = default;

QFont TKRAutolayoutThumbnailInitialModeView::messageFont() const
{
    QFont font = this->font();
    font.setBold(true);
    return font;
}

QRectF TKRAutolayoutThumbnailInitialModeView::messageRect() const
{
    const QFontMetricsF metrics(messageFont());
    const QSizeF size(metrics.horizontalAdvance(autolayoutNoImageMessage()), metrics.height());
    const QPointF origin(width() / 2.0 - size.width() / 2.0, height() / 2.0 - size.height() / 2.0);
    return {origin, size};
}

QRectF TKRAutolayoutThumbnailInitialModeView::plateRect() const
{
    return messageRect().adjusted(-kAutolayoutPlateSideMargin, -kAutolayoutPlateVerticalMargin,
                                  kAutolayoutPlateSideMargin, kAutolayoutPlateVerticalMargin);
}

void TKRAutolayoutThumbnailInitialModeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!m_guideBackGroundImage.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(plateRect(), m_guideBackGroundImage);
    }
    painter.setFont(messageFont());
    // White lettering needs the plate under it; without the picture the
    // message would vanish into the white pane.
    painter.setPen(m_guideBackGroundImage.isNull() ? QColor(Qt::darkGray) : QColor(Qt::white));
    painter.drawText(messageRect(), Qt::AlignCenter, autolayoutNoImageMessage());
}

void TKRAutolayoutThumbnailInitialModeView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TKRAutolayoutThumbnailInitialModeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_delegate) {
        m_delegate->showFolderSelectWindow();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TKRAutolayoutThumbnailInitialModeView::dragEnterEvent(QDragEnterEvent* event)
{
    foundation::photogrid::takeFilesDrag(event);
}

void TKRAutolayoutThumbnailInitialModeView::dragMoveEvent(QDragMoveEvent* event)
{
    foundation::photogrid::takeFilesDrag(event);
}

void TKRAutolayoutThumbnailInitialModeView::dropEvent(QDropEvent* event)
{
    if (foundation::photogrid::takeFilesDrag(event))
        dropFilePaths(foundation::photogrid::localPathsOfDrag(event->mimeData()));
}

bool TKRAutolayoutThumbnailInitialModeView::dropFilePaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    const QStringList collected = foundation::photogrid::collectDroppedPaths(paths);
    bool hasUnusableNames = false;
    QStringList images;
    if (m_delegate)
        images = m_delegate->imageFilePathsOfDrop(collected, hasUnusableNames);
    if (hasUnusableNames)
        TKRAutolayoutBaseThumbnailView::showUnusableNamesWarning();
    if (!images.isEmpty() && m_delegate)
        m_delegate->addThumbnails(images);
    return true;
}
