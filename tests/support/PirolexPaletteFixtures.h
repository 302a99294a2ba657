#pragma once

#include "FakeAppDelegate.h"
#include "PalettesFixtures.h"
#include "TestSupport.h"

#include "foundation/AppDelegateServices.h"
#include "palettes/DockingPirolexThumbnailView.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

namespace pirolexfixtures {

// Each category of the grid as "name: file, file, ...".
inline QStringList categoryLines(const DockingPirolexThumbnailView& grid)
{
    QStringList shown;
    for (const TKRCategory& category : grid.viewCategoryArray()) {
        QStringList names;
        for (const auto& item : category.viewArray())
            names.append(QFileInfo(item->filePath()).fileName());
        shown.append(category.category() + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    }
    return shown;
}

// One photo of a collaboration as the tests write it.
struct Photo {
    QString folder;
    QString path;
    qint64 rate = 0;
    qint64 label = 0;
    qint64 angle = 0;
};

// A delegate that is collaborating.
struct CollaboratingDelegate : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

// A collaboration made by the test, in the run-wide state the grid reads,
// with palettes over a book as PaletteTest gives them.
class CollaborationTest : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        m_info = AppDelegateState::sharedInstance().pirolexInfoDict();
        photos = testsupport::sandboxDir() + QStringLiteral("/selection");
        QDir().mkpath(photos);
    }
    void TearDown() override
    {
        AppDelegateState::sharedInstance().setPirolexInfoDict(m_info);
        PaletteTest::TearDown();
    }

    // An RGB (or other format) JPEG of the size in the selection folder.
    QString jpeg(const QString& name, QSize size = QSize(40, 30), QImage::Format format = QImage::Format_RGB32)
    {
        const QString path = photos + QLatin1Char('/') + name;
        QImage image(size, format);
        image.fill(QColor(30, 140, 90));
        EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
        return path;
    }

    // The collaboration: the folders in file order and the photos as listed.
    static void collaborate(const QStringList& order, const QList<Photo>& listed)
    {
        QVariantList items;
        for (const Photo& photo : listed) {
            TKRPirolexCollaboItem item;
            item.setCategory(photo.folder);
            item.setFilePath(photo.path);
            item.setLable(photo.label);
            item.setRate(photo.rate);
            item.setAngle(photo.angle);
            item.setKeywords();
            items.append(QVariant::fromValue(item));
        }
        QVariantMap info{{settings::kPirolexOrder, order}};
        if (!items.isEmpty())
            info.insert(settings::kPirolexFileArray, items);
        AppDelegateState::sharedInstance().setPirolexInfoDict(info);
    }

    static void waitForListing(const BaseThumbnailView& grid)
    {
        const QDeadlineTimer deadline(10000);
        while (grid.isListing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        ASSERT_FALSE(grid.isListing());
    }

    static QStringList categories(const DockingPirolexThumbnailView& grid) { return categoryLines(grid); }

    QString photos;
    CollaboratingDelegate delegate;
    AppDelegateServices::Scoped delegateSlot{&delegate};

private:
    QVariantMap m_info;
};

// A collaboration grid in a shown scroll area, at zoom 1 (cells of 110 x 146
// points), listed from the collaboration.
class CollaborationGridTest : public CollaborationTest {
protected:
    // Three columns fit 400 points.
    void list(int width = 400, int height = 900)
    {
        if (!grid) {
            grid = new DockingPirolexThumbnailView;
            area.reset(BaseThumbnailView::makeScrollArea(grid));
            grid->setThumbnailSizeRate(1.0);
        }
        area->resize(width, height);
        area->show();
        grid->makeBackgroundImageArray(photos + QStringLiteral("/s.pxv"), true);
        waitForListing(*grid);
    }

    DockingPirolexThumbnailView* grid = nullptr;
    std::unique_ptr<QScrollArea> area;
};

} // namespace pirolexfixtures
