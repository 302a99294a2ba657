/*
 * Chooses and paints the picture of the page strip's close button. The pushed and mouse-over flags
 * pick one of three images shared by all buttons, and the frame and hidden flag, both set by the
 * owner, decide where and whether it appears.
 */
#include "organizer/TKROrgPageThumbnailCloseButton.h"

#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/UiPictures.h"

#include <QPainter>

#include <cmath>

namespace {

// state is a direct array index and must be 0 (normal), 1 (mouse over) or 2 (pushed).
const QImage& orgCloseButtonImage(int state)
{
    static const QImage images[3] = {foundation::uiImage(QStringLiteral("page_close_icon")),
                                     foundation::uiImage(QStringLiteral("page_close_icon_hov")),
                                     foundation::uiImage(QStringLiteral("page_close_icon_pus"))};
    return images[state];
}

} // namespace

TKROrgPageThumbnailCloseButton::TKROrgPageThumbnailCloseButton()
{
    // The images, and the mask the strip draws over surplus photos, are read
    // once per process, before the first draw needs them.
    orgCloseButtonImage(0);
    BaseThumbnailView::maskImage();
}

const QImage& TKROrgPageThumbnailCloseButton::image() const
{
    if (m_isPushed)
        return orgCloseButtonImage(2);
    return orgCloseButtonImage(m_isMouseOver ? 1 : 0);
}

void TKROrgPageThumbnailCloseButton::drawImage(QPainter& painter) const
{
    if (m_isHidden)
        return;
    const QRectF target(std::round(m_frame.x()), std::round(m_frame.y()), std::round(m_frame.width()),
                        std::round(m_frame.height()));
    // Save and restore keep the opacity and render hint set here from reaching the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(1.0);
    painter.drawImage(target, image());
    painter.restore();
}
