#pragma once

#include "model/book/ui/SelfClosingPIController.h"

#include <memory>

class TKRAlbumObject;

// Rebuilds the book of an unfinished run from the page recovery cache and the
// book described in the user defaults. It shows no buttons and cannot be
// cancelled; the window closes by itself, after an alert when nothing could
// be rebuilt.
//
//   RecoveryProjectPIController task;
//   task.exec();
//   std::shared_ptr<TKRAlbumObject> album = task.outputAlbum();
class RecoveryProjectPIController : public SelfClosingPIController {
public:
    explicit RecoveryProjectPIController(QWidget* parent = nullptr);
    ~RecoveryProjectPIController() override;

    // The rebuilt book after the modal loop; null when the recovery failed.
    std::shared_ptr<TKRAlbumObject> outputAlbum() const { return m_album; }

protected:
    void setControllTitlrString() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

private:
    std::shared_ptr<TKRAlbumObject> m_album;
};
