#pragma once

#include "foundation/ui/PIController.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class ProofBook;

// One proof-book upload in a modal progress window: the size step, then the
// link step of the chosen type, on the task's one worker. A failure is shown
// once, at the end, on the main thread; the flow then reads getOutput() (a
// bool), isCancel() and the two texts the run learnt.
class ProofBookAPIPIController : public PIController {
public:
    enum LinkType { NewLinkage = 0, NextLinkage = 1, PageLinkage = 2 };

    explicit ProofBookAPIPIController(QWidget* parent = nullptr);
    ~ProofBookAPIPIController() override;

    // The book to upload; it must outlive the task.
    void setProofBook(ProofBook* book) { m_book = book; }
    // Percent-encoded already.
    void setClientName(const QString& clientName) { m_clientName = clientName; }
    void setBookQueueID(qint64 bookQueueID, bool isCheckEditFlag, const QVariantMap& oldLinkOptionData);
    void setIndexList(const QList<qint64>& indexList, qint64 bookQueueID, bool isCheckEditFlag);
    void setLinkType(int linkType) { m_linkType = linkType; }

    // Null when the run did not get that far.
    const QString& linkURLOwner() const { return m_linkURLOwner; }
    const QString& bookqueueKey() const { return m_bookQueueKey; }
    const QString& errorMessage() const { return m_errMsg; }

    // The steps, on the worker; each answers the output (a bool).
    std::any updateBookQueueDataNew(const std::any& inputParam);
    std::any updateBookQueueDataNext(const std::any& inputParam);
    std::any updateBookQueueDataPage(const std::any& inputParam);

protected:
    QString stopQuestionMessage() const override;
    void awakeFromNib() override;
    void setControllTitlrString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

private:
    bool runLinkStep(int linkType);
    void settleRunState();

    ProofBook* m_book = nullptr;
    QString m_clientName;
    qint64 m_bookQueueID = -1;
    bool m_isCheckEditFlag = false;
    QVariantMap m_oldLinkOptionData;
    QList<qint64> m_indexList;
    QString m_linkURLOwner;
    QString m_bookQueueKey;
    QString m_errMsg;
    int m_linkType = NewLinkage;

    platform::ObserverGuard m_incrementObserver;
    platform::ObserverGuard m_stateObserver;
    bool m_destroying = false;
};
