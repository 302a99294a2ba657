#pragma once

#include "foundation/ui/PIController.h"

#include <QVariantMap>

#include <atomic>
#include <functional>
#include <optional>

// One proof-server request behind a small modal window with Cancel: the request
// runs on the task's worker while the main thread keeps serving the windows,
// and Cancel ends it at once, without the stop question of the long tasks.
class ProofRequestPIController : public PIController {
public:
    // The request: fills errNum and stops when cancel is raised.
    using Request = std::function<std::optional<QVariantMap>(qint64* errNum, const std::atomic<bool>* cancel)>;

    explicit ProofRequestPIController(Request request, QWidget* parent = nullptr);
    ~ProofRequestPIController() override;

    // Runs the request in its window; false when the user cancelled it.
    static bool run(const Request& request, std::optional<QVariantMap>& reply, qint64& errNum);

    const std::optional<QVariantMap>& reply() const { return m_reply; }
    qint64 errNum() const { return m_errNum; }
    // The user pressed Cancel.
    bool wasCancelled() const { return m_userCancelled; }

    void onCancelButton() override;

protected:
    void awakeFromNib() override;
    void setControllTitlrString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;
    // Escape and the close box cancel like the button.
    void reject() override;

private:
    Request m_request;
    std::optional<QVariantMap> m_reply;
    qint64 m_errNum = 0;
    bool m_userCancelled = false;
};
