// The user-interface thread's loop: a structured exception that escapes it
// gives the crash handler's report and exit code 666; idle processing runs
// once per wait and timer ticks never start it again.

#include "app/OrviaApp.h"
#include "app/OrviaGuiApplication.h"
#include "core/crash/CrashHandler.h"
#include "core/crash/SeException.h"
#include "support/TempDir.h"

#include <QEvent>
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

TEST(UserInterfaceLoop, TimerTicksNeverRestartIdleProcessing)
{
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "this test makes the program's own application object";
    orvia::OrviaGuiApplication app(argc, argv);
    int idlePasses = 0;
    int ticks = 0;
    constexpr int kTicksBeforeCheck = 10;
    app.SetIdleTask([&idlePasses] { ++idlePasses; });

    QTimer ticker;
    QTimer check;
    QTimer finish;
    check.setSingleShot(true);
    finish.setSingleShot(true);
    QObject::connect(&check, &QTimer::timeout, [&] {
        EXPECT_EQ(idlePasses, 1) << "after " << ticks << " ticks";
        // A posted event (not a timer tick) starts idle processing again.
        QCoreApplication::postEvent(&app, new QEvent(QEvent::User));
        finish.start(100);
    });
    QObject::connect(&finish, &QTimer::timeout, [&] {
        EXPECT_EQ(idlePasses, 2) << "one more pass, and none for the ticks since";
        app.quit();
    });
    // The check runs after a number of ticks, not after a fixed time: on a
    // loaded machine a 5 ms timer may tick only a few times in 150 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == kTicksBeforeCheck)
            check.start(0);
    });
    ticker.start(5);
    app.exec();
    EXPECT_GE(ticks, kTicksBeforeCheck);
}

} // namespace
