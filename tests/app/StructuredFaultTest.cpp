// A structured exception that escapes the user-interface thread's loop: the
// crash handler writes its report and the loop ends with exit code 666.

#include "app/OrviaApp.h"
#include "app/OrviaGuiApplication.h"
#include "core/crash/CrashHandler.h"
#include "core/crash/SeException.h"
#include "support/TempDir.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class StructuredFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCrashHandler::ResetForTesting();
        ASSERT_TRUE(CCrashHandler::SetServicePathForTesting(orvia::test::buildDir() + "/bin/orvia-crashsvc"));
        m_handler = std::make_unique<CCrashHandler>();
        ASSERT_TRUE(CCrashHandler::SetDumpFolder(m_reports.path()));
        CCrashHandler::SetEnabled(1);
        CCrashHandler::SetTriggers(0x3);
    }
    void TearDown() override
    {
        m_handler.reset();
        CCrashHandler::ResetForTesting();
    }

    orvia::test::TempDir m_reports;
    std::unique_ptr<CCrashHandler> m_handler;
};

TEST_F(StructuredFaultTest, AFaultInAnEventHandlerEndsTheLoopWith666AndAReport)
{
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "this test makes the program's own application object";
    orvia::OrviaGuiApplication app(argc, argv);

    static orvia::ExceptionRecord record;
    record.code = orvia::kCodeAccessViolation;
    record.address = 0x4242;
    static const orvia::ExceptionPointers pointers{&record, nullptr};
    QTimer::singleShot(0, &app, [] { throw CSeException(orvia::kCodeAccessViolation, &pointers); });
    bool after = false;
    QTimer::singleShot(50, &app, [&after] { after = true; });

    EXPECT_EQ(COrviaApp::RunGuarded([&app] { return app.exec(); }), COrviaApp::kStructuredFaultExit);
    EXPECT_FALSE(after) << "the loop ended at the fault";
    EXPECT_FALSE(CCrashHandler::FindNewestDump().empty()) << "the crash service wrote its report";
}

TEST_F(StructuredFaultTest, AFaultOutsideAnyHandlerIsAnsweredTheSameWay)
{
    EXPECT_EQ(COrviaApp::RunGuarded([]() -> int { throw CSeException(orvia::kCodeIntDivideByZero, nullptr); }),
              COrviaApp::kStructuredFaultExit);
    EXPECT_EQ(COrviaApp::RunGuarded([] { return 7; }), 7);
}

} // namespace
