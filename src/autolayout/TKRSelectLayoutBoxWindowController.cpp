/*
 * Creates one chooser panel together with the controller, owns it for as long and forwards the
 * page area's calls to it. No state is kept here: the album, the page number, the box counts and
 * the shown flag go straight to the panel. The forwarding calls check the pointer first; without a
 * panel a setter does nothing and a query returns an empty or false value.
 */
#include "autolayout/TKRSelectLayoutBoxWindowController.h"

#include "autolayout/TKRSelectLayoutBoxWindow.h"

TKRSelectLayoutBoxWindowController::TKRSelectLayoutBoxWindowController()
    : m_window(new TKRSelectLayoutBoxWindow)
{
}

// Defined here because the header only forward-declares the panel class, and deleting it through
// the unique_ptr needs the complete type.
TKRSelectLayoutBoxWindowController::~TKRSelectLayoutBoxWindowController() = default;

TKRAutolayoutLayoutBoxChooser::Factory TKRSelectLayoutBoxWindowController::factory()
{
    // Each call of the factory makes a new controller and with it a new panel.
    return [] { return std::make_unique<TKRSelectLayoutBoxWindowController>(); };
}

QSizeF TKRSelectLayoutBoxWindowController::windowSize() const
{
    return m_window ? QSizeF(m_window->size()) : QSizeF();
}

void TKRSelectLayoutBoxWindowController::showAt(const QPointF& topLeft, double arrowOffset)
{
    if (!m_window)
        return;
    // Position and arrow are set before showing, so the panel comes up already in place.
    m_window->move(topLeft.toPoint());
    m_window->setArrowPoint(arrowOffset);
    m_window->makeKeyAndOrderFront();
}

void TKRSelectLayoutBoxWindowController::orderOut()
{
    // May put a question to the user first, which close() does not.
    if (m_window)
        m_window->orderOut();
}

void TKRSelectLayoutBoxWindowController::close()
{
    if (m_window)
        m_window->closePanel();
}

void TKRSelectLayoutBoxWindowController::makeKey()
{
    if (m_window)
        m_window->makeKeyAndOrderFront();
}

bool TKRSelectLayoutBoxWindowController::isShowDlgFlag() const
{
    return m_window && m_window->isShowDlgFlag();
}

void TKRSelectLayoutBoxWindowController::setIsShowDlgFlag(bool shown)
{
    if (m_window)
        m_window->setIsShowDlgFlag(shown);
}

void TKRSelectLayoutBoxWindowController::setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album)
{
    if (m_window)
        m_window->setAlbumObject(album);
}

void TKRSelectLayoutBoxWindowController::setActivePageNum(qint64 pageNumber)
{
    if (m_window)
        m_window->setActivePageNum(pageNumber);
}

void TKRSelectLayoutBoxWindowController::makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page)
{
    if (m_window)
        m_window->makeLayoutBoxList(page);
}

void TKRSelectLayoutBoxWindowController::makeSelectBoxNumber()
{
    if (m_window)
        m_window->makeSelectBoxNumber();
}

void TKRSelectLayoutBoxWindowController::setStartingObjectCnt(qint64 count)
{
    if (m_window)
        m_window->setStartingObjectCnt(count);
}

void TKRSelectLayoutBoxWindowController::setObjectCnt(qint64 count)
{
    if (m_window)
        m_window->setObjectCnt(count);
}

QVariantMap TKRSelectLayoutBoxWindowController::getSelectBoxAreaDict() const
{
    return m_window ? m_window->getSelectBoxAreaDict() : QVariantMap();
}

void TKRSelectLayoutBoxWindowController::setApplyBoxFrag(bool applying)
{
    if (m_window)
        m_window->setApplyBoxFrag(applying);
}
