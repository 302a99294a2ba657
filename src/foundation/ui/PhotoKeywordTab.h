#pragma once

#include "foundation/ui/PhotoInfoPage.h"

#include <QString>
#include <QStringList>

class PhotoKeywordView;

// The keyword tab of an image information pane: the keyword view of the
// active photo.
class PhotoKeywordTab : public PhotoInfoPage {
public:
    static constexpr QSize kMinimumSize{150, 196};

    // The tab takes the view as its content.
    explicit PhotoKeywordTab(PhotoKeywordView* keywordView, QWidget* parent = nullptr);

    void setKeywords(const QStringList& keywords, const QString& filePath);
    void setKeywordsList(const QStringList& keywords);
    PhotoKeywordView* photoKeywordView() const { return m_keywordView; }

private:
    PhotoKeywordView* m_keywordView;
};
