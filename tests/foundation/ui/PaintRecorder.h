#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Records what a widget repaints. take() lets pending repaints happen first and
// answers the union of the regions painted since the last take().
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }

    QRegion take()
    {
        QCoreApplication::processEvents();
        QRegion all;
        for (const QRegion& region : m_regions)
            all += region;
        m_regions.clear();
        return all;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    QList<QRegion> m_regions;
};
