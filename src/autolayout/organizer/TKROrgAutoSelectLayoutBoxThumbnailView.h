#pragma once

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "autolayout/organizer/TKROrgAutolayoutBoxCatalogue.h"
#include "organizer/TKROrgPagePhotos.h"

#include <QMetaType>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<DockingBoxThumbnailItem>)

// The list of the organizer's layout-box chooser: the templates of one
// category of the layout pane's catalogue (not the disk) that fit the page's
// box area and pass the chooser's rule for the page's photos and the chosen
// box count. It shares the autolayout chooser's strip (previews made per page
// on the preview worker, hand-over to the main thread, drawing, message box)
// and differs in what it lists, how it filters and how the mouse acts:
// resting on a template previews it on the page, releasing a click applies
// the template under it and closes the chooser; leaving the list previews the
// page's own template again.
//
// Rules: with a box count, the exact aspect-ratio rule wants the template's
// square, vertical and horizontal boxes to match the first box-count photos
// (missing photos count as square, a photo without a thumbnail in no shape);
// the ambiguous rule shows those first, then the templates that match when
// some photos are read as square; without either only templates of that many
// boxes, with a square box only while the square switch is on. Box count 0
// shows every fitting template.
//
// Posts (sender: the list): "OrgAutoDiplayBoxThumbItem" and
// "OrgAutoLayoutBoxThumbItem" ("boxThumbItem": the catalogue's item,
// "boxAreaIndex": qint64), "OrgAutoSelectMessageArea", "SelectThumbnail".
// Main thread, but for the workers of the strip.
class TKROrgAutoSelectLayoutBoxThumbnailView : public TKRSelectLayoutBoxThumbnailView {
public:
    using CatalogueRef = std::shared_ptr<const TKROrgAutolayoutBoxCatalogue>;
    using OrgItemList = TKROrgPagePhotos::ItemList;

    static inline const QString kDisplayBoxThumbItem = QStringLiteral("OrgAutoDiplayBoxThumbItem");
    static inline const QString kLayoutBoxThumbItem = QStringLiteral("OrgAutoLayoutBoxThumbItem");
    static inline const QString kSelectMessageArea = QStringLiteral("OrgAutoSelectMessageArea");

    // The rule switches; at most one is on.
    struct Rule {
        bool aspectRatio = false;
        bool opacityAspectRatio = false;
        bool putInSquare = false;
    };

    explicit TKROrgAutoSelectLayoutBoxThumbnailView(QWidget* parent = nullptr);
    ~TKROrgAutoSelectLayoutBoxThumbnailView() override;

    // ---- what the chooser hands over; none rebuilds unless said ----
    void setBoxThumbnailDict(CatalogueRef catalogue) { m_boxThumbItemDict = std::move(catalogue); }
    const CatalogueRef& boxThumbnailDict() const { return m_boxThumbItemDict; }
    // The page's number in the open album (negative: none) and its photos.
    void setActivePageNum(qint64 page, const OrgItemList& photos);
    const OrgItemList& disposedThumbsArray() const { return m_disposedThumbsArray; }
    void selectBoxTempateFilePath(const QString& path) { m_boxTemplateFilePath = path; }
    const QString& boxTemplateFilePath() const { return m_boxTemplateFilePath; }
    // Keeps the switches and rebuilds the shown list without new previews.
    void setAspectRatioFlag(bool aspectRatio, bool opacityAspectRatio, bool putInSquare);
    Rule rule() const { return m_rule; }
    qint64 selectBoxCount() const { return m_orgSelectBoxCount; }
    void setSelectBoxNum(qint64 count);
    // The run of the chooser ends (code 1) when a click is released in the
    // list, not begun in the message.
    void setCloseAction(std::function<void()> action) { m_closeAction = std::move(action); }

    // Rebuilds the shown list for the page from the open album; isActive is
    // not used.
    bool makeThumbnailViewArray(bool makeBoxImage, bool isActive) override;
    using TKRSelectLayoutBoxThumbnailView::makeThumbnailViewArray;

    // Moves the visible part one cell (88 points) left or right.
    void setScrollingPosition(bool left);
    // Scrolls the current template into view.
    void updateScrollingPosition();

    // ---- the rules (pure; any thread) ----
    // The shape counts of the first count photos, missing ones as square.
    static QVariantMap shapesForBoxCount(const OrgItemList& photos, qint64 count);
    // Exact (opacity NO) or ambiguous aspect ratio for the shapes and count.
    static bool refineSelectBoxWithAspectRatio(const std::optional<BaseLayoutBox::Elements>& boxes,
                                               const QVariantMap& shapes, qint64 count, bool opacity);
    static bool refineSelectBoxIsPutInSquare(const std::optional<BaseLayoutBox::Elements>& boxes, qint64 count,
                                             bool putInSquare);

    // Posts the template shown at the index for a preview.
    void postDisplay(qint64 shownIndex);
    qint64 mouseOverThumbNumber() const { return m_mouseOverThumbNumber; }

protected:
    void listTemplates(const QString& folder) override;
    void previewRunFinished() override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The first shown template whose cell holds the point; -1 for none.
    qint64 shownIndexAt(const QPointF& point) const;
    // The shown index of the page's own template; -1 when not shown.
    qint64 ownTemplateIndex() const;
    void selectOnly(qint64 shownIndex);
    void post(const QString& name, qint64 shownIndex);

    CatalogueRef m_boxThumbItemDict;
    OrgItemList m_disposedThumbsArray;
    QString m_boxTemplateFilePath;
    Rule m_rule;
    qint64 m_orgSelectBoxCount = 0;
    qint64 m_mouseOverThumbNumber = -1;
    bool m_isMouseDownPainBoxAreaMsg = false;
    std::function<void()> m_closeAction;
};
