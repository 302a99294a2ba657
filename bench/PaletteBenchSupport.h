#pragma once

// What the palette benchmarks share: the application as the palettes see it.

#include "model/book/TKRAlbumObject.h"
#include "palettes/PalettesShellServices.h"

#include <memory>

namespace benchsupport {

// A book and an active page, nothing else of the application.
class PaletteBenchShell : public PalettesShellServices {
public:
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const override { return album; }
    int activePage() const override { return page; }
    void setCursor(int) override {}
    QVariantMap makeInitialWindowInfo(const QVariantMap&) const override { return {}; }
    std::shared_ptr<TKRAlbumObject> album;
    int page = -1;
};

} // namespace benchsupport
