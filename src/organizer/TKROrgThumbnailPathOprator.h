#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One change of the organizer's photo list waiting for the list worker: add,
// insert, remove (without a path: remove all) or reload a photo file. Adds carry
// what the new item starts with.
class TKROrgThumbnailPathOprator {
public:
    enum Operation : int {
        None = -1,
        Add = 0,
        Insert = 1,
        Remove = 2,
        Reload = 3,
    };

    void setThumbPath(const QString& path) { m_thumbPath = path; }
    QString thumbPath() const { return m_thumbPath; }
    void setThumbIndex(int index) { m_thumbIndex = index; }
    int thumbIndex() const { return m_thumbIndex; }
    void setOperation(int operation) { m_operation = operation; }
    int operation() const { return m_operation; }
    void setPirolexKeywords(const std::optional<QStringList>& keywords) { m_prxKeywords = keywords; }
    std::optional<QStringList> pirolexKeywords() const { return m_prxKeywords; }
    void setPirolexCategoryName(const QString& name) { m_prxCategory = name; }
    QString pirolexCategoryName() const { return m_prxCategory; }
    void setRotation(int degrees) { m_rotation = degrees; }
    int rotation() const { return m_rotation; }
    void setUseOrientation(bool use) { m_isUseOrientation = use; }
    bool isUseOrientation() const { return m_isUseOrientation; }

private:
    QString m_thumbPath;
    int m_thumbIndex = -1;
    int m_operation = None;
    std::optional<QStringList> m_prxKeywords;
    QString m_prxCategory;
    int m_rotation = 0;
    bool m_isUseOrientation = false;
};
