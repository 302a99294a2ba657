#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class AppMenuWindow;

namespace editors {

// One pane of the property window: the numbers of one object kind or one
// drawing tool. Every pane answers the same six operations (a pane without
// fields may leave all but getDataInfo as they are: they do nothing); it
// reaches the window's conversions through the window that holds it.
class MenuPane : public QWidget {
    Q_OBJECT
public:
    explicit MenuPane(QWidget* parent = nullptr) : QWidget(parent) {}
    ~MenuPane() override = default;

    // Shows a report already in the ruler unit; a report of another type is ignored.
    virtual void setDataInfo(const QVariantMap& info) { Q_UNUSED(info); }
    // The attributes of a new object made with the pane's current settings.
    virtual QVariantMap getDataInfo() const = 0;
    // Empties the value fields when a drawing tool is chosen.
    virtual void resetLocate() {}
    virtual void setCreateObjectMenuEditable(bool editable) { Q_UNUSED(editable); }
    virtual void setHiddenShapeButton(bool hidden) { Q_UNUSED(hidden); }
    virtual void setAppendixMenuEditable(bool editable) { Q_UNUSED(editable); }

    // The window the pane lies in; null while it lies in none.
    AppMenuWindow* appMenuWindow() const;
};

// Digits a pane's length and angle fields take.
inline constexpr int kLengthDigits = 10;
inline constexpr int kAngleDigits = 9;

// One of the panes' pictures, by its resource name.
QPixmap uiImage(const QString& name);

} // namespace editors
