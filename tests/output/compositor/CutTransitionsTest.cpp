// A take with a cut transition: a pair made current and rendered by the
// back-end (the virtual output refreshes its output once), a take without a
// pair, an output without a back-end refused; the default pair prepared
// from pictures a back-end hands in; the redraw for running clocks.

#include "../EglTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "output/ports/OutputMainWindow.h"
#include "platform/services/ServiceSlot.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <span>
#include <memory>
#include <vector>

namespace {

class PictureEffect : public orvia::IOutputCutEffect
{
public:
    explicit PictureEffect(int32_t length) : m_length(length) {}
    int32_t GetLength() const override { return m_length; }
    void Render(int32_t, int32_t, bool) override {}
    void ResetProgress() override { ++resets; }
    void SetPicture(const uint8_t* pixels, int32_t width, int32_t height, uint32_t) override
    {
        picture = pixels;
        pictureWidth = width;
        pictureHeight = height;
    }
    void AnimatePercent(int32_t from, int32_t to, int32_t length) override { keyed = {from, to, length}; }
    int32_t resets = 0;
    const uint8_t* picture = nullptr;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    std::vector<int32_t> keyed;

private:
    int32_t m_length;
};

class CutTransitions : public orvia::test::EglFixture
{
};

// The main window whose output window a starting transition repaints.
class TransitionMainWindow : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, orvia::CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, orvia::CFrameBuffer&) override {}
    bool RepaintOutputWindow() override
    {
        ++repaints;
        return true;
    }
    int32_t repaints = 0;
};

TEST_F(CutTransitions, APairIsMadeCurrentAndTheBackEndRendersIt)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    orvia::CFrameBufferVirtual output(nullptr, 0);
    PictureEffect in(10);
    PictureEffect out(12);
    const orvia::CFrameBuffer::CutEffectSet pair{&out, &in};
    TransitionMainWindow window;
    orvia::ScopedService<orvia::IOutputMainWindow> windowService(&window);
    EXPECT_TRUE(output.RenderCutEffect(&pair));
    EXPECT_EQ(window.repaints, 1) << "the main window's output window shows the start at once";
    EXPECT_EQ(output.GetCurrentEffect(false), &in);
    EXPECT_EQ(output.GetCurrentEffect(true), &out);
    EXPECT_EQ(in.resets, 1);
    EXPECT_EQ(out.resets, 1);
    EXPECT_FALSE(output.IsEffectRendering()) << "only while the back-end renders";
    output.SetCurrentEffectIn(nullptr);
    output.SetCurrentEffectOut(nullptr);
    output.ReleaseCutEffects();

    // An output that shows nothing (no back-end) has no transition.
    orvia::CFrameBuffer offline(nullptr);
    EXPECT_FALSE(offline.RenderCutEffect(&pair));
    EXPECT_FALSE(offline.RenderCutEffect(nullptr));
    EXPECT_EQ(in.resets, 1);
    EXPECT_EQ(window.repaints, 1);
}

TEST_F(CutTransitions, WithoutAPairTheTakeCuts)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    orvia::CFrameBufferVirtual output(nullptr, 0);
    ASSERT_TRUE(output.AddSceneToPlayMap(true, 0, true));
    orvia::CPlayItem* item = output.GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(item, nullptr);
    TransitionMainWindow window;
    orvia::ScopedService<orvia::IOutputMainWindow> windowService(&window);
    EXPECT_TRUE(output.RenderCutEffect(nullptr));
    EXPECT_EQ(window.repaints, 0) << "a cut is no transition";
    EXPECT_NE(output.GetCanvasSceneManager()->GetCurrentItem(), item) << "the message went to the output";
    output.StopPlayThreads();
}

class PictureEffects : public orvia::IOutputCutEffectFactory
{
public:
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t>) override { return nullptr; }
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffect(const QString&, int32_t, bool) override
    {
        auto effect = std::make_unique<PictureEffect>(length);
        made.push_back(effect.get());
        return effect;
    }
    int32_t length = 8;
    std::vector<PictureEffect*> made;
};

TEST_F(CutTransitions, TheDefaultPairIsPreparedFromTheBackEndsPictures)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    orvia::CFrameBuffer buffer(nullptr);
    EXPECT_EQ(buffer.SetupEffectFromPicture(32, 18, GL_RGBA, nullptr), 0) << "no default effect";
    PictureEffects factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> installed(&factory);
    buffer.SetPictureSize(32, 18);
    ASSERT_TRUE(buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    factory.length = 20;
    ASSERT_TRUE(buffer.SetCutEffectOut(QStringLiteral("Wipe")));
    const std::vector<uint8_t> picture(32 * 18 * 4, 0x7F);
    EXPECT_EQ(buffer.SetupEffectFromPicture(32, 18, GL_RGBA, picture.data()), 20);
    PictureEffect* in = factory.made[0];
    PictureEffect* out = factory.made[1];
    EXPECT_EQ(in->picture, picture.data()) << "the incoming effect carries the picture handed in";
    EXPECT_EQ(in->pictureWidth, 32);
    EXPECT_EQ(in->keyed, (std::vector<int32_t>{100, 0, 8}));
    EXPECT_EQ(out->picture, nullptr) << "this output gives no picture of what it shows";
    EXPECT_TRUE(out->keyed.empty());
    EXPECT_FALSE(buffer.RedrawCurrentFrame()) << "no render context of its own";
    buffer.ReleaseCutEffects();
}

} // namespace
