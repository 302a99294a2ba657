/*
 * Sets up the shared keyword view with the autolayout's text keys and notification name, and adds
 * no logic.
 */
#include "autolayout/TKRAutolayoutImageInfoKeywordView.h"

#include "autolayout/AutolayoutKeys.h"

TKRAutolayoutImageInfoKeywordView::TKRAutolayoutImageInfoKeywordView(QWidget* parent)
    : PhotoKeywordView({QStringLiteral("STR_AUTO_KEYWORD_LIST"), QStringLiteral("STR_AUTO_KEYWORD_LIST_TITLE"),
                        autolayout::kAutoKeywordReplacedNotification, false},
                       parent)
{
}
