#pragma once

#include "foundation/ui/PIController.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TKRPageObject;

// Writes pages of the book as JPEG files while its progress window is shown
// modally: one page into a file, listed pages or all pages into a folder, or
// the order's pages at full size into a new order folder.
//
// Each page is rendered into a hidden file beside its target; only when every
// page of the job rendered are the targets replaced, each by a synced rename
// on its own volume. A cancel or a failed page deletes what was staged and
// touches no target; a replace that fails keeps that target and the ones
// after it as they were, shows the export error and answers false.
//
// Owner: create, one of the set* calls, setOutputSize (and for the order
// setIsOrder, setIsLoginWeb), exec(), then output() and wasCancelled().
class ExpotJpegPIController : public PIController {
public:
    using PageList = QList<std::shared_ptr<TKRPageObject>>;
    enum OutputType { ListedPagesToFolder = 0, AllPagesToFolder = 1, OnePageToFile = 2 };

    // The LINK page of the service's order page for JPEG orders.
    static inline const QString kOrderPageParam = QStringLiteral("0006");

    explicit ExpotJpegPIController(QWidget* parent = nullptr);
    ~ExpotJpegPIController() override;

    void setPath(const QString& path, const std::shared_ptr<TKRPageObject>& page);
    void setDir(const QString& dir, const QList<qint64>& indexList, const PageList& pageArray);
    void setDir(const QString& dir, const PageList& pageArray);
    void setOutputType(int type) { m_outputType = type; }
    void setOutputSize(int size) { m_outputSize = size; }
    void setIsOrder(bool isOrder) { m_isOrder = isOrder; }
    void setIsLoginWeb(bool isLoginWeb) { m_isLoginWeb = isLoginWeb; }
    // How many pages are drawn at once: 0 (the default) one per core, as
    // memory allows.
    void setPageWorkers(int workers) { m_pageWorkers = workers; }
    int outputType() const { return m_outputType; }
    int outputSize() const { return m_outputSize; }
    bool isOrder() const { return m_isOrder; }
    bool isLoginWeb() const { return m_isLoginWeb; }
    const QString& path() const { return m_strPath; }
    const QString& dir() const { return m_strDir; }

    // A one-page target with ".jpg" added when it has no extension.
    static QString onePageTarget(const QString& path);

    // Worker: the job for the output type; true when every target holds its page.
    bool runJob();
    bool output() const;
    bool wasCancelled() const { return m_wasCancelled; }
    void onOtherButton() override;

protected:
    void setControllTitlrString() override;
    void setControllStateEndString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

    // A pool worker: one page into its staging file, several pages at once;
    // the seam tests disturb.
    virtual bool renderPage(TKRPageObject& page, const QString& stagingPath, double budget);
    // Worker: the staged file synced and renamed over the target.
    virtual bool replaceTarget(const QString& stagingPath, const QString& target);

private:
    struct Job {
        QString target;
        std::shared_ptr<TKRPageObject> page;
    };
    std::optional<QList<Job>> jobs() const;
    // Shows the export error on the main thread and waits for it.
    void showErrorAlertAndWait();

    QString m_strPath;
    QString m_strDir;
    std::shared_ptr<TKRPageObject> m_pageObject;
    std::optional<QList<qint64>> m_indexList;
    PageList m_pageObjectArray;
    int m_outputType = OnePageToFile;
    int m_outputSize = 0;
    bool m_isLoginWeb = false;
    bool m_isOrder = false;
    int m_pageWorkers = 0;
    bool m_wasCancelled = false;
    platform::ObserverGuard m_incrementObserver;
};
