#pragma once

#include "foundation/ProgressTask.h"
#include "platform/NotificationCenter.h"

#include <QDialog>
#include <QString>

#include <any>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// The base of every long job: a modal progress window on the main thread (guidance
// text, progress bar, OK, Cancel and a third button) while one worker thread does
// the job. A task class replaces startThread, runThread and endThread (and as a
// rule setControllTitlrString) and keeps the rest.
//
// Owner's calling order: create, configure, loadWindow() (or let exec() show and so
// load it), exec(), read getOutput(), destroy. exec() answers 0 after OK and 1
// after a confirmed cancel. Destroying the task stops and joins a worker that is
// still running.
class PIController : public QDialog, public foundation::ProgressTask {
public:
    // The job: takes the input parameter, answers the result.
    using Method = std::function<std::any(const std::any& inputParam)>;

    explicit PIController(QWidget* parent = nullptr);
    ~PIController() override;

    // Loads the window on first use: prepares the controls and texts
    // (awakeFromNib), then starts the job (windowDidLoad). Showing the window
    // loads it too.
    void loadWindow();
    bool isWindowLoaded() const { return m_windowLoaded; }

    // The task keeps the target alive for the job; method does the work on it.
    void setObj(std::shared_ptr<void> obj, Method method, std::any inputParam);
    const std::any& getOutput() const { return m_output; }

    void incrementPI(double amount) override;
    void setValuePI(double value) override;

    // Actions of the three buttons.
    virtual void onOKButton();
    virtual void onCancelButton();
    virtual void onOtherButton();
    // The alert the output tasks show when writing a JPEG failed.
    virtual void showErrorAlert();

    // How long a window that closes itself when its job has ended keeps the
    // full bar in sight first, so that a person sees the job end: 300 ms. The
    // test main makes it 0.
    static int finishedBarHoldMs();
    static void setFinishedBarHoldMs(int ms);

protected:
    virtual void awakeFromNib();
    virtual void windowDidLoad();
    virtual void setControllTitlrString();
    virtual void setControllStateEndString();
    virtual void startThread();
    // Worker thread: the job, then performEndThread().
    virtual void runThread(std::any inputParam);
    // Main thread, after the worker stored its result.
    virtual void endThread();

    // Worker: has endThread performed on the main thread and waits for it; the
    // last step of every job.
    void performEndThread();
    // Main thread: fills the bar and runs close once the full bar has been in
    // sight for finishedBarHoldMs(), unless the window goes first.
    void closeAfterFullBar(std::function<void()> close);
    // For tasks whose job renders pages: hands every "IncrementPI" posted while the
    // guard lives to requestIncrementPI.
    platform::ObserverGuard observeIncrementPI();
    // The text of the cancel question.
    virtual QString stopQuestionMessage() const;
    // The text to show for a task text; an unset one becomes "No String..." for good.
    static const QString& shownText(QString& text);

    void showEvent(QShowEvent* event) override;
    // Escape asks the cancel question while Cancel is enabled, and does nothing else.
    void reject() override;

    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_otherButton = nullptr;
    QProgressBar* m_createStatePI = nullptr;
    QLabel* m_guidanceLabel = nullptr;
    QLabel* m_imageIcon = nullptr;
    std::shared_ptr<void> m_obj;
    Method m_method;
    std::any m_inputParam;
    std::any m_output;
    QString m_stateString;
    QString m_stateEndString;
    QString m_windowTitleString;
    QString m_okButtonTitleString;
    QString m_cancelButtonTitleString;
    QString m_otherButtonTitleString;

private:
    void showBarValue();
    // Main thread: what endThread leaves behind, without touching the window.
    void clearRunState();

    bool m_windowLoaded = false;
    bool m_closing = false;
};
