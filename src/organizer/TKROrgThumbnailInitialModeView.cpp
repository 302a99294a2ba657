#include "organizer/TKROrgThumbnailInitialModeView.h"

#include "foundation/PhotoGridCells.h"
#include "foundation/UiPictures.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The guide picture reaches past the message by these points on each side.
constexpr double kInitialGuideSideMargin = 20;
constexpr double kInitialGuideVerticalMargin = 3;

} // namespace

TKROrgThumbnailInitialModeView::TKROrgThumbnailInitialModeView(QWidget* parent)
    : QWidget(parent)
    , m_guideBackGroundImage(foundation::uiImage(QStringLiteral("Organizer_InitialMessage")))
{
    setFocusPolicy(Qt::ClickFocus);
}

TKROrgThumbnailInitialModeView::~TKROrgThumbnailInitialModeView() = default;

QFont TKROrgThumbnailInitialModeView::messageFont() const
{
    QFont font = this->font();
    font.setBold(true);
    return font;
}

QRectF TKROrgThumbnailInitialModeView::messageRect() const
{
    const QFontMetricsF metrics(messageFont());
    const QString text = platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_NOIMAGE"));
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF origin(width() / 2.0 - size.width() / 2.0, height() / 2.0 - size.height() / 2.0);
    return {origin, size};
}

QRectF TKROrgThumbnailInitialModeView::guideRect() const
{
    return messageRect().adjusted(-kInitialGuideSideMargin, -kInitialGuideVerticalMargin, kInitialGuideSideMargin,
                                  kInitialGuideVerticalMargin);
}

void TKROrgThumbnailInitialModeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!m_guideBackGroundImage.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(guideRect(), m_guideBackGroundImage);
    }
    painter.setFont(messageFont());
    // White lettering needs the picture under it; without one the message
    // would vanish into the white pane.
    painter.setPen(m_guideBackGroundImage.isNull() ? QColor(Qt::darkGray) : QColor(Qt::white));
    painter.drawText(messageRect(), Qt::AlignCenter, platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_NOIMAGE")));
}

void TKROrgThumbnailInitialModeView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TKROrgThumbnailInitialModeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && delegate()) {
        delegate()->showFolderSelectWindow();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TKROrgThumbnailInitialModeView::dragEnterEvent(QDragEnterEvent* event)
{
    foundation::photogrid::takeFilesDrag(event);
}

void TKROrgThumbnailInitialModeView::dragMoveEvent(QDragMoveEvent* event)
{
    foundation::photogrid::takeFilesDrag(event);
}

void TKROrgThumbnailInitialModeView::dropEvent(QDropEvent* event)
{
    if (foundation::photogrid::takeFilesDrag(event))
        dropFilePaths(foundation::photogrid::localPathsOfDrag(event->mimeData()));
}

bool TKROrgThumbnailInitialModeView::dropFilePaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    bool isOutChar = false;
    const QStringList images = TKROrgThumbnailViewController::imageFilePathsWithDirectory(
        foundation::photogrid::collectDroppedPaths(paths), false, true, isOutChar);
    if (isOutChar)
        TKROrgThumbnailViewController::showSpecialCharacterWarning();
    if (!images.isEmpty() && delegate())
        delegate()->addThumbnails(images);
    return true;
}
