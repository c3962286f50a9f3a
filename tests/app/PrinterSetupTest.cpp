// The application's printer set-up: landscape by default once a default
// printer is named, left empty without one.

#include "app/PrinterSetup.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

class PrinterSetupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "orvia_tests_app";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
};

TEST_F(PrinterSetupTest, ANamedDefaultPrinterIsSetUpInLandscapeAndNoneLeavesItEmpty)
{
    orvia::CPrinterSetup setup;
    EXPECT_FALSE(setup.SetLandscapeDefault(QString()));
    EXPECT_EQ(setup.GetPrinter(), nullptr);

    ASSERT_TRUE(setup.SetLandscapeDefault(QStringLiteral("Studio Laser")));
    ASSERT_NE(setup.GetPrinter(), nullptr);
    EXPECT_EQ(setup.GetPrinter()->pageLayout().orientation(), QPageLayout::Landscape);

    // An empty name later keeps the set-up made before.
    QPrinter* made = setup.GetPrinter();
    EXPECT_FALSE(setup.SetLandscapeDefault(QString()));
    EXPECT_EQ(setup.GetPrinter(), made);
    EXPECT_EQ(made->pageLayout().orientation(), QPageLayout::Landscape);
}

} // namespace
