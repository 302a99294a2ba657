#pragma once

#include <QString>
#include <QWidget>

class TKRConfigurationData;
class TKRConfigurationUserInfoSubView;

// The user pane of the preferences: the identity form of the office type, type
// "A" or the one-field form, of which one is shown. The window gives it the
// office chosen in the office pane before showing it, so that form and
// password row follow a choice not stored yet.
class TKRConfigurationUserInfoView : public QWidget {
public:
    // Both forms, loaded from the stored identity; the stored office's type
    // chooses the one shown.
    explicit TKRConfigurationUserInfoView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // The type "A" form for exactly "A", the other form for anything else.
    void setOfficeType(const QString& type);
    // The shown form's password row follows the listed office of that id.
    void setOfficeID(const QString& officeId);
    void saveConfigurationData();
    // The shown form.
    TKRConfigurationUserInfoSubView* subView() const;

    bool isTypeA() const { return m_isTypeA; }
    TKRConfigurationUserInfoSubView* japanSubView() const { return m_japanSubView; }
    TKRConfigurationUserInfoSubView* foreignSubView() const { return m_foreignSubView; }

private:
    TKRConfigurationUserInfoSubView* m_japanSubView = nullptr;
    TKRConfigurationUserInfoSubView* m_foreignSubView = nullptr;
    bool m_isTypeA = false;
};
