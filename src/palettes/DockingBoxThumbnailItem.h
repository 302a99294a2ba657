#pragma once

#include "foundation/BaseThumbnailItem.h"
#include "model/book/BaseLayoutBox.h"
#include "model/book/TKRBoxTemplate.h"

#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

// One layout-box template as the layout-box palette and the autolayout's
// layout-box choosers hold it: the template file (the item's path), its text
// as section -> key -> value, the layout box made from it for the page at hand,
// the mirror flags, and the flags a drop hands the page (relocate the photos,
// the aspect interlock). Free of widgets.
//
// Threads: filled on a listing worker, then read by the filter worker; the
// layout box is touched by one thread at a time (the grid's workers run one
// after the other). The flags change on the main thread.
class DockingBoxThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingBoxThumbnailItem");

    DockingBoxThumbnailItem() = default;
    // Restores the base keys, the flags and the template; the layout box is not
    // rebuilt (receivers of an archived item use only the template and flags).
    explicit DockingBoxThumbnailItem(const platform::ArchiveDecoder& coder);
    DockingBoxThumbnailItem(const DockingBoxThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    static QSet<QString> archiveClasses() { return {kClassName}; }
    // None for an archive of another class.
    static std::shared_ptr<DockingBoxThumbnailItem> itemWithCoder(const platform::ArchiveDecoder& coder);

    // Keeps the path and reads the template from it; answers whether it was read.
    bool setBoxFilePath(const QString& path);
    bool makeBoxInfoDic();
    // Keeps the path and the given template, and hands the template to the layout box.
    void makeBoxInfoDataDic(const QString& path, const TKRBoxTemplate::Template& boxInfo);

    const TKRBoxTemplate::Template& boxInfoDic() const { return m_boxInfoDic; }
    BaseLayoutBox& layoutBox() { return m_layoutBox; }
    const BaseLayoutBox& layoutBox() const { return m_layoutBox; }
    // The size of the layout box's first preview; zero before the previews are made.
    QSizeF layoutBoxSize() const { return m_layoutBox.size(); }

    bool verticalReverse() const { return m_verticalReverse; }
    void setVerticalReverse(bool reverse);
    bool horizontalReverse() const { return m_horizontalReverse; }
    void setHorizontalReverse(bool reverse);
    bool dispose() const { return m_dispose; }
    void setDispose(bool dispose) { m_dispose = dispose; }
    bool aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(bool aspectRatio) { m_aspectRatio = aspectRatio; }

private:
    TKRBoxTemplate::Template m_boxInfoDic;
    BaseLayoutBox m_layoutBox;
    bool m_verticalReverse = false;
    bool m_horizontalReverse = false;
    bool m_dispose = false;
    bool m_aspectRatio = false;
};
