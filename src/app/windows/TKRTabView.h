#pragma once

#include "platform/NotificationCenter.h"

#include <QStackedWidget>

#include <memory>
#include <vector>

class TKRMainView;
class TKRPageObject;

// The page views of a page window's tabs, showing the selected one; position i
// matches the strip's item i. It follows the strip's selection notices for its
// own window only, and draws no border.
class TKRTabView : public QStackedWidget {
    Q_OBJECT
public:
    explicit TKRTabView(QWidget* parent = nullptr);

    // The page view the window brings along for its first page.
    void setMainView(TKRMainView* view) { m_mainView = view; }
    TKRMainView* mainView() const { return m_mainView; }
    // Adds the window's page view, given the page; nothing without either.
    void addTkrTabViewItem(const std::shared_ptr<TKRPageObject>& page);
    // Only for 0 <= index < count.
    bool insertTkrTabViewItem(QWidget* view, qint64 pageNumber, qint64 index);
    // Appends a page view showing the given page number; the first becomes current.
    void insertTkrTabViewItemLast(QWidget* view, qint64 pageNumber);
    // Removes (without deleting) the view at index; false outside.
    bool delTkrTabViewItem(qint64 index);
    qint64 pageNumberAt(qint64 index) const;

    // Selects by "Page" when it is not negative, else by "Index", when "WinNo"
    // is this window's number.
    void handleTkrTabChanged(const QVariantMap& userInfo);

private:
    TKRMainView* m_mainView = nullptr;
    std::vector<qint64> m_pageNumbers;
    platform::ObserverGuard m_tabChanged;
};
