/*
 * Shows and edits a photo box and the photo inside it as two groups of fields. A report enters
 * through setDataInfo(), which sets what is editable, fills the box group and leaves the photo
 * group to setInsideInfo(). On the way out, readAbsolute() turns typed text into a shown value and
 * sendField() posts the matching change for the canvas. Photo lengths are read and sent relative
 * to the box size last shown, so the box fields must be filled before photo lengths are converted.
 */
#include "editors/BoxMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "editors/AppMenuWindow.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRectF>

namespace editors {

namespace {

// The band behind the photo group reaches this far past its first label and
// its last button.
constexpr int kPhotoBandLeft = 13;
// Used both as layout spacing after the reset button and as the painted overhang, so the band ends
// inside space reserved for it.
constexpr int kPhotoBandRight = 7;
const QColor kPhotoBandColour(0xe4, 0xe4, 0xe4);

QString boxPaneText(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

// A report value that is missing reads as zero.
QSizeF boxPaneReportedSize(const QVariantMap& info, const QString& key)
{
    // The check matters: an invalid QVariant would convert to a QSizeF of -1 x -1, which the
    // zero-size test in setInsideInfo() would not catch.
    const QVariant value = info.value(key);
    return value.isValid() ? value.toSizeF() : QSizeF(0, 0);
}

} // namespace

BoxMenuView::BoxMenuView(QWidget* parent) : RectMenuPane(kBoxType, EntryPaths::Shared, parent)
{
    // The two flags in each reading say whether the value is horizontal and whether it may be
    // negative. Photo offsets may be negative, since the photo can start left of or above the box,
    // while sizes and magnifications may not.
    m_m = addField(kAngleDigits, {FieldReading::Magnification, true, false, EntryPaths::Shared});
    m_imageX = addField(kLengthDigits, {FieldReading::Length, true, true, EntryPaths::ChangesOnly});
    m_imageY = addField(kLengthDigits, {FieldReading::Length, false, true, EntryPaths::ChangesOnly});
    m_imageW = addField(kLengthDigits, {FieldReading::Length, true, false, EntryPaths::ChangesOnly});
    m_imageH = addField(kLengthDigits, {FieldReading::Length, false, false, EntryPaths::ChangesOnly});
    m_imageC = addField(kAngleDigits, {FieldReading::Angle, true, true, EntryPaths::ChangesOnly});
    m_imageM = addField(kAngleDigits, {FieldReading::Magnification, true, false, EntryPaths::ChangesOnly});

    m_effect = makeEffectButton();
    m_reset = new MouseOverButton(this);
    m_reset->setNormalImage(uiImage(QStringLiteral("return")));
    m_reset->setImage(uiImage(QStringLiteral("return")));
    m_reset->setMouseOverImage(uiImage(QStringLiteral("return_hov")));
    m_reset->setDisabledImage(uiImage(QStringLiteral("return_dis")));
    m_reset->setToolTip(boxPaneText("STR_MENU_E_RESET"));
    // Reset posts a notification without a payload and with the button as sender; the fields
    // change when a new report arrives.
    connect(m_reset, &QAbstractButton::clicked, this, [this] { postFrom(canvas::kExtensionMenuMagni, m_reset); });

    const std::pair<MenuTextField*, const char*> tips[] = {
        {fieldX(), "STR_MENU_E_POSITION_X"},   {fieldY(), "STR_MENU_E_POSITION_Y"},
        {fieldW(), "STR_MENU_E_POSITION_W"},   {fieldH(), "STR_MENU_E_POSITION_H"},
        {fieldC(), "STR_MENU_E_POSITION_A"},   {m_m, "STR_MENU_E_POSITION_M"},
        {m_imageX, "STR_MENU_E_IMG_POSITION_X"}, {m_imageY, "STR_MENU_E_IMG_POSITION_Y"},
        {m_imageW, "STR_MENU_E_IMG_POSITION_W"}, {m_imageH, "STR_MENU_E_IMG_POSITION_H"},
        {m_imageC, "STR_MENU_E_IMG_POSITION_A"}, {m_imageM, "STR_MENU_E_IMG_POSITION_M"}};
    for (const auto& [field, key] : tips)
        field->setToolTip(boxPaneText(key));

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    addLabelledField(layout, "STR_MENU_E_MAGNIFICATION", m_m);
    layout->addWidget(m_effect);
    // Twice the band's left overhang, so half of this gap stays outside the band and separates the
    // two groups.
    layout->addSpacing(kPhotoBandLeft * 2);
    // This label is kept because paintEvent() takes the band's left edge from it.
    m_imageXLabel = addLabelledField(layout, "STR_MENU_E_IMG_X", m_imageX);
    addLabelledField(layout, "STR_MENU_E_IMG_Y", m_imageY);
    addLabelledField(layout, "STR_MENU_E_IMG_WIDTH", m_imageW);
    addLabelledField(layout, "STR_MENU_E_IMG_HEIGHT", m_imageH);
    addLabelledField(layout, "STR_MENU_E_IMG_ANGLE", m_imageC);
    addLabelledField(layout, "STR_MENU_E_IMG_MAGNIFICATION", m_imageM);
    layout->addWidget(m_reset);
    layout->addSpacing(kPhotoBandRight);
    layout->addStretch(1);
}

std::vector<MenuTextField*> BoxMenuView::boxFields() const
{
    return {fieldX(), fieldY(), fieldW(), fieldH(), fieldC(), m_m};
}

std::vector<MenuTextField*> BoxMenuView::imageFields() const
{
    return {m_imageX, m_imageY, m_imageW, m_imageH, m_imageC, m_imageM};
}

bool BoxMenuView::isImageLength(const MenuTextField* field) const
{
    return field == m_imageX || field == m_imageY || field == m_imageW || field == m_imageH;
}

// Uses the last shown texts, not the present ones, so a half-typed width or height does not alter
// the conversion of a photo value.
QSizeF BoxMenuView::shownBoxSize() const
{
    return {foundation::doubleValue(lastText(fieldW())), foundation::doubleValue(lastText(fieldH()))};
}

QString BoxMenuView::stringWithValueImage(double value)
{
    return formatImageValue(value, TKRUtils::getSettingUnitType());
}

void BoxMenuView::setDataInfo(const QVariantMap& info)
{
    // The window may pass on a report for a type that has no pane while this one stays open; such
    // a report is ignored here.
    if (foundation::intValue(info.value(objects::kAppMenuObjType)) != kBoxType)
        return;
    // Starts with everything enabled, which undoes the limits of the previous report; the steps
    // below then take rights away. Locked is tested before fixed, so a box that is both is fully
    // closed.
    setCreateObjectMenuEditable(true, true);
    showRect(info);
    if (info.value(canvas::kAppMenuIsLocked).toBool()) {
        setCreateObjectMenuEditable(false, false);
    } else if (info.value(objects::kAppMenuIsFixd).toBool()) {
        // A fixed frame keeps its photo and the photo's effects editable.
        setCreateObjectMenuEditable(false, true);
        // The call above disables the effect button along with the box fields, so it has to be
        // enabled again after it.
        m_effect->setEnabled(true);
    }
    if (info.contains(canvas::kAppMenuMagni)) {
        // The box's magnification is relative: its present size is 100.
        showText(m_m, formatMagnification(100));
    } else {
        // No magnification in the report means there is no photo to scale or to give effects.
        showText(m_m, QString(QLatin1String("")));
        m_m->setEnabled(false);
        m_effect->setEnabled(false);
    }
    // Must follow the enabling above: it disables the photo fields when there is no usable photo,
    // and the reverse order would open them again.
    setInsideInfo(info);
    setGroupedLook(boxFields(), info.value(canvas::kAppMenuIsGrouped).toBool());
}

// Fills the photo fields, or empties and disables them when the magnification is missing or both
// sides are zero. With a usable photo it leaves the enabled state alone, because setDataInfo() has
// already set that from the lock and fixed flags.
void BoxMenuView::setInsideInfo(const QVariantMap& info)
{
    const QSizeF size = boxPaneReportedSize(info, canvas::kAppMenuImageSize);
    // A photo the page cannot read comes with a zero size.
    if (!info.contains(canvas::kAppMenuMagni) || (size.width() == 0 && size.height() == 0)) {
        for (MenuTextField* field : imageFields()) {
            showText(field, QString(QLatin1String("")));
            setWindowBackground(field, true);
            field->setEnabled(false);
        }
        m_effect->setEnabled(false);
        return;
    }
    const QPointF offset = info.value(canvas::kAppMenuImageLeftTopPoint).toPointF();
    showText(m_imageX, stringWithValueImage(offset.x()));
    showText(m_imageY, stringWithValueImage(offset.y()));
    showText(m_imageW, stringWithValueImage(size.width()));
    showText(m_imageH, stringWithValueImage(size.height()));
    showText(m_imageC, formatAngle(foundation::doubleValue(info.value(canvas::kAppMenuImageAngle))));
    // The photo field shows the reported magnification itself, whereas the box field shows 100 for
    // the same report.
    showText(m_imageM, formatMagnification(foundation::doubleValue(info.value(canvas::kAppMenuMagni))));
    for (MenuTextField* field : imageFields())
        setWindowBackground(field, false);
}

QVariantMap BoxMenuView::getDataInfo() const
{
    QVariantMap info = rectDataInfo();
    // This is the box field's relative value, so an untouched field gives 100 and not the photo's
    // magnification.
    info.insert(canvas::kAppMenuMagni, valueOf(m_m));
    return info;
}

void BoxMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false, false);
}

// The box's magnification and the effect button go with the box flag, so a caller that wants the
// effect button on with closed box fields must enable it afterwards.
void BoxMenuView::setCreateObjectMenuEditable(bool box, bool image)
{
    setRectEditable(box);
    m_m->setEnabled(box);
    m_effect->setEnabled(box);
    for (MenuTextField* field : imageFields())
        field->setEnabled(image);
}

// Handles the four photo lengths itself and leaves angles, magnifications and the box's own fields
// to the base class. No value is returned when the text cannot be read or there is no menu window
// to supply the page.
std::optional<QString> BoxMenuView::readAbsolute(const MenuTextField* field, const FieldReading& reading,
                                                 const QString& text) const
{
    if (!isImageLength(field))
        return RectMenuPane::readAbsolute(field, reading, text);
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return std::nullopt;
    // Percentages here are shares of the box, whichever unit is typed or shown.
    const int unit = TKRUtils::getSettingUnitType();
    // The box takes the page's place in the metrics, which makes the percentages relative to it.
    const PageMetrics box = photoBoxMetrics(shownBoxSize(), unit, {window->getDPI(), window->getWhiteBaseSize()});
    const std::optional<double> value =
        lengthInputValue(text, reading.isHorizon, reading.allowingNegative, unit, box);
    if (!value)
        return std::nullopt;
    return stringWithValueImage(*value);
}

// Sends the change that belongs to the edited field. The four photo lengths share one message and
// differ in the kind; whatever is not handled here is a plain rectangle field.
void BoxMenuView::sendField(MenuTextField* field)
{
    const std::pair<MenuTextField*, int> photoKinds[] = {{m_imageX, kImageParamX},
                                                         {m_imageY, kImageParamY},
                                                         {m_imageW, kImageParamWidth},
                                                         {m_imageH, kImageParamHeight}};
    if (isImageLength(field)) {
        for (const auto& [edit, kind] : photoKinds) {
            if (edit == field)
                sendImageRectData(kind);
        }
    } else if (field == m_m) {
        sendMagniData();
    } else if (field == m_imageC) {
        sendImageAngleData();
    } else if (field == m_imageM) {
        sendImageMagniData();
    } else {
        RectMenuPane::sendField(field);
    }
}

void BoxMenuView::sendMagniData()
{
    // The box scales with its photo: the photo's new magnification goes out.
    // The product is taken in single precision as stored magnifications are.
    const float product = float(valueOf(m_m)) / 100.0f * (float(valueOf(m_imageM)) / 100.0f);
    postFrom(canvas::kChangeObjectMagniNotification, this, QVariantMap{{canvas::kAppMenuMagni, double(product) * 100.0}});
}

void BoxMenuView::sendImageRectData(int kind)
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return;
    // All four values are sent even when one was edited, and the kind names the one to apply.
    // Offset and size are converted from the ruler unit to micrometres against the box size last
    // shown.
    const ImageRect shown{QPointF(valueOf(m_imageX), valueOf(m_imageY)), QSizeF(valueOf(m_imageW), valueOf(m_imageH))};
    const ImageRect micrometres = imageMicroMeterRect(shown, shownBoxSize(), TKRUtils::getSettingUnitType(),
                                                      {window->getDPI(), window->getWhiteBaseSize()});
    const QVariantMap payload{{canvas::kAppMenuPoint, micrometres.offset},
                              {canvas::kAppMenuSize, micrometres.size},
                              {canvas::kAppMenuParamKind, kind}};
    postFrom(canvas::kChangeObjectRectInBoxNotification, this, payload);
}

void BoxMenuView::sendImageAngleData()
{
    postFrom(canvas::kChangeObjectAngleInBoxNotification, this,
             QVariantMap{{canvas::kAppMenuImageAngle, valueOf(m_imageC)}});
}

void BoxMenuView::sendImageMagniData()
{
    // The percentage goes out as shown, under its own key; kAppMenuMagni carries the product sent
    // by sendMagniData().
    postFrom(canvas::kChangeObjectMagniInBoxNotification, this,
             QVariantMap{{canvas::kAppMenuImageMagni, valueOf(m_imageM)}});
}

void BoxMenuView::paintEvent(QPaintEvent* event)
{
    RectMenuPane::paintEvent(event);
    QPainter painter(this);
    // Both edges come from the laid-out widgets, so the band moves with the fields. Child widgets
    // paint after their parent, which keeps labels and fields on top of it.
    const int left = m_imageXLabel->geometry().left() - kPhotoBandLeft;
    const int right = m_reset->geometry().right() + kPhotoBandRight;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: from 100 to 400 the
    // band is 301 wide.
    painter.fillRect(QRect(left, 0, right - left + 1, height()), kPhotoBandColour);
}

} // namespace editors
