#pragma once

#include "model/book/BoxTemplateList.h"
#include "model/book/ui/SelfClosingPIController.h"

#include <QString>

#include <set>
#include <utility>

// Rebuilds the layout-box template list from the template folders while its
// progress window is shown modally. The rebuild cannot be cancelled: the window
// has no buttons and closes itself shortly after the bar is full.
//
// Owner: create, exec(), take boxDataArrray(), destroy.
class RebuildCacheOfBoxDataPIController : public SelfClosingPIController {
public:
    explicit RebuildCacheOfBoxDataPIController(QWidget* parent = nullptr);
    ~RebuildCacheOfBoxDataPIController() override;

    // The templates found, in scan order.
    const book::BoxTemplateEntries& boxDataArrray() const { return m_boxDataArrray; }

    // Worker: scans the template root; always true.
    bool readBoxTemplateData();
    // Worker: scans one folder and, depth first, the folders in it; entries in
    // case-insensitive name order, the favourites folder after everything else.
    // isParent has no effect. Always true.
    bool readBoxData(const QString& path, bool isParent);

protected:
    void windowDidLoad() override;
    void setControllTitlrString() override;
    void runThread(std::any inputParam) override;

private:
    book::BoxTemplateEntries m_boxDataArrray;
    // Folders entered (device, inode), so a link back up the tree is entered once.
    std::set<std::pair<quint64, quint64>> m_visitedFolders;
};
