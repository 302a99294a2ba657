/*
 * Plays the user for alerts and file panels from a single queue that the three kinds of question
 * share, so answers must be scripted in the order the questions come. A question takes the front
 * entry if it is of its own kind; otherwise it fails the test and leaves the queue as it was.
 * Every method holds the mutex, so questions may come from a worker.
 */
#include "ScriptedUiServices.h"

#include <QStringList>

#include <gtest/gtest.h>

void ScriptedUiServices::expectAlert(int button, bool checkBoxState)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(platform::AlertAnswer{button, checkBoxState});
}

void ScriptedUiServices::expectOpenPanel(const QStringList& paths)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(paths);
}

void ScriptedUiServices::expectSavePanel(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(path);
}

platform::AlertAnswer ScriptedUiServices::alert(const platform::AlertRequest& request)
{
    std::lock_guard lock(m_mutex);
    // Kept before the check, so alerts() lists unscripted alerts too.
    m_alerts.append(request);
    // Only the front counts: with a save panel queued before an alert, the alert is refused.
    if (m_answers.empty() || !std::holds_alternative<platform::AlertAnswer>(m_answers.front())) {
        ADD_FAILURE() << "unscripted alert: " << request.title.toStdString() << " / "
                      << request.message.toStdString();
        // Picks the last button, index 2 of three, and leaves the check box as the request had it.
        return platform::AlertAnswer{int(request.buttons.size()) - 1, request.checkBoxState};
    }
    // Copied out first, as pop_front destroys the entry.
    auto answer = std::get<platform::AlertAnswer>(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QStringList ScriptedUiServices::openPanel(const platform::OpenPanelRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (m_answers.empty() || !std::holds_alternative<QStringList>(m_answers.front())) {
        ADD_FAILURE() << "unscripted open panel: " << request.title.toStdString();
        return {};
    }
    auto answer = std::get<QStringList>(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QString ScriptedUiServices::savePanel(const platform::SavePanelRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (m_answers.empty() || !std::holds_alternative<QString>(m_answers.front())) {
        ADD_FAILURE() << "unscripted save panel: " << request.title.toStdString();
        return {};
    }
    auto answer = std::get<QString>(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QList<platform::AlertRequest> ScriptedUiServices::alerts() const
{
    std::lock_guard lock(m_mutex);
    return m_alerts;
}

bool ScriptedUiServices::allAnswersUsed() const
{
    std::lock_guard lock(m_mutex);
    return m_answers.empty();
}

QString ScriptedUiServices::unusedAnswers() const
{
    std::lock_guard lock(m_mutex);
    QStringList kinds;
    for (const Answer& answer : m_answers) {
        if (const auto* alert = std::get_if<platform::AlertAnswer>(&answer))
            kinds << QStringLiteral("alert %1").arg(alert->button);
        else if (std::holds_alternative<QStringList>(answer))
            kinds << QStringLiteral("open panel");
        else
            kinds << QStringLiteral("save panel");
    }
    return kinds.join(QStringLiteral(", "));
}

void ScriptedUiServices::reset()
{
    // Forgets the recorded alerts along with the answers, so that one test's questions do not show
    // up in the next.
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_alerts.clear();
}
