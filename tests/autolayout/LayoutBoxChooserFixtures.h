#pragma once

#include "AutolayoutPageFixtures.h"

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRBoxTemplate.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Templates, pages with photos and the strip of the autolayout's layout-box
// chooser.
namespace chooserfixtures {

// The mount areas L (box area "A", left half) and R (box area "B", right
// half) of alpages, without their 50-pixel margin.
inline QRectF mountBoxOf(const QRectF& max) { return max.adjusted(50, 50, -50, -50); }

// A template of the box area whose boxes are the page-pixel rectangles in its
// mount area, each turned by its degree (0 when none is given).
inline TKRUtils::IniDocument pixelTemplate(const QString& boxId, const QString& offset, const QRectF& max,
                                           const QList<QRectF>& boxes, const QList<double>& degrees = {})
{
    const QRectF mount = mountBoxOf(max);
    TKRUtils::IniDocument info{{"information", {{"boxid", boxId}}}};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF& r = boxes.at(i);
        const auto percentX = [&](double x) { return QString::number((x - mount.x()) / mount.width() * 100, 'f', 5); };
        const auto percentY = [&](double y) { return QString::number((y - mount.y()) / mount.height() * 100, 'f', 5); };
        info.insert(QStringLiteral("num%1").arg(i + 1),
                    TKRUtils::IniSection{{"offset", offset},
                                         {"x1", percentX(r.left())},
                                         {"x2", percentX(r.right())},
                                         {"y1", percentY(r.top())},
                                         {"y2", percentY(r.bottom())},
                                         {"rotate", QString::number(degrees.value(i, 0), 'f', 1)},
                                         {"fit", "false"}});
    }
    return info;
}

// Shapes in mount area L, side by side from the left.
inline QRectF squareAt(int k) { return QRectF(200 + 300 * k, 200, 250, 250); }
inline QRectF portraitAt(int k) { return QRectF(200 + 300 * k, 200, 200, 400); }
inline QRectF landscapeAt(int k) { return QRectF(200 + 300 * k, 200, 280, 150); }

inline QString writeTemplate(const QString& path, const TKRUtils::IniDocument& info)
{
    EXPECT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(path, info, nullptr)) << qPrintable(path);
    return path;
}

inline QString templateIn(const QString& folder, const QString& name, const TKRUtils::IniDocument& info)
{
    return writeTemplate(folder + QLatin1Char('/') + name, info);
}

// count non-square templates of n boxes in area A, named prefix0 … .
inline void writeTemplates(const QString& folder, const QString& prefix, int count, int boxes = 2)
{
    for (int k = 0; k < count; ++k)
        templateIn(folder, QStringLiteral("%1%2.txt").arg(prefix).arg(k),
                   alpages::layoutsTemplate(QStringLiteral("A"), QStringLiteral("L"), boxes, k % 10));
}

inline QStringList names(const BaseThumbnailView::ItemList& items)
{
    QStringList out;
    for (const auto& item : items)
        out.append(QFileInfo(item->filePath()).completeBaseName());
    return out;
}

inline void setBoxSetting(int key, bool on)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(on, TKRConfigurationData::kBox, key);
}

// A book of one page with the box areas A and B.
inline std::shared_ptr<TKRAlbumObject> twoAreaAlbum(int pages = 1)
{
    return alpages::layoutsAlbumOf(pages, {{book::kBoxArea, QVariantList{alpages::boxAreaOf("A", "L", alpages::kAutolayoutMountL),
                                                                          alpages::boxAreaOf("B", "R", alpages::kAutolayoutMountR)}}});
}

// A photo box in area A (page pixels) showing a PNG of that many pixels.
inline std::shared_ptr<TKRBoxObject> photoIn(TKRPageObject& page, const QRectF& pixels, const QSize& photo)
{
    auto box = pagefixtures::photoBox(QRectF(pixels.topLeft() * 100, pixels.size() * 100), photo);
    page.addObjectNotUpdate(box);
    return box;
}

inline bool waitForStrip(const TKRSelectLayoutBoxThumbnailView& strip, int timeoutMs = 10000)
{
    return testsupport::waitUntil([&strip] { return !strip.isListing() && !strip.isMakingBoxImage(); }, timeoutMs);
}

} // namespace chooserfixtures
