/*
 * Forwards two separate inputs to the keyword view: a photo's keywords with the path of their
 * file, and a keyword list that has no path. The view is created before the delegated constructor
 * runs, so the base page and m_keywordView share it.
 */
#include "organizer/TKROrgImageInfoKeywordTabView.h"

#include "organizer/TKROrgImageInfoKeywordView.h"

TKROrgImageInfoKeywordTabView::TKROrgImageInfoKeywordTabView(QWidget* parent)
    : TKROrgImageInfoKeywordTabView(new TKROrgImageInfoKeywordView, parent)
{
}

TKROrgImageInfoKeywordTabView::TKROrgImageInfoKeywordTabView(TKROrgImageInfoKeywordView* keywordView, QWidget* parent)
    : OrgImageInfoPage(keywordView, kMinimumSize, parent)
    , m_keywordView(keywordView)
{
}

void TKROrgImageInfoKeywordTabView::setKeywords(const QStringList& keywords, const QString& filePath)
{
    m_keywordView->setKeywords(keywords, filePath);
}

void TKROrgImageInfoKeywordTabView::setKeywordsList(const QStringList& keywords)
{
    m_keywordView->setKeywordsList(keywords);
}
