#include "autolayout/TKRAutolayoutSetPagePIController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// The caption's distance from its box: 2 mm.
constexpr double kSetPageCaptionMarginMm = 2.0;

} // namespace

// The working values of one run; none outlives it.
struct TKRAutolayoutSetPagePIController::FillRun {
    QList<std::shared_ptr<TKRPageObject>> pages;
    // None: the options are not applied.
    std::unique_ptr<TKRAutolayoutUserOptionData> options;
    TKRAutolayoutPageThumbnailView::CaptionList previousCaptions;
    TKRAutolayoutPageThumbnailView::CaptionList captions;
    TKRAutolayoutThumbnailItem::ItemList used;
    QString sequenceToken;
    QVariantMap keyLineDict;
    qint32 keyLineWidth = 0;
    QVariantMap captionAttributes;
    std::optional<ColorRGB> optionBackColor;
    qint64 sequenceNumber = 0;
    qsizetype cursor = 0;
    bool exhausted = false;
    double step = 0;
};

TKRAutolayoutSetPagePIController::TKRAutolayoutSetPagePIController(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

TKRAutolayoutSetPagePIController::~TKRAutolayoutSetPagePIController()
{
    stopWorker();
    if (m_pageThumbView && m_fillThread && m_pageThumbView->operateThumbThread() == m_fillThread)
        m_pageThumbView->setOperateThumbThread(nullptr);
}

void TKRAutolayoutSetPagePIController::awakeFromNib()
{
    SelfClosingPIController::awakeFromNib();
    // Nothing but the page area stops a fill.
    m_okButton->hide();
    m_cancelButton->hide();
    m_otherButton->hide();
}

void TKRAutolayoutSetPagePIController::windowDidLoad()
{
    startThread();
}

void TKRAutolayoutSetPagePIController::setControllTitlrString()
{
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::LocalizedStrings::localized(autolayout::kStrAutoLayoutSetTitle);
    if (m_stateString.isEmpty())
        m_stateString = platform::LocalizedStrings::localized(autolayout::kStrAutoLayoutSetMsg);
    PIController::setControllTitlrString();
}

void TKRAutolayoutSetPagePIController::startThread()
{
    // Registered here, on the main thread, before the worker exists, so that
    // the page area never reads a record the worker is writing.
    m_fillThread = std::make_shared<TKRAutolayoutFillThread>();
    if (m_pageThumbView)
        m_pageThumbView->setOperateThumbThread(m_fillThread);
    SelfClosingPIController::startThread();
}

void TKRAutolayoutSetPagePIController::runThread(std::any)
{
    const std::shared_ptr<TKRAutolayoutFillThread> thread = m_fillThread;
    m_output = operateThumbnailItem();
    performEndThread();
    thread->finished.store(true);
    foundation::wakeMainThread();
}

bool TKRAutolayoutSetPagePIController::isFillCancelled() const
{
    return m_fillThread && m_fillThread->cancelled.load();
}

void TKRAutolayoutSetPagePIController::incrementBar(double step)
{
    if (step > 0)
        requestIncrementPI(step);
}

bool TKRAutolayoutSetPagePIController::operateThumbnailItem()
{
    if (!m_pageThumbView)
        return false;

    FillRun run;
    platform::runOnMainThread(
        [&] {
            TKRAutolayoutPageThumbnailView& view = *m_pageThumbView;
            view.setMakeToolTipsFlag(false);
            view.updateIncreaseOrDecreasePage(m_thumbArray.size());
            view.setMakeToolTipsFlag(true);
            if (const TKRAutolayoutPageMutableArray* list = view.pageAreaArray())
                if (const auto album = list->getOrgAlbumObject())
                    run.pages = album->getPageArray();
            if (view.isApplyOptionSettings())
                run.options = std::make_unique<TKRAutolayoutUserOptionData>();
            if (view.captionTextArray())
                run.previousCaptions = *view.captionTextArray();
            // Without a window the bar does not move.
            if (isWindowLoaded() && !run.pages.isEmpty())
                run.step = (piMaxValue() - valuePI()) / double(run.pages.size());
        },
        true);

    if (const TKRAutolayoutUserOptionData* options = run.options.get()) {
        run.sequenceToken = TKRAutolayoutUserOptionData::captionSequenceToken();
        const platform::Color& keyLineColor = options->keyLineColor();
        run.keyLineWidth = options->keyLineWidthValue();
        run.keyLineDict = {
            {QStringLiteral("keylineColorR"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 0)},
            {QStringLiteral("keylineColorG"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 1)},
            {QStringLiteral("keylineColorB"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 2)},
            {QStringLiteral("keyLineWidth"), run.keyLineWidth}};
        run.captionAttributes = {
            {objects::kAppMenuFontSize, options->captionFontSizeValue()},
            {objects::kAppMenuFontFamily, options->fontName()},
            {objects::kAppMenuColorRGB,
             QVariant::fromValue(TKRAutolayoutUserOptionData::colorRGB(options->textFontColor()))}};
        if (options->isBackColor())
            run.optionBackColor = TKRAutolayoutUserOptionData::colorRGB(options->backgroundColor());
        run.sequenceNumber = options->txtStartNum();
    }

    for (qsizetype i = 0; i < run.pages.size(); ++i) {
        if (isFillCancelled())
            break;
        if (run.pages.at(i) && run.pages.at(i)->showFlag())
            fillPage(run, i, *run.pages.at(i));
    }
    if (m_thumbArray.isEmpty())
        clearAllPages(run);

    platform::runOnMainThread(
        [&] {
            m_pageThumbView->setCaptionTextArray(run.captions);
            if (!run.used.isEmpty())
                platform::NotificationCenter::defaultCenter().post(
                    autolayout::kAutolayoutUsedImageChanged, this,
                    {{autolayout::kUsedImageThumbArrayKey, QVariant::fromValue(run.used)}});
        },
        true);
    TKRAutolayoutPageThumbnailView* view = m_pageThumbView;
    platform::runOnMainThread([view] { view->makeToolTip(); }, false);
    return true;
}

void TKRAutolayoutSetPagePIController::fillPage(FillRun& run, qint64 index, TKRPageObject& page)
{
    page.setThumbnailRedrawFlag(false);

    if (run.options) {
        std::optional<ColorRGB> color = run.optionBackColor;
        if (!color && m_backColorDict.contains(index))
            color = m_backColorDict.value(index);
        if (color)
            for (qsizetype k = 0; k < page.getBackColorArray().size(); ++k)
                page.setFillRectColor(*color, k);
    }

    if (!m_thumbArray.isEmpty()) {
        TKRPageObject::ObjectList sorted = page.getObjectArray();
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return book::compareBoxAreaIndex(*a, *b) < 0;
        });
        if (run.exhausted) {
            page.removeObjectImageWithoutDescription(sorted, 0);
        } else {
            for (qsizetype k = 0; k < sorted.size(); ++k) {
                if (isFillCancelled())
                    break;
                const TKRPageObject::ObjectRef& object = sorted.at(k);
                if (object->objectType() != TKRBaseObject::BoxType) {
                    incrementBar(run.step);
                    continue;
                }
                if (object->isLocked() || object->isDescription())
                    continue;
                const auto box = std::static_pointer_cast<TKRBoxObject>(object);
                const TKRAutolayoutThumbnailItem::ItemRef& photo = m_thumbArray.at(run.cursor);
                page.setThumbnailAtBox(box, photo->filePath(), photo->originalPath(), double(photo->rotate()));
                run.used.append(photo);
                if (++run.cursor >= m_thumbArray.size()) {
                    run.exhausted = true;
                    if (k + 1 < sorted.size())
                        page.removeObjectImageWithoutDescription(sorted, k + 1);
                    break;
                }
            }
        }
    }

    if (run.options)
        applyPageOptions(run, page);

    refreshPage(index, page);
    incrementBar(run.step);
}

void TKRAutolayoutSetPagePIController::applyPageOptions(FillRun& run, TKRPageObject& page)
{
    TKRPageObject::ObjectList previous(run.previousCaptions.begin(), run.previousCaptions.end());
    page.removeObject(previous);

    if (run.keyLineWidth != 0) {
        TKRPageObject::ObjectList boxes;
        for (const auto& box : page.boxObjectArrayWithDescription(false))
            boxes.append(box);
        page.setImageEffect(boxes, run.keyLineDict, ImageEffect::KeyLine);
    } else {
        const TKRPageObject::ObjectList objects = page.getObjectArray();
        QList<ImageEffect> effects;
        for (const auto& object : objects) {
            const std::shared_ptr<ImageEffect> current = object->imageEffect();
            ImageEffect effect = current ? *current : ImageEffect();
            effect.setIsEnableKeyLine(0);
            effects.append(effect);
        }
        page.setImageEffect(objects, effects);
    }

    if (!run.options->isCaptionOn())
        return;
    // The list changes as captions are added; they are added after the boxes.
    const TKRPageObject::ObjectList objects = page.getObjectArray();
    for (const auto& object : objects) {
        if (object->objectType() != TKRBaseObject::BoxType || object->isLocked() || object->isDescription())
            continue;
        const auto box = std::static_pointer_cast<TKRBoxObject>(object);
        if (!box->imageOriginalPath().isEmpty())
            addCaption(run, page, box);
    }
    page.moveObjectToFrontEnd();
}

void TKRAutolayoutSetPagePIController::addCaption(FillRun& run, TKRPageObject& page, const TKRPageObject::BoxRef& box)
{
    const TKRAutolayoutUserOptionData& options = *run.options;
    const QString text = TKRAutolayoutPageThumbnailView::getCaptionTextName(
        box->imageOriginalPath(), options.txtNumFormat(), run.sequenceNumber, options.captionIndex(),
        run.sequenceToken);
    page.createTextObjectAt(QPointF(0, 0), run.captionAttributes);
    const std::shared_ptr<TKRTextObject> caption = page.tempTextObject();
    if (!caption)
        return;
    caption->setText(text);

    QRectF boxRect = box->getRealRect();
    qint64 adjust = 1;
    if (box->imageAutoFit()) {
        boxRect = box->getImageRect(false);
        adjust = 2;
        const qint64 offset = box->offsetRotateDegree();
        if (offset == 90 || offset == 270)
            boxRect = TKRUtils::circumscribedRect(boxRect, double(offset));
    }
    const bool outside = options.captionInout() == 1;
    if (run.keyLineWidth != 0 && outside) {
        const int k = box->drawKeyLineWidth(boxRect, 1.0, page.getScaleRatio(), page.getDpi());
        boxRect.adjust(0, -k, 0, k);
    }
    const double margin = TKRUtils::convertMicroMUnitFrom(1, kSetPageCaptionMarginMm, page.getDpi());
    if (outside)
        boxRect.adjust(0, -margin, 0, margin);
    else
        boxRect.adjust(0, margin, 0, -margin);

    QRectF rect = TKRAutolayoutPageThumbnailView::moveTextObjectDrawRect(
        caption->getRealRect(), boxRect, page.getLayerRect(), options.captionPosition(), options.captionInout(), adjust);
    if (options.isFontSizeAutoChange()) {
        const QRectF frame = box->getRect();
        if (rect.width() >= frame.width()) {
            rect.setX(frame.x());
            rect.setWidth(frame.width());
        }
        caption->setRectWithChangingFontSize(rect);
    } else {
        caption->setRect(rect);
    }

    if (box->getDegree() != 0) {
        const QPointF centre = box->getRealRect().center();
        const QRectF current = caption->getRect();
        const QPointF turned = TKRUtils::rotatePoint(current.center(), -box->getDegree(), centre);
        caption->setRect(QRectF(turned - QPointF(current.width() / 2, current.height() / 2), current.size()));
        caption->setRotateDegree(box->getDegree());
    }

    ++run.sequenceNumber;
    page.addTextObjectNotSelect();
    if (page.tempTextObject() == caption) {
        // A full page refuses it; it is no caption of this run.
        page.clearTextObject();
        return;
    }
    run.captions.append(caption);
}

void TKRAutolayoutSetPagePIController::clearAllPages(FillRun& run)
{
    double step = 0;
    platform::runOnMainThread(
        [&] {
            if (isWindowLoaded() && !run.pages.isEmpty())
                step = (piMaxValue() - valuePI()) / double(run.pages.size());
        },
        true);
    TKRPageObject::ObjectList previous(run.previousCaptions.begin(), run.previousCaptions.end());
    for (qsizetype i = 0; i < run.pages.size(); ++i) {
        if (isFillCancelled())
            break;
        TKRPageObject* page = run.pages.at(i).get();
        if (!page)
            continue;
        page->removeObject(previous);
        page->setThumbnailRedrawFlag(false);
        page->removeObjectImageWithoutDescription(page->getObjectArray(), 0);
        refreshPage(i, *page);
        incrementBar(step);
    }
}

void TKRAutolayoutSetPagePIController::refreshPage(qint64 index, TKRPageObject& page)
{
    // Rendered on the main thread, the worker waiting: a page drawing keeps
    // its draw state in the page, and no page is drawn on two threads.
    platform::runOnMainThread(
        [this, index, &page] {
            page.resetSelectedObjects();
            page.setThumbnailRedrawFlag(true);
            page.thumbnailRedraw();
            const TKRAutolayoutPageMutableArray* list = m_pageThumbView->pageAreaArray();
            if (const auto item = list ? list->objectAtIndex(index) : nullptr) {
                item->setPagePreview(page.thumbnailData());
                m_pageThumbView->update(item->pageArea().toAlignedRect());
            }
        },
        true);
}
