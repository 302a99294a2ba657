/*
 * Draws a centred message over a guide picture and turns double clicks and drops into calls that
 * the subclass answers. Message and guide rectangles are worked out from the pane's size, font and
 * text at each call, so a resize leaves nothing stale. A drop passes from dropEvent to
 * dropFilePaths, which collects the paths, has the subclass filter them and hands over what
 * remains.
 */
#include "foundation/ui/EmptyListView.h"

#include "foundation/PhotoFolderExpansion.h"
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

namespace foundation {

namespace {

// The guide picture reaches past the message by these points on each side.
constexpr double kGuideSideMargin = 20;
constexpr double kGuideVerticalMargin = 3;

} // namespace

EmptyListView::EmptyListView(const QString& messageKey, QWidget* parent)
    : QWidget(parent)
    , m_messageKey(messageKey)
    , m_guideBackGroundImage(uiImage(QStringLiteral("Organizer_InitialMessage")))
{
    setFocusPolicy(Qt::ClickFocus);
}

EmptyListView::~EmptyListView() = default;

QString EmptyListView::message() const
{
    return platform::localized(m_messageKey);
}

QFont EmptyListView::messageFont() const
{
    QFont font = this->font();
    font.setBold(true);
    return font;
}

QRectF EmptyListView::messageRect() const
{
    const QFontMetricsF metrics(messageFont());
    const QSizeF size(metrics.horizontalAdvance(message()), metrics.height());
    // A message 200 x 20 in a pane 600 x 400 starts at (200, 190); guideRect then gives (180, 187)
    // with size 240 x 26.
    const QPointF origin(width() / 2.0 - size.width() / 2.0, height() / 2.0 - size.height() / 2.0);
    return {origin, size};
}

QRectF EmptyListView::guideRect() const
{
    return messageRect().adjusted(-kGuideSideMargin, -kGuideVerticalMargin, kGuideSideMargin, kGuideVerticalMargin);
}

void EmptyListView::paintEvent(QPaintEvent* event)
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
    painter.drawText(messageRect(), Qt::AlignCenter, message());
}

void EmptyListView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void EmptyListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A left double click ends here; the other buttons keep the widget's default handling.
        showFolderSelectWindow();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void EmptyListView::dragEnterEvent(QDragEnterEvent* event)
{
    photogrid::takeFilesDrag(event);
}

void EmptyListView::dragMoveEvent(QDragMoveEvent* event)
{
    photogrid::takeFilesDrag(event);
}

void EmptyListView::dropEvent(QDropEvent* event)
{
    // The paths are read only when the drag is accepted as one of files.
    if (photogrid::takeFilesDrag(event))
        dropFilePaths(photogrid::localPathsOfDrag(event->mimeData()));
}

bool EmptyListView::dropFilePaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    bool isOutChar = false;
    const QStringList images = imageFilePathsOfDrop(photogrid::collectDroppedPaths(paths), isOutChar);
    // A refused name brings the warning but does not hold back the other photos, which are added
    // after it.
    if (isOutChar)
        foundation::showSpecialCharacterWarning();
    if (!images.isEmpty())
        addThumbnails(images);
    // True says that paths were dropped, not that a photo came of them: the filter may have left
    // none.
    return true;
}

} // namespace foundation
