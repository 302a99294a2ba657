#pragma once

#include "organizer/OrgImageInfoPage.h"

#include <QString>
#include <QStringList>

class TKROrgImageInfoKeywordView;

// The keyword tab: the keyword view of the active photo.
class TKROrgImageInfoKeywordTabView : public organizer::OrgImageInfoPage {
public:
    static constexpr QSize kMinimumSize{150, 196};

    explicit TKROrgImageInfoKeywordTabView(QWidget* parent = nullptr);

    void setKeywords(const QStringList& keywords, const QString& filePath);
    void setKeywordsList(const QStringList& keywords);
    TKROrgImageInfoKeywordView* keywordView() const { return m_keywordView; }

private:
    TKROrgImageInfoKeywordTabView(TKROrgImageInfoKeywordView* keywordView, QWidget* parent);

    TKROrgImageInfoKeywordView* m_keywordView;
};
