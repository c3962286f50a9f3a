// A take to the virtual output with the output's default cut effects made
// by name through the application's factory: the message comes on air
// through its effect in, the play thread drawing the message into the
// output's effect target and the effect drawing that picture over the
// frame. Another program's view of the shared frames then finds, frame by
// frame, what each kind shows of an opaque red message mid-transition.

#include "effects/cuts/CutEffectFactory.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/gl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using orvia::CFrameBufferVirtual;
using orvia::CSharedFrameReader;

constexpr int32_t kTakeFrames = 8;
constexpr int32_t kEffectFrames = 4;
constexpr int32_t kProgressiveStandard = 3; // 1280 x 720, progressive
constexpr float kCover = 100000.0f;

// Opaque red over the whole output.
class FullRed : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-kCover, -kCover, 0.0f);
        gl->Vertex3f(kCover, -kCover, 0.0f);
        gl->Vertex3f(kCover, kCover, 0.0f);
        gl->Vertex3f(-kCover, kCover, 0.0f);
        gl->End();
        return true;
    }
};

class SilentEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// The red pixels of a row (BGRA), and the red level in its middle.
struct RowReading
{
    int32_t firstRed = -1;
    int32_t redCount = 0;
    int32_t middleRed = 0;
};

RowReading ReadRow(const std::vector<uint8_t>& pixels, int32_t width, int32_t row)
{
    RowReading r;
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + x) * 4;
        if (p[2] > 200 && p[3] > 200) {
            r.firstRed = r.firstRed < 0 ? x : r.firstRed;
            ++r.redCount;
        }
    }
    r.middleRed = pixels[(static_cast<size_t>(row) * width + width / 2) * 4 + 2];
    return r;
}

// Where the take's effect in comes from: the output's default, or the pair
// a play chose (its length changed after the choice, as a script may).
enum class EffectSource
{
    Default,
    Chosen,
};

// The frames of a take whose output's effect in is `effect` (set up with
// `configure`), read from the shared frames.
std::vector<std::vector<uint8_t>> TakeWith(const QString& effect, const QString& direction, int32_t* width,
                                           int32_t* height, EffectSource source = EffectSource::Default)
{
    CDualGL::Register();
    CRegistryStore::Instance().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    orvia::CCutEffectFactory factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> factoryService{&factory};
    CFrameBufferVirtual output(nullptr, kProgressiveStandard);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    std::shared_ptr<orvia::IOutputCutEffect> chosen;
    orvia::IOutputCutEffect* in = nullptr;
    if (source == EffectSource::Chosen) {
        // Prepared with its first length, then given another one.
        chosen = factory.CreateEffect(effect, 15, true);
        EXPECT_GT(orvia::ChoosePlayEffects(output, chosen, nullptr), 0);
        in = chosen.get();
        EXPECT_EQ(output.GetCutEffectIn(), in) << "a chosen effect in runs instead of the default";
    } else {
        EXPECT_TRUE(output.SetCutEffectIn(effect));
        in = output.GetDefaultCutEffect(false);
        EXPECT_EQ(output.GetCutEffectIn(), in) << "a take without a chosen pair runs the defaults";
    }
    EXPECT_NE(in, nullptr);
    if (!in)
        return {};
    in->SetLength(kEffectFrames);
    if (!direction.isEmpty())
        EXPECT_TRUE(in->SetDirection(direction));

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new FullRed, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kTakeFrames - 1, 1.0, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetEndFrame(kTakeFrames - 1, false, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    EXPECT_GE(onAir.AddScene(item, 0x1000, false), 0); // enters with the output's effect in
    EXPECT_TRUE(onAir.StartOutput());
    EXPECT_TRUE(onAir.FinishPlay(60000));

    std::vector<std::vector<uint8_t>> frames;
    CSharedFrameReader reader;
    EXPECT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    *width = reader.GetWidth();
    *height = reader.GetHeight();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    while (reader.ReadNext(&pixels, &frame) == CSharedFrameReader::Result::Frame)
        frames.push_back(pixels);
    node->Release();
    return frames;
}

TEST(CutTake, EachKindShowsItsPictureHalfWayInAtTheMiddleOfItsFrames)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    struct Case
    {
        const char* effect;
        const char* direction;
        int32_t firstRed; // the first opaque red column (-1: none)
        int32_t redCount; // opaque red columns
    };
    // Frame 2 of 4 frames of an effect in: progress 0.5. A wipe's front
    // has then travelled half of the width and its soft edge (15 %, 192
    // columns): 736 columns, 96 past the middle; its band is opaque (above
    // 200 of 255) for the 41 columns nearest the front.
    const Case cases[] = {
        {"Wipe", "Right", 0, 544 + 41}, {"Wipe", "Left", 736 - 41, 544 + 41},
        {"Push", "Left", 0, 640},       {"Push", "Right", 640, 640},
        {"Static", "", 0, 1280},        {"Dissolve", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << " " << c.direction);
        int32_t width = 0;
        int32_t height = 0;
        const auto frames = TakeWith(QString::fromLatin1(c.effect), QString::fromLatin1(c.direction), &width, &height);
        ASSERT_EQ(frames.size(), static_cast<size_t>(kTakeFrames));
        ASSERT_EQ(width, 1280);
        const RowReading middle = ReadRow(frames[2], width, height / 2);
        EXPECT_NEAR(middle.firstRed, c.firstRed, 3);
        EXPECT_NEAR(middle.redCount, c.redCount, 3);
        if (c.firstRed < 0) {
            EXPECT_NEAR(middle.middleRed, 128, 8) << "half of the red comes through";
        }
        // After the effect the message is on air whole.
        const RowReading after = ReadRow(frames[kEffectFrames + 2], width, height / 2);
        EXPECT_EQ(after.redCount, width);
        // Before it has started nothing of an incoming push or wipe shows.
        if (c.effect[0] == 'P' || c.effect[0] == 'W') {
            EXPECT_EQ(ReadRow(frames[0], width, height / 2).redCount, 0);
        }
    }
}

// The kinds that turn the picture in depth: half way in, a Hinge swinging
// inward about the left edge (85 degrees away from the viewer) keeps that
// edge in place and shows a narrow strip of the picture;
// a Page Turn from the lower right has lifted the lower right part away.
TEST(CutTake, HingeAndPageTurnShowPartOfThePictureHalfWayIn)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    int32_t width = 0;
    int32_t height = 0;
    {
        SCOPED_TRACE("Hinge");
        const auto frames = TakeWith(QStringLiteral("Hinge"), QStringLiteral("Left, Inward"), &width, &height);
        ASSERT_EQ(frames.size(), static_cast<size_t>(kTakeFrames));
        const RowReading middle = ReadRow(frames[2], width, height / 2);
        EXPECT_EQ(middle.firstRed, 0) << "the hinge edge stays at the left";
        // Its far edge at x -0.684, depth -3.65 under the 45 degree effect
        // projection: 27 % of the width, 350 columns.
        EXPECT_NEAR(middle.redCount, 350, 6);
        EXPECT_EQ(ReadRow(frames[kEffectFrames + 2], width, height / 2).redCount, width);
    }
    {
        SCOPED_TRACE("Page Turn");
        const auto frames = TakeWith(QStringLiteral("Page Turn"), QStringLiteral("Lower Right"), &width, &height);
        ASSERT_EQ(frames.size(), static_cast<size_t>(kTakeFrames));
        const RowReading top = ReadRow(frames[2], width, height - 4);
        const RowReading bottom = ReadRow(frames[2], width, 3);
        EXPECT_GT(top.redCount, bottom.redCount) << "the lower rows are lifted away first";
        EXPECT_LT(bottom.redCount, width);
        EXPECT_EQ(ReadRow(frames[kEffectFrames + 2], width, height / 2).redCount, width);
    }
}

// A play's chosen effect in whose length a script changed after the choice
// runs over its new length: the output sets it up again before drawing it.
TEST(CutTake, AChosenEffectRunsOverTheLengthItWasGivenLast)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    int32_t width = 0;
    int32_t height = 0;
    const auto frames = TakeWith(QStringLiteral("Push"), QStringLiteral("Left"), &width, &height, EffectSource::Chosen);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kTakeFrames));
    const RowReading middle = ReadRow(frames[2], width, height / 2);
    EXPECT_NEAR(middle.firstRed, 0, 3);
    EXPECT_NEAR(middle.redCount, 640, 3) << "half way in at frame 2 of 4";
    EXPECT_EQ(ReadRow(frames[kEffectFrames + 2], width, height / 2).redCount, width);
}

// The operator replaces the default effect in while a take runs it: every
// frame finishes with the effect it began with and the one replaced goes
// only between frames (the address sanitizer finds an effect drawn after
// it was deleted).
TEST(CutTake, ReplacingTheDefaultEffectWhileATakeRunsIt)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CRegistryStore::Instance().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    orvia::CCutEffectFactory factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> factoryService{&factory};
    CFrameBufferVirtual output(nullptr, kProgressiveStandard);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetFrameRate(120.0);
    ASSERT_TRUE(output.SetCutEffectIn(QStringLiteral("Dissolve")));
    output.GetDefaultCutEffect(false)->SetLength(30);

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new FullRed, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 39, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetEndFrame(39, false, false));
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x1000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    const QString kinds[] = {QStringLiteral("Wipe"), QStringLiteral("Push"), QStringLiteral("Dissolve")};
    for (int n = 0; n < 90; ++n) {
        ASSERT_TRUE(output.SetCutEffectIn(kinds[n % 3]));
        output.GetDefaultCutEffect(false)->SetLength(30);
    }
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(output.GetErrorMessage(), QString());
    node->Release();
}

} // namespace
