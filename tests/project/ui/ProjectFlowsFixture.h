#pragma once

#include "BookFixtures.h"
#include "FakeProjectFlowServices.h"

#include "model/book/BookCanvasServices.h"
#include "model/book/BookProjectServices.h"
#include "model/book/TKRPageObject.h"
#include "platform/NotificationCenter.h"
#include "project/ui/ProjectFlows.h"
#include "settings/AppDelegateState.h"

#include <QMap>

#include <gtest/gtest.h>

namespace flowfixtures {

// A book spec whose documents are of the given data files, in order ("io0" ... as output names).
inline QString writeBook(const QString& name, const QList<QByteArray>& documentFiles)
{
    QByteArray files;
    QList<QByteArray> seen;
    QByteArray documents;
    for (qsizetype i = 0; i < documentFiles.size(); ++i) {
        const QByteArray& file = documentFiles[i];
        if (!seen.contains(file)) {
            seen << file;
            files += bookfixtures::dataFile(file, 1000, 800);
        }
        const QByteArray n = QByteArray::number(i);
        documents += "<document file=\"" + file + "\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">Page " + n
                     + "</document>";
    }
    return bookfixtures::writeSpec(name, bookfixtures::bookSpec(
        "<files>" + files + "</files><page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
        + documents + "</page-set>"));
}

// Every notification posted while it lives: names in order, and the sender and
// user information of the last of each name.
struct PostedNotifications {
    QStringList names;
    QMap<QString, platform::Notification> last;
    platform::ObserverGuard guard{platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      QString(), nullptr, [this](const platform::Notification& n) {
                                          names << n.name;
                                          last.insert(n.name, n);
                                      })};
};

// The tool buttons as switched last.
struct FakeToolButtons : BookCanvasServices {
    QMap<int, bool> enabled;
    Scoped guard{this};

    bool setNeedsDisplay(qint64) override { return false; }
    bool rulerViewSetNeedDisplay(qint64) override { return false; }
    bool clearPage(qint64) override { return false; }
    bool reloadThumbnailFromFilePath(qint64, const QString&) override { return false; }
    void enableToolButton(int button, bool enable) override { enabled.insert(button, enable); }
};

// Project files that read and write no page file.
struct NoPageFiles : BookProjectServices {
    bool loadPageData(TKRAlbumObject&, const QString&, const QList<qint64>&, foundation::ProgressTask*, int) override
    {
        return false;
    }
    bool savePageData(TKRAlbumObject&, const QString&, const QString&, qint64, foundation::ProgressTask*, int,
                      int) override
    {
        return false;
    }
};

// Page-split reads: each read marks its pages read and is recorded.
struct FakePageReads : NoPageFiles {
    QList<QStringList> files;
    QList<QList<qint64>> pages;
    Scoped guard{this};

    ProjectTaskOutput runProjectTask(const ProjectTask& task) override
    {
        ProjectTaskOutput output;
        if (task.eventType != ReadPageSplitEvent)
            return output;
        files << task.filePathArray;
        pages << task.selectPageArray;
        for (qint64 index : task.selectPageArray)
            task.pageArray.at(index)->setIsReadPageData(true);
        output.success = true;
        return output;
    }
};

class FlowTest : public bookfixtures::BookTest {
protected:
    AppDelegateState state;
    ProjectFlows flows{state};
    FakeProjectFlowServices app;
};

} // namespace flowfixtures
