#pragma once

#include "catalogue/ui/NewDocumentView.h"

// The new-book pane for a book made in the page windows: the user chooses all
// five levels, and the colour space follows the position last chosen.
class TKRNewDocumentSubView : public NewDocumentView {
    Q_OBJECT

public:
    // Over the shared settings store.
    explicit TKRNewDocumentSubView(QWidget* parent = nullptr);
    TKRNewDocumentSubView(TKRConfigurationData& store, QWidget* parent = nullptr);
};
