#pragma once

#include "app/services/AppPreviewServices.h"

class DockingManager;

namespace app {

// "TOOLPREVIEW" runs the book preview full screen over the open book, from
// the page the menu's handler chose.
class PreviewShell : public AppPreviewServices {
public:
    explicit PreviewShell(DockingManager& manager) : m_manager(manager) {}

    void runPreview(const std::shared_ptr<TKRAlbumObject>& album, qint64 initialPage) override;

private:
    DockingManager& m_manager;
};

} // namespace app
