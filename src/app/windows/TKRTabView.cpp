/*
 * Keeps a stack of page views in step with the tab strip's selection, which reaches it as a
 * notification rather than by a direct call. Page numbers are held in a vector beside the stack,
 * with entry i belonging to view i, so views must be added and removed through the methods here
 * and not through QStackedWidget's own.
 */
#include "app/windows/TKRTabView.h"

#include "app/windows/AppKeys.h"
#include "app/windows/TKRMainView.h"
#include "foundation/ui/WindowNumber.h"
#include "model/book/TKRPageObject.h"

TKRTabView::TKRTabView(QWidget* parent)
    : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handler captures this, so the observer's guard is a member and goes away with the view.
    m_tabChanged = platform::ObserverGuard(
        center, center.addObserver(appkeys::kDocumentTabChanged, nullptr,
                                   [this](const platform::Notification& n) { handleTkrTabChanged(n.userInfo); }));
}

void TKRTabView::addTkrTabViewItem(const std::shared_ptr<TKRPageObject>& page)
{
    if (!m_mainView || !page)
        return;
    m_mainView->setPageObject(page);
    insertTkrTabViewItemLast(m_mainView, page->getPageNum());
}

bool TKRTabView::insertTkrTabViewItem(QWidget* view, qint64 pageNumber, qint64 index)
{
    // An empty stack refuses every index, so the first view has to be appended.
    if (!view || index < 0 || index >= count())
        return false;
    insertWidget(int(index), view);
    m_pageNumbers.insert(m_pageNumbers.begin() + index, pageNumber);
    return true;
}

void TKRTabView::insertTkrTabViewItemLast(QWidget* view, qint64 pageNumber)
{
    if (!view)
        return;
    addWidget(view);
    m_pageNumbers.push_back(pageNumber);
}

bool TKRTabView::delTkrTabViewItem(qint64 index)
{
    if (index < 0 || index >= count())
        return false;
    // The stack stays the view's parent after removeWidget, so the view needs a new parent if it
    // is to outlive the stack.
    removeWidget(widget(int(index)));
    m_pageNumbers.erase(m_pageNumbers.begin() + index);
    return true;
}

qint64 TKRTabView::pageNumberAt(qint64 index) const
{
    return index >= 0 && index < qint64(m_pageNumbers.size()) ? m_pageNumbers[size_t(index)] : -1;
}

void TKRTabView::handleTkrTabChanged(const QVariantMap& userInfo)
{
    const qint64 winNo = userInfo.value(appkeys::kTabWinNo, -1).toLongLong();
    // A notice without a window number reads as -1 and is ignored.
    if (winNo < 0 || winNo != foundation::windowNumber(this))
        return;
    const qint64 page = userInfo.value(appkeys::kTabPage, -1).toLongLong();
    const qint64 index = userInfo.value(appkeys::kTabIndex, -1).toLongLong();
    if (page >= 0) {
        for (qint64 i = 0; i < qint64(m_pageNumbers.size()); ++i)
            if (m_pageNumbers[size_t(i)] == page)
                setCurrentIndex(int(i));
    } else if (index >= 0 && index < count()) {
        setCurrentIndex(int(index));
    }
}
