/*
 * Answers the attributes of a new object for a pane that has only an empty stretch as its layout.
 * getDataInfo derives the object type from the tab passed to the constructor, and defaultFontSize
 * supplies the text tab's size from the system settings.
 */
#include "editors/PlaceholderMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "editors/EditorsKeys.h"
#include "foundation/ColorRGB.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QRectF>

#include <cmath>

namespace editors {

// FONTSIZEDEFAULT is a zero-based index, not a size: "3" with a FONTSIZECNT of "10" reads the
// entry FONTSIZE3. An index below 0 or not less than the count gives nullopt.
std::optional<double> defaultFontSize()
{
    const QString section = QStringLiteral("FONTSIZE");
    const auto& settings = TKRSystemSettings::sharedInstance();
    const QString index = settings.value(section, QStringLiteral("FONTSIZEDEFAULT"));
    const QString count = settings.value(section, QStringLiteral("FONTSIZECNT"));
    if (index.isNull() || foundation::intValue(index) < 0 || foundation::intValue(index) >= foundation::intValue(count))
        return std::nullopt;
    const QString size = settings.value(section, section + QString::number(foundation::intValue(index)));
    const double value = foundation::doubleValue(size);
    // An entry must be a finite number above 0 to be used as a size.
    if (size.isNull() || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

PlaceholderMenuView::PlaceholderMenuView(int tab, QWidget* parent) : MenuPane(parent), m_tab(tab)
{
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
}

QVariantMap PlaceholderMenuView::getDataInfo() const
{
    QVariantMap info{{objects::kAppMenuObjType, reportTypeForTab(m_tab)},
                     {canvas::kAppMenuRectangle, QRectF()},
                     {objects::kAppMenuAngle, 0.0},
                     {objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB::blackColorRGB())}};
    if (m_tab == kTextTab) {
        info.insert(objects::kAppMenuFontFamily, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        // Without a usable default the key is left out altogether, so readers must cope with its
        // absence.
        if (const auto size = defaultFontSize())
            info.insert(objects::kAppMenuFontSize, *size);
    }
    return info;
}

} // namespace editors
