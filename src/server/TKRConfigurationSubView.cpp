/*
 * Common building blocks of the preference panes. A pane's constructor makes its boxes and buttons
 * with these helpers and then calls layOutPane once, since that call installs the layout of the
 * widget itself.
 */
#include "server/TKRConfigurationSubView.h"

#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TKRConfigurationSubView::TKRConfigurationSubView(TKRConfigurationData& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
}

QPushButton* TKRConfigurationSubView::makeRestoreDefaultButton(const char* key)
{
    auto* button = new QPushButton(platform::localized(key), this);
    // Push buttons in a dialog are auto-default, so Return could press this one and throw away the
    // pane's edits.
    button->setAutoDefault(false);
    return button;
}

void TKRConfigurationSubView::layOutPane(std::initializer_list<QWidget*> groups, QPushButton* restoreButton,
                                         const QSize& size)
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(20, 16, 20, 8);
    for (QWidget* group : groups)
        pane->addWidget(group);
    // Takes the spare height; without it the groups would spread over the pane.
    pane->addStretch();
    if (restoreButton) {
        auto* restoreRow = new QHBoxLayout;
        restoreRow->addStretch();
        restoreRow->addWidget(restoreButton);
        pane->addLayout(restoreRow);
    }
    resize(size);
}

bool server::isCheckBoxOn(const QCheckBox* box)
{
    // isChecked() would not do: it is also true for a partially checked box.
    return box->checkState() == Qt::Checked;
}

QCheckBox* server::makePreferencesCheckBox(const char* key, QWidget* parent)
{
    return new QCheckBox(platform::localized(key), parent);
}

QGroupBox* server::makePreferencesGroupBox(const char* key, QWidget* parent)
{
    return new QGroupBox(platform::localized(key), parent);
}
