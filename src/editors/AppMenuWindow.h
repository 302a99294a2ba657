#pragma once

#include "canvas/CanvasEditorsServices.h"
#include "editors/AppMenuConversions.h"
#include "platform/NotificationCenter.h"

#include <QSizeF>
#include <QWidget>

#include <optional>
#include <vector>

class QMenuBar;
class QStackedWidget;

namespace editors {
class MenuPane;
}

// The floating property window: one frameless strip across the top of the
// primary screen, the main menu on top and below it one pane per object kind
// and drawing tool. It follows the tool notifications and the active canvas's
// selection report, turns the report into the ruler unit for the pane and
// offers the panes the conversions back. It never calls the canvas: a pane's
// change leaves as a notification and comes back as a new report.
class AppMenuWindow : public QWidget, public CanvasEditorsServices {
    Q_OBJECT
public:
    // The one window of the run, created and installed as the canvas's editor
    // services on the first call.
    static AppMenuWindow* sharedInstance();

    explicit AppMenuWindow(QWidget* parent = nullptr);
    ~AppMenuWindow() override;

    // The row the main menu lives in.
    QMenuBar* mainMenuBar() const { return m_mainMenuBar; }
    QStackedWidget* tabMenuView() const { return m_tabMenuView; }
    editors::MenuPane* pane(int tab) const;
    int selectedTab() const;

    bool isSelectMode() const { return m_isSelectMode; }
    int drawType() const { return m_drawType; }
    double getDPI() const { return m_page.dpi; }
    QSizeF getWhiteBaseSize() const { return m_page.whiteBaseSize; }
    bool isInterLock() const { return m_isInterLock; }
    // Stored at once, so the switch survives the run.
    void setInterLock(bool on);

    // CanvasEditorsServices
    QVariantMap getDataInfo() const override;
    void setSaveEffect(const ImageEffect& effect) override;
    int runImageEffectWindow(ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn) override;
    QString Tooltips(const QVariantMap& attributes) const override;

    // The panes' conversions, in the ruler unit of the moment and on the page
    // of the last report.
    std::optional<QString> convertSettingUnitForInputUnitString(const QString& text, bool isHorizon,
                                                                bool allowingNegative) const;
    std::optional<QString> convertDefaultUnitForUserinputC(const QString& text) const;
    std::optional<QString> convertDefaultUnitForUserinputM(const QString& text) const;
    double returnPossibleSizeW(double value, int unitType) const;
    double returnPossibleSizeH(double value, int unitType) const;
    QPointF getMicroMeterOrigin(double x, double y) const;
    QSizeF getMicroMeterSize(double width, double height) const;

    // Puts the window across the primary screen's available area, top at its top.
    void placeOnScreen();
    // Hides the window while the application is inactive, shows it again after.
    void applicationStateChanged(Qt::ApplicationState state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void observe(const QString& name, void (AppMenuWindow::*handler)(const platform::Notification&));
    void selectTab(int tab);
    editors::MenuPane* selectedPane() const;
    void enterDrawingMode(int tab);

    void handleSelect(const platform::Notification&);
    void handleShape(const platform::Notification&);
    void handleText(const platform::Notification&);
    void handleBackColor(const platform::Notification&);
    void handleLupe(const platform::Notification&);
    void handleRectangle(const platform::Notification&);
    void handleEllipse(const platform::Notification&);
    void handleLine(const platform::Notification&);
    void handleShapeKind(int drawType);
    void handleChangeSelectedObj(const platform::Notification& notification);

    QMenuBar* m_mainMenuBar = nullptr;
    QStackedWidget* m_tabMenuView = nullptr;
    bool m_isSelectMode = true;
    int m_drawType = 0;
    editors::PageMetrics m_page;
    bool m_isInterLock = false;
    bool m_hiddenWhileInactive = false;
    std::vector<platform::ObserverGuard> m_observers;
};
