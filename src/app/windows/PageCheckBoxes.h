#pragma once

#include "app/windows/PageChooserRules.h"

#include <QList>
#include <QRectF>

class QCheckBox;
class QWidget;

// The check boxes the page-deletion choosers put over their pages: one per
// page, placed by the chooser's layout, usable by the guidance rule.
namespace app {

// A page's box: 14 x 14, without title, off and hidden; its tag (the
// property "tag") is the page's position.
QCheckBox* makePageCheckBox(QWidget* parent, qint64 position);
// The position a box was made for; -1 for a box without one.
qint64 pageCheckBoxTag(const QCheckBox* box);
// Moves the box over the area at pageCheckBoxRect's place and shows it.
void placePageCheckBox(QCheckBox* box, const QRectF& area, double left = 10, double fromBottom = kPageChooserInfoHeight);
// Every box enabled while ticks may be added, otherwise the ticked ones only.
void enablePageCheckBoxes(const QList<QCheckBox*>& boxes, bool canAddDeletePage);
qint64 countTickedPageCheckBoxes(const QList<QCheckBox*>& boxes);

} // namespace app
