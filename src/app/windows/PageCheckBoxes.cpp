/*
 * Makes, places, enables and counts the check boxes laid over the pages of a deletion grid. A box
 * carries its page's position as a Qt property, and its own ticked state is what counting and
 * enabling read. It is made hidden and appears once a layout pass places it.
 */
#include "app/windows/PageCheckBoxes.h"

#include <QCheckBox>

#include <algorithm>

namespace app {

namespace {

constexpr const char* kPageCheckBoxTag = "tag";

} // namespace

QCheckBox* makePageCheckBox(QWidget* parent, qint64 position)
{
    auto* box = new QCheckBox(parent);
    box->setFixedSize(kPageCheckBoxSide, kPageCheckBoxSide);
    box->setChecked(false);
    // A click on a box leaves the keyboard focus where it was.
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty(kPageCheckBoxTag, position);
    box->hide();
    return box;
}

qint64 pageCheckBoxTag(const QCheckBox* box)
{
    const QVariant tag = box ? box->property(kPageCheckBoxTag) : QVariant();
    return tag.isValid() ? tag.toLongLong() : -1;
}

void placePageCheckBox(QCheckBox* box, const QRectF& area, double left, double fromBottom)
{
    if (!box)
        return;
    box->setGeometry(pageCheckBoxRect(area, left, fromBottom));
    box->show();
}

void enablePageCheckBoxes(const QList<QCheckBox*>& boxes, bool canAddDeletePage)
{
    for (QCheckBox* box : boxes)
        if (box)
            box->setEnabled(isPageCheckBoxEnabled(canAddDeletePage, box->isChecked()));
}

qint64 countTickedPageCheckBoxes(const QList<QCheckBox*>& boxes)
{
    return std::count_if(boxes.cbegin(), boxes.cend(), [](const QCheckBox* box) { return box && box->isChecked(); });
}

} // namespace app
