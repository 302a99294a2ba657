#pragma once

#include "model/book/ui/SelfClosingPIController.h"
#include "settings/DefinitionXml.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class TKROrgPageThumbnailView;

// Puts the photos of a collaboration on the pages of the organizer's page
// strip, as the office's allocation file says: for each page the first entry
// for its name and the book type names the collaboration folders whose photos
// fill it, in front of what the page holds; each photo goes to one page at
// most. A progress task that cannot be cancelled; its worker reads the file
// and makes the photo items, and hands every change of the strip to the main
// thread and waits for it.
class TKROrgAutoAllocationMatchingPIController : public SelfClosingPIController {
public:
    // One entry of the allocation file.
    struct Entry {
        // The book-type codes, split at "," as written ("ALL": every type).
        QStringList bookTypeArray;
        // None: the entry matches no page.
        std::optional<QString> tkrPageName;
        // None when the entry names no folder.
        std::optional<QStringList> folderNameArray;
    };

    explicit TKROrgAutoAllocationMatchingPIController(QWidget* parent = nullptr);
    ~TKROrgAutoAllocationMatchingPIController() override;

    // The strip to fill; set before the window shows.
    void setPageThumbView(TKROrgPageThumbnailView* view) { m_pageThumbView = view; }

    // Reads the allocation file into prxCollaboInfo: false, with errMsg set,
    // for a missing or altered file and for one that cannot be read. Another
    // root element gives no entries.
    bool setPirolexXMLDic(const QString& path);
    const QList<Entry>& prxCollaboInfo() const { return m_prxCollaboInfo; }
    const QString& errMsg() const { return m_errMsg; }

    // The allocation (the worker's job): false when the office names no
    // allocation file or the file cannot be used; nothing is allocated then.
    bool autoAllocationMatching();

    // The entries of an allocation file's root, texts taken through the text table.
    static QList<Entry> entriesOf(const settings::DefinitionXmlElement& root);

protected:
    void setControllTitlrString() override;
    void startThread() override;
    void runThread(std::any inputParam) override;
    void endThread() override;

private:
    QPointer<TKROrgPageThumbnailView> m_pageThumbView;
    QList<Entry> m_prxCollaboInfo;
    QString m_errMsg;
    settings::DefinitionXml::FailureTexts m_failure;
};
