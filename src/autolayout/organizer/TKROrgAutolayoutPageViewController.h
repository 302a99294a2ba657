#pragma once

#include "autolayout/TKRAutolayoutPageViewController.h"
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"
#include "organizer/OrganizerAutolayoutServices.h"
#include "platform/NotificationCenter.h"

#include <memory>
#include <vector>

class QScrollArea;
class TKRAlbumObject;

// The background of the organizer's layout pane: the autolayout page area's
// framed background.
class TKROrgAutolayoutPageContentView : public TKRAutolayoutPageContentView {
public:
    using TKRAutolayoutPageContentView::TKRAutolayoutPageContentView;
};

// The organizer window's automatic layout pane: the page view in its scroll
// area on the framed background, scrolled in step with the page strip's
// pane ("OrgAutoDidChangeScrollOfPageView" in, and
// "OrgAutodidChangeScrollOfAutoPageView" with the visible rectangle out).
// The window reaches it as its layout pane; the widget is the pane's view.
class TKROrgAutolayoutPageViewController : public TKROrgAutolayoutPageContentView,
                                           public OrganizerAutolayoutServices::LayoutPane {
public:
    explicit TKROrgAutolayoutPageViewController(QWidget* parent = nullptr);
    ~TKROrgAutolayoutPageViewController() override;

    TKROrgAutolayoutPageThumbnailView* thumbView() const { return m_thumbView; }
    QScrollArea* scrollView() const { return m_scrollView; }

    // ---- the window's layout pane ----
    QWidget* view() const override { return const_cast<TKROrgAutolayoutPageViewController*>(this); }
    void createBoxThumbnailItems() override { m_thumbView->createBoxThumbnailItems(); }
    // Builds the pages from the book, then sizes them.
    void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album) override;
    void cancelEdited() override { m_thumbView->cancelEdited(); }
    void setEdited() override { m_thumbView->setEdited(); }
    bool isEdited() const { return m_thumbView->isEdited(); }
    void removeAllCaptionText() override { m_thumbView->removeAllCaptionText(); }
    void setIsTemplateFlag(bool isTemplate) override { m_thumbView->setIsTemplateFlag(isTemplate); }
    bool isTemplateFlag() const override { return m_thumbView->isTemplateFlag(); }
    void setApplyOptionSettingsFlag(bool apply) override { m_thumbView->setApplyOptionSettingsFlag(apply); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TKROrgAutolayoutPageThumbnailView* m_thumbView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    std::vector<platform::ObserverGuard> m_observers;
};
