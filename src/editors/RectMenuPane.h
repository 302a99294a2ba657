#pragma once

#include "editors/ValueMenuPane.h"

#include <array>

class MenuTextField;
class QBoxLayout;
class QToolButton;

namespace editors {

// A pane of objects with a frame: X and Y of the rotated top-left corner, the
// unrotated width W and height H, the angle C, and the width/height interlock
// switch. X, Y, W and H are sent as "ChangeObjectRectNotification" with the
// pane's object type and the one changed value named; C as
// "ChangeObjectAngleNotification".
class RectMenuPane : public ValueMenuPane {
    Q_OBJECT
public:
    int objectType() const { return m_objectType; }

    MenuTextField* fieldX() const { return m_x; }
    MenuTextField* fieldY() const { return m_y; }
    MenuTextField* fieldW() const { return m_w; }
    MenuTextField* fieldH() const { return m_h; }
    MenuTextField* fieldC() const { return m_c; }
    QToolButton* interlockButton() const { return m_interLock; }

protected:
    // The five fields, read on the given paths, and the interlock switch.
    RectMenuPane(int objectType, EntryPaths paths, QWidget* parent);

    std::array<MenuTextField*, 5> rectFields() const { return {m_x, m_y, m_w, m_h, m_c}; }
    // Labels and fields in a row, the interlock switch after W.
    void addRectFields(QBoxLayout* layout);
    // X, Y, W, H and C from a converted report.
    void showRect(const QVariantMap& info);
    // {"AppMenuObjType", "AppMenuRectangle", "AppMenuAngle"} of the fields' numbers.
    QVariantMap rectDataInfo() const;
    // The five fields and the interlock switch, whose look follows the window.
    void setRectEditable(bool editable);
    void refreshInterlock() { ValueMenuPane::refreshInterlock(m_interLock); }

    // Whether W and H keep their proportion on Return whatever the switch says.
    virtual bool keepsProportion() const { return false; }

    void sendField(MenuTextField* field) override;
    void beforeEnterSend(MenuTextField* field, const QString& newText) override;

private:
    // Kinds name the one value the canvas applies.
    enum ParamKind { kParamX = 0, kParamY = 2, kParamWidth = 4, kParamHeight = 5 };
    void sendRectData(int kind);
    void sendAngleData();

    int m_objectType;
    MenuTextField* m_x = nullptr;
    MenuTextField* m_y = nullptr;
    MenuTextField* m_w = nullptr;
    MenuTextField* m_h = nullptr;
    MenuTextField* m_c = nullptr;
    QToolButton* m_interLock = nullptr;
};

} // namespace editors
