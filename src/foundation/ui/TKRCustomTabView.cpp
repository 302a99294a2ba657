/*
 * Draws a strip of tabs above a stacked widget and shows the page of the selected tab. Mouse and
 * key events end in selectTabViewItemAtIndex, which stores the index, switches the page, repaints
 * the strip and emits the signal. tabRect alone decides where tabs lie, so painting, hit testing
 * and tooltips agree. m_items and the stack must keep the same order, and the selected, hovered
 * and pressed indexes, -1 for none, have to be adjusted whenever a tab is added or removed.
 */
#include "foundation/ui/TKRCustomTabView.h"

#include "foundation/UiPictures.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Each picture is loaded once and then kept. Use the returned reference before the next call,
// since a later insert can move the stored pixmaps.
const QPixmap& tabImage(const char* name)
{
    static QHash<QString, QPixmap> images;
    const QString key = QLatin1String(name);
    auto it = images.find(key);
    if (it == images.end())
        it = images.insert(key, foundation::uiPixmap(key));
    return *it;
}

QColor labelColour()
{
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
}

// A coordinate for a QRect; no rectangle reaches this far, but a width the
// owner set to something huge must not overflow the conversion.
int pixel(double value)
{
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// The 4 is the space drawLabel leaves free beside the text, 2 on either side; the two must change
// together, or tooltips no longer match the shortened labels.
bool isElided(const TKRCustomTabViewItem& item, const QRect& rect)
{
    return QFontMetricsF(TKRCustomTabViewItem::labelFont()).horizontalAdvance(item.label()) > rect.width() - 4;
}

} // namespace

TKRCustomTabViewItem::TKRCustomTabViewItem(const QString& label, QWidget* view)
    : m_label(label)
    , m_view(view)
{
}

TKRCustomTabViewItem::~TKRCustomTabViewItem() = default;

void TKRCustomTabViewItem::setLabel(const QString& label)
{
    m_label = label;
    if (m_tabView)
        m_tabView->update(m_tabView->tabAllRect());
}

void TKRCustomTabViewItem::setMinWidth(double minWidth)
{
    // A NaN or infinite width is ignored and the old one stays, because the value goes straight
    // into the layout arithmetic of tabRect and the size hints.
    if (!std::isfinite(minWidth))
        return;
    m_minWidth = minWidth;
    widthChanged();
}

void TKRCustomTabViewItem::setDefaultWidth(double defaultWidth)
{
    if (!std::isfinite(defaultWidth))
        return;
    m_defaultWidth = defaultWidth;
    widthChanged();
}

void TKRCustomTabViewItem::widthChanged()
{
    // The widths feed the size hints as well as the drawing, so the layout is told before the
    // strip is repainted.
    if (m_tabView) {
        m_tabView->updateGeometry();
        m_tabView->update(m_tabView->tabAllRect());
    }
}

QSizeF TKRCustomTabViewItem::sizeOfLabel(bool truncating) const
{
    return {truncating ? m_minWidth : std::max(m_minWidth, m_defaultWidth), double(kTabHeight)};
}

QSizeF TKRCustomTabViewItem::sizeOfDrawLabelString() const
{
    return QFontMetricsF(labelFont()).size(Qt::TextSingleLine, m_label);
}

QFont TKRCustomTabViewItem::labelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(10.5);
    return font;
}

void TKRCustomTabViewItem::drawLabel(QPainter& painter, const QRect& rect) const
{
    using State = TKRCustomTabView::TabState;
    // The item stores no state of its own but asks its tab view by position; an item without a
    // view is drawn as normal.
    const State state = m_tabView ? m_tabView->tabState(m_tabView->indexOfTabViewItem(this)) : State::Normal;
    const char* centre = "info_tab_off_center";
    const char* left = "info_tab_off_left";
    const char* right = "info_tab_off_right";
    switch (state) {
    case State::Selected:
        centre = "info_tab_on_center";
        left = "info_tab_on_left";
        right = "info_tab_on_right";
        break;
    // Pressed and hovered tabs change only the centre picture and keep the edges of an unselected
    // tab.
    case State::Pressed: centre = "info_tab_off_center_pus"; break;
    case State::MouseOver: centre = "info_tab_off_center_hov"; break;
    case State::Normal: break;
    }
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    // The centre is stretched between two edges one pixel wide: for a tab 80 wide at x = 0 it
    // covers pixels 1 to 78, with the edges at 0 and 79.
    painter.drawPixmap(QRect(x + 1, y, w - 2, h), tabImage(centre));
    painter.drawPixmap(QRect(x, y, 1, h), tabImage(left));
    painter.drawPixmap(QRect(x + w - 1, y, 1, h), tabImage(right));

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QRectF textRect(x + 2, y + static_cast<int>((h - metrics.height()) / 2), w - 4, h);
    painter.setFont(font);
    painter.setPen(labelColour());
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(m_label, Qt::ElideMiddle, textRect.width()));
}

TKRCustomTabView::TKRCustomTabView(QWidget* parent)
    : QWidget(parent)
    , m_content(new QStackedWidget(this))
{
    // Without tracking, move events come only while a button is held and hovering would go
    // unnoticed. Qt::TabFocus lets the Tab key, but not a click, give the strip the focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    m_content->setGeometry(contentRect());
}

TKRCustomTabView::~TKRCustomTabView() = default;

void TKRCustomTabView::addTabViewItem(std::unique_ptr<TKRCustomTabViewItem> item)
{
    insertTabViewItem(std::move(item), numberOfTabViewItems());
}

void TKRCustomTabView::insertTabViewItem(std::unique_ptr<TKRCustomTabViewItem> item, int index)
{
    // A null item, or one that already belongs to a tab view, is refused.
    if (!item || item->m_tabView)
        return;
    index = std::clamp(index, 0, numberOfTabViewItems());
    // Every tab has a page, so that the stack's indexes are the tabs'.
    if (!item->m_view)
        item->m_view = new QWidget;
    item->m_tabView = this;
    // The page must go into the stack before the item is moved into m_items, because item is null
    // afterwards.
    m_content->insertWidget(index, item->m_view);
    m_items.insert(m_items.begin() + index, std::move(item));
    // The stored hover and press positions may now mean other tabs, so both are forgotten until
    // the next mouse event.
    m_mouseOverIndex = -1;
    m_pressedIndex = -1;
    // The selection stays with its tab: with tab 1 selected, an insert at 0 makes it 2. An empty
    // selection of -1 is never shifted, as index is at least 0.
    if (m_selectedIndex >= index)
        ++m_selectedIndex;
    updateGeometry();
    update();
    // The first tab added is selected at once, which emits the signal; later inserts only show the
    // selected page again, without a signal.
    if (m_selectedIndex < 0)
        selectTabViewItemAtIndex(0);
    else
        showPage(m_selectedIndex);
}

void TKRCustomTabView::removeTabViewItem(TKRCustomTabViewItem* item)
{
    const int index = indexOfTabViewItem(item);
    if (index < 0)
        return;
    // Taking the item out of the list keeps it alive until the end of this method; after that the
    // caller's pointer is no longer valid.
    std::unique_ptr<TKRCustomTabViewItem> removed = std::move(m_items[index]);
    m_items.erase(m_items.begin() + index);
    // removeWidget only takes the page out of the stack and does not delete it, so that is done
    // here.
    m_content->removeWidget(removed->m_view);
    delete removed->m_view.data();
    removed->m_tabView = nullptr;
    m_mouseOverIndex = -1;
    m_pressedIndex = -1;
    updateGeometry();
    update();
    // With tab 2 of four selected, removing tab 0 makes the selection 1 without a signal. Removing
    // tab 2 itself selects the one that moved into its place, and removing a selected last tab
    // selects the new last one.
    if (m_selectedIndex > index) {
        --m_selectedIndex;
    } else if (m_selectedIndex == index) {
        // This has to be cleared first: selectTabViewItemAtIndex ignores a request for the index
        // already selected, and the neighbour often has that very number.
        m_selectedIndex = -1;
        if (!m_items.empty())
            selectTabViewItemAtIndex(std::min(index, numberOfTabViewItems() - 1));
    }
}

TKRCustomTabViewItem* TKRCustomTabView::tabViewItemAtIndex(int index) const
{
    return index >= 0 && index < numberOfTabViewItems() ? m_items[index].get() : nullptr;
}

int TKRCustomTabView::indexOfTabViewItem(const TKRCustomTabViewItem* item) const
{
    for (int i = 0; i < numberOfTabViewItems(); ++i) {
        if (m_items[i].get() == item)
            return i;
    }
    return -1;
}

void TKRCustomTabView::selectTabViewItemAtIndex(int index)
{
    // Selecting the current tab again does nothing and emits nothing. The -1 that
    // selectTabViewItem passes for an unknown item also ends here.
    if (index < 0 || index >= numberOfTabViewItems() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    showPage(index);
    update(tabAllRect());
    // The signal comes last, so that slots already find the new index and page in place.
    emit didSelectTabViewItem(index);
}

void TKRCustomTabView::selectTabViewItem(TKRCustomTabViewItem* item)
{
    selectTabViewItemAtIndex(indexOfTabViewItem(item));
}

TKRCustomTabViewItem* TKRCustomTabView::selectedTabViewItem() const
{
    return tabViewItemAtIndex(m_selectedIndex);
}

QRect TKRCustomTabView::tabRect(int index, int count, double viewWidth, double minWidth, double defaultWidth)
{
    if (count <= 0 || index < 0 || index >= count)
        return {};
    const double full = std::max(minWidth, defaultWidth);
    const double gaps = count - 1;
    double width = full;
    double margin = 0;
    // Three tabs of 80 with two gaps need 242. From 262 the left margin is 8; in between it grows
    // with the spare width, so 252 gives 10 / 20 * 8 = 4.
    if (viewWidth >= count * full + gaps + 20) {
        margin = 8;
    } else if (viewWidth >= count * full + gaps) {
        margin = std::max((viewWidth - count * full - gaps) / 20 * 8, 2.0);
    } else {
        // Too narrow a view shrinks the tabs: 200 leaves (200 - 2) / 3 = 66 each. They stop at
        // minWidth, and with 70 they run past the right edge.
        width = std::max(minWidth, (viewWidth - gaps) / count);
        margin = 0;
    }
    // Rounding x down and the width up never makes neighbours overlap, but can use up the gap: at
    // 66.5 without margin, tab 0 covers pixels 0 to 66 and tab 1 starts at 67.
    const double x = std::floor(index * (width + 1) + margin);
    const double w = std::ceil(width);
    if (!std::isfinite(x) || !std::isfinite(w))
        return {};
    return QRect(pixel(x), 1, pixel(w), TKRCustomTabViewItem::kTabHeight);
}

QRect TKRCustomTabView::tabRectAtIndex(int index) const
{
    const TKRCustomTabViewItem* item = tabViewItemAtIndex(index);
    if (!item)
        return {};
    // Each tab is placed as if all the others had its own widths, so the strip lines up only when
    // the items share the same minimum and default width.
    return tabRect(index, numberOfTabViewItems(), width(), item->minWidth(), item->defaultWidth());
}

QRect TKRCustomTabView::tabAllRect() const
{
    return QRect(0, 0, width(), kTabStripHeight);
}

QRect TKRCustomTabView::contentRect() const
{
    // A view lower than the strip gets a content height of 0, not a negative one.
    return QRect(0, kTabStripHeight, width(), std::max(height() - kTabStripHeight, 0));
}

TKRCustomTabViewItem* TKRCustomTabView::tabViewItemAtPoint(const QPoint& point) const
{
    return tabViewItemAtIndex(indexAtPoint(point));
}

TKRCustomTabView::TabState TKRCustomTabView::tabState(int index) const
{
    if (index < 0 || index >= numberOfTabViewItems())
        return TabState::Normal;
    if (index == m_selectedIndex)
        return TabState::Selected;
    // Pressed needs the mouse over the tab too: dragging off a pressed tab shows it as normal, and
    // coming back shows it pressed again.
    if (index == m_mouseOverIndex)
        return index == m_pressedIndex ? TabState::Pressed : TabState::MouseOver;
    return TabState::Normal;
}

QSize TKRCustomTabView::sizeHint() const
{
    double full = 0;
    for (const auto& item : m_items)
        full = std::max({full, item->minWidth(), item->defaultWidth()});
    const int n = numberOfTabViewItems();
    // The widest item counts for all: three tabs of 80 ask for 240 + 2 + 20 = 262, the width at
    // which tabRect reaches its full margin.
    const int strip = n > 0 ? pixel(std::ceil(n * full + (n - 1) + 20)) : 0;
    const QSize content = m_content->sizeHint();
    return {std::max(strip, content.width()), kTabStripHeight + std::max(content.height(), 0)};
}

QSize TKRCustomTabView::minimumSizeHint() const
{
    double minWidth = 0;
    for (const auto& item : m_items)
        minWidth = std::max(minWidth, item->minWidth());
    const int n = numberOfTabViewItems();
    // The smallest strip has the gaps but no margin: three tabs with a minimum of 70 need 212.
    const int strip = n > 0 ? pixel(std::ceil(n * minWidth + (n - 1))) : 0;
    const QSize content = m_content->minimumSizeHint();
    return {std::max(strip, content.width()), kTabStripHeight + std::max(content.height(), 0)};
}

bool TKRCustomTabView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // A shortened label shows itself whole under the mouse.
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAtPoint(help->pos());
        // Passing the tab's rectangle makes Qt hide the tip once the mouse leaves that tab.
        if (index >= 0 && isElided(*m_items[index], tabRectAtIndex(index)))
            QToolTip::showText(help->globalPos(), m_items[index]->label(), this, tabRectAtIndex(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TKRCustomTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(tabAllRect(), tabImage("info_tab_bg"));
    for (int i = 0; i < numberOfTabViewItems(); ++i)
        m_items[i]->drawLabel(painter, tabRectAtIndex(i));
    // The focus frame is drawn after the tabs, 2 pixels inside the selected one, or their pictures
    // would cover it.
    if (hasFocus() && m_selectedIndex >= 0) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = tabRectAtIndex(m_selectedIndex).adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TKRCustomTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(contentRect());
}

void TKRCustomTabView::mouseMoveEvent(QMouseEvent* event)
{
    setMouseOverIndex(indexAtPoint(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TKRCustomTabView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = indexAtPoint(event->position().toPoint());
    // A press only marks the tab; selecting waits for the release. The hover index is set as well,
    // since tabState shows a tab as pressed only when both indexes match.
    setMouseOverIndex(index);
    m_pressedIndex = index;
    updateTab(index);
    event->accept();
}

void TKRCustomTabView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The pressed index is saved before it is cleared, for the comparison below: pressing tab 1
    // and releasing over tab 2 selects nothing.
    const int pressed = m_pressedIndex;
    m_pressedIndex = -1;
    updateTab(pressed);
    const int index = indexAtPoint(event->position().toPoint());
    setMouseOverIndex(index);
    if (index >= 0 && index == pressed)
        selectTabViewItemAtIndex(index);
    event->accept();
}

void TKRCustomTabView::leaveEvent(QEvent* event)
{
    setMouseOverIndex(-1);
    QWidget::leaveEvent(event);
}

void TKRCustomTabView::keyPressEvent(QKeyEvent* event)
{
    const int n = numberOfTabViewItems();
    int target = -1;
    switch (event->key()) {
    // The targets stop at the ends, so Left on the first tab asks for the current index and has no
    // effect. Without tabs, every target is out of range and is refused.
    case Qt::Key_Left: target = std::max(m_selectedIndex - 1, 0); break;
    case Qt::Key_Right: target = std::min(m_selectedIndex + 1, n - 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = n - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    selectTabViewItemAtIndex(target);
    event->accept();
}

void TKRCustomTabView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus frame comes and goes with the focus, so the selected tab is repainted here and in
    // focusOutEvent.
    updateTab(m_selectedIndex);
}

void TKRCustomTabView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    updateTab(m_selectedIndex);
}

int TKRCustomTabView::indexAtPoint(const QPoint& point) const
{
    for (int i = 0; i < numberOfTabViewItems(); ++i) {
        if (tabRectAtIndex(i).contains(point))
            return i;
    }
    // The gaps between tabs and the free margin belong to no tab.
    return -1;
}

void TKRCustomTabView::setMouseOverIndex(int index)
{
    // Moves within one tab stop here and cause no repaint; otherwise just the tab left and the tab
    // entered are redrawn.
    if (index == m_mouseOverIndex)
        return;
    updateTab(m_mouseOverIndex);
    m_mouseOverIndex = index;
    updateTab(index);
}

void TKRCustomTabView::showPage(int index)
{
    // The index must be valid, as it is not checked here. Without a page the stack goes on showing
    // what it has.
    if (QWidget* page = m_items[index]->m_view)
        m_content->setCurrentWidget(page);
}

void TKRCustomTabView::updateTab(int index)
{
    const QRect rect = tabRectAtIndex(index);
    // An index of -1 gives an empty rectangle, so callers can pass "no tab" without testing for
    // it.
    if (!rect.isEmpty())
        update(rect);
}
