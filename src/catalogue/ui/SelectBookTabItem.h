#pragma once

#include "platform/KeyedArchive.h"

#include <QPixmap>
#include <QSizeF>
#include <QWidget>

#include <memory>

class QLabel;
class SelectBookTab;

// One tab of the new-book window's strip: its label over a picture of the
// active or inactive state. A click asks the strip to select it.
class SelectBookTabItem : public QWidget {
    Q_OBJECT

public:
    explicit SelectBookTabItem(QWidget* parent = nullptr);

    // The tab's type (0 choose, 1 favourites) sets its label and its size:
    // the label's width plus 82 by its height plus 23.
    void setTabType(qint64 type);
    qint64 tabType() const { return m_tabType; }
    void setTabIndex(qint64 index) { m_tabIndex = index; }
    qint64 tabIndex() const { return m_tabIndex; }
    QSizeF tabSize() const { return m_tabSize; }
    void setTabSize(const QSizeF& size);
    // Pictures of the application's resources, by file name, scaled to the tab.
    void setTabImage(const QString& name);
    void setTabImageInactive(const QString& name);
    void setSelectBookTab(SelectBookTab* tab) { m_selectBookTab = tab; }
    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }
    QLabel* tabLabel() const { return m_tabLabel; }

    // The archive of the tab: its window's number now, its type and its
    // position in the strip.
    platform::ArchiveEncoder encodeWithCoder() const;
    // A tab from an archive of this class; null for any other archive.
    static std::unique_ptr<SelectBookTabItem> initWithCoder(const QByteArray& data);
    qint64 winNum() const { return m_winNum; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLabelColour();

    QLabel* m_tabLabel = nullptr;
    QPixmap m_tabImageActive;
    QPixmap m_tabImageInactive;
    qint64 m_tabType = -1;
    qint64 m_tabIndex = 0;
    QSizeF m_tabSize;
    bool m_isActive = false;
    SelectBookTab* m_selectBookTab = nullptr;
    qint64 m_winNum = -1;
};
