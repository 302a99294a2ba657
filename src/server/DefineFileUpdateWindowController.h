#pragma once

#include "foundation/WorkerThread.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

// Renews the service's definition files: asks the server which files the
// user's office and language should have in which version, fetches those that
// are older or damaged into a scratch folder, checks each by SHA-256 and,
// only when all arrived intact, copies them into the definition folder. Made
// for one check, then discarded.
class DefineFileUpdateWindowController : public QDialog {
public:
    enum Result { NoStoredIds = -4, NotXml = -3, NotUtf8 = -2, Failed = -1, NothingToUpdate = 0, Updated = 1 };

    // One file to fetch: where from, where it goes, where it waits, its digest.
    struct Download {
        QString url;
        QString target;
        QString temp;
        QString checksum;
    };

    explicit DefineFileUpdateWindowController(QWidget* parent = nullptr);
    ~DefineFileUpdateWindowController() override;

    int checkUpdate();
    // Fetches the list and builds updateList: NoStoredIds to Failed, then
    // NothingToUpdate or Updated when there is something to fetch.
    int checkDefineFileVersion();
    // The worker's body: fetches, checks and installs updateList.
    void startDownload();

    void clickOk();
    void clickConfirm();

    const QList<Download>& updateList() const { return m_updateList; }
    QLabel* guidanceLabel() const { return m_guidanceLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QProgressBar* downloadPI() const { return m_downloadPI; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void windowDidLoad();
    void downloadEnded();
    static void setDefinitionPermissions();

    QLabel* m_guidanceLabel = nullptr;
    QProgressBar* m_downloadPI = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_confirmButton = nullptr;

    QList<Download> m_updateList;
    std::atomic<bool> m_isError{false};
    bool m_started = false;
    foundation::WorkerThread m_worker;
};
