#pragma once

#include "foundation/ui/FoundationFolderEventWindow.h"
#include "model/book/TKRBoxTemplate.h"
#include "output/BoxOutputWindowController.h"
#include "output/MaterialCategoryWindow.h"

#include <QList>
#include <QVariantList>

#include <memory>

class QComboBox;
class TKRPageObject;

namespace output {

// The preview of a guide-line set: the page, its first mount area and the
// page's guide lines (view points, y downwards). Lines beyond the page are
// not drawn.
class GuideLineOutputView : public BoxOutputView {
public:
    using BoxOutputView::BoxOutputView;

    void calcDrawLocation(const TKRBoxTemplate::Template& info, const QVariantList& boxMountArea,
                          const QSizeF& whiteBaseSize, const TKRPageObject& pageObject);

    const QList<double>& guideLineVArray() const { return m_guideLineVArray; }
    const QList<double>& guideLineHArray() const { return m_guideLineHArray; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_guideLineVArray;
    QList<double> m_guideLineHArray;
};

// Saves the page's guide lines as a guide-line set, in the unit chosen, in a
// category of the user's guide-line folder.
class GuideLineOutputWindowController : public MaterialCategoryWindow, public FoundationFolderEventWindow {
public:
    explicit GuideLineOutputWindowController(std::shared_ptr<TKRPageObject> page, QWidget* parent = nullptr);

    // The page's ruler unit code picks the unit row: 1 mm, 2 inch, 3 pixel,
    // 4 percent, anything else inch.
    void setUnitSelectIndex(int unitType);
    void okInBoxOutputWin();

    void catchObserveEventCallBack(const QStringList& pathArray) override { rebuildForFolderEvents(pathArray); }

    QComboBox* outputPagePopUp() const { return m_outputPagePopUp; }
    GuideLineOutputView* guideLineOutputView() const { return m_guideLineOutputView; }

private:
    void setBoxArea(const QVariantMap& boxArea);

    std::shared_ptr<TKRPageObject> m_pageObject;
    QComboBox* m_outputPagePopUp = nullptr;
    QVariantList m_outputPageList;
    TKRBoxTemplate::Template m_boxInfoDict;
    GuideLineOutputView* m_guideLineOutputView = nullptr;
};

} // namespace output
