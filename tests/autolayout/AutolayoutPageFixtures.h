#pragma once

#include "PageFixtures.h"

#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "foundation/TKRUtils_ini.h"
#include "model/book/TKRAlbumObject.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

// Pages with box areas for the autolayout's page area tests.
namespace alpages {

using TKRUtils::IniDocument;
using TKRUtils::IniSection;

// Box areas "A" (mount area L, the left half) and "B" (mount area R, the
// right half) of a page at 254 dpi, where a pixel is 100 micrometres.
inline const QRectF kAutolayoutMountL(100, 100, 1170, 1578);
inline const QRectF kAutolayoutMountR(1270, 100, 1170, 1578);

inline QVariantMap boxAreaOf(const QString& id, const QString& offset, const QRectF& max)
{
    return {{book::kBoxArea, id},
            {book::kBoxMountArea, QVariantList{bookfixtures::mountArea(offset, max.adjusted(50, 50, -50, -50), max)}}};
}

inline QVariantMap layoutsPageInfo(bool secondArea)
{
    QVariantMap info = pagefixtures::pageInfo();
    QVariantList areas{boxAreaOf("A", "L", kAutolayoutMountL)};
    if (secondArea)
        areas.append(boxAreaOf("B", "R", kAutolayoutMountR));
    info.insert(book::kBoxArea, areas);
    return info;
}

inline QPointF micrometres(const QPointF& pixels)
{
    return pixels * 100;
}

// A template of count boxes side by side in the mount area, the k-th
// starting at first percent; different firsts give different layouts.
inline IniDocument layoutsTemplate(const QString& boxId, const QString& offset, int count, int first = 0)
{
    IniDocument info{{"information", {{"boxid", boxId}}}};
    const double width = 80.0 / count;
    for (int i = 0; i < count; ++i) {
        const double x1 = first + i * width;
        info.insert(QStringLiteral("num%1").arg(i + 1),
                    IniSection{{"offset", offset}, {"x1", QString::number(x1)}, {"x2", QString::number(x1 + width - 2)},
                               {"y1", "10"}, {"y2", "60"}, {"rotate", "0"}, {"fit", "false"}});
    }
    return info;
}

// A new album of one page per file id (pages of one id are of one kind), each
// kind with box area A; extra entries go into every data file.
inline std::shared_ptr<TKRAlbumObject> layoutsAlbumOfKinds(const QStringList& fileIds,
                                                           const QVariantMap& extraDataFile = {})
{
    QVariantList documents;
    QVariantList dataFiles;
    QStringList kinds;
    for (qsizetype i = 0; i < fileIds.size(); ++i) {
        documents.append(QVariantMap{{book::kDocumentFile, fileIds.at(i)}, {book::kDocumentName, QStringLiteral("P%1").arg(i)}});
        if (kinds.contains(fileIds.at(i)))
            continue;
        kinds.append(fileIds.at(i));
        QVariantMap dataFile{{book::kDataFileID, fileIds.at(i)},
                             {book::kWhiteBase, QVariantMap{{book::kSize, "{2540, 1778}"}, {book::kDPI, "254"}}},
                             {book::kBoxArea, QVariantList{boxAreaOf("A", "L", kAutolayoutMountL)}}};
        dataFile.insert(extraDataFile);
        dataFiles.append(dataFile);
    }
    const QVariantMap spec{
        {book::kDataFile, dataFiles},
        {book::kPageSet, QVariantList{QVariantMap{{book::kBookType, QStringList{"ALL"}},
                                                  {book::kSize, QStringList{"ALL"}},
                                                  {book::kFinish, QStringList{"ALL"}},
                                                  {book::kPage, QStringList{"24"}},
                                                  {book::kDocument, documents}}}}};
    TKRAlbumObject::setRecoveringPageCash(true);
    auto album = std::make_shared<TKRAlbumObject>();
    album->initWithNewAlbum(spec);
    TKRAlbumObject::setRecoveringPageCash(false);
    return album;
}

// A new album of pageCount pages of one kind with box area A; extra
// entries go into the pages' data file.
inline std::shared_ptr<TKRAlbumObject> layoutsAlbumOf(int pageCount, const QVariantMap& extraDataFile = {})
{
    QStringList fileIds;
    for (int i = 0; i < pageCount; ++i)
        fileIds.append(QStringLiteral("P"));
    return layoutsAlbumOfKinds(fileIds, extraDataFile);
}

// An album of pageCount pages of one kind with box area A, all shown, with
// a page item each.
struct LayoutsAlbum {
    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<TKRAutolayoutPageMutableArray> pages;

    explicit LayoutsAlbum(int pageCount, const QVariantMap& extraDataFile = {})
    {
        album = layoutsAlbumOf(pageCount, extraDataFile);
        pages = std::make_unique<TKRAutolayoutPageMutableArray>(album, false, QStringLiteral("ALL"));
        for (const auto& page : album->getPageArray()) {
            page->setShowFlag(true);
            auto item = std::make_shared<TKRAutolayoutPageThumbnailPageItem>();
            item->setPageObj(page);
            pages->addObject(item);
        }
    }

    TKRPageObject& page(int i) const { return *album->getPageArray().at(i); }
};

// count PNG photos of different widths in the sandbox.
inline QStringList writeLayoutsPhotos(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(boxtest::writePng(QStringLiteral("layouts-%1.png").arg(i), QImage(40 + i, 30, QImage::Format_RGB32)));
    return paths;
}

// Photo boxes showing the photos, side by side.
inline QList<std::shared_ptr<TKRBoxObject>> fillLayoutsPage(TKRPageObject& page, const QStringList& photos)
{
    QList<std::shared_ptr<TKRBoxObject>> boxes;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(10000 + 25000 * double(i), 10000, 20000, 20000));
        box->setImagePath(photos.at(i), photos.at(i));
        page.addObjectNotUpdate(box);
        boxes.append(box);
    }
    return boxes;
}

// A page area of the given width whose areas are 294 x 176 over the album,
// every page shown.
inline std::unique_ptr<TKRAutolayoutPageViewController> showPageAreaOf(const std::shared_ptr<TKRAlbumObject>& album,
                                                                       int width)
{
    for (const auto& page : album->getPageArray())
        page->setShowFlag(true);
    auto area = std::make_unique<TKRAutolayoutPageViewController>();
    area->resize(width, 300);
    area->show();
    const int scroller = area->scrollView()->horizontalScrollBar()->sizeHint().height();
    area->resize(width, 176 + 2 + scroller);
    QCoreApplication::processEvents();
    area->setInitialOrgData(album, true);
    return area;
}

// The same over the book (three pages at least), whose pages hold 3, 2 and 4 photos.
inline std::unique_ptr<TKRAutolayoutPageViewController> showPageArea(LayoutsAlbum& book, int width)
{
    const QStringList all = writeLayoutsPhotos(9);
    fillLayoutsPage(book.page(0), all.mid(0, 3));
    fillLayoutsPage(book.page(1), all.mid(3, 2));
    fillLayoutsPage(book.page(2), all.mid(5, 4));
    return showPageAreaOf(book.album, width);
}

} // namespace alpages
