#pragma once

#include "foundation/ui/FoundationFolderEventWindow.h"
#include "model/book/TKRBoxTemplate.h"
#include "output/MaterialCategoryWindow.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QComboBox;
class QPainter;
class TKRPageObject;

namespace output {

// The preview of a layout-box template: the page, its mount area and the
// template's boxes, in view points with y downwards.
class BoxOutputView : public QWidget {
public:
    struct BoxElement {
        QRectF rect;
        double degree = 0;
        bool fit = false;
    };

    explicit BoxOutputView(QWidget* parent = nullptr);

    void calcDrawLocation(const TKRBoxTemplate::Template& info, const QVariantList& boxMountArea,
                          const QSizeF& whiteBaseSize);
    bool hasOutputBox() const { return !m_boxElementArray.isEmpty(); }

    const QRectF& whitebaseRect() const { return m_whitebaseRect; }
    const QRectF& boxMountRect() const { return m_boxMountRect; }
    const QList<BoxElement>& boxElementArray() const { return m_boxElementArray; }
    double ratio() const { return m_ratio; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The page and its mount area; false (nothing drawn) before the geometry
    // is known. Leaves the painter clipped to the page.
    bool drawPageFrame(QPainter& painter) const;

private:
    QRectF m_whitebaseRect;
    QRectF m_boxMountRect;
    QList<BoxElement> m_boxElementArray;
    double m_ratio = 0;
    QImage m_boxImage;
};

// The template record of the page's photo boxes within the box area, every
// box written without fit.
TKRBoxTemplate::Template outputPageBoxTemplate(const TKRPageObject& page, const QVariantMap& boxArea);

// Saves the page's photo boxes within one of its box areas as a layout-box
// template in a category of the user's layout-box folder.
class BoxOutputWindowController : public MaterialCategoryWindow, public FoundationFolderEventWindow {
public:
    explicit BoxOutputWindowController(std::shared_ptr<TKRPageObject> page, QWidget* parent = nullptr);

    void selectOutputArea(int row);
    void okInBoxOutputWin();
    void setBoxArea(const QVariantMap& boxArea);

    void catchObserveEventCallBack(const QStringList& pathArray) override { rebuildForFolderEvents(pathArray); }

    QComboBox* outputPagePopUp() const { return m_outputPagePopUp; }
    BoxOutputView* boxOutputView() const { return m_boxOutputView; }
    const TKRBoxTemplate::Template& boxInfoDict() const { return m_boxInfoDict; }

private:
    void makeOutputArea();

    std::shared_ptr<TKRPageObject> m_pageObject;
    QComboBox* m_outputPagePopUp = nullptr;
    QVariantList m_outputPageList;
    TKRBoxTemplate::Template m_boxInfoDict;
    BoxOutputView* m_boxOutputView = nullptr;
};

} // namespace output
