#pragma once

#include "foundation/AppDelegateServices.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// An application delegate that answers like none installed: no book open, no
// collaboration, no folder tabs, no autolayout thumbnails. A test derives from
// it and overrides only what it looks at.
struct FakeAppDelegate : AppDelegateServices {
    bool isBookOpen() const override { return false; }
    std::optional<QString> openBookFileId() const override { return std::nullopt; }
    std::optional<QStringList> openBookPageFileIds() const override { return std::nullopt; }
    QString collaborationApplicationVersion() const override { return {}; }
    bool isPirolexCollabo() const override { return false; }
    void setPirolexFilePath(const QString&) override {}
    bool makePirolexFileData() override { return false; }
    void setPirolexFlag(bool) override {}
    QStringList folderPathList() const override { return {}; }
    void closeAndOpenAtFolderTab(const QStringList&) override {}
    QImage autolayoutSmallThumbnail(const QString&) const override { return {}; }
};

} // namespace testsupport
