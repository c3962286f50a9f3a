// A play's cut effects as a client hands them over: effect proxies from the
// frame-buffer proxy's Effect member given to its Play as the effect in and
// out become the buffer's pair for that play, shared with the proxies; the
// take is asked to bring the message on air by the effect in; a waiting
// play follows the chosen effect out to its end. The main frame is faked
// behind the frame-buffer host: its play sees what the real one would.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "effects/cuts/CutEffectFactory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace orvia;
using namespace orvia::automation;

// The main frame's play as the buffer meets it: what the buffer's pair and
// take request are when the play takes it.
class PlayingHost : public IFrameBufferHost
{
public:
    explicit PlayingHost(CFrameBuffer* buffer) : m_buffer(buffer) {}
    ~PlayingHost() override
    {
        if (starter.joinable())
            starter.join();
    }
    CFrameBuffer* FindFrameBuffer(int32_t number) const override { return number == 1 ? m_buffer : nullptr; }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent> done) override
    {
        // The effects the take runs: the chosen pair, else the buffer's defaults.
        IOutputCutEffect* in = m_buffer->GetCutEffectIn();
        IOutputCutEffect* out = m_buffer->GetEffectOutFor(nullptr);
        seenIn = in ? in->GetName() : QStringLiteral("none");
        seenOut = out ? out->GetName() : QStringLiteral("none");
        // The take consumes the request, as the output's start of play does.
        seenRequest = playResult != 0 && TakeRequestByEffectIn(*m_buffer);
        if (done) {
            if (starter.joinable())
                starter.join();
            starter = std::thread([this, done] { Start(*done); });
        }
        return playResult;
    }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    QString seenIn;
    QString seenOut;
    bool seenRequest = false;
    int32_t playResult = 1;
    // When set, the started play leaves its scene by the effect out: the
    // scene's state says so until the effect has ended.
    CSceneGraph* leavingScene = nullptr;
    std::atomic<bool> effectOutEnded{false};
    std::thread starter;

private:
    void Start(ThreadEvent& done)
    {
        if (!leavingScene) {
            done.Set();
            return;
        }
        leavingScene->SetPlayStateWord(PlayState::kGoingOut);
        done.Set();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        effectOutEnded = true;
        leavingScene->SetPlayStateWord(PlayState::kNone);
    }

    CFrameBuffer* m_buffer;
};

class FrameBufferProxyPlayEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buffer.SetNumber(1);
        root = new COrviaObject();
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
                  S_OK);
        frameBuffer = DispatchOf(result);
        ASSERT_NE(frameBuffer, nullptr);
    }
    void TearDown() override
    {
        frameBuffer->Release();
        root->Release();
    }
    // A proxy from the Effect member (the caller's reference; null for none).
    CDispatchObject* Effect(const char* type, bool in)
    {
        Variant result;
        EXPECT_EQ(frameBuffer->InvokeByName(QStringLiteral("Effect"), DISPATCH_METHOD,
                                            {Variant::FromString(QString::fromLatin1(type)), Variant::FromBool(in)},
                                            &result),
                  S_OK);
        return DispatchOf(result);
    }
    bool Play(int32_t options, Variant in, Variant out)
    {
        Variant result;
        EXPECT_EQ(frameBuffer->InvokeByName(QStringLiteral("Play"), DISPATCH_METHOD,
                                            {Variant::FromI4(options), std::move(in), std::move(out)}, &result),
                  S_OK);
        return result.Int64() != 0;
    }

    CCutEffectFactory factory;
    ScopedService<IOutputCutEffectFactory> factoryService{&factory};
    CFrameBuffer buffer{nullptr};
    PlayingHost host{&buffer};
    ScopedService<IFrameBufferHost> hostService{&host};
    COrviaObject* root = nullptr;
    CDispatchObject* frameBuffer = nullptr;
};

TEST_F(FrameBufferProxyPlayEffects, EffectArgumentsBecomeTheBuffersPairForThePlay)
{
    ASSERT_TRUE(buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    CDispatchObject* push = Effect("Push", true);
    CDispatchObject* wipe = Effect("Wipe", false);
    CDispatchObject* defaultIn = Effect("Default", true);
    ASSERT_NE(push, nullptr);
    ASSERT_NE(wipe, nullptr);
    ASSERT_NE(defaultIn, nullptr);
    const Variant none = Variant::Missing();
    const struct
    {
        const char* what;
        Variant in;
        Variant out;
        const char* seenIn;
        const char* seenOut;
        bool byEffectIn;
    } cases[] = {
        {"a new effect in", DispatchValue(push), none, "Push", "none", true},
        // The default in runs; the message is put on air at once.
        {"a new effect out", none, DispatchValue(wipe), "Dissolve", "Wipe", false},
        {"the default in and a new out", DispatchValue(defaultIn), DispatchValue(push), "Dissolve", "Push", true},
        // Neither the frame-buffer proxy nor a number is an effect: nothing is chosen.
        {"no effect proxies", DispatchValue(frameBuffer), Variant::FromI4(7), "Dissolve", "none", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        for (const int32_t options : {0, 1}) {
            ChoosePlayEffects(buffer, nullptr, nullptr);
            EXPECT_TRUE(Play(options, row.in, row.out));
            EXPECT_EQ(host.seenIn, QString::fromLatin1(row.seenIn));
            EXPECT_EQ(host.seenOut, QString::fromLatin1(row.seenOut));
            EXPECT_EQ(host.seenRequest, row.byEffectIn) << "options " << options;
            EXPECT_FALSE(TakeRequestByEffectIn(buffer)) << "no request outlives the play";
        }
    }
    EXPECT_EQ(buffer.GetCurrentEffect(false), nullptr);
    defaultIn->Release();
    wipe->Release();
    push->Release();
}

// The client lets its effect proxy go while the output may still run the
// effect: the buffer keeps it; a refused play withdraws its take request.
TEST_F(FrameBufferProxyPlayEffects, TheBufferKeepsAnEffectItsProxyLetGo)
{
    CDispatchObject* push = Effect("Push", true);
    ASSERT_NE(push, nullptr);
    Variant result;
    ASSERT_EQ(push->InvokeByName(QStringLiteral("Duration"), DISPATCH_PROPERTYPUT, {Variant::FromI4(9)}, &result), S_OK);
    EXPECT_TRUE(Play(1, DispatchValue(push), Variant::Missing()));
    push->Release();
    IOutputCutEffect* kept = buffer.GetCurrentEffect(false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetName(), QStringLiteral("Push"));
    EXPECT_EQ(kept->GetLength(), 9);
    EXPECT_EQ(buffer.GetCutEffectIn(), kept) << "the next take's effect in";

    host.playResult = 0; // a preview output refuses it
    CDispatchObject* wipe = Effect("Wipe", true);
    ASSERT_NE(wipe, nullptr);
    EXPECT_FALSE(Play(0, DispatchValue(wipe), Variant::Missing()));
    EXPECT_FALSE(TakeRequestByEffectIn(buffer));
    wipe->Release();
    EXPECT_EQ(buffer.GetCurrentEffect(false)->GetName(), QStringLiteral("Wipe"));
}

// A waiting play with an effect out returns only once its scene has left
// by that effect.
TEST_F(FrameBufferProxyPlayEffects, AWaitingPlayFollowsItsEffectOutToTheEnd)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, CSceneManager::kAddBackToCanvas, true), 0);
    ASSERT_EQ(buffer.GetScene(), item->GetScene());
    host.leavingScene = item->GetScene();
    CDispatchObject* wipe = Effect("Wipe", false);
    ASSERT_NE(wipe, nullptr);
    EXPECT_TRUE(Play(1, Variant::Missing(), DispatchValue(wipe)));
    EXPECT_TRUE(host.effectOutEnded.load()) << "the play returned while its effect out ran";
    wipe->Release();
}

// An output whose play thread runs the message plays, whether or not a
// play request started it.
TEST_F(FrameBufferProxyPlayEffects, AnOutputThatRunsByItselfIsPlaying)
{
    Variant result;
    ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Playing"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_FALSE(result.Int64() != 0);
    buffer.SetRunning(true);
    ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Playing"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_TRUE(result.Int64() != 0);
    buffer.SetRunning(false);
}

} // namespace
