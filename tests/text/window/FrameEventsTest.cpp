// Continuous-update events and the on-air handshake of template fields.
//
// Events: the `event` command queues an event under the output's cue frame;
// reaching the frame raises each queued event once, in order, to the view
// (or, without one, to the plug-ins at once) and to the remote-control link
// with its exact command text.
//
// Handshake: a value set on a field of a running scene waits for the drawing
// thread, whose enable takes the field's new data and releases the caller.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowGLFixture.h"
#include "text/window/WindowOnScene.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/RemoteControlLink.h"
#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The events fired, each with what was still pending when it went out.
class RecordingPluginEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant&) override { extended.push_back(event); }
    void FireEvent(int32_t event) override { fired.emplace_back(event, window ? window->GetPendingEventCount() : 0); }
    CWindow2D* window = nullptr;
    std::vector<std::pair<int32_t, size_t>> fired;
    std::vector<int32_t> extended;
};

class RecordingLink : public orvia::IRemoteControlLink
{
public:
    void SendCommand(const std::string& command) override { sent.push_back(command); }
    std::vector<std::string> sent;
};

class PostingView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    bool PostFrameEvent(int32_t event) override
    {
        posted.push_back(event);
        return true;
    }
    std::vector<int32_t> posted;
};

class FrameEvents : public orvia::test::RecordingGLWindowTest
{
protected:
    FrameEvents() : on(new CWindow2D(), output) {}
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        events.window = on.window;
        on.node->SetNameA("Ticker");
        host.sceneFileName = QStringLiteral("/media/news.msg");
    }

    orvia::test::FakeSceneOutput output;
    orvia::test::WindowOnScene<> on;
    RecordingPluginEvents events;
    RecordingLink link;
    orvia::ScopedService<orvia::IPluginEvents> installedEvents{&events};
    orvia::ScopedService<orvia::IRemoteControlLink> installedLink{&link};
};

TEST_F(FrameEvents, EventsOfAFrameGoOutOnceInOrderToPluginsAndTheRemoteLink)
{
    on.scene.AttachSceneElements(nullptr);
    on.window->QueueFrameEvent(12, 5);
    on.window->QueueFrameEvent(12, 3);
    on.window->QueueFrameEvent(20, 9);
    EXPECT_TRUE(on.window->OnFrameReached(11));
    EXPECT_TRUE(events.fired.empty());

    EXPECT_TRUE(on.window->OnFrameReached(12));
    EXPECT_EQ(events.fired, (std::vector<std::pair<int32_t, size_t>>{{5, 2}, {3, 1}}))
        << "in the order queued, each erased before it goes out";
    EXPECT_EQ(link.sent, (std::vector<std::string>{"*U\\@/media/news.msg\\Ticker\\E5\\\\",
                                                   "*U\\@/media/news.msg\\Ticker\\E3\\\\"}));
    EXPECT_TRUE(on.window->OnFrameReached(12));
    EXPECT_EQ(events.fired.size(), 2u) << "never raised twice";
    EXPECT_EQ(on.window->GetPendingEventCount(), 1u);

    // Without scene elements nothing goes to the remote link.
    on.scene.DetachSceneElements();
    EXPECT_TRUE(on.window->OnFrameReached(20));
    EXPECT_EQ(events.fired.back().first, 9);
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_TRUE(events.extended.empty()) << "plain events, not extended ones";
}

TEST_F(FrameEvents, AWindowInAViewPostsItsEventsToTheView)
{
    PostingView view;
    on.window->SetParentView(&view);
    on.window->QueueFrameEvent(4, 7);
    on.window->OnFrameReached(4);
    EXPECT_EQ(view.posted, std::vector<int32_t>{7});
    EXPECT_TRUE(events.fired.empty()) << "the view fires it on the user-interface thread";
    on.window->SetParentView(nullptr);
}

TEST_F(FrameEvents, TheEventCommandQueuesAtTheCueFrameAndRaisesADueEventAtOnce)
{
    output.cueFrame = 30;
    ASSERT_EQ(on.window->AddEvent(6), orvia::S_OK);
    EXPECT_EQ(on.window->GetPendingEventCount(), 1u);
    EXPECT_TRUE(events.fired.empty());
    on.window->OnFrameReached(30);
    EXPECT_EQ(events.fired.front().first, 6);

    // An output that renders but has not started: due at once.
    output.renderBusy = true;
    output.outputRunning = false;
    ASSERT_EQ(on.window->AddEvent(8), orvia::S_OK);
    EXPECT_EQ(events.fired.back().first, 8);
    EXPECT_EQ(on.window->GetPendingEventCount(), 0u);
}

TEST(RemoteUpdateEventCommand, LineEndsAndBackslashesInNamesCannotBreakTheCommand)
{
    const struct
    {
        const char* scene;
        const char* node;
        int32_t event;
        const char* expected;
    } cases[] = {
        {"news.msg", "Ticker", 12, "*U\\@news.msg\\Ticker\\E12\\\\"},
        {"C:\\shows\\news.msg", "Line\r\nTwo", -1, "*U\\@C: shows news.msg\\Line  Two\\E-1\\\\"},
        {"", "", 0, "*U\\@\\\\E0\\\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(CWindow2D::RemoteUpdateEventCommand(c.scene, c.node, c.event), c.expected);
    }
}

// A field updated while its scene runs: the caller waits until the drawing
// thread's enable takes the new data; the field then shows the new text and
// the record keeps the previous one.
TEST_F(FrameEvents, AnOnAirValueWaitsForTheDrawingThreadsEnable)
{
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Before");
    CLegacy2DElement* field = on.window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(field, nullptr);
    on.window->LegacyWindow().DisplayData().Layout();
    on.window->RecordAllTemplateTexts();
    on.scene.SetPlayStateWord(0x4u);
    ASSERT_TRUE(on.scene.IsRunning());

    std::atomic<bool> done{false};
    bool answer = false;
    std::thread caller([&] {
        answer = on.window->SetValueText(QStringLiteral("After"), 1);
        done = true;
    });
    // The drawing thread: enables until one takes the field's data.
    bool taken = false;
    while (!taken && !done.load()) {
        taken = field->RowBased()->HasPendingUpdate();
        on.window->Enable(0);
        std::this_thread::yield();
    }
    caller.join();
    EXPECT_TRUE(answer);
    EXPECT_FALSE(field->RowBased()->HasPendingUpdate()) << "the enable took the hand-over";
    EXPECT_EQ(on.window->GetTemplateText(0), QStringLiteral("After"));
    EXPECT_EQ(on.window->GetPreviousTemplateText(0), QStringLiteral("Before"));
    on.scene.SetPlayStateWord(0);
}

// Nobody draws: the caller gives up waiting and the next enable still shows the text.
TEST_F(FrameEvents, AnOnAirValueReachesTheFieldAtTheNextEnableAfterTheWait)
{
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Before");
    CLegacy2DElement* field = on.window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(field, nullptr);
    on.window->LegacyWindow().DisplayData().Layout();
    on.scene.SetPlayStateWord(0x4u);
    EXPECT_TRUE(on.window->SetValueText(QStringLiteral("Later"), 1));
    EXPECT_TRUE(field->RowBased()->HasPendingUpdate());
    EXPECT_TRUE(on.window->UpdateDynamicTemplates());
    EXPECT_FALSE(field->RowBased()->HasPendingUpdate());
    EXPECT_EQ(on.window->GetTemplateText(0), QStringLiteral("Later"));
    on.scene.SetPlayStateWord(0);
}

} // namespace
