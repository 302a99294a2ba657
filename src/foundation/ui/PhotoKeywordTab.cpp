/*
 * Hands the keyword view to the page base as its content, with a minimum size of 150 by 196, and
 * forwards both keyword setters to it.
 */
#include "foundation/ui/PhotoKeywordTab.h"

#include "foundation/ui/PhotoKeywordView.h"

PhotoKeywordTab::PhotoKeywordTab(PhotoKeywordView* keywordView, QWidget* parent)
    : PhotoInfoPage(keywordView, kMinimumSize, parent)
    , m_keywordView(keywordView)
{
}

void PhotoKeywordTab::setKeywords(const QStringList& keywords, const QString& filePath)
{
    m_keywordView->setKeywords(keywords, filePath);
}

void PhotoKeywordTab::setKeywordsList(const QStringList& keywords)
{
    m_keywordView->setKeywordsList(keywords);
}
