#pragma once

#include "canvas/CanvasDialogs.h"
#include "foundation/ui/NSTextInputSelectTextField.h"

#include <QTimer>

#include <deque>
#include <optional>

#include <gtest/gtest.h>

namespace enterwindow {

// Answers the entry dialogs in turn: a text is typed and OK pressed (the
// dialog's own checks still apply), nullopt cancels.
class ScriptedNames {
public:
    explicit ScriptedNames(std::deque<std::optional<QString>> answers)
        : m_answers(std::move(answers))
    {
        m_scripted.emplace([this](int type, QWidget* parent) {
            auto dialog = GeneralEnterWindow::initWithType(type, parent);
            GeneralEnterWindow* shown = dialog.get();
            types << type;
            QTimer::singleShot(0, shown, [this, shown] { answer(shown); });
            return dialog;
        });
    }
    ScriptedNames(const ScriptedNames&) = delete;
    ScriptedNames& operator=(const ScriptedNames&) = delete;

    QList<int> types;
    bool used() const { return m_answers.empty(); }

private:
    void answer(GeneralEnterWindow* shown)
    {
        if (m_answers.empty()) {
            ADD_FAILURE() << "an entry dialog nobody expected";
            shown->reject();
            return;
        }
        const std::optional<QString> text = m_answers.front();
        m_answers.pop_front();
        if (!text) {
            shown->reject();
            return;
        }
        shown->valueText()->setText(*text);
        shown->onOKButton();
        // A refused text keeps the dialog open: the next answer is typed.
        if (shown->isVisible())
            QTimer::singleShot(0, shown, [this, shown] { answer(shown); });
    }

    std::deque<std::optional<QString>> m_answers;
    std::optional<canvas::EnterWindowHook::Scoped> m_scripted;
};

} // namespace enterwindow
