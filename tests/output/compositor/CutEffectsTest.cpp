// The cut effects of a frame buffer against effects made by a recording
// factory: the default pair by name (length and layering kept from the one
// replaced), the effect target that lives while a default exists, the
// preparation of a pair for a take and its length, and each transition
// frame drawn in the layering order, field by field on an interlaced
// output, then read back. Also what follows a new output size.

#include "../EglTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "output/ports/OutputEffectEditor.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <span>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::IOutputCutEffect;

// What every effect was asked, in order, across all effects.
std::vector<std::string>& EffectLog()
{
    static std::vector<std::string> log;
    return log;
}

class NotedEffect : public IOutputCutEffect
{
public:
    NotedEffect(QString name, int32_t length, bool onTop) : m_length(length), outOnTop(onTop), m_name(std::move(name)) {}
    int32_t GetLength() const override { return m_length; }
    void Render(int32_t frame, int32_t field, bool out) override
    {
        EffectLog().push_back(m_name.toStdString() + (out ? " out " : " in ") + std::to_string(frame) + "/" +
                              std::to_string(field));
    }
    QString GetName() const override { return m_name; }
    bool IsOutOnTop() const override { return outOnTop; }
    bool Prepare(CFrameBuffer&, bool incoming) override
    {
        prepared.push_back(incoming);
        return true;
    }
    void SetPictureSize(int32_t width, int32_t height) override
    {
        m_width = width;
        m_height = height;
    }
    int32_t GetPictureWidth() const override { return m_width; }
    int32_t GetPictureHeight() const override { return m_height; }
    void SetExtent(double width, double height) override
    {
        extentWidth = width;
        extentHeight = height;
    }
    void AnimatePercent(int32_t from, int32_t to, int32_t length) override { keyed = {from, to, length}; }
    void Arm() override { ++armed; }

    std::vector<bool> prepared;
    std::vector<int32_t> keyed;
    int32_t armed = 0;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    int32_t m_length;
    bool outOnTop;

private:
    QString m_name;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

class NotedEffectFactory : public orvia::IOutputCutEffectFactory
{
public:
    std::unique_ptr<IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t>) override { return nullptr; }
    std::unique_ptr<IOutputCutEffect> CreateEffect(const QString& name, int32_t length, bool outOnTop) override
    {
        made.push_back({name.toStdString(), length, outOnTop});
        static const QStringList known = {QStringLiteral("Dissolve"), QStringLiteral("Static"), QStringLiteral("Push"),
                                          QStringLiteral("Wipe"), QStringLiteral("Hinge"), QStringLiteral("Page Turn")};
        if (!known.contains(name))
            return nullptr;
        return std::make_unique<NotedEffect>(name, lengthOverride >= 0 ? lengthOverride : length, outOnTop);
    }
    struct Made
    {
        std::string name;
        int32_t length;
        bool outOnTop;
        bool operator==(const Made&) const = default;
    };
    std::vector<Made> made;
    int32_t lengthOverride = -1;
};

class CutEffects : public orvia::test::EglFixture
{
protected:
    void SetUp() override
    {
        EffectLog().clear();
        m_buffer.SetPictureSize(64, 36);
    }
    NotedEffect* Default(bool out) const { return dynamic_cast<NotedEffect*>(m_buffer.GetDefaultCutEffect(out)); }

    NotedEffectFactory m_factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> m_installed{&m_factory};
    CFrameBuffer m_buffer{nullptr};
};

TEST_F(CutEffects, TheDefaultsAreMadeByNameKeepingTheLengthAndLayeringOfTheOnesTheyReplace)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    ASSERT_TRUE(m_buffer.SetCutEffectOut(QStringLiteral("Wipe")));
    // First effects: 15 frames, the outgoing one on top.
    EXPECT_EQ(m_factory.made, (std::vector<NotedEffectFactory::Made>{{"Dissolve", 15, false}, {"Wipe", 15, true}}));
    EXPECT_EQ(Default(false)->prepared, (std::vector<bool>{true}));
    EXPECT_EQ(Default(true)->prepared, (std::vector<bool>{false}));
    EXPECT_EQ(m_buffer.GetDefaultEffectIn(), QStringLiteral("Dissolve"));
    ASSERT_NE(m_buffer.GetEffectTarget(), nullptr);
    EXPECT_TRUE(m_buffer.GetEffectTarget()->HasSize(64, 36));
    EXPECT_EQ(m_buffer.GetEffectTarget()->GetName(), QStringLiteral("DefEff") + m_buffer.GetName());

    // A replacement keeps a valid length; one of 1000 frames or more counts 15.
    Default(false)->m_length = 40;
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Push")));
    EXPECT_EQ(m_factory.made.back(), (NotedEffectFactory::Made{"Push", 40, false}));
    Default(false)->m_length = -1200;
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Hinge")));
    EXPECT_EQ(m_factory.made.back(), (NotedEffectFactory::Made{"Hinge", 15, false}));

    // A name that makes nothing: the direction has none; with neither left
    // the target goes.
    EXPECT_FALSE(m_buffer.SetCutEffectIn(QStringLiteral("Sparkle")));
    EXPECT_EQ(m_buffer.GetDefaultCutEffect(false), nullptr);
    EXPECT_NE(m_buffer.GetEffectTarget(), nullptr) << "the outgoing default still needs it";
    EXPECT_FALSE(m_buffer.SetCutEffectOut(QStringLiteral("None")));
    EXPECT_EQ(m_buffer.GetEffectTarget(), nullptr);
    EXPECT_TRUE(m_buffer.GetDefaultEffectOut().isEmpty());
}

TEST_F(CutEffects, WithoutTheEffectsFactoryThereAreNoEffects)
{
    orvia::ScopedService<orvia::IOutputCutEffectFactory> none(nullptr);
    EXPECT_FALSE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    EXPECT_EQ(m_buffer.SetupEffect(nullptr), 0);
    EXPECT_FALSE(m_buffer.RenderEffect(0, nullptr, GL_RGBA, false, 0));
    // The name is kept for the stored settings all the same.
    EXPECT_EQ(m_buffer.GetDefaultEffectIn(), QStringLiteral("Dissolve"));
}

TEST_F(CutEffects, ATakesPairIsPreparedAndItsLengthIsTheLongerOne)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_factory.lengthOverride = 20;
    ASSERT_TRUE(m_buffer.SetCutEffectOut(QStringLiteral("Static")));
    EXPECT_EQ(m_buffer.SetupEffect(nullptr), 20) << "only an outgoing Static of 20 frames";
    NotedEffect* out = Default(true);
    EXPECT_EQ(out->keyed, (std::vector<int32_t>{0, 100, 20}));
    EXPECT_EQ(out->armed, 1);
    EXPECT_EQ(out->GetPictureWidth(), 64);
    EXPECT_EQ(out->GetPictureHeight(), 36);
    EXPECT_NEAR(out->extentHeight, 4.0 * std::tan(22.5 * 3.14159265358979 / 180.0), 1e-9);
    EXPECT_DOUBLE_EQ(out->extentWidth, out->extentHeight);

    m_factory.lengthOverride = 5000;
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    EXPECT_EQ(m_buffer.SetupEffect(nullptr), 20) << "an incoming effect without a valid length runs 15 frames";
    EXPECT_EQ(Default(false)->keyed, (std::vector<int32_t>{100, 0, 15}));

    // The current pair (a playlist line's).
    NotedEffect lineIn(QStringLiteral("Push"), 30, false);
    m_buffer.SetCurrentEffectIn(&lineIn);
    EXPECT_TRUE(m_buffer.SetupCurrentEffects());
    EXPECT_EQ(lineIn.keyed, (std::vector<int32_t>{100, 0, 30}));
    m_buffer.SetCurrentEffectIn(nullptr);
    EXPECT_FALSE(m_buffer.SetupCurrentEffects());
}

TEST_F(CutEffects, EachFrameIsDrawnInTheLayeringOrderFieldByFieldAndReadBack)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_factory.lengthOverride = 10;
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    ASSERT_TRUE(m_buffer.SetCutEffectOut(QStringLiteral("Static")));
    ASSERT_EQ(m_buffer.SetupEffect(nullptr), 10);
    std::vector<uint8_t> pixels(64 * 36 * 4, 0xAB);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    struct Case
    {
        const char* what;
        bool outOnTop;
        bool interlaced;
        int32_t field;
        int32_t frame;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases = {
        {"progressive, out on top: in first", true, false, 0, 3, {"Dissolve in 3/0", "Static out 3/0"}},
        {"interlaced, field 0: field 2 then 1", true, true, 0, 4,
         {"Dissolve in 4/2", "Static out 4/2", "Dissolve in 4/1", "Static out 4/1"}},
        {"interlaced, field 1 given: one pass", true, true, 1, 5, {"Dissolve in 5/1", "Static out 5/1"}},
        {"a Static past its frames is not drawn", true, false, 0, 11, {"Dissolve in 11/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectLog().clear();
        ASSERT_TRUE(m_buffer.RenderEffect(c.frame, pixels.data(), GL_BGRA, c.interlaced, c.field));
        EXPECT_EQ(EffectLog(), c.drawn);
        EXPECT_EQ(m_buffer.GetFieldWord(), 0);
        EXPECT_EQ(pixels[0], 0) << "the cleared picture was read back";
    }

    // With the outgoing effect below, it is drawn first.
    Default(true)->outOnTop = false;
    EffectLog().clear();
    ASSERT_TRUE(m_buffer.RenderEffect(1, pixels.data(), GL_RGBA, false, 0));
    EXPECT_EQ(EffectLog(), (std::vector<std::string>{"Static out 1/0", "Dissolve in 1/0"}));
}

TEST_F(CutEffects, ANewOutputSizeMakesTheTargetAndTheDefaultsAgain)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    const size_t made = m_factory.made.size();
    // The same size keeps everything.
    m_buffer.ResizeOutputDependents(CS(64, 36, 1, 1, 0, 0, 29.97f), false, true);
    EXPECT_EQ(m_factory.made.size(), made);
    ASSERT_NE(m_buffer.GetEffectTarget(), nullptr);

    m_buffer.SetPictureSize(128, 72);
    m_buffer.ResizeOutputDependents(CS(128, 72, 1, 1, 0, 0, 29.97f), false, true);
    ASSERT_GT(m_factory.made.size(), made);
    EXPECT_EQ(m_factory.made[made].name, "Dissolve");
    ASSERT_NE(m_buffer.GetEffectTarget(), nullptr);
    EXPECT_TRUE(m_buffer.GetEffectTarget()->HasSize(128, 72));
    EXPECT_EQ(Default(false)->GetPictureWidth(), 128) << "prepared again at the new size";

    // Forced: made again at the same size.
    const size_t before = m_factory.made.size();
    m_buffer.ResizeOutputDependents(CS(128, 72, 1, 1, 0, 0, 29.97f), true, true);
    EXPECT_GT(m_factory.made.size(), before);

    m_buffer.ReleaseCutEffects();
    EXPECT_EQ(m_buffer.GetDefaultCutEffect(false), nullptr);
    EXPECT_EQ(m_buffer.GetEffectTarget(), nullptr);
}

} // namespace

namespace {

// The virtual output's context sizing is what tells it: a forced new
// raster makes its defaults and their target again.
TEST_F(CutEffects, TheVirtualOutputsContextSizingMakesItsEffectsAgain)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    orvia::CFrameBufferVirtual output(nullptr, 0); // 720 x 486
    // Made while no context is current: its target waits for the output's.
    ASSERT_TRUE(orvia::EglContext::Current()->DoneCurrent());
    ASSERT_TRUE(output.SetCutEffectIn(QStringLiteral("Wipe")));
    EXPECT_EQ(output.GetEffectTarget(), nullptr);
    CS raster;
    output.GetCS(&raster);
    // Without a target the sizing leaves the effects alone; the target is
    // then made on the output's context.
    ASSERT_TRUE(output.GetContexts().SizeContextFromCS(raster, false));
    EXPECT_EQ(output.GetEffectTarget(), nullptr);
    ASSERT_TRUE(output.CreateEffectTarget());
    const size_t made = m_factory.made.size();
    ASSERT_TRUE(output.GetContexts().SizeContextFromCS(raster, true));
    EXPECT_GT(m_factory.made.size(), made);
    ASSERT_NE(output.GetEffectTarget(), nullptr);
    EXPECT_TRUE(output.GetEffectTarget()->HasSize(output.GetWidth(), output.GetHeight()));
    // Released on the context that made the target.
    output.ReleaseCutEffects();
    output.GetContexts().ReleaseCurrent();
}

} // namespace

namespace {

class NotedEffectEditor : public orvia::IOutputEffectEditor
{
public:
    void DropFrameBuffer(CFrameBuffer& buffer) override { dropped.push_back(&buffer); }
    void RefreshFrameBuffer(CFrameBuffer& buffer) override { refreshed.push_back(&buffer); }
    std::vector<CFrameBuffer*> dropped;
    std::vector<CFrameBuffer*> refreshed;
};

TEST_F(CutEffects, TheEffectEditorIsToldOfEffectsMadeAgainAndOfABufferThatLetsThemGo)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    NotedEffectEditor editor;
    orvia::ScopedService<orvia::IOutputEffectEditor> installed(&editor);
    ASSERT_TRUE(m_buffer.SetCutEffectIn(QStringLiteral("Dissolve")));
    m_buffer.ResizeOutputDependents(CS(64, 36, 1, 1, 0, 0, 29.97f), false, true);
    EXPECT_TRUE(editor.refreshed.empty()) << "nothing was made again";
    m_buffer.ResizeOutputDependents(CS(64, 36, 1, 1, 0, 0, 29.97f), true, true);
    EXPECT_EQ(editor.refreshed, (std::vector<CFrameBuffer*>{&m_buffer}));
    m_buffer.ReleaseCutEffects();
    EXPECT_EQ(editor.dropped, (std::vector<CFrameBuffer*>{&m_buffer}));
}

} // namespace
