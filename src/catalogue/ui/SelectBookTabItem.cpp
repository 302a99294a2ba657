/*
 * Draws a single tab, sizes it from its label and passes left clicks to the strip it was given.
 * The type comes first: it creates the label and fixes the size, and the pictures are then scaled
 * to that size. The active flag later picks the picture and the label's colour. The archive
 * functions carry only the window number, type and position, not the look.
 */
#include "catalogue/ui/SelectBookTabItem.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/SelectBookTab.h"
#include "foundation/ui/WindowNumber.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Room the picture gives around the label.
constexpr qreal kExtraWidth = 82;
constexpr qreal kExtraHeight = 23;
constexpr int kLabelOrigin = 6;
constexpr int kLabelFontPixels = 15;

// The proportions are given up so that the picture fills the whole tab. A picture that could not
// be loaded comes back null, and paintEvent then draws nothing.
QPixmap tabPicture(const QString& name, const QSizeF& size)
{
    const QPixmap picture = foundation::uiPixmap(name);
    if (picture.isNull() || size.isEmpty())
        return picture;
    return picture.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

SelectBookTabItem::SelectBookTabItem(QWidget* parent) : QWidget(parent)
{
    setTabSize(QSizeF(kExtraWidth, kExtraHeight));
}

void SelectBookTabItem::setTabType(qint64 type)
{
    m_tabType = type;
    delete m_tabLabel;
    // Cleared at once because a type without a text returns early below, and applyLabelColour
    // tests this pointer.
    m_tabLabel = nullptr;
    QString text;
    if (type == catalogue::kChooseTabType)
        text = platform::LocalizedStrings::localized(catalogue::kStrSelectTabName);
    else if (type == catalogue::kFavoriteTabType)
        text = platform::LocalizedStrings::localized(catalogue::kStrFavoriteTabName);
    if (text.isEmpty()) {
        setTabSize(QSizeF(kExtraWidth, kExtraHeight));
        return;
    }
    m_tabLabel = new QLabel(text, this);
    QFont font = QApplication::font();
    font.setPixelSize(kLabelFontPixels);
    m_tabLabel->setFont(font);
    // Without text interaction the label ignores mouse presses, so a click on the text still
    // reaches the tab's mousePressEvent.
    m_tabLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_tabLabel->setAutoFillBackground(false);
    m_tabLabel->adjustSize();
    m_tabLabel->move(kLabelOrigin, kLabelOrigin);
    m_tabLabel->show();
    // setIsActive returns early when the state is unchanged, so a label created later must be
    // given the colour of the current state here.
    applyLabelColour();
    // A label of 60 by 18 makes a tab of 142 by 41.
    setTabSize(QSizeF(m_tabLabel->width() + kExtraWidth, m_tabLabel->height() + kExtraHeight));
}

// The strip positions its tabs by this size but is not told of a change; updateSelectBookTab has
// to run again to move the neighbours.
void SelectBookTabItem::setTabSize(const QSizeF& size)
{
    m_tabSize = size;
    setFixedSize(size.toSize());
}

void SelectBookTabItem::setTabImage(const QString& name) { m_tabImageActive = tabPicture(name, m_tabSize); }

void SelectBookTabItem::setTabImageInactive(const QString& name)
{
    m_tabImageInactive = tabPicture(name, m_tabSize);
}

void SelectBookTabItem::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    applyLabelColour();
    update();
}

void SelectBookTabItem::applyLabelColour()
{
    if (!m_tabLabel)
        return;
    QPalette palette = m_tabLabel->palette();
    palette.setColor(QPalette::WindowText, m_isActive ? QColor(Qt::black) : QColor::fromRgbF(0.25, 0.25, 0.25, 1));
    m_tabLabel->setPalette(palette);
}

void SelectBookTabItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selectBookTab) {
        m_selectBookTab->selectBookTabItem(this);
        event->accept();
        return;
    }
    // Other buttons, and clicks on a tab without a strip, get the default handling, which lets the
    // parent widget have them.
    QWidget::mousePressEvent(event);
}

void SelectBookTabItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& picture = m_isActive ? m_tabImageActive : m_tabImageInactive;
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
}

platform::ArchiveEncoder SelectBookTabItem::encodeWithCoder() const
{
    platform::ArchiveEncoder coder(catalogue::kSelectBookTabItemClassName);
    coder.encodeInt64(catalogue::kTabWinNumKey, foundation::windowNumber(this));
    coder.encodeInt64(catalogue::kTabTypeArchiveKey, m_tabType);
    // The strip's list gives the current position, or -1 if the tab is not in it; the stored index
    // serves only a tab without a strip.
    coder.encodeInt64(catalogue::kTabIndexArchiveKey,
                      m_selectBookTab ? m_selectBookTab->indexOfTabItem(this) : m_tabIndex);
    return coder;
}

std::unique_ptr<SelectBookTabItem> SelectBookTabItem::initWithCoder(const QByteArray& data)
{
    const auto decoder
        = platform::ArchiveDecoder::fromData(data, {catalogue::kSelectBookTabItemClassName});
    if (!decoder || decoder->className() != catalogue::kSelectBookTabItemClassName)
        return nullptr;
    // The fields are filled directly, not through setTabType, so the restored tab has no label,
    // pictures or strip and keeps the default size of 82 by 23. The window number is the one from
    // the time of archiving.
    auto item = std::make_unique<SelectBookTabItem>();
    item->m_winNum = decoder->decodeInt64(catalogue::kTabWinNumKey);
    item->m_tabType = decoder->decodeInt64(catalogue::kTabTypeArchiveKey);
    item->m_tabIndex = decoder->decodeInt64(catalogue::kTabIndexArchiveKey);
    return item;
}
