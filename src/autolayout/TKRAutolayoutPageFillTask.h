#pragma once

#include "autolayout/TKRAutolayoutPageAreaView.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "foundation/ColorRGB.h"
#include "model/book/TKRPageObject.h"
#include "model/book/ui/SelfClosingPIController.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TKRTextObject;

// What the two autolayout fill tasks share (the autolayout window's and the
// organizer's): the values prepared from the stored options, and the option
// steps of a page built on them: the background colour, the key lines, the
// captions (text, rectangle, font size and turn) and the page refresh that
// gives the page area the page's new thumbnail.
//
// A task works on its page area's pages; the area outlives it. The pages are
// the book's, which the main thread edits, draws and reads at any moment, so
// every step below runs on the main thread: a fill on a worker hands each
// page there whole.
class TKRAutolayoutPageFillTask : public SelfClosingPIController {
public:
    using CaptionList = QList<std::shared_ptr<TKRTextObject>>;

    explicit TKRAutolayoutPageFillTask(QWidget* parent = nullptr);
    ~TKRAutolayoutPageFillTask() override;

    void setBackColorDict(const QMap<qint64, ColorRGB>& colors) { m_backColorDict = colors; }

protected:
    // The window shows no button: nothing but the page area stops a fill.
    void awakeFromNib() override;
    void setControllTitlrString() override;

    // The option values of one run. Without options (the page area does not
    // apply them) every option step is left out.
    struct FillOptions {
        std::unique_ptr<TKRAutolayoutUserOptionData> options;
        QString sequenceToken;
        QVariantMap keyLineDict;
        qint32 keyLineWidth = 0;
        QVariantMap captionAttributes;
        std::optional<ColorRGB> optionBackColor;
        // The next caption's number; runs on over the pages of a run.
        qint64 sequenceNumber = 0;
    };
    // The stored options, read now, and the values made from them; none when
    // apply is false. Main thread.
    static FillOptions prepareOptions(bool apply);

    // The option's background colour, else the page area's for the index;
    // nothing without one.
    void applyBackground(const FillOptions& run, qint64 index, TKRPageObject& page) const;
    // The steps after a page's photos: the previous captions leave the page;
    // the key lines (with a width every free photo box gets it, otherwise
    // every unlocked object loses it); then, with captions on, every free
    // photo box showing a photo gets a caption (in list order, numbered on),
    // appended to captions, and the texts go behind the other objects. A
    // captions-only run leaves the key lines as they are, and its outside
    // captions keep off the boxes by the margin alone.
    static void applyPageOptions(FillOptions& run, TKRPageObject& page, const CaptionList& previous,
                                 CaptionList& captions, bool captionsOnly);
    // The page redrawn once, and item index of the area takes it as preview.
    void refreshPage(qint64 index, TKRPageObject& page);
    // The page area's background colours.
    const QMap<qint64, ColorRGB>& backColorDict() const { return m_backColorDict; }

    void setPageAreaView(TKRAutolayoutPageAreaView* view) { m_pageAreaView = view; }
    TKRAutolayoutPageAreaView* pageAreaView() const { return m_pageAreaView; }

private:
    static void applyKeyLines(const FillOptions& run, TKRPageObject& page);
    static void addCaption(FillOptions& run, TKRPageObject& page, const TKRPageObject::BoxRef& box,
                           CaptionList& captions, bool keyLineAllowance);

    TKRAutolayoutPageAreaView* m_pageAreaView = nullptr;
    QMap<qint64, ColorRGB> m_backColorDict;
};
