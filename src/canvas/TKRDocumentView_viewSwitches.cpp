/*
 * Carries the switches for rulers, guide lines and smart guides from the stored settings into the
 * view and its page. The guide setters keep their value in the view even without a page, and the
 * apply functions copy it to the page if there is one; the ruler switch does nothing until a page
 * exists. Rulers are built once, the first time they are shown inside a scroll view.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasScrollView.h"
#include "canvas/SubRulerView.h"

#include "model/book/TKRPageObject.h"
#include "settings/TKRConfigurationData.h"

void TKRDocumentView::applyDocumentWindowSetting()
{
    using Key = TKRConfigurationData::DocumentWindowSettingKey;
    const auto& store = TKRConfigurationData::sharedInstance();
    const auto flag = [&store](int key) {
        return store.configurationBoolData(TKRConfigurationData::kDocumentWindowSetting, key);
    };
    setShowRulerSwitch(flag(Key::DocumentWindowVisibleRuler),
                       store.configurationIntData(TKRConfigurationData::kDocumentWindowSetting,
                                                  Key::DocumentWindowRulerUnit));
    setShowGuideLineSwitch(flag(Key::DocumentWindowVisibleGuide));
    setAdsorbToGuideLine(flag(Key::DocumentWindowAbsorbGuide));
    setShowSmartGuideSwitch(flag(Key::DocumentWindowVisibleSmartGuide));
    setShowSmartPointerSwitch(flag(Key::DocumentWindowVisibleSmartPointer));
}

void TKRDocumentView::setShowRulerSwitch(bool show, int byUnit)
{
    if (!m_pageObject)
        return;
    // The unit is stored even when the rulers are being hidden, because selection reports carry it
    // too. It has to be set before the report below reads it.
    m_pageObject->setUnitType(byUnit);
    m_showRulerSwitch = show;
    if (show)
        initRulers();
    // Hiding rulers that were never built leaves the scroll view untouched.
    if (auto* scrollView = CanvasScrollView::enclosingScrollView(this); scrollView && m_didInitRulerFlag)
        scrollView->setRulersVisible(show);
    if (show)
        rulerViewSetNeedDisplay();
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::initRulers()
{
    auto* scrollView = CanvasScrollView::enclosingScrollView(this);
    // A canvas outside a scroll view makes its rulers once it is given one.
    if (m_didInitRulerFlag || !scrollView)
        return;
    m_subHorizontalRulerView = new SubRulerView(this, SubRulerView::kHorizontalRuler);
    m_subVerticalRulerView = new SubRulerView(this, SubRulerView::kVerticalRuler);
    // Both rulers must exist before this loop, since each is given pointers to the pair, itself
    // included.
    for (SubRulerView* ruler : {m_subHorizontalRulerView, m_subVerticalRulerView}) {
        ruler->setHorizontalRulerView(m_subHorizontalRulerView);
        ruler->setVertivalRulerView(m_subVerticalRulerView);
        ruler->setDraggMode(m_rulerDraggMode);
    }
    scrollView->setRulerViews(m_subHorizontalRulerView, m_subVerticalRulerView);
    m_didInitRulerFlag = true;
}

void TKRDocumentView::setShowGuideLineSwitch(bool show)
{
    m_showGuideLineSwitch = show;
    rulerViewSetNeedDisplay();
    // The page's snapping depends on two switches, so either setter recomputes it. Hiding the
    // lines with snapping on gives the page false; showing them again restores true, as
    // m_adsorbToGuideLine was not changed.
    applyPageSnapping();
}

void TKRDocumentView::setAdsorbToGuideLine(bool adsorb)
{
    m_adsorbToGuideLine = adsorb;
    applyPageSnapping();
}

void TKRDocumentView::setShowSmartGuideSwitch(bool show)
{
    m_showSmartGuideSwitch = show;
    applyPageSmartGuides();
}

void TKRDocumentView::setShowSmartPointerSwitch(bool show)
{
    m_showSmartPointerSwitch = show;
    applyPageSmartGuides();
}

void TKRDocumentView::applyPageSnapping()
{
    // Snapping to hidden guide lines would pull objects towards lines the user
    // cannot see.
    if (m_pageObject)
        m_pageObject->setAdsorbToGuideLine(m_showGuideLineSwitch && m_adsorbToGuideLine);
}

void TKRDocumentView::applyPageSmartGuides()
{
    if (!m_pageObject)
        return;
    m_pageObject->setShowSmartGuide(m_showSmartGuideSwitch);
    m_pageObject->setShowSmartPointer(m_showSmartPointerSwitch);
}

bool TKRDocumentView::pageHandlesGuideLine() const
{
    // The page fills three out values and only the first is wanted. It starts as false, which is
    // also the answer without a page.
    bool handring = false;
    bool isH = false;
    double pos = 0;
    if (m_pageObject)
        m_pageObject->getHandringGuideLine(&handring, &isH, &pos);
    return handring;
}
