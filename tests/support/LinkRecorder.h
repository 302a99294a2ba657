#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// A QDesktopServices URL handler that keeps every address it was asked to open:
//   LinkRecorder recorder;
//   QDesktopServices::setUrlHandler("https", &recorder, "open");
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};
