/*
 * Holds the frame and the exit rules that the page choosers share, while a derived class supplies
 * the content and the answers. The constructor lays out label, grid and buttons; loadWindow, run
 * once by the first show at the latest, has the derived class fill them through awakeFromNib.
 * Clicks, Escape and the close button all meet in clickOk or clickCancel, which ask the derived
 * class's hooks before ending the dialog with 1 or 0.
 */
#include "app/windows/PageChooserWindow.h"

#include "app/windows/PageChooserRules.h"
#include "app/windows/PageChooserThumbnailView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace app {

PageChooserWindow::PageChooserWindow(BaseThumbnailView* grid, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_grid(grid)
{
    setModal(true);
    m_guidanceLabel = new QLabel(this);
    m_guidanceLabel->setWordWrap(true);
    // Room for the first frame's columns beside the vertical scroller.
    const QSize first = grid->size();
    // The grid's size is read before this call because a scroll area may resize the widget it
    // takes.
    QScrollArea* scroll = BaseThumbnailView::makeScrollArea(grid, this);
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int scroller = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroller and both frame edges come on top of the grid's size: a 440 by 330 grid with a
    // 17 pixel scroller and a 1 pixel frame needs at least 459 by 332.
    scroll->setMinimumSize(first.width() + scroller + 2 * scroll->frameWidth(), first.height() + 2 * scroll->frameWidth());
    m_okButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    // Auto-default buttons in a QDialog react to Return; with this off, Return in the dialog does
    // not press OK or Cancel.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &PageChooserWindow::clickOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &PageChooserWindow::clickCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(m_guidanceLabel);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
}

PageChooserWindow::~PageChooserWindow()
{
    // While the window is whole: waiting for the grid's worker serves the
    // events queued for the window.
    m_grid->stopThumbnailThreads();
}

void PageChooserWindow::loadWindow()
{
    if (m_loaded)
        return;
    // Set before the filling, so a nested call returns at once and the pages are not filled twice.
    m_loaded = true;
    // The page grids label their pages with the palette's names; the
    // organizer's chooser shows page areas of its own.
    if (auto* pages = dynamic_cast<PageChooserThumbnailView*>(m_grid)) {
        // Both are set ahead of awakeFromNib, where the derived class may already fill the grid.
        pages->setType(3);
        pages->setDockingManager(m_manager);
    }
    awakeFromNib();
    m_clickOKBtn = false;
}

// Updates label and OK together from one guidance value; the caller must pass the returned flag on
// to the grid, which is not touched here.
bool PageChooserWindow::showPageDeleteGuidance(qint64 needed, qint64 ticked)
{
    const PageDeleteGuidance guidance = pageDeleteGuidance(needed, ticked);
    m_guidanceLabel->setText(pageDeleteGuidanceText(guidance, needed));
    m_okButton->setEnabled(guidance.okEnabled);
    return guidance.canAddDeletePage;
}

void PageChooserWindow::disableLeaving()
{
    m_cancelButton->setEnabled(false);
    // Qt hides a visible window when its flags change, so call this before the window is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void PageChooserWindow::showEvent(QShowEvent* event)
{
    loadWindow();
    QDialog::showEvent(event);
}

void PageChooserWindow::clickOk()
{
    if (!acceptsOk())
        return;
    m_clickOKBtn = true;
    done(1);
}

void PageChooserWindow::clickCancel()
{
    // Tested before the question, so a user who may not leave is not asked to confirm it.
    if (!canLeave())
        return;
    if (!m_clickOKBtn && !confirmsCancel())
        return;
    done(0);
}

void PageChooserWindow::reject() { clickCancel(); }

void PageChooserWindow::closeEvent(QCloseEvent* event)
{
    if (!canLeave() || (!m_clickOKBtn && !confirmsCancel())) {
        event->ignore();
        return;
    }
    // Asked once: the Cancel that the closing runs ends without asking again.
    m_clickOKBtn = true;
    clickCancel();
    event->accept();
}

} // namespace app
