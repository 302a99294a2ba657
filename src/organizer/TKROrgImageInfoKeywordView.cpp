/*
 * Hands the shared keyword view the organizer's two text keys and its notification name; the
 * keyword handling itself is in PhotoKeywordView.
 */
#include "organizer/TKROrgImageInfoKeywordView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgImageInfoKeywordView::TKROrgImageInfoKeywordView(QWidget* parent)
    : PhotoKeywordView({QStringLiteral("STR_ORG_KEYWORD_LIST"), QStringLiteral("STR_ORG_KEYWORD_LIST_TITLE"),
                        organizer::kOrgKeywordReplacedNotification, true},
                       parent)
{
}
