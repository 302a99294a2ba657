/*
 * A plain value that carries one change from the queue's methods to its worker. Which fields count
 * depends on the operation: the queue fills in what that operation needs and leaves the rest at
 * their defaults, and some of those defaults are themselves tested by the worker.
 */
#pragma once

#include <QString>
#include <QStringList>

// One queued change of the photo list, applied in order by the photo pane's
// worker: add, insert, remove or reload a photo.
class TKRAutolayoutThumbnailPathOprator {
public:
    enum Operation : qint32 {
        NoOperation = -1,
        AddOperation = 0,
        InsertOperation = 1,
        // By thumbPath; all photos when thumbPath is empty.
        RemoveOperation = 2,
        // Removes by thumbPath too; thumbIndex only has to differ from -1 and does not pick the
        // photo.
        RemoveSelectedOperation = 3,
        ReloadOperation = 4,
    };

    void setOriginalPath(const QString& path) { m_originalPath = path; }
    QString originalPath() const { return m_originalPath; }
    void setThumbPath(const QString& path) { m_thumbPath = path; }
    QString thumbPath() const { return m_thumbPath; }
    void setThumbIndex(qint64 index) { m_thumbIndex = index; }
    qint64 thumbIndex() const { return m_thumbIndex; }
    // Takes a plain integer, so a value outside the enum can be stored; the worker does nothing
    // for it.
    void setOperation(qint32 operation) { m_operation = operation; }
    qint32 operation() const { return m_operation; }
    void setPirolexKeywords(const QStringList& keywords) { m_prxKeywords = keywords; }
    QStringList pirolexKeywords() const { return m_prxKeywords; }
    void setRotation(qint64 degrees) { m_rotation = degrees; }
    qint64 rotation() const { return m_rotation; }
    void setUseOrientation(bool use) { m_isUseOrientation = use; }
    bool isUseOrientation() const { return m_isUseOrientation; }
    void setLocked(bool locked) { m_isLocked = locked; }
    bool isLocked() const { return m_isLocked; }
    void setDescription(bool description) { m_isDescription = description; }
    bool isDescription() const { return m_isDescription; }

private:
    QString m_originalPath;
    QString m_thumbPath;
    // -1 stands for no position, and a RemoveSelectedOperation that still has it is skipped.
    qint64 m_thumbIndex = -1;
    qint32 m_operation = NoOperation;
    QStringList m_prxKeywords;
    qint64 m_rotation = 0;
    bool m_isUseOrientation = false;
    bool m_isLocked = false;
    bool m_isDescription = false;
};
