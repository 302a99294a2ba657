/*
 * Shows a line's two end points, width and colour, and posts what the user changes. Reports come
 * in through setDataInfo, which fills the fields in the unit from the settings; edits go out
 * through sendField and changedSize, with the points converted by the window that holds the pane.
 * The controls form two groups that are locked separately: the coordinates, and the shape, width
 * and colour controls that also serve the next line drawn. getDataInfo reads the controls back
 * without posting anything.
 */
#include "editors/LineMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuWindow.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "model/objects/ObjectsKeys.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace editors {

namespace {

constexpr double kMinimumWidth = 1.0;
constexpr double kMaximumWidth = 100.0;

// Rounds to a whole number, so a reported width of 2.6 shows as "3".
QString widthText(double width) { return QString::asprintf("%.0f", width); }

} // namespace

LineMenuView::LineMenuView(QWidget* parent) : ValueMenuPane(parent)
{
    m_x = addField(kLengthDigits, {FieldReading::Length, true, true});
    m_y = addField(kLengthDigits, {FieldReading::Length, false, true});
    m_x2 = addField(kLengthDigits, {FieldReading::Length, true, true});
    m_y2 = addField(kLengthDigits, {FieldReading::Length, false, true});
    // A line has no angle of its own: the field is only there to line up
    // with the other panes, never filled and never editable.
    m_c = new MenuTextField(this);
    m_c->setLimit(kAngleDigits);
    m_c->setReadOnly(true);
    m_c->setEnabled(false);
    QPalette palette = m_c->palette();
    // All three groups are set because a disabled field is drawn from the Disabled group, which
    // would otherwise keep its own base colour.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, QGuiApplication::palette().color(QPalette::Window));
    m_c->setPalette(palette);

    m_rectangle = makeShapeKindButton(0, QStringLiteral("STR_MENU_E_RECTANGLE"));
    m_ellipse = makeShapeKindButton(1, QStringLiteral("STR_MENU_E_ELLIPSE"));
    m_line = makeShapeKindButton(2, QStringLiteral("STR_MENU_E_LINE"));
    // The line button gets no handler here: this pane is already the line's.
    connect(m_rectangle, &QToolButton::clicked, this, [this] { postFrom(kExtensionMenuRectangle, m_rectangle); });
    connect(m_ellipse, &QToolButton::clicked, this, [this] { postFrom(kExtensionMenuEllipse, m_ellipse); });
    m_color = makeShapeColorButton();

    m_size = new TKRAsciiConboBoxEx(this);
    m_size->setEditable(true);
    // A typed width is not added to the list when Return is pressed.
    m_size->setInsertPolicy(QComboBox::NoInsert);
    fillSizeBox();
    connect(m_size, &QComboBox::activated, this, [this] { changedSize(); });
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this, [this] { changedSize(); });

    auto* layout = new QHBoxLayout(this);
    const std::pair<const char*, MenuTextField*> row[] = {{"STR_MENU_E_X", m_x},
                                                          {"STR_MENU_E_Y", m_y},
                                                          {"STR_MENU_E_X2", m_x2},
                                                          {"STR_MENU_E_Y2", m_y2},
                                                          {"STR_MENU_E_ANGLE", m_c}};
    for (const auto& [key, field] : row)
        addLabelledField(layout, key, field);
    layout->addSpacing(12);
    // The casts give the braced list one element type; its order is the order on screen.
    for (QWidget* w : {static_cast<QWidget*>(m_rectangle), static_cast<QWidget*>(m_ellipse),
                       static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_color)})
        layout->addWidget(w);
    layout->addStretch(1);
}

void LineMenuView::fillSizeBox() { fillFromSystemSettings(m_size, QStringLiteral("LINEWIDTH")); }

void LineMenuView::setDataInfo(const QVariantMap& info)
{
    // The test comes before beginReport, so a report that is begun is also closed by endReport.
    if (foundation::intValue(info.value(objects::kAppMenuObjType)) != kLineType)
        return;
    beginReport();

    const int unit = TKRUtils::getSettingUnitType();
    const QPointF start = info.value(canvas::kAppMenuStartPoint).toPointF();
    const QPointF end = info.value(canvas::kAppMenuEndPoint).toPointF();
    showText(m_x, TKRUtils::stringWithValue(start.x(), unit));
    showText(m_y, TKRUtils::stringWithValue(start.y(), unit));
    showText(m_x2, TKRUtils::stringWithValue(end.x(), unit));
    showText(m_y2, TKRUtils::stringWithValue(end.y(), unit));

    // Setting the text rather than an item can show a width the list lacks, and it fires neither
    // of the signals bound to changedSize.
    m_size->setEditText(widthText(foundation::doubleValue(info.value(objects::kAppMenuLineWidth))));

    endReport(info, m_color);
}

QVariantMap LineMenuView::getDataInfo() const
{
    // The points are the numbers as the fields hold them, without the conversion
    // sendStartAndEndPoint makes.
    return {{objects::kAppMenuObjType, kLineType},
            {canvas::kAppMenuStartPoint, QPointF(valueOf(m_x), valueOf(m_y))},
            {canvas::kAppMenuEndPoint, QPointF(valueOf(m_x2), valueOf(m_y2))},
            {objects::kAppMenuAngle, valueOf(m_c)},
            {objects::kAppMenuLineWidth, foundation::intValue(m_size->currentText())},
            {objects::kAppMenuColorRGB, QVariant::fromValue(m_color->selectColorRGB())}};
}

void LineMenuView::resetLocate()
{
    // The angle field was not made by addField, so it is cleared by a call of its own.
    clearFields();
    m_c->clear();
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
}

void LineMenuView::setCreateObjectMenuEditable(bool editable)
{
    // The angle field is never editable, so it stays disabled.
    setFieldsEnabled(editable);
}

void LineMenuView::setAppendixMenuEditable(bool editable)
{
    for (QWidget* w : {static_cast<QWidget*>(m_rectangle), static_cast<QWidget*>(m_ellipse),
                       static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_color), static_cast<QWidget*>(m_size)})
        w->setEnabled(editable);
}

void LineMenuView::setHiddenShapeButton(bool hidden)
{
    // The layout moves the width box and the colour button into the freed place.
    m_rectangle->setHidden(hidden);
    m_ellipse->setHidden(hidden);
    m_line->setHidden(hidden);
}

// Runs for a chosen item and for typed text alike. The first call does the work and sets
// m_sizeHandled, which turns further calls away until the zero timer fires on a later pass of the
// event loop.
void LineMenuView::changedSize()
{
    if (m_sizeHandled)
        return;
    m_sizeHandled = true;
    // With this as the context object, the callback is dropped if the pane is destroyed first.
    QTimer::singleShot(0, this, [this] { m_sizeHandled = false; });

    double width = foundation::doubleValue(m_size->currentText());
    // 0 becomes 1 and 250 becomes 100, and the box is rewritten to match; 12.5 is in range, so it
    // is posted as it is and its text stays.
    if (width < kMinimumWidth || width > kMaximumWidth) {
        width = width < kMinimumWidth ? kMinimumWidth : kMaximumWidth;
        m_size->setEditText(widthText(width));
    }
    postFrom(canvas::kExtensionMenuLineSize, m_size, width);
}

// Finds the coordinate by comparing pointers; the angle field matches none of them and sends
// nothing.
void LineMenuView::sendField(MenuTextField* field)
{
    if (field == m_x)
        sendStartAndEndPoint(kParamX);
    else if (field == m_y)
        sendStartAndEndPoint(kParamY);
    else if (field == m_x2)
        sendStartAndEndPoint(kParamX2);
    else if (field == m_y2)
        sendStartAndEndPoint(kParamY2);
}

// Posts both points whichever field was edited, with the kind telling the coordinate: an edit of Y
// sends kind 2. Nothing is posted while the pane lies outside an AppMenuWindow, because the
// conversion belongs to that window.
void LineMenuView::sendStartAndEndPoint(int kind)
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return;
    const QVariantMap payload{{objects::kAppMenuObjType, kLineType},
                              {canvas::kAppMenuStartPoint, window->getMicroMeterOrigin(valueOf(m_x), valueOf(m_y))},
                              {canvas::kAppMenuEndPoint, window->getMicroMeterOrigin(valueOf(m_x2), valueOf(m_y2))},
                              {canvas::kAppMenuParamKind, kind}};
    postFrom(canvas::kChangeObjectRectNotification, this, payload);
}

} // namespace editors
