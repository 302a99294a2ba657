#pragma once

#include "catalogue/BookConversion.h"
#include "foundation/ui/PIController.h"

// The last step of a product change: carries the old book's pages into the new
// product's album on a worker while a modal progress window waits. It cannot
// be cancelled; in silent mode (a change the autolayout asked for) it shows no
// button and closes by itself, otherwise OK closes it once the work is done.
//
//   ConvertBookPIController task;
//   task.setAlbumObject(newAlbum);
//   task.setPageArray(oldShownPages);
//   ...
//   task.loadWindow();
//   task.updateForcingSetting();
//   task.exec();
class ConvertBookPIController : public PIController {
public:
    explicit ConvertBookPIController(QWidget* parent = nullptr);
    ~ConvertBookPIController() override;

    // Called before the window is loaded; the task keeps what it is given
    // until it is destroyed.
    void setAlbumObject(std::shared_ptr<TKRAlbumObject> album) { m_input.album = std::move(album); }
    void setPageArray(const TKRAlbumObject::PageList& pages) { m_input.pageArray = pages; }
    void setDeletePageArray(const std::optional<QList<qint64>>& positions) { m_input.deletePageArray = positions; }
    void setConvRuleArray(const std::optional<QVariantList>& rules) { m_input.convRuleArray = rules; }
    void setOrganizerThumnail(const QVariantList& thumbnails, const QList<TKRAlbumObject::OrganizerDataList>& sorted)
    {
        m_input.orgThumbnailInfo = thumbnails;
        m_input.orgSortedData = sorted;
    }
    void setCutFinishMsg(bool silent) { m_isCutFinishMsg = silent; }
    bool isCutFinishMsg() const { return m_isCutFinishMsg; }

    // The task cannot be cancelled, whenever the window is loaded.
    void updateForcingSetting();

    // The new pages filled, after the work.
    QList<qint64> convPageArray() const;

protected:
    void awakeFromNib() override;
    void setControllTitlrString() override;
    void setControllStateEndString() override;
    void startThread() override;
    void endThread() override;

private:
    catalogue::BookConversionInput m_input;
    std::shared_ptr<catalogue::BookConversion> m_conversion;
    bool m_isCutFinishMsg = false;
    bool m_forcing = false;
};
