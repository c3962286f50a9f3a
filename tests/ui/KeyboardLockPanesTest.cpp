// The status bar's "CAP" and "NUM" panes follow the keyboard's locks: each
// is enabled while its lock is on, and "NUM" carries the num-lock icon
// then. The locks are read from the lights the kernel keeps for each
// keyboard; a lock counts as on while any keyboard shows it.

#include "ui/KeyboardLockLights.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

void WriteLight(const orvia::test::TempDir& dir, const QString& name, const char* brightness)
{
    const QString folder = QString::fromStdString(dir.path()) + QLatin1Char('/') + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/brightness"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(brightness);
}

TEST(KeyboardLockLights, ALockIsOnWhileAnyKeyboardShowsIt)
{
    orvia::test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    EXPECT_FALSE(orvia::ui::CKeyboardLockLights(folder + QStringLiteral("/none")).IsCapsLockOn())
        << "no lights: off";

    WriteLight(dir, QStringLiteral("input3::capslock"), "0\n");
    WriteLight(dir, QStringLiteral("input3::numlock"), "0\n");
    WriteLight(dir, QStringLiteral("input3::scrolllock"), "1\n");
    orvia::ui::CKeyboardLockLights lights(folder);
    EXPECT_FALSE(lights.IsCapsLockOn());
    EXPECT_FALSE(lights.IsNumLockOn()) << "another lock's light does not count";

    WriteLight(dir, QStringLiteral("input7::numlock"), "1\n");
    EXPECT_TRUE(lights.IsNumLockOn()) << "the second keyboard shows it";
    WriteLight(dir, QStringLiteral("input3::capslock"), "on");
    EXPECT_FALSE(lights.IsCapsLockOn()) << "a value that is no number is off";
    WriteLight(dir, QStringLiteral("input3::capslock"), "255");
    EXPECT_TRUE(lights.IsCapsLockOn());
}

class SetKeyboardLocks : public orvia::ui::IKeyboardLocks
{
public:
    bool IsCapsLockOn() const override { return caps; }
    bool IsNumLockOn() const override { return num; }
    bool caps = false;
    bool num = false;
};

TEST(KeyboardLockPanes, CapAndNumFollowTheLocksAndNumShowsItsIconWhileOn)
{
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    ASSERT_TRUE(window.OnCreate());
    window.show();
    SetKeyboardLocks locks;
    orvia::ScopedService<orvia::ui::IKeyboardLocks> service(&locks);
    COrviaStatusBar* bar = window.GetStatusBar();
    const int caps = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_CAPS);
    const int num = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_NUM);
    ASSERT_GE(caps, 0);
    ASSERT_GE(num, 0);

    struct Case
    {
        bool caps;
        bool num;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "caps " << c.caps << ", num " << c.num);
        locks.caps = c.caps;
        locks.num = c.num;
        window.OnIdleUpdate();
        EXPECT_EQ(bar->GetPaneRecord(caps)->enabled, c.caps);
        EXPECT_EQ(bar->GetPaneRecord(num)->enabled, c.num);
        EXPECT_EQ(bar->HasPaneIcon(num), c.num);
        EXPECT_FALSE(bar->HasPaneIcon(caps));
    }
}

} // namespace
