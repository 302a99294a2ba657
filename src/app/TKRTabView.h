#pragma once

#include "platform/NotificationCenter.h"

#include <QStackedWidget>

#include <vector>

// The page views of a page window's tabs, showing the selected one; position i
// matches the strip's item i. It follows the strip's selection notices for its
// own window only, and draws no border.
class TKRTabView : public QStackedWidget {
    Q_OBJECT
public:
    explicit TKRTabView(QWidget* parent = nullptr);

    // Adds a page view showing the given page number; the first becomes current.
    void addTkrTabViewItem(QWidget* view, qint64 pageNumber);
    // Only for 0 <= index < count.
    bool insertTkrTabViewItem(QWidget* view, qint64 pageNumber, qint64 index);
    void insertTkrTabViewItemLast(QWidget* view, qint64 pageNumber);
    // Removes (without deleting) the view at index; false outside.
    bool delTkrTabViewItem(qint64 index);
    qint64 pageNumberAt(qint64 index) const;

    // Selects by "Page" when it is not negative, else by "Index", when "WinNo"
    // is this window's number.
    void handleTkrTabChanged(const QVariantMap& userInfo);

private:
    std::vector<qint64> m_pageNumbers;
    platform::ObserverGuard m_tabChanged;
};
