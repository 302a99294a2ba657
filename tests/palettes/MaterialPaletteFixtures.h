#pragma once

#include "TestSupport.h"

#include "foundation/TKRUtils_folders.h"
#include "palettes/DockingMaterialThumbnailView.h"
#include "palettes/DockingMaterialView.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace materialfixtures {

// The material root of a palette type of the family.
inline QString materialRoot(int type)
{
    switch (type) {
    case palettes::kTabStencil: return TKRUtils::katanukiRootFolderPath();
    case palettes::kTabSloppyBorder: return TKRUtils::sloppyBorderRootFolderPath();
    case palettes::kTabBoard: return TKRUtils::boardRootFolderPath();
    default: return TKRUtils::illustRootFolderPath();
    }
}

// Every post of the named notifications, in order.
class Posts {
public:
    explicit Posts(const QStringList& names)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : names)
            m_guards.emplace_back(center, center.addObserver(name, nullptr, [this](const platform::Notification& n) {
                                      m_posts.push_back(n);
                                  }));
    }
    const std::vector<platform::Notification>& all() const { return m_posts; }
    size_t size() const { return m_posts.size(); }
    const platform::Notification& last() const { return m_posts.back(); }
    QVariantList lastObject() const { return last().userInfo.value(platform::kNotificationObjectKey).toList(); }
    void clear() { m_posts.clear(); }

private:
    std::vector<platform::ObserverGuard> m_guards;
    std::vector<platform::Notification> m_posts;
};

// A small image file at the path (the format from the extension; "slpb"
// and other unknown ones are written as PNG), its folders made.
inline QString writeImage(const QString& path, const QColor& color = QColor(200, 40, 40))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == "jpg" ? "JPG" : suffix == "bmp" ? "BMP" : "PNG";
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

// A sloppy border as the palette keeps it: "<stem>.slpb" and "<stem>.jpg".
inline QString writeSloppyBorder(const QString& folder, const QString& stem, bool withFrame = true)
{
    if (withFrame)
        writeImage(folder + "/" + stem + ".jpg");
    return writeImage(folder + "/" + stem + ".slpb");
}

inline bool waitForGrid(const BaseThumbnailView* grid, int timeoutMs = 10000)
{
    return testsupport::waitUntil([grid] { return !grid->isListing(); }, timeoutMs);
}

// The listed files' names, sorted.
inline QStringList listedNames(const BaseThumbnailView* grid)
{
    QStringList names;
    for (const auto& item : grid->thumbnailArray())
        names.append(QFileInfo(item->filePath()).fileName());
    names.sort();
    return names;
}

// The shown index of the file; -1 when it is not shown.
inline qint64 shownIndex(const BaseThumbnailView* grid, const QString& path)
{
    const auto shown = grid->viewArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i)->filePath() == path)
            return i;
    return -1;
}

// Selects the files in the given order (the first current); all must be shown.
inline void selectFiles(BaseThumbnailView* grid, const QStringList& paths)
{
    QList<qint64> indexes;
    for (const QString& path : paths) {
        const qint64 index = shownIndex(grid, path);
        EXPECT_GE(index, 0) << path.toStdString();
        indexes.append(index);
    }
    grid->setSelIndexArrayPtr(indexes);
}

// The material pane of the palette type in a window of its own, showing the folder.
struct PaneHolder {
    explicit PaneHolder(int type, const QString& folder, int width = 400)
        : window(std::make_unique<QWidget>())
        , pane(dynamic_cast<DockingMaterialView*>(palettes::makeDockingView(type)))
    {
        EXPECT_NE(pane, nullptr);
        pane->setParent(window.get());
        window->resize(width, 300);
        pane->resize(width, 300);
        pane->setFolderPath(folder);
        pane->makeCategory();
    }
    ~PaneHolder()
    {
        delete pane;
        window.reset();
    }
    DockingMaterialThumbnailView* grid() const { return pane->materialThumbnailView(); }
    std::unique_ptr<QWidget> window;
    DockingMaterialView* pane;
};

} // namespace materialfixtures
