#include "organizer/OrganizerAutolayoutServices.h"

#include "FakeOrgAutolayout.h"

#include <QWidget>

#include <gtest/gtest.h>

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
