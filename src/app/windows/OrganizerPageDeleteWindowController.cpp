/*
 * Runs the page-deletion dialog: awakeFromNib() hands the pages, candidates and photos to the
 * grid, and from then on a change of ticks leads to new guidance and box states. Those three have
 * to be set before awakeFromNib() runs, since setting them later does not rebuild the grid; the
 * needed count is read anew at each update. Resizes of the scroll area's viewport come in through
 * an event filter and make the grid recompute its thumbnail rate.
 */
#include "app/windows/OrganizerPageDeleteWindowController.h"

#include "app/windows/OrganizerPageDeleteThumbnailView.h"
#include "app/windows/PageCheckBoxes.h"
#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The grid's first frame: a row of page areas.
const QSize kOrgPageDeleteGridFrame(560, 190);

} // namespace

// Delegates so that the base class and m_thumbnailView receive the same grid pointer.
OrganizerPageDeleteWindowController::OrganizerPageDeleteWindowController(QWidget* parent)
    : OrganizerPageDeleteWindowController(
          [] {
              auto* grid = new OrganizerPageDeleteThumbnailView;
              grid->resize(kOrgPageDeleteGridFrame);
              return grid;
          }(),
          parent)
{
}

OrganizerPageDeleteWindowController::OrganizerPageDeleteWindowController(OrganizerPageDeleteThumbnailView* grid,
                                                                         QWidget* parent)
    : app::PageChooserWindow(grid, parent), m_thumbnailView(grid)
{
    // The pages stand side by side: the strip scrolls sideways, and its
    // scroller is always shown, so that the height the pages follow stays.
    if (QScrollArea* area = grid->enclosingScrollArea()) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->installEventFilter(this);
    }
    m_thumbnailView->setClickDeleteCheckBoxHandler([this] { updateNeedSelectPages(); });
}

OrganizerPageDeleteWindowController::~OrganizerPageDeleteWindowController()
{
    // The grid is still used here, so it must not be deleted ahead of the window.
    if (QScrollArea* area = m_thumbnailView->enclosingScrollArea())
        area->viewport()->removeEventFilter(this);
    // The strip's own pass, before the window's parts go.
    m_thumbnailView->stopMakeThumbnailImage();
}

void OrganizerPageDeleteWindowController::awakeFromNib()
{
    setWindowTitle(platform::localized("STR_DEL_TITLE"));
    m_okButton->setText(platform::localized("STR_DEL_OK_BTN"));
    m_cancelButton->setText(platform::localized("STR_DEL_CANCEL_BTN"));
    m_thumbnailView->createPageDeleteThumbnail(m_pageArray, m_sortedOrgData, m_canDeletePageArray);
    // The boxes have to exist by now, because this call also decides which of them are usable.
    updateNeedSelectPages();
    handleFrameChangeSize();
}

void OrganizerPageDeleteWindowController::updateCancelBtnState()
{
    // Has an effect only after setForcingConvert(true), whereas canLeave() reads the flag whenever
    // it is asked.
    if (m_ForcingConvert)
        disableLeaving();
}

void OrganizerPageDeleteWindowController::updateNeedSelectPages()
{
    // The ticks are counted afresh from the boxes, so there is no separate counter to keep in
    // step.
    m_thumbnailView->canAddDeletePage(showPageDeleteGuidance(m_needSelectPages, calcCheckPages()));
}

qint64 OrganizerPageDeleteWindowController::calcCheckPages() const
{
    return app::countTickedPageCheckBoxes(m_thumbnailView->checkBoxArray());
}

QList<qint64> OrganizerPageDeleteWindowController::checkPageArray() const
{
    // Collects tags, not list indexes: boxes tagged 1, 3 and 4 with the last two ticked give {3,
    // 4}.
    QList<qint64> positions;
    for (const QCheckBox* box : m_thumbnailView->checkBoxArray())
        if (box->isChecked())
            positions.append(app::pageCheckBoxTag(box));
    return positions;
}

bool OrganizerPageDeleteWindowController::acceptsOk()
{
    // The button's state is the rule itself, so the guidance must be up to date before this is
    // asked.
    return m_okButton->isEnabled();
}

bool OrganizerPageDeleteWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles the event, but the viewport already has its new
    // size then.
    if (event->type() == QEvent::Resize)
        handleFrameChangeSize();
    return app::PageChooserWindow::eventFilter(watched, event);
}

void OrganizerPageDeleteWindowController::handleFrameChangeSize()
{
    m_thumbnailView->calcThumbnailSizeRate();
}
