#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/FullSizePreviews.h"
#include "foundation/TKRQueue.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PhotoListPane.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace foundation {

// A photo list's pane whose every change of the list goes through its path
// queue and the queue's one worker, whose listed files are watched, and whose
// current photo gets its full-size preview made on threads of its own.
//
// List is the pane itself; it answers thumbnailModeView(mode), its
// kAllMode and kExpandMode, allThumbnailKeywords(), changeViewMode(mode) and
// changeViewModeWrap(mode).
// ModeView is its mode-view protocol (it names its ItemList), Queue its path
// queue, GridDelegate what its grids ask of it. The list makes the queue and
// the previews in its constructor and calls stopListWork() first in its
// destructor.
template <class List, class ModeView, class Queue, class GridDelegate>
class QueuedPhotoListPane : public PhotoListPane, public GridDelegate {
public:
    using ItemList = typename ModeView::ItemList;
    using ItemRef = typename ItemList::value_type;

    Queue& pathQueue() { return *m_queue; }
    TKRQueue& fileObserver() { return m_fileObserver; }
    bool isEdited() const { return m_queue->isEdited(); }
    void setEdited() { m_queue->setEdited(); }
    void cancelEdited() { m_queue->cancelEdited(); }
    bool isCanOperateThumbnail() const { return m_queue->isCanOperateThumbnail(); }

    ModeView* selectedThumbnailModeView() const { return list().thumbnailModeView(m_viewMode); }

    // Queues the reload; the preview is made again when it shows this photo.
    void reloadImage(const QString& path)
    {
        m_queue->reloadImage(path);
        const ModeView* view = selectedThumbnailModeView();
        reaskChangedPreview(*m_previews, path, view ? view->selectedThumbnail() : ItemList());
    }

    // Announces the active photo (none: no photo), with the list's keywords,
    // unless its preview was the last one asked for; force asks again.
    void postChangedActiveThumbnail(const ItemRef& item, bool force)
    {
        changeActivePhoto(*m_previews, item, force, [&] {
            auto& center = platform::NotificationCenter::defaultCenter();
            if (item)
                center.post(m_activeThumbnailChanged, &list(),
                            {{kThumbnailItemKey, QVariant::fromValue(item)}, {kKeywordsKey, list().allThumbnailKeywords()}});
            else
                center.post(m_activeThumbnailChanged, &list());
        });
    }
    void createFullSizeImage(const ItemRef& item) { askFullSizePreview(*m_previews, item); }
    // The file whose full-size preview was asked for last; empty when none.
    QString createdImagePath() const { return m_previews->askedPath(); }

    // The photos the current view shows and how many of them are selected,
    // by the list's "THUMBNAIL_STATUSBAR" format.
    void updateStatusBar()
    {
        const ModeView* view = selectedThumbnailModeView();
        const qint64 shown = view ? view->allFilePathArray().size() : 0;
        const qint64 selected = view ? view->selectedFilePathCnt() : 0;
        using Arg = TextFormat::Argument;
        m_statusBar->setText(TextFormat::format(paneText("THUMBNAIL_STATUSBAR"), {Arg::ofInteger(shown), Arg::ofInteger(selected)})
                                 .value_or(QString()));
    }
    // The turn and delete buttons work on the selection.
    void setToolbarEnabled()
    {
        const ModeView* view = selectedThumbnailModeView();
        const bool selected = view && view->isSelectedThumbnail();
        for (MouseOverButton* button : {m_turnLeftBtn, m_turnRightBtn, m_deleteBtn})
            button->setEnabled(selected);
    }

    // A mode view's list grew or shrank: to or from the empty pane, with the
    // view mode of now, once the current call is over; the status line and
    // the toolbar follow at once.
    void changedThumbnailCount() override
    {
        const ModeView* view = selectedThumbnailModeView();
        const bool hasPhotos = view && view->hasThumbnail();
        if (m_isShowInitial == hasPhotos) {
            QMetaObject::invokeMethod(
                this,
                [this, mode = m_viewMode] {
                    if (!m_tearingDown)
                        list().changeViewModeWrap(mode);
                },
                Qt::QueuedConnection);
        }
        updateStatusBar();
        setToolbarEnabled();
    }
    // From the expand view back to the view mode before it (the all-photos
    // view when that was the expand view too), else to the expand view; a
    // list without an expand view stays as it is.
    void changeViewModeOfDoubleClick() override
    {
        if (!list().thumbnailModeView(List::kExpandMode))
            return;
        if (m_viewMode != List::kExpandMode)
            list().changeViewMode(List::kExpandMode);
        else
            list().changeViewMode(m_oldViewMode == List::kExpandMode ? List::kAllMode : m_oldViewMode);
    }

protected:
    // activeThumbnailChanged: the notification postChangedActiveThumbnail
    // posts, with the list as its sender.
    QueuedPhotoListPane(const QString& textKeyPrefix, int toolbarBand, int statusBand, QString activeThumbnailChanged,
                        QWidget* parent)
        : PhotoListPane(textKeyPrefix, toolbarBand, statusBand, parent)
        , m_activeThumbnailChanged(std::move(activeThumbnailChanged))
    {
    }

    // Calls served while the threads join find the pane going; the worker's
    // requests not yet served are dropped with it, and a preview thread that
    // has not yet announced its picture finds it no longer asked for.
    void stopListWork()
    {
        m_tearingDown = true;
        m_fileObserver.setDelegate(nullptr);
        m_observers.clear();
        m_queue.reset();
        m_previews->stop();
    }

    void stopWorker() override { m_queue->cancelOperateThumbnailItemThread(); }
    void startWorker() override { m_queue->operateThumbnailItem(); }
    bool listShowsExif() const override { return m_queue->showExif(); }
    void setListShowsExif(bool show) override { m_queue->setShowExif(show); }
    void calcShownViewFrame() override
    {
        if (ModeView* view = selectedThumbnailModeView())
            view->calcThumbnailViewFrame();
    }
    // The same once the current event is over, unless the pane is going by
    // then (a pane gone takes the call with it).
    void calcShownViewFrameLater()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_tearingDown)
                    calcShownViewFrame();
            },
            Qt::QueuedConnection);
    }

    TKRQueue m_fileObserver;
    std::unique_ptr<Queue> m_queue;
    std::unique_ptr<FullSizePreviews> m_previews;
    std::vector<platform::ObserverGuard> m_observers;

private:
    List& list() { return static_cast<List&>(*this); }
    const List& list() const { return static_cast<const List&>(*this); }

    QString m_activeThumbnailChanged;
};

} // namespace foundation
