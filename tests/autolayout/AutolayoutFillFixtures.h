#pragma once

#include "AutolayoutPageFixtures.h"
#include "AutolayoutPhotoFixtures.h"

#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "model/book/TKRAlbumObject.h"
#include "model/objects/TKRBoxObject.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <memory>

// Albums and photos for the autolayout's fill.
namespace alfill {

// An album of pages whose photo boxes (box area 0, box indexes 1..n) are
// given per page, all shown, with two fill areas each; boxes are stacked in
// reverse box order so that only the box order puts them right.
struct FillAlbum {
    std::shared_ptr<TKRAlbumObject> album;
    QList<QList<std::shared_ptr<TKRBoxObject>>> boxes;   // per page, in box order

    explicit FillAlbum(const QList<int>& boxesPerPage)
    {
        album = alpages::layoutsAlbumOf(
            int(boxesPerPage.size()),
            {{book::kFillArea, QStringList{"{{0, 0}, {1270, 1778}}", "{{1270, 0}, {1270, 1778}}"}}});
        for (qsizetype p = 0; p < boxesPerPage.size(); ++p) {
            TKRPageObject& page = *album->getPageArray().at(p);
            page.setShowFlag(true);
            QList<std::shared_ptr<TKRBoxObject>> pageBoxes;
            for (int k = 0; k < boxesPerPage.at(p); ++k) {
                auto box = std::make_shared<TKRBoxObject>();
                box->setRect(QRectF(10000 + 50000 * k, 40000, 40000, 30000));
                box->setBoxAreaIndex(0);
                box->setBoxIndex(k + 1);
                pageBoxes.append(box);
            }
            for (qsizetype k = pageBoxes.size() - 1; k >= 0; --k)
                page.addObjectNotUpdate(pageBoxes.at(k));
            boxes.append(pageBoxes);
        }
    }

    TKRPageObject& page(qsizetype i) const { return *album->getPageArray().at(i); }

    // The source file of each box of a page, in box order ("" for none).
    QStringList shown(qsizetype page) const
    {
        QStringList paths;
        for (const auto& box : boxes.at(page))
            paths.append(box->hasImage() ? box->imageOriginalPath() : QString());
        return paths;
    }
};

// count photos in the sandbox, as the photo list holds them.
inline TKRAutolayoutThumbnailItem::ItemList fillPhotos(int count, const QString& prefix = QStringLiteral("fill"))
{
    TKRAutolayoutThumbnailItem::ItemList photos;
    for (int i = 0; i < count; ++i)
        photos.append(alphotos::photoOf(
            alphotos::writePng(QStringLiteral("%1-%2.png").arg(prefix).arg(i + 1), QSize(40 + i, 30), Qt::gray)));
    return photos;
}

inline QString fillPath(const TKRAutolayoutThumbnailItem::ItemList& photos, qsizetype i)
{
    return photos.at(i)->filePath();
}

inline void storeFillOptions(const QVariantMap& option)
{
    TKRConfigurationData::sharedInstance().setConfigurationData(QVariant(option), TKRConfigurationData::kAutolayoutInfo,
                                                                TKRConfigurationData::AutolayoutInfoKey::option);
}

} // namespace alfill
