/*
 * Binds the material grid to the sloppy-border kind and packs a picked border, together with the
 * grid's current colour, into the map that applies it.
 */
#include "palettes/DockingSloppyBorderThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "palettes/PalettesKeys.h"

#include <QVariantMap>

DockingSloppyBorderThumbnailView::DockingSloppyBorderThumbnailView(QWidget* parent)
    : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabSloppyBorder), parent)
{
}

DockingSloppyBorderThumbnailView::~DockingSloppyBorderThumbnailView()
{
    // The listing workers call into this object: none outlives any part of it.
    stopThumbnailThreads();
}

QVariant DockingSloppyBorderThumbnailView::applyEntry(const BaseThumbnailItem& item) const
{
    // The colour is read when the map is built, so a later setSloppyColor affects only entries
    // applied after it.
    return QVariantMap{{canvas::kSloppyFilePathKey, appliedPath(item.filePath())},
                       {canvas::kSloppyColorKey, QVariant::fromValue(m_sloppyColor)}};
}
