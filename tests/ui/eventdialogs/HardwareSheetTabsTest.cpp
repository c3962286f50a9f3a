// The hardware sheet's pages sit on the tab control that disables tabs one
// by one: a disabled page's tab cannot be selected, a step over it skips
// to the next enabled page.

#include "ui/controls/TabCtrlEx.h"
#include "ui/eventdialogs/HardwareConfigurationSheet.h"

#include "support/WidgetApplication.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace hardware_sheet_tabs_test {

TEST(HardwareSheetTabs, ADisabledPageIsPassedOver)
{
    orvia::test::WidgetApplication();
    CHardwareConfigurationSheet sheet(nullptr);
    QTabWidget* pages = sheet.Pages();
    auto* tabs = dynamic_cast<CTabCtrlEx*>(pages->tabBar());
    ASSERT_NE(tabs, nullptr);
    for (const char* title : {"Configure Outputs", "Setup Output Configuration", "Setup GPI"})
        pages->addTab(new QWidget, QString::fromLatin1(title));
    ASSERT_TRUE(tabs->EnableTab(1, false));
    // A click on the disabled page's tab steps over it.
    tabs->SelectTab(1);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(pages->currentWidget(), pages->widget(2)) << "the page follows its tab";
    // Back by one from the last page: over it again, to the first.
    EXPECT_EQ(tabs->SetCurrentTab(1), 0);
    EXPECT_EQ(pages->currentIndex(), 0);
}

} // namespace hardware_sheet_tabs_test
