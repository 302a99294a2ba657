#pragma once

#include "foundation/ColorRGB.h"
#include "model/book/ui/SelfClosingPIController.h"

#include <QList>

#include <functional>

#include <memory>

class TKRPageObject;

// Works over every given page while its progress window is shown modally:
// turns the texts that are no descriptions into pictures (RasterizeAllTexts),
// or gives every fill area one colour (BackgroundColor). The work cannot be
// cancelled: the window has no buttons and closes itself shortly after the
// bar is full.
//
// Owner: create, setPageArray or setAllPageBackColor, exec(), destroy.
class RasterizeTextPIController : public SelfClosingPIController {
public:
    enum ActionType { RasterizeAllTexts = 0, BackgroundColor = 1 };
    using PageList = QList<std::shared_ptr<TKRPageObject>>;

    explicit RasterizeTextPIController(QWidget* parent = nullptr);
    ~RasterizeTextPIController() override;

    void setPageArray(const PageList& pages);
    void setAllPageBackColor(const PageList& pages, const ColorRGB& color);
    int actionType() const { return m_actionType; }

    // Worker: the two jobs, page by page, each page changed on the main
    // thread; always true.
    bool rasterizeAllPages();
    bool changeBackgroundColorOfAllPages();

protected:
    void windowDidLoad() override;
    void setControllTitlrString() override;
    void runThread(std::any inputParam) override;

private:
    // The bar's start share, then each page's share after work(page).
    void forEachPage(const std::function<void(TKRPageObject&)>& work);

    PageList m_pageObjectArray;
    ColorRGB m_backColor;
    int m_actionType = RasterizeAllTexts;
};
