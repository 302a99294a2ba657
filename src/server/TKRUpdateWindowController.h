#pragma once

#include "platform/HttpSession.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// The application's update from the service's server: reads the update list,
// offers a newer version in a modal window, downloads its archive (progress,
// stop), checks its SHA-256, unpacks it and hands the installer's folder to
// the desktop. Made for one check, then discarded.
class TKRUpdateWindowController : public QDialog {
public:
    // Results of checkUpdate and checkApplicationVersion.
    enum Result {
        ChecksumFailed = -7,
        NoUrlOrBadArchive = -6,
        NoPreferences = -5,
        NoCheck = -4,
        NotXml = -3,
        NotUtf8 = -2,
        NotFetched = -1,
        NoUpdate = 0,
        Newer = 1,
        InstallerOpened = 2,
        NotInstalled = 3,
    };

    explicit TKRUpdateWindowController(QWidget* parent = nullptr);
    ~TKRUpdateWindowController() override;

    int checkUpdate();
    // Fetches and reads the update list; Newer sets downloadPath and checksum.
    int checkApplicationVersion();
    void urlLinkIdXmlUpdate();

    // The window's actions.
    void clickUpdate();
    void clickCancel();
    void clickClose();
    void clickConfirm();

    // Where the archive is kept and unpacked: the user root's "update" folder.
    static QString updateFolderPath();

    QString downloadPath() const { return m_downloadPath; }
    QString checksum() const { return m_checksum; }
    QLabel* guidanceLabel() const { return m_guidanceLabel; }
    QProgressBar* downloadPI() const { return m_downloadPI; }
    QPushButton* updateButton() const { return m_updateButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void windowDidLoad();
    void startDownload();
    void didReceiveResponse(const platform::HttpResponse& response);
    void didReceiveData(qint64 received);
    void didComplete(const platform::HttpResult& result, const platform::HttpResponse& response);
    void failDownload(int status);
    void stopTransfer();
    int install();

    QLabel* m_guidanceLabel = nullptr;
    QProgressBar* m_downloadPI = nullptr;
    QPushButton* m_updateButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;

    bool m_isDownload = false;
    bool m_isAutoInstall = false;
    bool m_isCancel = false;
    bool m_isError = false;
    bool m_isStop = false;
    QString m_downloadPath;
    QString m_checksum;
    QString m_downloadSavePath;
    qint64 m_downloadAllSize = -1;
    qint64 m_downloadSize = 0;
    std::shared_ptr<platform::HttpDownload> m_download;
    // A completion that came while the stop question was up.
    struct Completion {
        platform::HttpResult result;
        platform::HttpResponse response;
    };
    std::optional<Completion> m_heldCompletion;
};
