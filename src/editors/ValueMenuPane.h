#pragma once

#include "editors/MenuPane.h"
#include "foundation/ColorRGB.h"
#include "platform/NotificationCenter.h"

#include <QString>

#include <optional>
#include <vector>

class ColorSelectButton;
class MenuTextField;
class MouseOverButton;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QLabel;
class QToolButton;

namespace editors {

// Which entries a field takes on its two paths, Return and any other end of
// editing.
enum class EntryPaths {
    // Return: relative or absolute, sent even when unchanged; other ends:
    // absolute, sent only when changed.
    Shared,
    // Every end of editing is a Return.
    ReturnOnBoth,
    // Both paths: absolute only, sent only when changed.
    ChangesOnly,
};

// How a value field reads what is typed into it.
struct FieldReading {
    enum Kind { Length, Angle, Magnification };
    Kind kind = Length;
    // Lengths: the page side a percentage is based on.
    bool isHorizon = true;
    // Lengths: a minus sign is accepted in an absolute entry.
    bool allowingNegative = true;
    EntryPaths paths = EntryPaths::Shared;
};

// The notification names of one colour button: preview, reset and choice.
struct ColorNames {
    QString temp;
    QString reset; // empty: nothing is posted when the dialog ends
    QString select;
};

// The mechanics every value pane of the property window shares: fields that
// keep their last shown text, absolute and relative ("=+", "=-") input read
// through the window's conversions, Return and the other ends of editing, the
// fall-back on invalid input, the grouped look and the colour button's
// preview/reset/choice sequence around the colour dialog.
class ValueMenuPane : public MenuPane {
    Q_OBJECT
public:
    explicit ValueMenuPane(QWidget* parent = nullptr);
    ~ValueMenuPane() override;

    // Return in the field: relative input allowed, the pane's hook runs first.
    void handleEnter(MenuTextField* field);
    // Any other end of editing: an absolute entry, taken only when it differs
    // from the last shown text.
    void editEnd(MenuTextField* field);

    // The text the field showed last (the base of relative input); null
    // before anything was shown.
    QString lastText(const MenuTextField* field) const;

protected:
    // A labelled field with its digit limit and reading; the caller places both.
    MenuTextField* addField(int limit, const FieldReading& reading);
    // The field's caption (a localised text key) and the field, in the row.
    QLabel* addLabelledField(QBoxLayout* layout, const char* key, MenuTextField* field);
    // Shows a text and remembers it as the last shown one.
    void showText(MenuTextField* field, const QString& text);
    // The field's leading number.
    static double valueOf(const MenuTextField* field);
    // Empties the fields; the last shown texts stay.
    void clearFields();
    void setFieldsEnabled(bool enabled);
    // Grouped fields are disabled and take the window's colour; others the
    // text background.
    void setGroupedLook(bool grouped);
    static void setGroupedLook(const std::vector<MenuTextField*>& fields, bool grouped);
    // The window's colour behind a field that shows nothing to edit.
    static void setWindowBackground(MenuTextField* field, bool window);
    const std::vector<MenuTextField*>& fields() const { return m_order; }

    // The steps of showing a report around the pane's own values: first the
    // buttons and fields made usable (shape-kind buttons hidden in select
    // mode), last the colour, the lock and the grouped look.
    void beginReport();
    void endReport(const QVariantMap& info, ColorSelectButton* color);

    // Sends the field's value to the canvas.
    virtual void sendField(MenuTextField* field) = 0;
    // An absolute entry of the field in its display format; nullopt when the
    // text is none. Lengths go through the window's conversion by default.
    virtual std::optional<QString> readAbsolute(const MenuTextField* field, const FieldReading& reading,
                                                const QString& text) const;
    // Runs on the Return path before the new text is stored and sent.
    virtual void beforeEnterSend(MenuTextField* field, const QString& newText)
    {
        Q_UNUSED(field);
        Q_UNUSED(newText);
    }

    // Fills a list from a section of the system settings: "<section>CNT"
    // entries named "<section>0" …, the item at "<section>DEFAULT" selected.
    // A count beyond the entries present lists only those present.
    static void fillFromSystemSettings(QComboBox* box, const QString& section);

    // The shape colour button, kept in step with every pane by the three
    // shape-colour notifications.
    ColorSelectButton* makeShapeColorButton();
    // The colour dialog sequence for the button.
    void runColorSequence(ColorSelectButton* button, const ColorNames& names);
    // Posts with the sender as object-less sender.
    static void postFrom(const QString& name, const void* sender, const QVariant& object = {});

    // A shape-kind button with a drawn picture: 0 rectangle, 1 ellipse, 2 line.
    QToolButton* makeShapeKindButton(int kind, const QString& toolTipKey);
    // The image effect button: posts the request for the effect window.
    MouseOverButton* makeEffectButton();
    // The width/height interlock switch, flipping the window's setting.
    QToolButton* makeInterlockButton();
    // Shows the window's interlock setting on the button.
    void refreshInterlock(QToolButton* button) const;
    // Return in a width or height field: the other side is scaled by the same
    // factor, shown and sent first. Nothing happens without a usable last shown
    // value of either.
    void keepProportion(MenuTextField* field, const QString& newText, MenuTextField* width, MenuTextField* height);

private:
    struct Field {
        MenuTextField* edit = nullptr;
        QString last;
        FieldReading reading;
    };
    Field* fieldOf(const MenuTextField* edit);
    const Field* fieldOf(const MenuTextField* edit) const;
    std::optional<QString> readRelative(const Field& field, const QString& text) const;
    // The entry taken only when it is absolute and differs from the last shown text.
    void takeChange(Field& field);
    void fallBack(Field& field);

    std::vector<Field> m_fields;
    std::vector<MenuTextField*> m_order;
    std::vector<platform::ObserverGuard> m_observers;
};

// The shape colour names the rectangle, ellipse and line panes use.
ColorNames shapeColorNames();

} // namespace editors
