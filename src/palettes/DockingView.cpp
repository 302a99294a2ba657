#include "palettes/DockingView.h"

#include "palettes/PaletteTabTypes.h"

#include <QLabel>
#include <QVBoxLayout>

DockingView::DockingView(QWidget* parent)
    : QWidget(parent)
{
}

DockingView::~DockingView() = default;

PlaceholderDockingView::PlaceholderDockingView(QWidget* parent)
    : DockingView(parent)
    , m_title(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(m_title);
}

void PlaceholderDockingView::setViewType(int type)
{
    DockingView::setViewType(type);
    m_title->setText(palettes::tabTitle(type, folderPath()).value_or(QString()));
}

namespace palettes {

namespace {

ScopedDockingViewMaker::Maker& dockingViewMaker()
{
    static ScopedDockingViewMaker::Maker maker;
    return maker;
}

} // namespace

DockingView* makeDockingView(int type)
{
    if (!isAllowedTabType(type))
        return nullptr;
    if (const ScopedDockingViewMaker::Maker& maker = dockingViewMaker())
        return maker(type);
    switch (type) {
    default:
        return new PlaceholderDockingView;
    }
}

ScopedDockingViewMaker::ScopedDockingViewMaker(Maker maker)
    : m_previous(std::exchange(dockingViewMaker(), std::move(maker)))
{
}

ScopedDockingViewMaker::~ScopedDockingViewMaker() { dockingViewMaker() = std::move(m_previous); }

} // namespace palettes
