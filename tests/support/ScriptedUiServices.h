#pragma once

#include "platform/UiServices.h"

#include <QList>
#include <deque>
#include <mutex>
#include <variant>

// Answers questions from a queue of scripted answers; a question with no
// scripted answer of its kind fails the running test and is cancelled, and so
// does a test that ends with answers nobody asked for (the shared test main).
class ScriptedUiServices : public platform::UiServices {
public:
    void expectAlert(int button, bool checkBoxState = false);
    void expectOpenPanel(const QStringList& paths);
    void expectSavePanel(const QString& path);

    platform::AlertAnswer alert(const platform::AlertRequest& request) override;
    QStringList openPanel(const platform::OpenPanelRequest& request) override;
    QString savePanel(const platform::SavePanelRequest& request) override;

    // What was asked, oldest first.
    QList<platform::AlertRequest> alerts() const;
    bool allAnswersUsed() const;
    // The kinds of the answers still waiting ("alert 1, save panel"), for a failure message.
    QString unusedAnswers() const;
    void reset();

private:
    using Answer = std::variant<platform::AlertAnswer, QStringList, QString>;
    mutable std::mutex m_mutex;
    std::deque<Answer> m_answers;
    QList<platform::AlertRequest> m_alerts;
};

// The instance the shared test main installed.
ScriptedUiServices& scriptedUi();
