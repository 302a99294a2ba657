/*
 * Puts the chooser's content view into a modal, frameless dialog and passes the page area's data
 * on to it. The dialog keeps no state of its own beyond the view: it takes over the view's size,
 * and the view's end action closes it with a result code. The controller owns one such dialog and
 * can end its modal run from outside.
 */
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxWindow.h"

#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"

TKROrgAutoSelectLayoutBoxWindow::TKROrgAutoSelectLayoutBoxWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setModal(true);
    m_arrowView = new TKROrgAutoSelectLayoutBoxFrameView(this);
    m_arrowView->move(0, 0);
    resize(m_arrowView->size());
    // done() hides the dialog and makes a running exec() return this code.
    m_arrowView->setEndAction([this](int code) { done(code); });
}

// The content view is a Qt child of the dialog and is deleted with it.
TKROrgAutoSelectLayoutBoxWindow::~TKROrgAutoSelectLayoutBoxWindow() = default;

void TKROrgAutoSelectLayoutBoxWindow::setArrowPoint(double x)
{
    m_arrowView->setArrowPoint(x);
}

void TKROrgAutoSelectLayoutBoxWindow::setTrackingArea(const QRect& frame)
{
    m_arrowView->setTrackingArea(frame);
    // The view may have another size after this, and the dialog has to follow or it would cut the
    // view off.
    resize(m_arrowView->size());
}

void TKROrgAutoSelectLayoutBoxWindow::setBoxThumbnailDict(TKROrgAutoSelectLayoutBoxThumbnailView::CatalogueRef catalogue)
{
    m_arrowView->setBoxThumbnailDict(std::move(catalogue));
}

void TKROrgAutoSelectLayoutBoxWindow::setActivePageNum(qint64 page, const TKROrgPagePhotos::ItemList& photos)
{
    m_arrowView->setActivePageNum(page, photos);
}

void TKROrgAutoSelectLayoutBoxWindow::makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page)
{
    m_arrowView->makeLayoutBoxList(page);
}

void TKROrgAutoSelectLayoutBoxWindow::makeSelectBoxNumber(qint64 count)
{
    m_arrowView->makeSelectBoxNumber(count);
}

void TKROrgAutoSelectLayoutBoxWindow::setBoxFilePath(const QString& path)
{
    m_arrowView->selectBoxTempateFilePath(path);
}

QVariantMap TKROrgAutoSelectLayoutBoxWindow::selectTemplateState() const
{
    return m_arrowView->selectTemplateState();
}

void TKROrgAutoSelectLayoutBoxWindow::setSelectTemplateState(const QVariantMap& state)
{
    m_arrowView->setTSelectTemplateState(state);
}

void TKROrgAutoSelectLayoutBoxWindow::initArrowView()
{
    m_arrowView->initWithFlag();
}

// The window is made without a parent, so the unique pointer is its only owner.
TKROrgAutoSelectLayoutBoxWindowController::TKROrgAutoSelectLayoutBoxWindowController()
    : m_window(new TKROrgAutoSelectLayoutBoxWindow)
{
}

TKROrgAutoSelectLayoutBoxWindowController::~TKROrgAutoSelectLayoutBoxWindowController() = default;

void TKROrgAutoSelectLayoutBoxWindowController::closeWindow()
{
    // The window is only ended, not deleted: window() stays valid until the controller goes.
    m_window->done(1);
}
