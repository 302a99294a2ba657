/*
 * Implements a strip of tabs that can be selected, closed, scrolled and dragged to other windows.
 * The strip keeps its items in a vector in left-to-right order; adding, inserting or taking an
 * item runs updateTkrTab(), which places the tabs and then lets controlArrow() settle the scroll
 * arrows. An item reaches its window only through the strip set on it, so without a strip it has
 * no window link and reports window number -1. Selecting, closing and tearing off are announced
 * through the notification center, while a drop on a window goes to the window link as an encoded
 * payload.
 */
#include "app/TKRTab.h"

#include "app/AppKeys.h"
#include "app/PageTabWindowLink.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace {

constexpr double kLabelLeft = 6;
constexpr double kLabelBottom = 2;
constexpr double kCloseSide = 13;
constexpr double kCloseBottom = 3;
constexpr int kArrowWidth = 16;

const QString kWinNumKey = QStringLiteral("_winNum");
const QString kTabIndexKey = QStringLiteral("_tabIndex");

// The rectangle has no size, so its top and bottom edges coincide and the flip yields the mirrored
// point itself, with no height to correct for.
QPointF yUpScreenPoint(const QPointF& global)
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(global, QSizeF(0, 0))).topLeft();
}

} // namespace

const QString TKRTabItem::kDragMimeType = QStringLiteral("application/x-vuzavuzodzoriv.tabItemDragging");
const QString TKRTabItem::kArchiveClassName = QStringLiteral("TKRTabItem");

TKRTabItem::TKRTabItem(QWidget* parent)
    : QWidget(parent)
    , m_tabLabel(new QLabel(this))
    , m_closeButton(new QToolButton(this))
{
    QFont font = m_tabLabel->font();
    font.setPointSize(13);
    m_tabLabel->setFont(font);
    m_tabLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // Presses on the text must reach the item, which handles selection and dragging itself.
    m_tabLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/images/close_on.png")));
    m_closeButton->setIconSize(QSize(int(kCloseSide), int(kCloseSide)));
    m_closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_closeButton->hide();
    connect(m_closeButton, &QToolButton::clicked, this, [this] { closeTabItem(); });
    setFocusPolicy(Qt::NoFocus);
    // Runs last because it needs both children; the still empty style sheet lets this first call
    // past the early return in setIsActive().
    setIsActive(false);
}

// A label of 60 x 16 gives a tab of 95 x 24. The label then spans x 6 to 66 and the close button x
// 76 to 89, which leaves 6 at the right edge.
QSizeF TKRTabItem::tabSizeForLabel(const QSizeF& labelSize)
{
    return {labelSize.width() + 35, labelSize.height() + 8};
}

QRectF TKRTabItem::closeButtonFrame(const QSizeF& labelSize)
{
    return {labelSize.width() + 16, kCloseBottom, kCloseSide, kCloseSide};
}

// Sizes the tab from its text, so it must run again whenever the text changes. For a 60 x 16 label
// the tab is 24 high: the label's top lands at 24 - 2 - 16 = 6 and the close button's at 24 - 3 -
// 13 = 8.
void TKRTabItem::setTabLayout(const QString& label)
{
    m_tabLabel->setText(label);
    m_tabLabel->adjustSize();
    const QSizeF labelSize = m_tabLabel->size();
    setTabSize(tabSizeForLabel(labelSize));
    // Frames are measured from the bottom left; Qt's children from the top left.
    const double height = m_tabSize.height();
    m_tabLabel->move(int(kLabelLeft), int(height - kLabelBottom - labelSize.height()));
    const QRectF close = closeButtonFrame(labelSize);
    m_closeButton->setGeometry(int(close.x()), int(height - close.y() - close.height()), int(close.width()),
                               int(close.height()));
    setTabImage(QStringLiteral("tab_on"));
    setTabImageInactive(QStringLiteral("tab_off"));
}

// The cached images are stretched to the tab size, so both are rebuilt here from their names. The
// widget is rounded up to whole pixels so that a fractional size isn't cut off.
void TKRTabItem::setTabSize(const QSizeF& size)
{
    m_tabSize = size;
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    m_tabImageActive = scaledImage(m_tabImageActiveName);
    m_tabImageInactive = scaledImage(m_tabImageInactiveName);
}

// Gives a null image when the name or the tab size is empty or the resource can't be loaded;
// paintEvent() then draws no background.
QImage TKRTabItem::scaledImage(const QString& name) const
{
    if (name.isEmpty() || m_tabSize.isEmpty())
        return {};
    const QImage image(QStringLiteral(":/images/%1.png").arg(name));
    if (image.isNull())
        return {};
    return image.scaled(m_tabSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TKRTabItem::setTabImage(const QString& name)
{
    m_tabImageActiveName = name;
    m_tabImageActive = scaledImage(name);
    update();
}

void TKRTabItem::setTabImageInactive(const QString& name)
{
    m_tabImageInactiveName = name;
    m_tabImageInactive = scaledImage(name);
    update();
}

void TKRTabItem::setIsActive(bool active)
{
    // An empty style sheet means no state has been applied yet, so the first call goes through
    // even when the flag already matches.
    if (active == m_isActive && !m_tabLabel->styleSheet().isEmpty())
        return;
    m_isActive = active;
    m_closeButton->setVisible(active);
    // 0.25 * 255 is 63.75, rounded to 64; the single arg() call fills all three %1 places with it.
    const int grey = int(std::lround(0.25 * 255));
    m_tabLabel->setStyleSheet(active ? QStringLiteral("color: black;")
                                     : QStringLiteral("color: rgb(%1, %1, %1);").arg(grey));
    update();
}

QString TKRTabItem::labelText() const { return m_tabLabel->text(); }

QWidget* TKRTabItem::closeButton() const { return m_closeButton; }

PageTabWindowLink* TKRTabItem::windowLink() const { return m_tkrTab ? m_tkrTab->windowLink() : nullptr; }

void TKRTabItem::setCursorType(int type) const
{
    if (PageTabWindowLink* link = windowLink())
        link->setDragCursor(type);
}

// Only announces the wish to close: the item stays in the strip until a receiver of the
// notification removes it.
void TKRTabItem::closeTabItem()
{
    auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::Close);
    const PageTabWindowLink* link = windowLink();
    info.setFromWinNumber(link ? link->winContNo() : -1);
    info.setFromTabIndex(int(m_tabIndex));
    platform::NotificationCenter::defaultCenter().post(appkeys::kCloseTKRTab, this, info.userInfo());
}

// Packs the window number and tab index for readPayload(), under the same keys and class name. The
// caller owns the result.
std::unique_ptr<QMimeData> TKRTabItem::dragPayload()
{
    const PageTabWindowLink* link = windowLink();
    m_winNum = link ? link->winContNo() : -1;
    platform::ArchiveEncoder coder(kArchiveClassName);
    coder.encodeInt64(kWinNumKey, m_winNum);
    // The position in the strip is looked up afresh; the stored index serves only when the item
    // has no strip.
    coder.encodeInt64(kTabIndexKey, m_tkrTab ? m_tkrTab->indexOfTabItem(this) : m_tabIndex);
    auto payload = std::make_unique<QMimeData>();
    payload->setData(kDragMimeType, coder.encodedData());
    return payload;
}

// Data that can't be decoded or carries another class name leaves both fields at their defaults.
// Otherwise each number is judged on its own, so one may be taken while the other keeps its
// default.
TKRTabItem::PayloadFields TKRTabItem::readPayload(const QMimeData& payload)
{
    PayloadFields fields;
    const auto decoder = platform::ArchiveDecoder::fromData(payload.data(kDragMimeType), {kArchiveClassName});
    if (!decoder || decoder->className() != kArchiveClassName)
        return fields;
    // Keeps a number only if it survives a cast to a 32-bit int: 2147483647 passes, 2147483648
    // doesn't.
    const auto fitsInt = [](qint64 number) {
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    };
    if (const qint64 number = decoder->decodeInt64(kWinNumKey); fitsInt(number))
        fields.winNum = number;
    if (const qint64 number = decoder->decodeInt64(kTabIndexKey); fitsInt(number))
        fields.tabIndex = number;
    return fields;
}

void TKRTabItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = m_isActive ? m_tabImageActive : m_tabImageInactive;
    if (!image.isNull())
        painter.drawImage(QPointF(0, 0), image);
}

void TKRTabItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The tab is selected on the press, before it is known whether a drag follows.
    if (m_tkrTab)
        m_tkrTab->selectTkrTabItem(this);
    // Kept in window coordinates, since mouseMoveEvent() compares it with a point mapped the same
    // way and tests that point against the window's size.
    m_mouseDownPoint = mapTo(window(), event->position().toPoint());
    m_isPressed = true;
    event->accept();
}

void TKRTabItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_isPressed || !(event->buttons() & Qt::LeftButton))
        return;
    // The drag state is worked out anew on each move, so bringing the pointer back within the
    // threshold of the press point turns the gesture into a plain click again.
    m_isDragging = m_isFreeSpace = m_isTabAvailable = false;
    const QPointF inWindow = mapTo(window(), event->position().toPoint());
    if (QLineF(m_mouseDownPoint, inWindow).length() <= kDragThreshold)
        return;
    m_isDragging = true;
    const bool others = m_tkrTab && m_tkrTab->countTkrTabItem() > 1;
    const QWidget* win = window();
    const PageTabWindowLink* link = windowLink();
    // Qt keeps sending moves to the pressed widget outside its window, hence three cases: inside
    // this window, over a place the link accepts, or free space. A lone tab can be dropped only in
    // the second case; in the other two it needs a companion in its strip, and cursor 3 shows that
    // nothing would happen.
    if (inWindow.x() >= 0 && inWindow.x() <= win->width() && inWindow.y() >= 0 && inWindow.y() <= win->height()) {
        m_isTabAvailable = others;
        setCursorType(others ? 2 : 3);
    } else if (link && link->isRectInWindow(event->globalPosition())) {
        m_isTabAvailable = true;
        setCursorType(2);
    } else {
        m_isFreeSpace = true;
        m_isTabAvailable = others;
        setCursorType(others ? 1 : 3);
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
    setCursorType(0);
    // Taken before the drag flag is cleared. A release without a drag, or where no drop is
    // possible, ends after the cursor is reset.
    const bool go = m_isDragging && m_isTabAvailable;
    m_isDragging = false;
    if (!go)
        return;
    PageTabWindowLink* link = windowLink();
    // In free space, window number and index are refreshed first, because the notification has to
    // name the place the tab comes from.
    if (m_isFreeSpace) {
        m_winNum = link ? link->winContNo() : -1;
        if (m_tkrTab)
            m_tabIndex = m_tkrTab->indexOfTabItem(this);
        auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::MoveToNewWindow);
        info.setToWinNumber(0);
        info.setToTabIndex(0);
        info.setFromWinNumber(int(m_winNum));
        info.setFromTabIndex(int(m_tabIndex));
        // The receiver gets the point in screen coordinates with y running up, unlike Qt's own.
        info.setToMousePoint(yUpScreenPoint(event->globalPosition()));
        platform::NotificationCenter::defaultCenter().post(appkeys::kMoveTKRTabForNewWin, this, info.userInfo());
    } else if (link) {
        // The payload lives only until the end of this block, so dropTabPayload() receives it by
        // reference for the length of the call.
        const std::unique_ptr<QMimeData> payload = dragPayload();
        link->dropTabPayload(event->globalPosition(), *payload);
    }
    event->accept();
}

// ---- TKRTab ----

TKRTab::TKRTab(QWidget* parent)
    : QWidget(parent)
    , m_arrowBgButton(new QWidget(this))
    , m_arrowLeftButton(new QToolButton(this))
    , m_arrowRightButton(new QToolButton(this))
{
    m_tkrTabItemArray.reserve(5);
    setFocusPolicy(Qt::NoFocus);
    m_arrowLeftButton->setArrowType(Qt::LeftArrow);
    m_arrowRightButton->setArrowType(Qt::RightArrow);
    for (QToolButton* arrow : {m_arrowLeftButton, m_arrowRightButton}) {
        arrow->setAutoRaise(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedWidth(kArrowWidth);
    }
    m_arrowBgButton->setAutoFillBackground(true);
    connect(m_arrowLeftButton, &QToolButton::clicked, this, [this] { actionArrowLeft(); });
    connect(m_arrowRightButton, &QToolButton::clicked, this, [this] { actionArrowRight(); });
    // Hidden until controlArrow() finds that they are needed.
    m_arrowBgButton->hide();
    m_arrowLeftButton->hide();
    m_arrowRightButton->hide();
    setBgImage(QStringLiteral("tab_bg"));
    placeArrows();
}

TKRTab::~TKRTab() = default;

// Adds a new tab at the end and makes it the selected one. The strip owns it as its Qt parent; the
// returned pointer is for use only.
TKRTabItem* TKRTab::addTkrTabItem(const QString& label, qint64 pageNumber)
{
    auto* item = new TKRTabItem(this);
    item->setTabLayout(label);
    // The count before the append is the new item's position: with three tabs present it gets
    // index 3.
    item->setTabIndex(countTkrTabItem());
    item->setTabPage(pageNumber);
    item->setTkrTab(this);
    // Must come before the selection, as selectTkrTabItem() ignores an item that isn't in the
    // array.
    m_tkrTabItemArray.push_back(item);
    item->show();
    selectTkrTabItem(item);
    updateTkrTab();
    return item;
}

// Takes over an existing item, without selecting it. The index must name a present tab: with three
// tabs 0 to 2 are accepted, while 3, or any index in an empty strip, is refused and needs
// insertTkrTabItemLast(). On false the item is left untouched.
bool TKRTab::insertTkrTabItem(TKRTabItem* item, qint64 index)
{
    if (!item || index < 0 || index >= countTkrTabItem())
        return false;
    item->setParent(this);
    item->setTkrTab(this);
    item->setTabIndex(index);
    m_tkrTabItemArray.insert(m_tkrTabItemArray.begin() + index, item);
    // Changing the parent hides a widget, so it has to be shown again.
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

// Removes the item without deleting it; with its parent cleared, it belongs to the caller. If tabs
// remain, the last one becomes selected, whichever was taken. Returns null for an index out of
// range.
TKRTabItem* TKRTab::takeTkrTabItem(qint64 index)
{
    if (index < 0 || index >= countTkrTabItem())
        return nullptr;
    // Runs before the erase, while positions still match: taking index 1 of four tabs turns the
    // stored indices 2 and 3 into 1 and 2.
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
        // The first shown tab must be one that still exists, or every tab would stay hidden; the
        // layout is then run again.
        if (lastIndex < m_firstTabIndex)
            m_firstTabIndex = lastIndex;
        updateTkrTab();
    }
    return item;
}

// The smart pointer deletes the item taken out; an index out of range gives null and so false.
bool TKRTab::delTkrTabItem(qint64 index)
{
    std::unique_ptr<TKRTabItem> item(takeTkrTabItem(index));
    return item != nullptr;
}

// Callers fill in either the page or the index and pass -1 for the other. The window number lets
// receivers ignore strips of other windows.
void TKRTab::postTabChanged(qint64 page, qint64 index)
{
    platform::NotificationCenter::defaultCenter().post(
        appkeys::kDocumentTabChanged, this,
        {{appkeys::kTabPage, page}, {appkeys::kTabIndex, index}, {appkeys::kTabWinNo, foundation::windowNumber(this)}});
}

// Does nothing for null or a tab of another strip. The active number counts selections since a tab
// was last chosen: after choosing A and then B, B has 0 and A has 1, so a lower number means more
// recent use.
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

// An index out of range leaves every tab inactive and posts nothing. The active numbers are not
// changed here.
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

// Searches by page number, despite the name, and returns the position of the first match. Negative
// pages never match, since -1 stands for "no page" in the notifications.
qint64 TKRTab::indexOfTabItemAtIndex(qint64 pageNumber) const
{
    if (pageNumber < 0)
        return -1;
    for (qint64 i = 0; i < countTkrTabItem(); ++i)
        if (m_tkrTabItemArray[size_t(i)]->tabPage() == pageNumber)
            return i;
    return -1;
}

// Tabs before the first shown index are hidden and the rest line up from x = 0: widths 95 and 80
// are placed at 0 and 95, with a sum of 175. The sum therefore covers only the tabs from the first
// shown one on, and controlArrow() relies on that. It may lower the first index and call this
// method again.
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
        sum = qint64(std::trunc(double(sum) + size.width()));
    }
    m_tabWidthSum = sum;
    // The arrows stay above the tabs they cover.
    m_arrowBgButton->raise();
    m_arrowLeftButton->raise();
    m_arrowRightButton->raise();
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

// Decides whether the arrows show and scrolls back when space allows. Each nested updateTkrTab()
// call comes after the first shown index was lowered, so the recursion ends at 0 at the latest.
void TKRTab::controlArrow()
{
    const qint64 n = countTkrTabItem();
    const double w = width();
    const double arrows = m_arrowLeftButton->width() + m_arrowRightButton->width();
    const auto showArrows = [this](bool shown) {
        m_arrowBgButton->setVisible(shown);
        m_arrowLeftButton->setVisible(shown);
        m_arrowRightButton->setVisible(shown);
    };
    if (n < 2) {
        showArrows(false);
        return;
    }
    if (double(m_tabWidthSum) >= w) {
        showArrows(true);
        m_arrowBgButton->setEnabled(true);
        m_arrowLeftButton->setEnabled(true);
        m_arrowRightButton->setEnabled(true);
    } else if (m_firstTabIndex == 0) {
        showArrows(false);
    } else if (m_firstTabIndex == 1) {
        // If tab 0 fits as well, no tab is hidden and the arrows aren't needed, so their width is
        // left out: 250 + 95 = 345 fits in 400.
        if (double(m_tabWidthSum) + m_tkrTabItemArray[0]->tabSize().width() < w) {
            m_firstTabIndex = 0;
            updateTkrTab();
            showArrows(false);
        }
        m_arrowRightButton->setEnabled(double(m_tabWidthSum) + arrows > w);
    } else if (m_firstTabIndex >= 2 && m_firstTabIndex <= n) {
        // Brings back one hidden tab at a time, counting the arrows because others remain hidden:
        // 32 + 95 + 250 = 377 fits in 400. The index may equal the tab count just after a removal;
        // the item before it still exists.
        if (arrows + m_tkrTabItemArray[size_t(m_firstTabIndex - 1)]->tabSize().width() + double(m_tabWidthSum) < w) {
            --m_firstTabIndex;
            updateTkrTab();
            return;
        }
        m_arrowRightButton->setEnabled(double(m_tabWidthSum) + arrows > w);
    }
    // No scrolling past either end. With two or more tabs both conditions can't hold at once, so
    // the else loses nothing.
    if (m_firstTabIndex + 1 >= n)
        m_arrowRightButton->setEnabled(false);
    else if (m_firstTabIndex < 1)
        m_arrowLeftButton->setEnabled(false);
}

// Returns the shown tab under x, measured from the strip's left edge. With widths 95 and 80 and
// nothing scrolled, x = 94 gives 0, x = 95 gives 1 and x = 175 gives 2. That last value is the
// count, which insertTkrTabItem() refuses, so the caller must append instead.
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

void TKRTab::setBgImage(const QString& name)
{
    m_bgImage = QImage(QStringLiteral(":/images/%1.png").arg(name));
    update();
}

void TKRTab::actionArrowLeft()
{
    // Enabled before the layout, since controlArrow() may disable it again.
    m_arrowRightButton->setEnabled(true);
    if (m_firstTabIndex > 0)
        --m_firstTabIndex;
    updateTkrTab();
}

void TKRTab::actionArrowRight()
{
    m_arrowLeftButton->setEnabled(true);
    // Stops at the last tab, so at least one stays shown.
    if (m_firstTabIndex + 1 < countTkrTabItem())
        ++m_firstTabIndex;
    updateTkrTab();
}

void TKRTab::paintEvent(QPaintEvent*)
{
    if (m_bgImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_bgImage);
}

void TKRTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The arrows hang on the right edge and must move first; the new layout then checks against
    // the new width which tabs fit.
    placeArrows();
    updateTkrTab();
}

// In a strip 400 wide the right arrow starts at 384, the left one at 368, and the background
// covers both from 368 on.
void TKRTab::placeArrows()
{
    const int h = height();
    const int right = width();
    m_arrowRightButton->setGeometry(right - kArrowWidth, 0, kArrowWidth, h);
    m_arrowLeftButton->setGeometry(right - 2 * kArrowWidth, 0, kArrowWidth, h);
    m_arrowBgButton->setGeometry(right - 2 * kArrowWidth, 0, 2 * kArrowWidth, h);
}
