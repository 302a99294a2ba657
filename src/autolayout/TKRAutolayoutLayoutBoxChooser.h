#pragma once

#include "platform/HookSlot.h"

#include <QMetaType>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class TKRAlbumObject;
class TKRPageObject;

// The template the user picked in the layout-box chooser for the current
// page: the template file and how to place it.
struct TKRAutolayoutChosenTemplate {
    QString templatePath;
    bool horizontalReverse = false;
    bool verticalReverse = false;
    // The photo boxes already in the box area move into the new boxes.
    bool relocation = false;
};
Q_DECLARE_METATYPE(TKRAutolayoutChosenTemplate)

// What the page area asks of the layout-box chooser window: its place over
// the current page, which page it serves and that page's box count. The
// chooser window implements it; the page area makes one through the factory
// the application installs (none installed: the page area has no chooser).
class TKRAutolayoutLayoutBoxChooser {
public:
    virtual ~TKRAutolayoutLayoutBoxChooser() = default;

    virtual QSizeF windowSize() const = 0;
    // Shows the window with its top-left corner at the point (global, y down)
    // and its arrow that far from its left edge, and makes it key.
    virtual void showAt(const QPointF& topLeft, double arrowOffset) = 0;
    virtual void orderOut() = 0;
    virtual void close() = 0;
    virtual void makeKey() = 0;
    virtual bool isShowDlgFlag() const = 0;
    virtual void setIsShowDlgFlag(bool shown) = 0;
    // The book whose pages the window previews the templates for.
    virtual void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) { Q_UNUSED(album); }
    virtual void setActivePageNum(qint64 pageNumber) = 0;
    virtual void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>& page) = 0;
    virtual void makeSelectBoxNumber() = 0;
    virtual void setStartingObjectCnt(qint64 count) = 0;
    virtual void setObjectCnt(qint64 count) = 0;
    // The page's box area chosen in the window (its spec record); empty for none.
    virtual QVariantMap getSelectBoxAreaDict() const = 0;
    // A fill runs: the window refuses picks meanwhile.
    virtual void setApplyBoxFrag(bool applying) = 0;

    // Installed by the chooser window's code.
    using Factory = std::function<std::unique_ptr<TKRAutolayoutLayoutBoxChooser>()>;
    struct FactoryHook : platform::HookSlot<FactoryHook, Factory> {};
    static std::unique_ptr<TKRAutolayoutLayoutBoxChooser> make();
};
