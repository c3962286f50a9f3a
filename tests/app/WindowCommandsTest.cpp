// The application's window commands: the update handlers of the window
// kinds, the toggles that make a window when none exists (and clear the
// flag when none can be made), "Show Basic Windows Only", the activation
// shortcuts' macro lines, the plug-in menu ids and the digit accelerators.

#include "app/WindowCommands.h"

#include "document/TimelineDoc.h"
#include "scene/ports/MacroRecording.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using orvia::CommandUpdate;
using orvia::CWindowCommands;
using orvia::WindowKind;

// Windows of each kind that exist, kinds that can be made, and what was
// shown or hidden.
struct FakeWindows
{
    std::map<WindowKind, int> count;
    std::map<WindowKind, bool> makeable;
    std::map<WindowKind, bool> shown;
    std::map<WindowKind, bool> basic;

    orvia::WindowKindAccess Access()
    {
        orvia::WindowKindAccess access;
        access.count = [this](WindowKind kind) { return count[kind]; };
        access.hasTemplate = [this](WindowKind kind) { return makeable[kind]; };
        access.create = [this](WindowKind kind) {
            if (!makeable[kind])
                return false;
            ++count[kind];
            return true;
        };
        access.show = [this](WindowKind kind, bool on) { shown[kind] = on; };
        return access;
    }
};

class WindowCommandsTest : public ::testing::Test
{
protected:
    std::unique_ptr<CWindowCommands> Make(bool withDocument, bool uiHidden = false)
    {
        return std::make_unique<CWindowCommands>(
            m_flags, m_windows.Access(), [this, withDocument] { return withDocument ? &m_document : nullptr; },
            [uiHidden] { return uiHidden; }, [this](WindowKind kind) { return m_windows.basic[kind]; });
    }

    orvia::WindowShownFlags m_flags;
    FakeWindows m_windows;
    CTimelineDoc m_document;
};

struct KindCase
{
    uint32_t command;
    WindowKind kind;
    bool orvia::WindowShownFlags::*flag;
};

class WindowKindUpdates : public WindowCommandsTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(WindowKindUpdates, EnabledWithADocumentAndCheckedOnlyWhileAWindowExists)
{
    const KindCase& c = GetParam();
    m_flags.*c.flag = true;
    EXPECT_EQ(Make(false)->OnUpdate(c.command), (CommandUpdate{false, false})) << "no canvas document";
    EXPECT_FALSE(m_flags.*c.flag) << "the flag reads as cleared";

    m_flags.*c.flag = true;
    m_windows.count[c.kind] = 1;
    EXPECT_EQ(Make(true)->OnUpdate(c.command), (CommandUpdate{true, true}));
    m_windows.count[c.kind] = 0;
    EXPECT_EQ(Make(true)->OnUpdate(c.command), (CommandUpdate{true, false})) << "its window went";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowKindUpdates,
    ::testing::Values(
        KindCase{orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH, WindowKind::KeyframeGraph,
                 &orvia::WindowShownFlags::keyframeGraph},
        KindCase{orvia::cmd::ID_WINDOW_TIMELINE, WindowKind::Timeline, &orvia::WindowShownFlags::timeline},
        KindCase{orvia::cmd::ID_WINDOW_SCENE_GRAPH, WindowKind::SceneGraph, &orvia::WindowShownFlags::sceneGraph},
        KindCase{orvia::cmd::ID_WINDOW_SCENE_TREE, WindowKind::SceneTree, &orvia::WindowShownFlags::sceneTree},
        KindCase{orvia::cmd::ID_WINDOW_PROPERTIES, WindowKind::Properties, &orvia::WindowShownFlags::propertySheet}));

TEST_F(WindowCommandsTest, ThePropertiesToggleMakesTheWindowOnceThenShowsAndHidesIt)
{
    ASSERT_TRUE(Make(false)->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_FALSE(m_flags.propertySheet) << "no canvas document";
    auto commands = Make(true);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_FALSE(m_flags.propertySheet) << "none can be made";
    m_windows.makeable[WindowKind::Properties] = true;
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_TRUE(m_flags.propertySheet);
    EXPECT_EQ(m_windows.count[WindowKind::Properties], 1);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_FALSE(m_windows.shown[WindowKind::Properties]);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_TRUE(m_windows.shown[WindowKind::Properties]);
    EXPECT_EQ(m_windows.count[WindowKind::Properties], 1) << "made once";
}

TEST_F(WindowCommandsTest, OtherUpdateHandlers)
{
    auto commands = Make(true);
    m_flags.canvas = true;
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_WINDOW_CANVASES), (CommandUpdate{true, true}));
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_CLIP_CONTROL_PANEL), (CommandUpdate{true, false}));
    EXPECT_EQ(Make(false)->OnUpdate(orvia::cmd::ID_CLIP_CONTROL_PANEL), (CommandUpdate{false, false}));
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_TEMPLATE_UPDATE), (CommandUpdate{false, false}))
        << "a document without a current scene";
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_PLUGIN_MENU_FIRST), (CommandUpdate{true, false}));
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_PLUGIN_MENU_LAST), (CommandUpdate{true, false}));
    EXPECT_FALSE(commands->OnUpdate(orvia::cmd::ID_PLUGIN_MENU_LAST + 1).has_value());
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_WINDOW_TILE), (CommandUpdate{true, false}));
    EXPECT_EQ(Make(true, true)->OnUpdate(orvia::cmd::ID_WINDOW_CASCADE), (CommandUpdate{false, false}))
        << "hidden for automation";
    // Browsers: enabled when they can be made; the flag follows the windows.
    m_flags.browsers = true;
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_WINDOW_BROWSERS), (CommandUpdate{false, false}));
    m_windows.makeable[WindowKind::Browser] = true;
    m_windows.count[WindowKind::Browser] = 1;
    m_flags.browsers = true;
    EXPECT_EQ(commands->OnUpdate(orvia::cmd::ID_NEW_BROWSER), (CommandUpdate{true, true}));
}

TEST_F(WindowCommandsTest, TogglesMakeAWindowWhenNoneExistsAndClearTheFlagWhenNoneCanBeMade)
{
    auto commands = Make(true);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
    EXPECT_FALSE(m_flags.keyframeGraph) << "no keyframe graph can be made";
    m_windows.makeable[WindowKind::KeyframeGraph] = true;
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
    EXPECT_TRUE(m_flags.keyframeGraph);
    EXPECT_EQ(m_windows.count[WindowKind::KeyframeGraph], 1);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
    EXPECT_FALSE(m_flags.keyframeGraph);
    EXPECT_FALSE(m_windows.shown[WindowKind::KeyframeGraph]) << "hidden, not closed";
    EXPECT_EQ(m_windows.count[WindowKind::KeyframeGraph], 1);

    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_BROWSERS));
    EXPECT_FALSE(m_flags.browsers);
    m_windows.makeable[WindowKind::Browser] = true;
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_BROWSERS));
    EXPECT_TRUE(m_flags.browsers);
    EXPECT_FALSE(commands->OnCommand(57600)) << "not the application's";
}

TEST_F(WindowCommandsTest, BasicWindowsOnlyHidesTheOtherKindsAndShowsThemAgain)
{
    m_windows.basic[WindowKind::SceneGraph] = true;
    auto commands = Make(true);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_SHOW_BASIC_WINDOWS));
    EXPECT_TRUE(commands->IsBasicWindowsOnly());
    EXPECT_EQ(m_windows.shown.count(WindowKind::SceneGraph), 0u) << "the basic kind is left as it is";
    EXPECT_FALSE(m_windows.shown[WindowKind::Timeline]);
    EXPECT_FALSE(m_windows.shown[WindowKind::Browser]);
    EXPECT_TRUE(m_flags.sceneGraph);
    EXPECT_FALSE(m_flags.timeline);
    EXPECT_TRUE(m_flags.canvas) << "canvas windows always stay";
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_SHOW_BASIC_WINDOWS));
    EXPECT_FALSE(commands->IsBasicWindowsOnly());
    EXPECT_TRUE(m_windows.shown[WindowKind::Timeline]);
    EXPECT_TRUE(m_windows.shown[WindowKind::Browser]);
}

struct RecordingMacros : orvia::IMacroRecorder
{
    std::vector<QString> lines;
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
};

TEST_F(WindowCommandsTest, ActivationShortcutsRecordTheirMacroLines)
{
    RecordingMacros macros;
    orvia::ScopedService<orvia::IMacroRecorder> service(&macros);
    m_windows.count[WindowKind::SceneGraph] = 1;
    auto commands = Make(true);
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_ACTIVATE_SCENE_GRAPH));
    ASSERT_TRUE(commands->OnCommand(orvia::cmd::ID_ACTIVATE_SCENES_VIEW));
    EXPECT_TRUE(m_windows.shown[WindowKind::SceneGraph]);
    EXPECT_EQ(macros.lines, (std::vector<QString>{QStringLiteral("Orvia.ActivateFrame \"Scene Graph\"\r\n"),
                                                  QStringLiteral("Orvia.ActivateFrame \"Scenes View\"\r\n")}));
}

TEST(PluginMenuCommands, IdsRunFrom33338To33437)
{
    orvia::CPluginMenuCommands commands;
    EXPECT_EQ(commands.Register(QStringLiteral("Tools"), QStringLiteral("First"), 0), 0);
    EXPECT_EQ(commands.GetLastId(), 33338u);
    for (int n = 2; n <= 100; ++n)
        ASSERT_EQ(commands.Register(QStringLiteral("Tools"), QStringLiteral("More"), 0), 0);
    EXPECT_EQ(commands.GetLastId(), 33437u) << "the hundredth";
    EXPECT_EQ(commands.Register(QStringLiteral("Tools"), QStringLiteral("One too many"), 0), -1);
    EXPECT_EQ(commands.GetLastId(), 33437u);
    EXPECT_EQ(commands.GetRegisteredCount(), 100);
}

struct DigitCase
{
    uint32_t message;
    int32_t key;
    uint32_t modifiers;
    bool maps;
    int32_t index;
    int32_t kind;
};

class DigitAccelerators : public ::testing::TestWithParam<DigitCase>
{
};

TEST_P(DigitAccelerators, OnlyKeyMessagesOfTheTwoRangesMap)
{
    const std::vector<orvia::AcceleratorEntry> table = {
        {'5', orvia::kAccelControl, 33015}, {'1', orvia::kAccelAlt, 33059}, {'0', orvia::kAccelAlt, 33068},
        {'Q', orvia::kAccelControl, 40000}};
    const DigitCase& c = GetParam();
    int32_t index = -7;
    int32_t kind = -7;
    EXPECT_EQ(orvia::TranslateDigitAccelerator(&table, {c.message, c.key, c.modifiers}, &index, &kind), c.maps);
    EXPECT_EQ(index, c.maps ? c.index : -7);
    EXPECT_EQ(kind, c.maps ? c.kind : -7);
    EXPECT_EQ(orvia::TranslateDigitAccelerator(&table, {c.message, c.key, c.modifiers}, nullptr, nullptr), c.maps);
    EXPECT_FALSE(orvia::TranslateDigitAccelerator(nullptr, {c.message, c.key, c.modifiers}, &index, &kind));
}

INSTANTIATE_TEST_SUITE_P(Table, DigitAccelerators,
                         ::testing::Values(DigitCase{orvia::msg::WM_KEYDOWN, '5', orvia::kAccelControl, true, 4, 0},
                                           DigitCase{orvia::msg::WM_SYSKEYDOWN, '1', orvia::kAccelAlt, true, 0, 1},
                                           DigitCase{orvia::msg::WM_SYSCHAR, '0', orvia::kAccelAlt, true, 9, 1},
                                           DigitCase{orvia::msg::WM_CHAR, '5', orvia::kAccelControl, false, 0, 0},
                                           DigitCase{orvia::msg::WM_KEYDOWN, '5', 0, false, 0, 0},
                                           DigitCase{orvia::msg::WM_KEYDOWN, 'Q', orvia::kAccelControl, false, 0, 0}));

// An automation server's timeline and scene graph go together: hiding one
// hides the other when both were shown, and the timeline lays out its rows
// again; the operator's program toggles each alone.
TEST_F(WindowCommandsTest, InServerModeTheTimelineAndTheSceneGraphToggleTogether)
{
    m_windows.makeable[WindowKind::Timeline] = true;
    m_windows.makeable[WindowKind::SceneGraph] = true;
    bool server = true;
    int relayouts = 0;
    auto commands = Make(true);
    commands->SetServerMode([&server] { return server; }, [&relayouts] { ++relayouts; });

    EXPECT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_SCENE_GRAPH));
    EXPECT_TRUE(m_flags.sceneGraph);
    EXPECT_TRUE(m_flags.timeline) << "the timeline followed";
    EXPECT_EQ(m_windows.count[WindowKind::Timeline], 1);
    EXPECT_EQ(relayouts, 1);
    EXPECT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_TIMELINE));
    EXPECT_FALSE(m_flags.timeline);
    EXPECT_FALSE(m_flags.sceneGraph) << "hiding the timeline hid the scene graph";
    EXPECT_FALSE(m_windows.shown[WindowKind::SceneGraph]);
    EXPECT_EQ(relayouts, 2);

    server = false;
    EXPECT_TRUE(commands->OnCommand(orvia::cmd::ID_WINDOW_TIMELINE));
    EXPECT_TRUE(m_flags.timeline);
    EXPECT_FALSE(m_flags.sceneGraph) << "alone outside server mode";
    EXPECT_EQ(relayouts, 2);
}

TEST(WindowCommandHelpers, SingleCharactersAndTheConditionalTransitionDialog)
{
    EXPECT_TRUE(orvia::IsSingleChar(QStringLiteral("-"), QLatin1Char('-')));
    EXPECT_FALSE(orvia::IsSingleChar(QStringLiteral("--"), QLatin1Char('-')));
    EXPECT_FALSE(orvia::IsSingleChar(QString(), QLatin1Char('-')));
    EXPECT_TRUE(orvia::IsConditionalTransitionDialog(10122));
    EXPECT_FALSE(orvia::IsConditionalTransitionDialog(299));
}

} // namespace
