/*
 * Runs a page window's tab strip and the mouse gestures on its tabs. A press selects the tab
 * through the strip, which posts the change for the page views to follow; moves work out whether a
 * drop would be allowed, and the release acts on the last answer. A dragged tab leaves by
 * notification or through the window link, without touching another strip directly. The strip
 * keeps its items in one vector, and a change to it or to the first visible index has to be
 * followed by updateTkrTab, which lays out the items and sets the arrows.
 */
#include "app/windows/TKRTab.h"

#include "app/windows/AppKeys.h"
#include "app/windows/PageTabWindowLink.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/DragCursor.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

const QString kWinNumKey = QStringLiteral("_winNum");
const QString kTabIndexKey = QStringLiteral("_tabIndex");

QPointF yUpScreenPoint(const QPointF& global)
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(global, QSizeF(0, 0))).topLeft();
}

} // namespace

const QString TKRTabItem::kDragMimeType = QStringLiteral("application/x-vuzavuzodzoriv.tabItemDragging");
const QString TKRTabItem::kArchiveClassName = QStringLiteral("TKRTabItem");

TKRTabItem::TKRTabItem(QWidget* parent)
    : TabStripItem(parent)
{
}

void TKRTabItem::setTabLayout(const QString& label)
{
    setLabelLayout(label);
    setTabImage(QStringLiteral("tab_on.png"));
    setTabImageInactive(QStringLiteral("tab_off.png"));
}

void TKRTabItem::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    closeButton()->setVisible(active);
    setActiveLook(active);
}

PageTabWindowLink* TKRTabItem::windowLink() const { return m_tkrTab ? m_tkrTab->windowLink() : nullptr; }

void TKRTabItem::setCursorType(int type) const
{
    if (PageTabWindowLink* link = windowLink())
        link->setDragCursor(type);
}

void TKRTabItem::closeTabItem()
{
    auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::Close);
    const PageTabWindowLink* link = windowLink();
    info.setFromWinNumber(link ? link->winContNo() : -1);
    info.setFromTabIndex(int(m_tabIndex));
    platform::NotificationCenter::defaultCenter().post(appkeys::kCloseTKRTab, this, info.userInfo());
}

// The position is looked up in the strip at this moment; only a tab without a strip falls back on
// its stored index. readPayload is the counterpart and needs the same keys and class name.
std::unique_ptr<QMimeData> TKRTabItem::dragPayload()
{
    const PageTabWindowLink* link = windowLink();
    m_winNum = link ? link->winContNo() : -1;
    platform::ArchiveEncoder coder(kArchiveClassName);
    coder.encodeInt64(kWinNumKey, m_winNum);
    coder.encodeInt64(kTabIndexKey, m_tkrTab ? m_tkrTab->indexOfTabItem(this) : m_tabIndex);
    auto payload = std::make_unique<QMimeData>();
    payload->setData(kDragMimeType, coder.encodedData());
    return payload;
}

TKRTabItem::PayloadFields TKRTabItem::readPayload(const QMimeData& payload)
{
    PayloadFields fields;
    const auto decoder = platform::ArchiveDecoder::fromData(payload.data(kDragMimeType), {kArchiveClassName});
    if (!decoder || decoder->className() != kArchiveClassName)
        return fields;
    // A value beyond 32 bits, such as 2147483648, would not survive a cast to int, so its field
    // keeps the default while the other field is still read.
    const auto fitsInt = [](qint64 number) {
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    };
    if (const qint64 number = decoder->decodeInt64(kWinNumKey); fitsInt(number))
        fields.winNum = number;
    if (const qint64 number = decoder->decodeInt64(kTabIndexKey); fitsInt(number))
        fields.tabIndex = number;
    return fields;
}

void TKRTabItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_tkrTab)
        m_tkrTab->selectTkrTabItem(this);
    // Kept in window coordinates, the same as the later move positions, so that the two can be
    // compared.
    m_mouseDownPoint = mapTo(window(), event->position().toPoint());
    m_isPressed = true;
    event->accept();
}

void TKRTabItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_isPressed || !(event->buttons() & Qt::LeftButton))
        return;
    // The flags are cleared on each move, so a pointer brought back within the threshold no longer
    // counts as dragging, and a release there drops nothing.
    m_isDragging = m_isFreeSpace = m_isTabAvailable = false;
    const QPointF inWindow = mapTo(window(), event->position().toPoint());
    if (!isBeyondDragThreshold(m_mouseDownPoint, inWindow))
        return;
    m_isDragging = true;
    // A window's only tab may go to another page window, but neither to its own window nor to free
    // space; with two or more tabs all three are allowed.
    const bool others = m_tkrTab && m_tkrTab->countTkrTabItem() > 1;
    const QWidget* win = window();
    const PageTabWindowLink* link = windowLink();
    if (inWindow.x() >= 0 && inWindow.x() <= win->width() && inWindow.y() >= 0 && inWindow.y() <= win->height()) {
        m_isTabAvailable = others;
        setCursorType(others ? foundation::kSameDropCursor : foundation::kNoDropCursor);
    } else if (link && link->isRectInWindow(event->globalPosition())) {
        m_isTabAvailable = true;
        setCursorType(foundation::kSameDropCursor);
    } else {
        m_isFreeSpace = true;
        m_isTabAvailable = others;
        setCursorType(others ? foundation::kNewDropCursor : foundation::kNoDropCursor);
    }
    event->accept();
}

void TKRTabItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_isPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_isPressed = false;
    setCursorType(foundation::kArrowCursor);
    // The flags date from the last move; the release position is not tested again, it only tells
    // where to drop.
    const bool go = m_isDragging && m_isTabAvailable;
    m_isDragging = false;
    if (!go)
        return;
    PageTabWindowLink* link = windowLink();
    if (m_isFreeSpace) {
        m_winNum = link ? link->winContNo() : -1;
        if (m_tkrTab)
            m_tabIndex = m_tkrTab->indexOfTabItem(this);
        auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::MoveToNewWindow);
        info.setToWinNumber(0);
        info.setToTabIndex(0);
        info.setFromWinNumber(int(m_winNum));
        info.setFromTabIndex(int(m_tabIndex));
        info.setToMousePoint(yUpScreenPoint(event->globalPosition()));
        platform::NotificationCenter::defaultCenter().post(appkeys::kMoveTKRTabForNewWin, this, info.userInfo());
    } else if (link) {
        const std::unique_ptr<QMimeData> payload = dragPayload();
        link->dropTabPayload(event->globalPosition(), *payload);
    }
    event->accept();
}

// ---- TKRTab ----

TKRTab::TKRTab(QWidget* parent)
    : TabStripBar(parent)
{
    m_tkrTabItemArray.reserve(5);
}

TKRTab::~TKRTab() = default;

TKRTabItem* TKRTab::addTkrTabItem(const QString& label, qint64 pageNumber)
{
    auto* item = new TKRTabItem(this);
    item->setTabLayout(label);
    item->setTabIndex(countTkrTabItem());
    item->setTabPage(pageNumber);
    item->setTkrTab(this);
    // The item joins the vector before it is selected, because selectTkrTabItem ignores an item
    // the strip does not hold.
    m_tkrTabItemArray.push_back(item);
    item->show();
    selectTkrTabItem(item);
    updateTkrTab();
    return item;
}

bool TKRTab::insertTkrTabItem(TKRTabItem* item, qint64 index)
{
    // An index equal to the count is refused, so an empty strip refuses every index;
    // insertTkrTabItemLast is the way to append.
    if (!item || index < 0 || index >= countTkrTabItem())
        return false;
    item->setParent(this);
    item->setTkrTab(this);
    item->setTabIndex(index);
    m_tkrTabItemArray.insert(m_tkrTabItemArray.begin() + index, item);
    // setParent hides a widget, so it has to be shown again.
    item->show();
    updateTkrTab();
    return true;
}

void TKRTab::insertTkrTabItemLast(TKRTabItem* item)
{
    if (!item)
        return;
    item->setParent(this);
    item->setTkrTab(this);
    item->setTabIndex(countTkrTabItem());
    m_tkrTabItemArray.push_back(item);
    item->show();
    updateTkrTab();
}

TKRTabItem* TKRTab::takeTkrTabItem(qint64 index)
{
    if (index < 0 || index >= countTkrTabItem())
        return nullptr;
    // The tabs behind the gap move up by one: taking 1 out of 0, 1, 2, 3 turns 2 and 3 into 1 and
    // 2.
    for (qint64 i = index + 1; i < countTkrTabItem(); ++i)
        m_tkrTabItemArray[size_t(i)]->setTabIndex(m_tkrTabItemArray[size_t(i)]->tabIndex() - 1);
    TKRTabItem* item = m_tkrTabItemArray[size_t(index)];
    m_tkrTabItemArray.erase(m_tkrTabItemArray.begin() + index);
    item->hide();
    item->setParent(nullptr);
    item->setTkrTab(nullptr);
    updateTkrTab();
    if (!m_tkrTabItemArray.empty()) {
        TKRTabItem* last = m_tkrTabItemArray.back();
        selectTkrTabItem(last);
        const qint64 lastIndex = countTkrTabItem() - 1;
        // The first visible tab may not lie past the end: with two tabs left, 2 becomes 1, and the
        // layout is redone from there.
        if (lastIndex < m_firstTabIndex)
            m_firstTabIndex = lastIndex;
        updateTkrTab();
    }
    return item;
}

bool TKRTab::delTkrTabItem(qint64 index)
{
    std::unique_ptr<TKRTabItem> item(takeTkrTabItem(index));
    return item != nullptr;
}

void TKRTab::postTabChanged(qint64 page, qint64 index)
{
    platform::NotificationCenter::defaultCenter().post(
        appkeys::kDocumentTabChanged, this,
        {{appkeys::kTabPage, page}, {appkeys::kTabIndex, index}, {appkeys::kTabWinNo, foundation::windowNumber(this)}});
}

// Selecting sets the item's activeTabNo to 0 and raises that of the others by one: after selecting
// A and then B, B has 0 and A has 1.
void TKRTab::selectTkrTabItem(TKRTabItem* item)
{
    if (indexOfTabItem(item) < 0)
        return;
    for (TKRTabItem* each : m_tkrTabItemArray) {
        if (each == item) {
            each->setIsActive(true);
            each->setActiveTabNo(0);
        } else {
            each->setIsActive(false);
            each->setActiveTabNo(each->activeTabNo() + 1);
        }
    }
    postTabChanged(item->tabPage(), -1);
}

// Leaves activeTabNo alone, unlike selectTkrTabItem. An index outside the strip deactivates all
// tabs and posts nothing.
void TKRTab::selectTkrTabItemAtIndex(qint64 index)
{
    for (qint64 i = 0; i < countTkrTabItem(); ++i)
        m_tkrTabItemArray[size_t(i)]->setIsActive(i == index);
    if (index < 0 || index >= countTkrTabItem())
        return;
    postTabChanged(-1, index);
}

qint64 TKRTab::indexOfTabItem(const TKRTabItem* item) const
{
    if (!item)
        return -1;
    const auto found = std::find(m_tkrTabItemArray.begin(), m_tkrTabItemArray.end(), item);
    return found == m_tkrTabItemArray.end() ? -1 : qint64(found - m_tkrTabItemArray.begin());
}

qint64 TKRTab::indexOfTabItemAtIndex(qint64 pageNumber) const
{
    if (pageNumber < 0)
        return -1;
    for (qint64 i = 0; i < countTkrTabItem(); ++i)
        if (m_tkrTabItemArray[size_t(i)]->tabPage() == pageNumber)
            return i;
    return -1;
}

void TKRTab::updateTkrTab()
{
    qint64 sum = 0;
    for (qint64 i = 0; i < countTkrTabItem(); ++i) {
        TKRTabItem* item = m_tkrTabItemArray[size_t(i)];
        if (i < m_firstTabIndex) {
            item->hide();
            continue;
        }
        const QSizeF size = item->tabSize();
        item->move(int(sum), 0);
        item->show();
        // Truncated after each tab, so the positions stay whole pixels: widths of 80.6 give 0, 80
        // and 160, not 161.
        sum = qint64(std::trunc(double(sum) + size.width()));
    }
    m_tabWidthSum = sum;
    // A newly added child is stacked above its siblings, so the arrows have to be raised again
    // after the items.
    raiseArrows();
    controlArrow();
    update();
}

void TKRTab::updateTkrTab(const QString& label, qint64 pageNumber, qint64 index)
{
    if (index < 0 || index >= countTkrTabItem())
        return;
    TKRTabItem* item = m_tkrTabItemArray[size_t(index)];
    item->setTabLayout(label);
    item->setTabIndex(index);
    item->setTabPage(pageNumber);
    updateTkrTab();
}

// Shows or hides the arrows and, when the strip has room again, scrolls back to reveal hidden
// tabs. m_tabWidthSum must be fresh, as it covers only the tabs from the first visible one on.
// This method and updateTkrTab call each other; that ends because the first index drops by one
// each time.
void TKRTab::controlArrow()
{
    const qint64 n = countTkrTabItem();
    const double w = width();
    const double arrows = arrowsWidth();
    if (n < 2) {
        showArrows(false);
        return;
    }
    if (double(m_tabWidthSum) >= w) {
        showArrows(true);
        arrowBgButton()->setEnabled(true);
        arrowLeftButton()->setEnabled(true);
        arrowRightButton()->setEnabled(true);
    } else if (m_firstTabIndex == 0) {
        showArrows(false);
    } else if (m_firstTabIndex == 1) {
        // Once the single hidden tab shows, no arrows are needed, so their width is left out of
        // the sum.
        if (double(m_tabWidthSum) + m_tkrTabItemArray[0]->tabSize().width() < w) {
            m_firstTabIndex = 0;
            updateTkrTab();
            showArrows(false);
        }
        arrowRightButton()->setEnabled(double(m_tabWidthSum) + arrows > w);
    } else if (m_firstTabIndex >= 2 && m_firstTabIndex <= n) {
        // The hidden neighbour returns only if it fits together with the arrows. With five tabs of
        // 100, arrows of 40 and a width of 450, a first index of 2 gives 40 + 100 + 300 = 440, so
        // it becomes 1. The nested call has then set the buttons, hence the return. The index may
        // equal n just after the last tab was taken, which is why n is in range.
        if (arrows + m_tkrTabItemArray[size_t(m_firstTabIndex - 1)]->tabSize().width() + double(m_tabWidthSum) < w) {
            --m_firstTabIndex;
            updateTkrTab();
            return;
        }
        arrowRightButton()->setEnabled(double(m_tabWidthSum) + arrows > w);
    }
    // Overrides the states above at the ends, where there is nothing left to scroll to.
    if (m_firstTabIndex + 1 >= n)
        arrowRightButton()->setEnabled(false);
    else if (m_firstTabIndex < 1)
        arrowLeftButton()->setEnabled(false);
}

// The sum starts at the first visible tab, and x exactly on a right edge counts as the next tab.
// With tabs of 100 and a first index of 1, x = 150 passes tab 1 and gives 2. Past the last tab the
// result is the count, which insertTkrTabItem refuses, so such a drop has to be appended.
qint64 TKRTab::getInsertIndex(double x) const
{
    double sum = 0;
    for (qint64 i = std::max<qint64>(m_firstTabIndex, 0); i < countTkrTabItem(); ++i) {
        sum += m_tkrTabItemArray[size_t(i)]->tabSize().width();
        if (sum > x)
            return i;
    }
    return countTkrTabItem();
}

void TKRTab::actionArrowLeft()
{
    // Enabled before the update, because updateTkrTab runs controlArrow, which may disable the
    // button again; enabling it afterwards would undo that.
    arrowRightButton()->setEnabled(true);
    if (m_firstTabIndex > 0)
        --m_firstTabIndex;
    updateTkrTab();
}

void TKRTab::actionArrowRight()
{
    arrowLeftButton()->setEnabled(true);
    if (m_firstTabIndex + 1 < countTkrTabItem())
        ++m_firstTabIndex;
    updateTkrTab();
}
