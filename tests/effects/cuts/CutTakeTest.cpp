// A take to the virtual output with the output's default cut effects made
// by name through the application's factory: the message comes on air
// through its effect in, the play thread drawing the message into the
// output's effect target and the effect drawing that picture over the
// frame. Another program's view of the shared frames then finds, frame by
// frame, what each kind shows of an opaque red message mid-transition. A
// message that carries its own cut effects runs them for its take.

#include "effects/cuts/CutEffectFactory.h"
#include "effects/cuts/CutEffectParams.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneCutEffects.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <span>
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
                                           int32_t* height, int32_t standard = kProgressiveStandard,
                                           EffectSource source = EffectSource::Default)
{
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SilentEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    orvia::CCutEffectFactory factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> factoryService{&factory};
    CFrameBufferVirtual output(nullptr, standard);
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
    if (!direction.isEmpty()) {
        EXPECT_TRUE(in->SetDirection(direction));
    }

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

// A 1920 x 1080 frame (BGRA) as a small picture: each pixel the mean of a
// 20 x 20 block.
orvia::Image Reduced(const std::vector<uint8_t>& frame, int32_t width, int32_t height)
{
    constexpr int32_t kBlock = 20;
    orvia::Image image(width / kBlock, height / kBlock);
    for (int32_t by = 0; by < height / kBlock; ++by)
        for (int32_t bx = 0; bx < width / kBlock; ++bx) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int32_t y = 0; y < kBlock; ++y)
                for (int32_t x = 0; x < kBlock; ++x) {
                    const uint8_t* p =
                        frame.data() + (static_cast<size_t>(by * kBlock + y) * width + bx * kBlock + x) * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            const uint32_t n = kBlock * kBlock;
            const uint32_t b = sum[0] / n, g = sum[1] / n, r = sum[2] / n, a = sum[3] / n;
            // Rows from the top, as the pictures keep them.
            image.SetPixelRGBA(bx, height / kBlock - 1 - by, (r << 24) | (g << 16) | (b << 8) | a);
        }
    return image;
}

// Each kind half way in on a 1080 output (interlaced: both fields of the
// frame), against its reference picture (tests/data/effects/cut_<kind>_1080.png,
// the frame reduced to 96 x 54; ORVIA_UPDATE_REFERENCES=1 writes them anew).
TEST(CutTake, EachKindHalfWayInOnA1080OutputMatchesItsReference)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    constexpr int32_t kInterlaced1080 = 2;
    const struct
    {
        const char* effect;
        const char* direction;
        const char* reference;
    } cases[] = {
        {"Dissolve", "", "effects/cut_dissolve_1080"},    {"Static", "", "effects/cut_static_1080"},
        {"Push", "Left", "effects/cut_push_1080"},        {"Wipe", "Right", "effects/cut_wipe_1080"},
        {"Hinge", "Left, Inward", "effects/cut_hinge_1080"}, {"Page Turn", "Lower Right", "effects/cut_page_turn_1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        int32_t width = 0;
        int32_t height = 0;
        const auto frames = TakeWith(QString::fromLatin1(c.effect), QString::fromLatin1(c.direction), &width, &height,
                                     kInterlaced1080);
        ASSERT_EQ(frames.size(), static_cast<size_t>(kTakeFrames));
        ASSERT_EQ(width, 1920);
        ASSERT_EQ(height, 1080);
        orvia::test::ExpectImageMatchesReference(Reduced(frames[2], width, height), c.reference, 8);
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
    const auto frames = TakeWith(QStringLiteral("Push"), QStringLiteral("Left"), &width, &height, kProgressiveStandard,
                                 EffectSource::Chosen);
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
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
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

// The named record of a cut effect as a scene keeps it.
std::vector<uint8_t> NamedRecord(const char* kind, const char* direction, int32_t frames)
{
    std::unique_ptr<orvia::CCutEffectParams> params = orvia::CCutEffectParams::CreateParams(QString::fromLatin1(kind));
    EXPECT_NE(params, nullptr);
    if (!params)
        return {};
    params->m_nFrames = frames;
    if (direction[0] != 0) {
        EXPECT_TRUE(params->ParseDescription(QString::fromLatin1(direction)));
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::StoreNamedCutEffect(ar, *params);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

orvia::Variant BytesValue(const std::vector<uint8_t>& bytes)
{
    std::vector<orvia::Variant> elements;
    for (uint8_t byte : bytes)
        elements.push_back(orvia::Variant::FromUI1(byte));
    return orvia::Variant::FromArray(std::move(elements));
}

// A message swapped from the canvas to the output comes on air through the
// cut effect in its scene carries instead of the output's Dissolve, and
// keeps its own effect out for when it leaves; the scene's effect serves
// that one cut. A record that does not read (an unknown kind, cut short)
// leaves the output's effect to run.
TEST(CutTake, AMessageWithItsOwnCutEffectsComesOnAirThroughThem)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    struct Case
    {
        const char* name;
        std::vector<uint8_t> in;  // the scene's "_CutEffectIn" (empty: none)
        std::vector<uint8_t> out; // its "_CutEffectOut"
        const char* ownOut;       // the item's effect out after the take ("": the output's)
        int32_t firstRed;         // half way in: the first opaque red column (-1: none)
        int32_t redCount;
    };
    const std::vector<uint8_t> unknownKind = NamedRecord("Wipe", "", kEffectFrames);
    std::vector<uint8_t> renamed = unknownKind;
    *std::find(renamed.begin(), renamed.end(), uint8_t{'W'}) = 'X'; // "Xipe"
    std::vector<uint8_t> cutShort = NamedRecord("Push", "Left", kEffectFrames);
    cutShort.resize(cutShort.size() - 6);
    const Case cases[] = {
        {"Push Left in, Hinge out", NamedRecord("Push", "Left", kEffectFrames), NamedRecord("Hinge", "Top, Inward", 9),
         "Hinge", 0, 640},
        {"Wipe Right in only", NamedRecord("Wipe", "Right", kEffectFrames), {}, "", 0, 544 + 41},
        {"an unknown kind", renamed, {}, "", -1, 0},
        {"a record cut short", cutShort, cutShort, "", -1, 0},
        {"none", {}, {}, "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
        SilentEvents events;
        orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
        orvia::CCutEffectFactory factory;
        orvia::ScopedService<orvia::IOutputCutEffectFactory> factoryService{&factory};
        orvia::test::FakePropertyManager settings; // outlives the output and the scenes it holds
        CFrameBufferVirtual output(nullptr, kProgressiveStandard);
        const int32_t number = static_cast<int32_t>(getpid() % 1000000);
        output.SetNumber(number);
        output.SetFrameRate(120.0);
        ASSERT_TRUE(output.SetCutEffectIn(QStringLiteral("Dissolve")));
        orvia::IOutputCutEffect* dissolve = output.GetDefaultCutEffect(false);
        dissolve->SetLength(kEffectFrames);

        auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&output);
        scene.SetPropertyManager(&settings);
        CNode* light = orvia::test::MakeLightNode(0, QStringLiteral("Global Light"));
        ASSERT_GE(scene.AddLink(light, nullptr, -1, true), 0);
        ASSERT_TRUE(light->SetEndFrame(kTakeFrames - 1, false, false)); // the message's length is its nodes'
        if (!c.in.empty()) {
            ASSERT_TRUE(scene.SetSceneSetting(orvia::SceneCutEffectKey(false), BytesValue(c.in)));
        }
        if (!c.out.empty()) {
            ASSERT_TRUE(scene.SetSceneSetting(orvia::SceneCutEffectKey(true), BytesValue(c.out)));
        }
        auto* node = new CNode(new FullRed, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, kTakeFrames - 1, 1.0, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetEndFrame(kTakeFrames - 1, false, false));
        orvia::CSceneManager& canvas = *output.GetCanvasSceneManager();
        ASSERT_GE(canvas.AddScene(item, 0, true), 0);
        canvas.SetActiveItem(item);

        ASSERT_EQ(output.Swap(), 0);
        orvia::IOutputCutEffect* in = output.GetCutEffectIn();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in == dissolve, c.firstRed < 0) << "the scene's own effect in runs for its take";
        orvia::IOutputCutEffect* out = output.GetEffectOutFor(item);
        EXPECT_EQ(out ? out->GetName() : QString(), QString::fromLatin1(c.ownOut));
        if (out) {
            EXPECT_EQ(out->GetLength(), 9);
            EXPECT_EQ(out->GetDirection(), QStringLiteral("Top, Inward"));
        }
        orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
        ASSERT_TRUE(onAir.FinishPlay(60000));

        CSharedFrameReader reader;
        ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
        std::vector<std::vector<uint8_t>> frames;
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        while (reader.ReadNext(&pixels, &frame) == CSharedFrameReader::Result::Frame)
            frames.push_back(pixels);
        ASSERT_GE(frames.size(), static_cast<size_t>(kEffectFrames + 3));
        const RowReading middle = ReadRow(frames[2], reader.GetWidth(), reader.GetHeight() / 2);
        EXPECT_NEAR(middle.firstRed, c.firstRed, 3);
        EXPECT_NEAR(middle.redCount, c.redCount, 3);
        if (c.firstRed < 0) {
            EXPECT_NEAR(middle.middleRed, 128, 8) << "the output's Dissolve: half of the red comes through";
        }
        EXPECT_EQ(ReadRow(frames[kEffectFrames + 2], reader.GetWidth(), reader.GetHeight() / 2).redCount,
                  reader.GetWidth());

        // The next message, without effects of its own, takes the output's.
        orvia::CPlayItem plain(std::make_unique<CSceneGraph>(false));
        EXPECT_FALSE(output.TakeSceneCutEffects(plain));
        EXPECT_EQ(output.GetCutEffectIn(), dissolve);
        node->Release();
    }
}

} // namespace
