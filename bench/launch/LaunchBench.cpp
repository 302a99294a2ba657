// The wait before the user can start: from the process's start to the start
// window shown, offscreen, measured from outside by starting this program
// again as a child that runs the application's launch and ends the moment the
// start window shows. Two homes:
//   - first launch: an empty home each time (the office choice is answered
//     with the first office, the identity dialog closed), so the installed
//     tree is copied and the layout-box templates are read from the
//     definition files;
//   - warm home: the same home again after one first launch, with the
//     template cache present.
// The child prints when each window of the launch first showed (milliseconds
// since its main began), so the report can say where the time goes. Every
// address but the loopback goes through a proxy that refuses at once, so the
// update check fails without waiting on a network.

#include "app/windows/AppKeys.h"
#include "app/ApplicationServices.h"
#include "app/windows/TKRApplication.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/ui/QtUiServices.h"
#include "platform/ApplicationIdentity.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <typeinfo>

namespace {

constexpr int kRuns = 7;
const char* const kChildFlag = "--launch-child";
// The child quits properly at the start window, leaving the template cache behind.
const char* const kQuitFlag = "--quit";

// Prints when each kind of window first shows; ends the process at the start window.
class LaunchMarks : public QObject {
public:
    LaunchMarks(const QElapsedTimer& sinceMain, bool quitAtStart) : m_sinceMain(sinceMain), m_quitAtStart(quitAtStart)
    {
    }

    void mark(const QString& what)
    {
        std::printf("mark %s %lld\n", qPrintable(what), static_cast<long long>(m_sinceMain.elapsed()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        const QString name = widget->windowType() == Qt::SplashScreen ? QStringLiteral("SplashScreen")
                                                                             : QString::fromLatin1(typeid(*widget).name());
        if (m_seen.contains(name))
            return false;
        m_seen.append(name);
        mark(name);
        if (name.contains(QLatin1String("TKRInitialDocOpenWindowController"))) {
            std::fflush(stdout);
            if (!m_quitAtStart)
                std::_Exit(0);
            auto* dialog = qobject_cast<QDialog*>(widget);
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            QTimer::singleShot(100, qApp, [] { static_cast<TKRApplication*>(qApp)->terminate(); });
        }
        return false;
    }

private:
    const QElapsedTimer& m_sinceMain;
    bool m_quitAtStart;
    QStringList m_seen;
};

int runChild(int argc, char** argv, bool quitAtStart)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    TKRApplication application(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);
    LaunchMarks marks(sinceMain, quitAtStart);
    application.installEventFilter(&marks);
    marks.mark(QStringLiteral("application"));

    // The first launch's questions: the first office; every other question closed.
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QString name = QString::fromLatin1(typeid(*dialog).name());
        // Tasks run on; the start window is where the measure ends.
        if (name.contains(QLatin1String("PIController")) || name.contains(QLatin1String("CreateNewBook")))
            return;
        auto* offices = dialog->findChild<QComboBox*>();
        auto* ok = dialog->findChild<QPushButton*>();
        if (offices && ok && offices->count() > 1 && !name.contains(QLatin1String("TKRInitialDocOpenWindowController"))) {
            offices->setCurrentIndex(1);
            emit offices->activated(1);
            ok->click();
        } else {
            dialog->reject();
        }
    });
    answers.start(5);

    foundation::QtUiServices uiServices;
    platform::UiServices::install(&uiServices);
    TKRAppllicationDelegate delegate;
    application.setDelegate(&delegate);
    std::optional<app::ApplicationServices> services(std::in_place, delegate);
    marks.mark(QStringLiteral("services"));
    application.run({}, {});
    services.reset();
    application.setDelegate(nullptr);
    platform::UiServices::install(nullptr);
    if (quitAtStart)
        return 0;
    std::printf("ended without the start window\n");
    return 1;
}

struct Run {
    qint64 totalMs = 0;
    QMap<QString, qint64> marks;
};

std::optional<Run> runOnce(const QString& program, const QString& home, bool quitAtStart = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY"})
        environment.insert(QString::fromLatin1(proxy), QStringLiteral("http://127.0.0.1:9"));
    environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    if (!environment.contains(QStringLiteral("VZ_INSTALLED_ROOT")))
        environment.insert(QStringLiteral("VZ_INSTALLED_ROOT"), QStringLiteral(VZ_BUILD_INSTALLED_ROOT));
    for (const char* folder : {"/home", "/data", "/config", "/cache", "/runtime"})
        QDir().mkpath(home + QLatin1String(folder));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    QStringList arguments{QString::fromLatin1(kChildFlag)};
    if (quitAtStart)
        arguments.append(QString::fromLatin1(kQuitFlag));
    child.start(program, arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        std::fprintf(stderr, "the child did not reach the start window:\n%s\n", child.readAllStandardOutput().data());
        return std::nullopt;
    }
    Run run;
    run.totalMs = clock.elapsed();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == "mark")
            run.marks.insert(QString::fromLatin1(fields[1]), fields[2].toLongLong());
    }
    return run;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void report(const char* title, const QList<Run>& runs)
{
    QList<qint64> totals;
    QMap<QString, QList<qint64>> marks;
    for (const Run& run : runs) {
        totals.append(run.totalMs);
        for (auto it = run.marks.cbegin(); it != run.marks.cend(); ++it)
            marks[it.key()].append(it.value());
    }
    std::printf("%s: process start to start window, median of %lld runs: %lld ms\n", title,
                static_cast<long long>(runs.size()), static_cast<long long>(median(totals)));
    QList<std::pair<qint64, QString>> ordered;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        ordered.append({median(it.value()), it.key()});
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [ms, name] : ordered)
        std::printf("  %-40s shown at %6lld ms after main\n", qPrintable(name), static_cast<long long>(ms));
}

} // namespace

int main(int argc, char** argv)
{
    bool child = false;
    bool quitAtStart = false;
    for (int i = 1; i < argc; ++i) {
        child = child || qstrcmp(argv[i], kChildFlag) == 0;
        quitAtStart = quitAtStart || qstrcmp(argv[i], kQuitFlag) == 0;
    }
    if (child)
        return runChild(argc, argv, quitAtStart);

    QCoreApplication application(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();

    QList<Run> first;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir home;
        const std::optional<Run> run = runOnce(program, home.path());
        if (!run)
            return 1;
        first.append(*run);
    }
    QTemporaryDir warmHome;
    if (!runOnce(program, warmHome.path(), true))
        return 1;
    QDirIterator cache(warmHome.path(), {appkeys::kBoxDataXml}, QDir::Files, QDirIterator::Subdirectories);
    if (!cache.hasNext()) {
        std::fprintf(stderr, "the first run's quit left no template cache\n");
        return 1;
    }
    QList<Run> warm;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<Run> run = runOnce(program, warmHome.path());
        if (!run)
            return 1;
        warm.append(*run);
    }
    report("first launch", first);
    report("warm home", warm);
    return 0;
}
