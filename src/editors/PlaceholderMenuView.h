#pragma once

#include "editors/MenuPane.h"

#include <optional>

namespace editors {

// A pane whose fields are not there yet. It still answers the attributes of a
// new object of its kind (zero rectangle, angle 0, black; the text pane also
// the system font at the default size of the size list), so that the shape and
// text tools draw.
class PlaceholderMenuView : public MenuPane {
    Q_OBJECT
public:
    explicit PlaceholderMenuView(int tab, QWidget* parent = nullptr);

    QVariantMap getDataInfo() const override;

private:
    int m_tab = 0;
};

// The default entry of the system settings' font size list; nullopt without one.
std::optional<double> defaultFontSize();

} // namespace editors
