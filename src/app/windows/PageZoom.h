#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TKRSystemSettings;

// The zoom rules of a page view: the range it allows, what the zoom field's
// text asks for and the levels its list offers.
//
//   app::clampZoomRequest(5)           ->  4
//   app::zoomRequestFromText("150%")   ->  1.5
namespace app {

inline constexpr float kMinPageZoom = 0.15f;
inline constexpr float kMaxPageZoom = 4.0f;

// In single precision: below the range gives its bottom, above it its top; a
// negative request (fit to the window) passes unchanged.
float clampZoomRequest(double request);
// The leading whole number of the text as a zoom (percent / 100); none unless
// that number is positive.
std::optional<double> zoomRequestFromText(const QString& text);
// The percent entries of the system settings' zoom levels ("50%"), without
// the fit entry that heads the list; fit (-1) and custom (0) levels left out.
QStringList zoomLevelTitles(const TKRSystemSettings& settings);

} // namespace app
