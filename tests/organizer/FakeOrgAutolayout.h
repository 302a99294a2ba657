/*
 * Replaces the autolayout service with one that shows no option window and creates panes that only
 * store or count what they are told. A test sets optionAnswer, runs the code that uses the
 * service, then reads the counters here and, through lastPane, those of the pane.
 */
#pragma once

#include "organizer/OrganizerAutolayoutServices.h"

#include <QWidget>

#include <memory>

// A layout pane that is an empty widget and remembers what it was told.
class FakeOrgLayoutPane : public OrganizerAutolayoutServices::LayoutPane {
public:
    explicit FakeOrgLayoutPane(QWidget* parent) : m_view(new QWidget(parent)) {}
    // The pane owns its widget although the widget also has a parent. Deleting it here detaches it
    // from the parent, so the pane has to be destroyed before the parent is.
    ~FakeOrgLayoutPane() override { delete m_view; }
    QWidget* view() const override { return m_view; }
    void createBoxThumbnailItems() override {}
    void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>&) override { ++loads; }
    void cancelEdited() override { edited = false; }
    void setEdited() override { edited = true; }
    void removeAllCaptionText() override { ++captionRemovals; }
    void setIsTemplateFlag(bool isTemplate) override { m_template = isTemplate; }
    bool isTemplateFlag() const override { return m_template; }
    void setApplyOptionSettingsFlag(bool apply) override { applyOptions = apply; }
    bool applyOptions = false;
    bool edited = false;
    int loads = 0;
    int captionRemovals = 0;

private:
    QWidget* m_view;
    bool m_template = false;
};

// An autolayout whose option window answers optionAnswer.
class FakeOrgAutolayout : public OrganizerAutolayoutServices {
public:
    int runAutolayoutSetOptionWindow(QWidget*) override
    {
        ++optionWindows;
        return optionAnswer;
    }
    std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) override
    {
        auto pane = std::make_unique<FakeOrgLayoutPane>(parent);
        // The caller owns the pane; this pointer is valid only while the caller keeps it, and a
        // later call overwrites it.
        lastPane = pane.get();
        return pane;
    }
    int optionAnswer = 1;
    int optionWindows = 0;
    FakeOrgLayoutPane* lastPane = nullptr;
};
