#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QPushButton;
class QToolBar;
class TKRConfigurationActionInfoSubView;
class TKRConfigurationData;
class TKRConfigurationOfficeInfoSubView;
class TKRConfigurationRulerInfoSubView;
class TKRConfigurationShowInfoSubView;
class TKRConfigurationSubView;
class TKRConfigurationUserInfoView;
class TKRSystemValues;

// The preferences window: five panes chosen from a toolbar (office, user
// information, ruler and guides, behaviour, display), OK and Cancel. It runs
// modally; OK stores every pane, each posting its notifications also when
// nothing changed, and ends with 1; Cancel, Escape and the close box store
// nothing and end with 0. One controller per showing: the panes read the
// stored settings when it is made.
class TKRConfigurationController : public QDialog {
public:
    // Over the shared settings store and text table.
    explicit TKRConfigurationController(QWidget* parent = nullptr);
    TKRConfigurationController(TKRConfigurationData& store, const TKRSystemValues& values, QWidget* parent = nullptr);
    ~TKRConfigurationController() override;

    // The five toolbar identifiers, in toolbar order.
    static QStringList toolbarDefaultItemIdentifiers();

    // The pane shown first; "officeInfoToolbarItem" unless set before exec().
    void setDefaultTabWithIdentifier(const QString& identifier);
    const QString& defaultTab() const { return m_defaultTab; }
    // A toolbar item's action: shows its pane.
    void showTab(QAction* item);
    // Shows the pane (the user pane told the office chosen in the office
    // pane first) and sizes the window for it; an unknown identifier does nothing.
    void showTabWithIdentifier(const QString& identifier);
    // Sizes the window for the pane: its sub view's width, its height plus
    // 139, 40 less for the user pane unless the chosen office works with the
    // proof server; the top edge stays.
    void setLayout(const QString& identifier);
    using QDialog::setLayout;

    void pushOkButton();
    void pushCancelButton();
    // -1 while open, 1 after OK, 0 otherwise.
    int retCode() const { return m_retCode; }

    // Shows the default pane, centres the window and runs it; answers retCode.
    int exec() override;
    void done(int code) override;

    // The identifier of the pane shown; empty before the first.
    const QString& currentIdentifier() const { return m_currentIdentifier; }
    // The toolbar item of an identifier; none for any other text.
    QAction* toolbarItem(const QString& identifier) const;
    QToolBar* toolbar() const { return m_toolbar; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    TKRConfigurationOfficeInfoSubView* officeInfoView() const { return m_officeInfoView; }
    TKRConfigurationUserInfoView* userInfoView() const { return m_userInfoView; }
    TKRConfigurationRulerInfoSubView* rulerInfoView() const { return m_rulerInfoView; }
    TKRConfigurationActionInfoSubView* actionInfoView() const { return m_actionInfoView; }
    TKRConfigurationShowInfoSubView* showInfoView() const { return m_showInfoView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void windowDidLoad();
    // A toolbar item for one of the five identifiers; none for any other.
    QAction* toolbarItemForItemIdentifier(const QString& identifier);
    // The widget the pane area shows for an identifier, and the sub view that
    // gives its size; none for an unknown identifier.
    QWidget* paneView(const QString& identifier) const;
    QWidget* subView(const QString& identifier) const;

    TKRConfigurationData& m_store;
    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_toolbarItems = nullptr;
    QWidget* m_preferencesTab = nullptr;
    TKRConfigurationOfficeInfoSubView* m_officeInfoView = nullptr;
    TKRConfigurationUserInfoView* m_userInfoView = nullptr;
    TKRConfigurationRulerInfoSubView* m_rulerInfoView = nullptr;
    TKRConfigurationActionInfoSubView* m_actionInfoView = nullptr;
    TKRConfigurationShowInfoSubView* m_showInfoView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_defaultTab;
    QString m_currentIdentifier;
    int m_retCode = -1;
};
