#pragma once

#include <QApplication>
#include <QStringList>

#include <functional>

class TKRAppllicationDelegate;

// The application object. It runs the delegate's launch inside the event loop,
// ends the run through the delegate's quit sequence (a quit request from the
// system or the window manager included), tells the delegate of activation
// changes, and keeps arrow-key releases with Ctrl inside the page window they
// happen in.
class TKRApplication : public QApplication {
    Q_OBJECT
public:
    TKRApplication(int& argc, char** argv);
    ~TKRApplication() override;

    void setDelegate(TKRAppllicationDelegate* delegate);

    // The whole run: the launch with the files given (opened as if handed over),
    // the event loop, then the delegate's end of the quit. whenLaunched runs once
    // the launch has finished and the run goes on. The exit status.
    int run(const QStringList& files, std::function<void()> whenLaunched = {});

    // The normal termination: the delegate may refuse (a save prompt
    // cancelled); otherwise the run ends. Whether it ends.
    bool terminate();
    bool isEnding() const { return m_ending; }

protected:
    bool event(QEvent* event) override;

private:
    void launch(const QStringList& files, const std::function<void()>& whenLaunched);

    TKRAppllicationDelegate* m_delegate = nullptr;
    bool m_ending = false;
};
