#pragma once

#include "organizer/TKROrgThumbnailExpandModeView.h"

#include <QStringList>

#include <memory>

namespace expandfixtures {

// Gives the expand view count photos "/photos/<stem>NN.jpg", without
// thumbnails, lays it out and answers their paths in order.
inline QStringList fill(TKROrgThumbnailExpandModeView& view, int count, const QString& stem)
{
    TKROrgThumbnailModeView::ItemList items;
    QStringList paths;
    for (int k = 0; k < count; ++k) {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setFilePath(QStringLiteral("/photos/%1%2.jpg").arg(stem).arg(k, 2, 10, QLatin1Char('0')));
        paths.append(item->filePath());
        items.append(item);
    }
    view.setThumbArray(items);
    view.makeThumbnailViewArray();
    view.calcThumbnailViewFrame();
    return paths;
}

} // namespace expandfixtures
