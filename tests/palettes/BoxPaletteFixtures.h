#pragma once

#include "PalettesFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRBoxTemplate.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "palettes/PalettesTemplateCacheServices.h"
#include "settings/TKRConfigurationData.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace boxpalettefixtures {

// The application's template list as the palettes see it.
class FakeTemplateCache : public PalettesTemplateCacheServices {
public:
    book::BoxTemplateEntries readBoxTemplateArray() const override { return list.readBoxTemplateArray(); }
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo) override
    {
        list.addBoxTemplateArray(path, boxInfo);
    }
    void deleteBoxTemplateArray(const QStringList& paths) override { list.deleteBoxTemplateArray(paths); }
    QStringList paths() const
    {
        QStringList result;
        for (const book::BoxTemplateEntry& entry : list.readBoxTemplateArray())
            result.append(entry.filePath);
        return result;
    }

    book::BoxTemplateList list;
};

// A template of box area "A": one box per rectangle, in percent of the mount
// area "left" (x1, y1, x2, y2).
inline TKRBoxTemplate::Template boxTemplate(const QList<QRectF>& boxes, const QString& boxId = QStringLiteral("A"))
{
    TKRBoxTemplate::Template info{{"information", {{"boxid", boxId}}}};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF& r = boxes.at(i);
        info.insert(QStringLiteral("num%1").arg(i + 1), {{"offset", "left"},
                                                          {"fit", "false"},
                                                          {"rotate", "0.0"},
                                                          {"x1", QString::number(r.left())},
                                                          {"y1", QString::number(r.top())},
                                                          {"x2", QString::number(r.right())},
                                                          {"y2", QString::number(r.bottom())}});
    }
    return info;
}

// On the 1000 x 800 page below: 400 x 400 square, 300 x 800 portrait, 1000 x 240 landscape.
inline QRectF squareBox(double x = 0) { return QRectF(x, 0, 40, 50); }
inline QRectF portraitBox(double x = 0) { return QRectF(x, 0, 30, 100); }
inline QRectF landscapeBox(double y = 0) { return QRectF(0, y, 100, 30); }

// n landscape boxes stacked from the top.
inline TKRBoxTemplate::Template boxesTemplate(int n)
{
    QList<QRectF> boxes;
    for (int i = 0; i < n; ++i)
        boxes.append(QRectF(0, i * 100.0 / n, 100, 100.0 / n));
    return boxTemplate(boxes);
}

// Writes the template file and adds it to the cache.
inline QString addTemplate(FakeTemplateCache& cache, const QString& path, const TKRBoxTemplate::Template& info)
{
    EXPECT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(path, info, nullptr));
    cache.addBoxTemplateArray(path, info);
    return path;
}

inline QString boxRoot() { return TKRUtils::boxRootFolderPath(); }

// Runs the event loop until the grid neither lists nor filters.
inline bool waitForBoxGrid(const DockingBoxThumbnailView* grid, int timeoutMs = 10000)
{
    return testsupport::waitUntil([grid] { return !grid->isListing() && !grid->isMakingBoxImage(); }, timeoutMs);
}

inline void setBoxSetting(int key, bool value)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(value, TKRConfigurationData::kBox, key);
}

// A book of pages 1000 x 800 pixels with the box area "A" over the whole page,
// a template list and the palettes' shell.
class BoxPaletteTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        const QByteArray boxArea = "<box-area boxid=\"A\" name=\"a\"><box-mount-area offset=\"left\" x=\"0\" y=\"0\" width=\"1000\" "
                                   "height=\"800\" max-x=\"0\" max-y=\"0\" max-width=\"1000\" max-height=\"800\"/>"
                                   "</box-area>";
        const QString spec = bookfixtures::writeSpec(
            QStringLiteral("boxes.xml"), bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 1000, 800, boxArea)
                                                                + "</files>" + bookfixtures::pageSet("ALL", 2)));
        shell.album = TKRAlbumObject::albumWithSpecXml(spec);
        ASSERT_TRUE(shell.album);
        ASSERT_FALSE(shell.album->getPageArray().isEmpty());
        shell.page = 0;
    }

    palettefixtures::FakeShell shell;
    PalettesShellServices::Scoped shellSlot{&shell};
    FakeTemplateCache cache;
    PalettesTemplateCacheServices::Scoped cacheSlot{&cache};
};

} // namespace boxpalettefixtures
