#include "organizer/OrganizerAutolayoutServices.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FakeOrgLayoutPane : public OrganizerAutolayoutServices::LayoutPane {
public:
    explicit FakeOrgLayoutPane(QWidget* parent) : m_view(new QWidget(parent)) {}
    ~FakeOrgLayoutPane() override { delete m_view; }
    QWidget* view() const override { return m_view; }
    void createBoxThumbnailItems() override {}
    void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>&) override {}
    void cancelEdited() override {}
    void setEdited() override {}
    void removeAllCaptionText() override {}
    void setIsTemplateFlag(bool isTemplate) override { m_template = isTemplate; }
    bool isTemplateFlag() const override { return m_template; }
    void setApplyOptionSettingsFlag(bool) override {}

private:
    QWidget* m_view;
    bool m_template = false;
};

class FakeOrgAutolayout : public OrganizerAutolayoutServices {
public:
    int runAutolayoutSetOptionWindow(QWidget*) override { return 1; }
    std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) override
    {
        return std::make_unique<FakeOrgLayoutPane>(parent);
    }
};

} // namespace

TEST(OrganizerAutolayoutServices, WithoutAnAutolayoutNothingIsStoredAndThereIsNoPane)
{
    QWidget window;
    {
        OrganizerAutolayoutServices::Scoped none(nullptr);
        EXPECT_EQ(organizer::runAutolayoutSetOptionWindow(&window), 0);
        EXPECT_EQ(organizer::makeOrgAutolayoutPageViewController(&window), nullptr);
    }
    FakeOrgAutolayout autolayout;
    OrganizerAutolayoutServices::Scoped installed(&autolayout);
    EXPECT_EQ(organizer::runAutolayoutSetOptionWindow(&window), 1);
    const auto pane = organizer::makeOrgAutolayoutPageViewController(&window);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->view()->parentWidget(), &window);
}
