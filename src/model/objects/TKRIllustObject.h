#pragma once

#include "model/objects/TKRBoxObject.h"

// An illustration from the material library placed on a page: a photo box
// marked as illustration (type 0) that is never fixed. It draws like a photo
// box without description rules, placeholder picture or decorations; its
// page thumbnails share the open book's cache of small pictures, so pages
// full of one illustration read its file once.
class TKRIllustObject : public TKRBoxObject {
public:
    static const QString kClassName; // "TKRIllustObject"

    TKRIllustObject();
    std::shared_ptr<TKRBaseObject> copy() const override;

    // Frame and rotation only: no fit, and the illustration stays movable.
    void setLayoutBox(const QRectF& rect, double degree) override;

    void initWithCoder(const platform::ArchiveDecoder& coder) override;
    QString archiveClassName() const override { return kClassName; }

protected:
    TKRIllustObject(const TKRIllustObject& source);

    DrawSources drawSources(const QSize& pixels) override;
    bool drawsForDescription(bool) const override { return true; }
    // Only the outline; a picture that cannot be read still answers YES.
    bool drawStandIn(QPainter& painter, const QTransform& transform, const QRectF& frame,
                     bool unreadable) const override;
    void reloadDrawImage(const QSize& pixels) override { reloadPreviewImage(pixels); }

private:
    // The unadjusted picture of at most 100 pixels, from the book's cache or
    // read once and added to it.
    QImage sharedThumbnail() const;
};
