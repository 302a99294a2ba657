/*
 * Applies the stored autolayout options to a page: background colour, key lines and captions, then
 * a fresh preview. prepareOptions() reads the options once into a FillOptions, and the page steps
 * take their values from it. Adding a caption advances the number in that object, so the same one
 * has to travel from page to page for the numbering to run on. Caption text and placing come from
 * the static rules of the page area view.
 */
#include "autolayout/TKRAutolayoutPageFillTask.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"

#include <QPushButton>

namespace {

// The caption's distance from its box: 2 mm.
constexpr double kFillCaptionMarginMm = 2.0;

} // namespace

TKRAutolayoutPageFillTask::TKRAutolayoutPageFillTask(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

TKRAutolayoutPageFillTask::~TKRAutolayoutPageFillTask() = default;

void TKRAutolayoutPageFillTask::awakeFromNib()
{
    SelfClosingPIController::awakeFromNib();
    m_okButton->hide();
    m_cancelButton->hide();
    m_otherButton->hide();
}

void TKRAutolayoutPageFillTask::setControllTitlrString()
{
    // A title or message set beforehand survives; the localized default fills in just an empty
    // one, before the base runs.
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::LocalizedStrings::localized(autolayout::kStrAutoLayoutSetTitle);
    if (m_stateString.isEmpty())
        m_stateString = platform::LocalizedStrings::localized(autolayout::kStrAutoLayoutSetMsg);
    PIController::setControllTitlrString();
}

TKRAutolayoutPageFillTask::FillOptions TKRAutolayoutPageFillTask::prepareOptions(bool apply)
{
    FillOptions run;
    // The null options pointer of this early result is what the page steps test to leave a page
    // untouched.
    if (!apply)
        return run;
    run.options = std::make_unique<TKRAutolayoutUserOptionData>();
    const TKRAutolayoutUserOptionData& options = *run.options;
    run.sequenceToken = TKRAutolayoutUserOptionData::captionSequenceToken();
    const platform::Color& keyLineColor = options.keyLineColor();
    run.keyLineWidth = options.keyLineWidthValue();
    run.keyLineDict = {
        {QStringLiteral("keylineColorR"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 0)},
        {QStringLiteral("keylineColorG"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 1)},
        {QStringLiteral("keylineColorB"), TKRAutolayoutUserOptionData::colorComponent16(keyLineColor, 2)},
        {QStringLiteral("keyLineWidth"), run.keyLineWidth}};
    run.captionAttributes = {
        {objects::kAppMenuFontSize, options.captionFontSizeValue()},
        {objects::kAppMenuFontFamily, options.fontName()},
        {objects::kAppMenuColorRGB, QVariant::fromValue(TKRAutolayoutUserOptionData::colorRGB(options.textFontColor()))}};
    // Stays empty when the option is off, which lets applyBackground() fall back to the colour
    // stored for the page index.
    if (options.isBackColor())
        run.optionBackColor = TKRAutolayoutUserOptionData::colorRGB(options.backgroundColor());
    run.sequenceNumber = options.txtStartNum();
    return run;
}

void TKRAutolayoutPageFillTask::applyBackground(const FillOptions& run, qint64 index, TKRPageObject& page) const
{
    if (!run.options)
        return;
    std::optional<ColorRGB> color = run.optionBackColor;
    if (!color && m_backColorDict.contains(index))
        color = m_backColorDict.value(index);
    // A page can hold several background entries; all of them get the same colour.
    if (color)
        for (qsizetype k = 0; k < page.getBackColorArray().size(); ++k)
            page.setFillRectColor(*color, k);
}

void TKRAutolayoutPageFillTask::applyPageOptions(FillOptions& run, TKRPageObject& page, const CaptionList& previous,
                                                 CaptionList& captions, bool captionsOnly)
{
    if (!run.options)
        return;
    // Comes before the test for captions being on, so a run with captions switched off still
    // clears those of the previous run.
    page.removeObject(TKRPageObject::ObjectList(previous.begin(), previous.end()));
    if (!captionsOnly)
        applyKeyLines(run, page);
    if (!run.options->isCaptionOn())
        return;
    // The list changes as captions are added; they are added after the boxes.
    const TKRPageObject::ObjectList objects = page.getObjectArray();
    for (const auto& object : objects) {
        if (object->objectType() != TKRBaseObject::BoxType || object->isLocked() || object->isDescription())
            continue;
        const auto box = std::static_pointer_cast<TKRBoxObject>(object);
        if (!box->imageOriginalPath().isEmpty())
            addCaption(run, page, box, captions, !captionsOnly);
    }
    page.moveObjectToFrontEnd();
}

void TKRAutolayoutPageFillTask::applyKeyLines(const FillOptions& run, TKRPageObject& page)
{
    // The width decides between two calls: one shared set of values for the boxes, or, at width 0,
    // one effect per object.
    if (run.keyLineWidth != 0) {
        TKRPageObject::ObjectList boxes;
        for (const auto& box : page.boxObjectArrayWithDescription(false))
            boxes.append(box);
        page.setImageEffect(boxes, run.keyLineDict, ImageEffect::KeyLine);
        return;
    }
    const TKRPageObject::ObjectList objects = page.getObjectArray();
    QList<ImageEffect> effects;
    for (const auto& object : objects) {
        const std::shared_ptr<ImageEffect> current = object->imageEffect();
        // Starts from a copy of the object's own effect, so its other settings survive. An object
        // without one still adds a default effect, which keeps both lists equal in length and
        // order.
        ImageEffect effect = current ? *current : ImageEffect();
        effect.setIsEnableKeyLine(0);
        effects.append(effect);
    }
    page.setImageEffect(objects, effects);
}

// Places the caption against an upright rectangle first and turns it with the box afterwards. The
// caption stays the page's temporary text object until addTextObjectNotSelect() takes it over.
void TKRAutolayoutPageFillTask::addCaption(FillOptions& run, TKRPageObject& page, const TKRPageObject::BoxRef& box,
                                           CaptionList& captions, bool keyLineAllowance)
{
    const TKRAutolayoutUserOptionData& options = *run.options;
    const QString text = TKRAutolayoutPageAreaView::getCaptionTextName(
        box->imageOriginalPath(), options.txtNumFormat(), run.sequenceNumber, options.captionIndex(),
        run.sequenceToken);
    // The origin is provisional; the real place needs the caption's own size, which is read after
    // the text is set. If no object comes back, the sequence number is not used up.
    page.createTextObjectAt(QPointF(0, 0), run.captionAttributes);
    const std::shared_ptr<TKRTextObject> caption = page.tempTextObject();
    if (!caption)
        return;
    caption->setText(text);

    QRectF boxRect = box->getRealRect();
    qint64 adjust = 1;
    // With auto fit the caption follows the image's rectangle instead of the box's. An offset of
    // 90 or 270 degrees exchanges width and height, so the turned bounds are taken; other offsets
    // keep the rectangle.
    if (box->imageAutoFit()) {
        boxRect = box->getImageRect(false);
        adjust = 2;
        const qint64 offset = box->offsetRotateDegree();
        if (offset == 90 || offset == 270)
            boxRect = TKRUtils::circumscribedRect(boxRect, double(offset));
    }
    const bool outside = options.captionInout() == 1;
    // Growing the rectangle up and down pushes an outside caption off the key line. Left and right
    // stay put, so the caption still lines up with the photo's sides.
    if (keyLineAllowance && run.keyLineWidth != 0 && outside) {
        const int k = box->drawKeyLineWidth(boxRect, 1.0, page.getScaleRatio(), page.getDpi());
        boxRect.adjust(0, -k, 0, k);
    }
    const double margin = TKRUtils::convertMicroMUnitFrom(1, kFillCaptionMarginMm, page.getDpi());
    // Example for a box at y 100, a margin of 6, adjust 1 and no key line: outside on top, a
    // caption 10 high starts at 94 - 10 - 1 = 83; inside on top it starts at 106 + 1 = 107.
    if (outside)
        boxRect.adjust(0, -margin, 0, margin);
    else
        boxRect.adjust(0, margin, 0, -margin);

    QRectF rect = TKRAutolayoutPageAreaView::moveTextObjectDrawRect(
        caption->getRealRect(), boxRect, page.getLayerRect(), options.captionPosition(), options.captionInout(), adjust);
    if (options.isFontSizeAutoChange()) {
        const QRectF frame = box->getRect();
        // A caption as wide as the box or wider is cut to the box's width. setX() moves the left
        // edge and keeps the right one, changing the width, so setWidth() has to follow it.
        if (rect.width() >= frame.width()) {
            rect.setX(frame.x());
            rect.setWidth(frame.width());
        }
        caption->setRectWithChangingFontSize(rect);
    } else {
        caption->setRect(rect);
    }

    // The caption's centre is carried round the box's centre and its size is kept: a new centre of
    // (100, 50) with a size of 40 x 10 gives the top left corner (80, 45). The rectangle is read
    // back from the caption because the font size step may have set it.
    if (box->getDegree() != 0) {
        const QPointF centre = box->getRealRect().center();
        const QRectF current = caption->getRect();
        const QPointF turned = TKRUtils::rotatePoint(current.center(), -box->getDegree(), centre);
        caption->setRect(QRectF(turned - QPointF(current.width() / 2, current.height() / 2), current.size()));
        caption->setRotateDegree(box->getDegree());
    }

    // Advances for every caption built, whatever its type, and before the page accepts it.
    ++run.sequenceNumber;
    page.addTextObjectNotSelect();
    // If the caption is still the temporary object, the page did not take it. Clearing it keeps it
    // from lingering there, and leaving it out of captions keeps the list to texts the page holds.
    if (page.tempTextObject() == caption) {
        // A full page refuses it; it is no caption of this run.
        page.clearTextObject();
        return;
    }
    captions.append(caption);
}

// The order matters: the redraw is flagged, then done, and only then does the page area fetch the
// thumbnail, which would otherwise be the old one.
void TKRAutolayoutPageFillTask::refreshPage(qint64 index, TKRPageObject& page)
{
    page.resetSelectedObjects();
    page.setThumbnailRedrawFlag(true);
    page.thumbnailRedraw();
    if (m_pageAreaView)
        m_pageAreaView->pagePreviewChanged(index);
}
