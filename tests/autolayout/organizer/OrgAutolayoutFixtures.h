#pragma once

#include "../AutolayoutFillFixtures.h"

#include "autolayout/AutolayoutShellServices.h"
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"
#include "autolayout/organizer/TKROrgAutolayoutPageViewController.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRBoxObject.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "settings/AppDelegateState.h"

#include <QCoreApplication>
#include <QScrollArea>

#include <memory>

// Books, photos and templates for the organizer's layout pane.
namespace orgauto {

using OrgItemRef = TKROrgAutolayoutPageThumbnailView::OrgItemRef;
using OrgItemList = TKROrgAutolayoutPageThumbnailView::OrgItemList;

// The shapes photos and boxes come in.
enum class Shape { Square, Vertical, Horizontal };

inline QSize photoSize(Shape shape)
{
    switch (shape) {
    case Shape::Square: return {120, 120};
    case Shape::Vertical: return {100, 160};
    case Shape::Horizontal: break;
    }
    return {160, 100};
}

// A photo as the strip hands it over: an organizer item of an RGB PNG of that
// shape in the sandbox, its thumbnail made.
inline OrgItemRef photo(const QString& name, const QSize& size)
{
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(alphotos::writePng(name + QStringLiteral(".png"), size, Qt::darkCyan));
    item->makeSmallThumbnail();
    return item;
}

inline OrgItemRef photo(const QString& name, Shape shape)
{
    return photo(name, photoSize(shape));
}

// A box's rectangle in percent of a mount area (1070 x 1478 pixels inside,
// 1170 x 1578 outside): shapes that stay what they are in both.
inline QRectF percentBox(Shape shape, int slot)
{
    const double x = 2 + 24 * (slot % 4);
    const double y = 2 + 33 * (slot / 4);
    switch (shape) {
    case Shape::Square: return {x, y, 20, 14.5};
    case Shape::Vertical: return {x, y, 12, 30};
    case Shape::Horizontal: break;
    }
    return {x, y, 22, 6};
}

// A template of the box id whose boxes have the shapes, in order, in the
// mount area of that offset.
inline TKRUtils::IniDocument shapesTemplate(const QString& boxId, const QList<Shape>& shapes,
                                            const QString& offset = QStringLiteral("L"))
{
    TKRUtils::IniDocument info{{"information", {{"boxid", boxId}}}};
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const QRectF box = percentBox(shapes.at(i), int(i));
        info.insert(QStringLiteral("num%1").arg(i + 1),
                    TKRUtils::IniSection{{"offset", offset},
                                         {"x1", QString::number(box.left())},
                                         {"x2", QString::number(box.right())},
                                         {"y1", QString::number(box.top())},
                                         {"y2", QString::number(box.bottom())},
                                         {"rotate", "0"},
                                         {"fit", "false"}});
    }
    return info;
}

// Writes a template into the user's layout-box template folder; its path.
inline QString writeTemplate(const QString& relativePath, const TKRUtils::IniDocument& info)
{
    const QString path = TKRUtils::boxRootFolderPath() + QLatin1Char('/') + relativePath;
    foundation::FileError error;
    EXPECT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(path, info, &error)) << path.toStdString();
    return path;
}

// A free photo box of the shape on the page, in box area 0 with box index
// index; showing a photo when one is given.
inline std::shared_ptr<TKRBoxObject> addBox(TKRPageObject& page, Shape shape, int index, const QString& shows = {})
{
    auto box = std::make_shared<TKRBoxObject>();
    const QSizeF size = shape == Shape::Square ? QSizeF(30000, 30000)
                        : shape == Shape::Vertical ? QSizeF(20000, 40000)
                                                   : QSizeF(40000, 20000);
    box->setRect(QRectF(QPointF(5000 + 45000 * index, 20000), size));
    box->setBoxAreaIndex(0);
    box->setBoxIndex(index + 1);
    if (!shows.isEmpty())
        box->setImagePath(shows, shows);
    page.addObjectNotUpdate(box);
    return box;
}

// The source file name (without folder and extension) each photo box of the
// page shows, in box order; "" for none.
inline QStringList shownNames(const TKRPageObject& page)
{
    auto boxes = page.boxObjectArray();
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return book::compareBoxAreaIndex(*a, *b) < 0; });
    QStringList names;
    for (const auto& box : boxes)
        names.append(box->hasImage() ? QFileInfo(box->imageOriginalPath()).completeBaseName() : QString());
    return names;
}

// The book the autolayouts take as the open one, for as long as it lives.
struct OpenBook : AutolayoutShellServices {
    std::shared_ptr<TKRAlbumObject> album;
    AutolayoutShellServices::Scoped installed{this};

    explicit OpenBook(std::shared_ptr<TKRAlbumObject> book) : album(std::move(book)) {}
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
};

// An album of pageCount pages with box area "A" that is the open book, and the
// pane over it: 1200 wide, its page view 176 high.
class PaneTest : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(true);
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(false);
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
    }

    void TearDown() override
    {
        pane.reset();
        book.reset();
        AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(false);
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(false);
        PageTest::TearDown();
    }

    void makeBook(int pageCount, const QVariantMap& extraDataFile = {})
    {
        // The book before gives the slot back first.
        pane.reset();
        book.reset();
        book = std::make_unique<OpenBook>(alpages::layoutsAlbumOf(pageCount, extraDataFile));
    }

    // The pane over the open book, its templates read; height is the page
    // view's.
    void makePane(int height = 176, int width = 1200)
    {
        pane.reset();
        pane = std::make_unique<TKROrgAutolayoutPageViewController>();
        pane->resize(width, height + 2);
        pane->show();
        QCoreApplication::processEvents();
        pane->createBoxThumbnailItems();
        view().waitForBoxThumbnailItems();
        pane->setInitialOrgData(book ? book->album : nullptr);
    }

    TKROrgAutolayoutPageThumbnailView& view() const { return *pane->thumbView(); }
    TKRPageObject& albumPage(qsizetype i) const { return *book->album->getPageArray().at(i); }

    // A stored record of the photo for page i.
    void storeRecord(qsizetype i, const QString& path, qint64 rotation = 0)
    {
        auto record = std::make_shared<TKROrganizerData>();
        record->setOriginalPath(path);
        record->setRotation(rotation);
        TKRPageObject::OrganizerDataList records = albumPage(i).organizerData();
        records.append(record);
        albumPage(i).setOrganizerData(records);
    }

    std::unique_ptr<OpenBook> book;
    std::unique_ptr<TKROrgAutolayoutPageViewController> pane;
};

} // namespace orgauto
