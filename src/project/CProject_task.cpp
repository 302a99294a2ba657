/*
 * Relays stop, cancel and progress requests to the attached progress task; with no task, both
 * queries return false and progress is dropped.
 */
#include "project/CProject.h"

#include "foundation/ProgressTask.h"

bool CProject::PollStop() const
{
    return m_progressTask && m_progressTask->waitWhilePaused() == foundation::ProgressTask::kThreadStop;
}

bool CProject::IsCancel() const
{
    return m_progressTask && m_progressTask->isCancel();
}

void CProject::SetProgress(double percent) const
{
    if (m_progressTask)
        m_progressTask->requestSetValuePI(percent);
}
