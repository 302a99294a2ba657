/*
 * Fills the grid with the candidate pages and keeps two lists in step: entry k of m_checkBoxArray
 * belongs to entry k of m_pageAreaArray. Filling builds both, a layout pass puts the boxes over
 * their areas, and a mouse release finds the box through the index of the area under it. A tick by
 * either route ends in clickDeleteCheckBox(), whose handler recounts the ticks and answers through
 * canAddDeletePage(). The page's own position, kept as the box's tag, differs from the list index
 * as soon as a page is skipped.
 */
#include "app/windows/OrganizerPageDeleteThumbnailView.h"

#include "app/windows/PageCheckBoxes.h"
#include "settings/AppDelegateState.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The box stands in the page's band, from the area's bottom-left corner.
constexpr double kOrgChooserBoxLeft = 20;
constexpr double kOrgChooserBoxFromBottom = 24;

} // namespace

OrganizerPageDeleteThumbnailView::OrganizerPageDeleteThumbnailView(QWidget* parent)
    : TKROrgPageThumbnailView(parent)
{
    m_metrics.infoViewAddBottomHeight = 15;
    m_metrics.thumbnailSize = QSizeF(25, 25);
    m_metrics.addWidth = 10;
    m_metrics.addHeight = 10;
}

void OrganizerPageDeleteThumbnailView::createPageDeleteThumbnail(const PageList& pages,
                                                                 const QList<OrganizerDataList>& orgData,
                                                                 const QList<qint64>& canDeletePageIndexes)
{
    // The boxes are children of the grid, so clearing the list alone would leave the old ones
    // standing on it.
    qDeleteAll(m_checkBoxArray);
    m_checkBoxArray.clear();
    // Empties the photos, the shown list and the pages.
    makePageThumbnailArea(nullptr);
    for (qsizetype position = 0; position < pages.size(); ++position) {
        // Photos are looked up at the page's own position, so skipping a page does not shift them.
        // With candidates {1, 3} of four pages, list entries 0 and 1 get the tags 1 and 3.
        if (!pages.at(position) || !canDeletePageIndexes.contains(position))
            continue;
        QCheckBox* box = app::makePageCheckBox(this, position);
        connect(box, &QCheckBox::clicked, this, [this] { clickDeleteCheckBox(); });
        m_checkBoxArray.append(box);
        m_pageAreaArray.append(std::make_shared<TKROrgPageThumbnailPageItem>());
        setPageThumbnailArea(pages.at(position), orgData.value(position), m_pageAreaArray.size() - 1);
    }
    update();
    startMakeThumbnailImage();
}

void OrganizerPageDeleteThumbnailView::canAddDeletePage(bool canAdd)
{
    app::enablePageCheckBoxes(m_checkBoxArray, canAdd);
}

void OrganizerPageDeleteThumbnailView::clickDeleteCheckBox()
{
    if (m_clickDeleteCheckBox)
        m_clickDeleteCheckBox();
}

void OrganizerPageDeleteThumbnailView::setThumbnailDisps(bool withImageRects)
{
    TKROrgPageThumbnailView::setThumbnailDisps(withImageRects);
    // Both bounds are tested, so a pass that runs while the lists differ in length places only
    // boxes that have an area.
    for (qsizetype k = 0; k < m_checkBoxArray.size() && k < m_pageAreaArray.size(); ++k)
        app::placePageCheckBox(m_checkBoxArray.at(k), m_pageAreaArray.at(k)->pageArea(), kOrgChooserBoxLeft,
                               kOrgChooserBoxFromBottom);
}

void OrganizerPageDeleteThumbnailView::mouseMoved(const QPointF& point)
{
    const qint64 page = pageAreaForPoint(point, nullptr);
    // A negative page ends the test before at() is reached.
    const bool preview = page >= 0 && !AppDelegateState::sharedInstance().isFirstDisplayThreeType()
                         && previewButtonArea(m_pageAreaArray.at(page)->pageArea()).contains(point);
    if (page == m_mouseOverPageNumber && preview == m_drawPagePreview)
        return;
    m_mouseOverPageNumber = page;
    m_drawPagePreview = preview;
    update();
}

QMenu* OrganizerPageDeleteThumbnailView::menuForEvent(QContextMenuEvent*)
{
    return nullptr;
}

bool OrganizerPageDeleteThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return BaseThumbnailView::performKeyEquivalent(event);
    case Qt::Key_Escape:
        // Escape goes on to the window: Cancel.
        return false;
    default:
        // Other keys count as handled, so they reach neither the base view nor the window.
        return true;
    }
}

void OrganizerPageDeleteThumbnailView::mouseDown(QMouseEvent*, int)
{
}

void OrganizerPageDeleteThumbnailView::mouseDragged(QMouseEvent*)
{
}

void OrganizerPageDeleteThumbnailView::mouseUp(QMouseEvent* event)
{
    const qint64 page = pageAreaForPoint(event->position(), nullptr);
    if (page < 0 || page >= m_checkBoxArray.size())
        return;
    QCheckBox* box = m_checkBoxArray.at(page);
    if (box->isEnabled())
        box->setChecked(!box->isChecked());
    // setChecked() does not emit clicked(), the signal the boxes are connected by, so the handler
    // is called by hand.
    clickDeleteCheckBox();
}
