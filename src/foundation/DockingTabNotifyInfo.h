#pragma once

#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVariantMap>

// Describes a tab leaving its window: moved into another window, closed, or
// torn off into a new one. The owner of the windows (the palette manager for
// palette tabs, the document for page tabs) receives it as the object of a
// notification and does the move; the record itself does nothing.
//
//   auto info = foundation::DockingTabNotifyInfo::initWithType(3);
//   info.setFromWinNumber(2);  info.setFromTabIndex(1);
//   info.setToMousePoint({500, 600});            // screen point, y up
//   center.post(name, sender, info.userInfo());
namespace foundation {

class DockingTabNotifyInfo {
public:
    enum Type { MoveToExistingWindow = 1, Close = 2, MoveToNewWindow = 3, MoveToNewHiddenWindow = 4 };

    DockingTabNotifyInfo() = default;
    static DockingTabNotifyInfo initWithType(int notifyType);

    int notifyType() const { return m_notifyType; }
    void setNotifyType(int value) { m_notifyType = value; }
    // 0 asks for a new window.
    int toWinNumber() const { return m_toWinNumber; }
    void setToWinNumber(int value) { m_toWinNumber = value; }
    // Negative: after the last tab.
    int toTabIndex() const { return m_toTabIndex; }
    void setToTabIndex(int value) { m_toTabIndex = value; }
    int fromWinNumber() const { return m_fromWinNumber; }
    void setFromWinNumber(int value) { m_fromWinNumber = value; }
    int fromTabIndex() const { return m_fromTabIndex; }
    void setFromTabIndex(int value) { m_fromTabIndex = value; }
    // Palette tabs only; page tabs leave -1 and an empty path.
    int fromTabType() const { return m_fromTabType; }
    void setFromTabType(int value) { m_fromTabType = value; }
    const QString& folderPath() const { return m_folderPath; }
    void setFolderPath(const QString& value) { m_folderPath = value; }
    // Senders keep it equal to toTabIndex; receivers read toTabIndex.
    int insertIndex() const { return m_insertIndex; }
    void setInsertIndex(int value) { m_insertIndex = value; }
    // Where a torn-off tab was released, in screen points with the origin at
    // the bottom left; the new window's top-left corner goes there.
    QPointF toMousePoint() const { return m_toMousePoint; }
    void setToMousePoint(const QPointF& value) { m_toMousePoint = value; }

    // The notification user info carrying this record as its object.
    QVariantMap userInfo() const;
    // The record a notification carries; a record of type 0 (and *ok false)
    // when the user info holds none.
    static DockingTabNotifyInfo fromUserInfo(const QVariantMap& userInfo, bool* ok = nullptr);

    bool operator==(const DockingTabNotifyInfo&) const = default;

private:
    int m_notifyType = 0;
    int m_toWinNumber = -1;
    int m_toTabIndex = -1;
    int m_fromWinNumber = -1;
    int m_fromTabIndex = -1;
    int m_fromTabType = -1;
    QString m_folderPath;
    int m_insertIndex = -1;
    QPointF m_toMousePoint;
};

} // namespace foundation

Q_DECLARE_METATYPE(foundation::DockingTabNotifyInfo)
