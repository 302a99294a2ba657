#include "canvas/TKRDocumentView.h"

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
    m_pageObject->setUnitType(byUnit);
    m_showRulerSwitch = show;
    sendSelectedObjectInfo();
    update();
}

void TKRDocumentView::setShowGuideLineSwitch(bool show)
{
    m_showGuideLineSwitch = show;
    rulerViewSetNeedDisplay();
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
    bool handring = false;
    bool isH = false;
    double pos = 0;
    if (m_pageObject)
        m_pageObject->getHandringGuideLine(&handring, &isH, &pos);
    return handring;
}
