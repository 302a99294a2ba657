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
    // The page learns its snapping and guide-line state once it has guide
    // lines of its own; until then the switches are kept here only.
}

void TKRDocumentView::applyPageSmartGuides()
{
}

bool TKRDocumentView::pageHandlesGuideLine() const
{
    return false;
}
