#pragma once

#include <QWidget>

#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TKRConfigurationData;

// The controls of one pane of the preferences window. A pane shows the stored
// settings when it is made; its controls hold the edits until the window's OK
// asks it to store them.
class TKRConfigurationSubView : public QWidget {
public:
    // Stores the pane's values and posts its notifications.
    virtual void saveConfigurationData() = 0;

protected:
    TKRConfigurationSubView(TKRConfigurationData& store, QWidget* parent);

    // A pane's button that puts its controls back to the defaults.
    QPushButton* makeRestoreDefaultButton(const char* key);
    // Stacks the groups from the top, the restore button (when there is one)
    // at the bottom right, and gives the pane its designed size.
    void layOutPane(std::initializer_list<QWidget*> groups, QPushButton* restoreButton, const QSize& size);

    TKRConfigurationData& m_store;
};

namespace server {

// A check box counts as on only in its on state; a mixed state is off.
bool isCheckBoxOn(const QCheckBox* box);
// A check box and a group box titled with the text of a key of the string table.
QCheckBox* makePreferencesCheckBox(const char* key, QWidget* parent);
QGroupBox* makePreferencesGroupBox(const char* key, QWidget* parent);

} // namespace server
