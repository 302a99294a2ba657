#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The application's interface pictures, shipped as resources under ":/images/":
// a PNG ("<name>.png", optionally with "<name>@2x.png") or a drawing
// ("<name>.svg"), which is rendered at the size it states. Every lookup of an
// interface picture goes through here, so that a name without a shipped file
// is noticed in one place (and answered with a null picture, as before).
namespace foundation {

// The picture at its stated size in pixels (device pixel ratio 1): for code
// that lays out by the picture's own size.
QImage uiImage(const QString& name);
// A drawing rendered at scale times its stated size (device pixel ratio scale);
// a PNG as it is.
QImage uiImage(const QString& name, double scale);
// The picture for the screen: a drawing is rendered at the application's
// device pixel ratio and keeps its stated size in points.
QPixmap uiPixmap(const QString& name);
// The resource path that serves the name, empty when none does.
QString uiPicturePath(const QString& name);
bool hasUiPicture(const QString& name);

// Every name looked up so far that no shipped file serves, sorted; and the
// same list emptied. Thread-safe.
QStringList missingUiPictures();
void clearMissingUiPictures();

} // namespace foundation
