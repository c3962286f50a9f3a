// The output's frame enables the scene's camera once: its camera pass loads
// the camera's state and enables it, and the pass over every node that
// follows (CSceneGraph::EnableNodesAfterCamera) keeps what the camera pass
// left instead of loading and enabling the camera again. A scene with a
// camera that moves and turns during the play, its global light and a
// positional light, and a lit object: the passes leave the same GL state and
// draw the same frame, byte for byte, as the camera pass followed by the
// whole pass over every node, with the camera ahead of the lights in the
// walk and behind them. Through the play loop on the virtual output, each
// frame a play publishes shows the camera where it stands at that frame: the
// frame of a play whose camera stands still there, byte for byte (nothing a
// camera pass kept reaches a later frame).

#include "gl/CS.h"
#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/CanvasCamera.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/ports/TextWindowHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace camera_enable_pass_test {

namespace attr = orvia::attr;

constexpr int32_t kSize = 96;
// Every render category (the output's pass over every node).
constexpr int32_t kAllCategories = -1;
// The camera's move: from the origin to here, turning, over these frames.
constexpr int32_t kMoveFrames = 30;
constexpr double kMoveX = 0.35;
constexpr double kMoveY = -0.2;
constexpr double kMoveZ = 0.6;
constexpr double kTurnY = 12.0;

// A lit dome of quads facing the camera: each vertex's normal leans away
// from the middle, so that where the lights stand against the eye shows in
// its shading.
class LitDome : public CPrimitive
{
public:
    LitDome()
    {
        SetRenderPassMask(orvia::ptype::kMaskVisual);
        const float extents[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.05f, 0.05f};
        SetExtents(extents);
    }
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        constexpr int kSteps = 12;
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
        glBegin(GL_QUADS);
        const auto vertex = [](int i, int j) {
            const float x = -0.5f + static_cast<float>(i) / kSteps;
            const float y = -0.5f + static_cast<float>(j) / kSteps;
            glNormal3f(x * 1.2f, y * 1.2f, 1.0f);
            glVertex3f(x, y, 0.0f);
        };
        for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
                vertex(i, j);
                vertex(i + 1, j);
                vertex(i + 1, j + 1);
                vertex(i, j + 1);
            }
        }
        glEnd();
        glDisable(GL_LIGHTING);
        ++draws;
    }
    int draws = 0;
};

// The camera moves and turns from frame 0 to kMoveFrames.
void MoveCamera(CNode& camera)
{
    EXPECT_TRUE(camera.ResizeTransformation(100.0f, 0, 0));
    for (const auto& [id, value] : {std::pair{attr::XPosition, kMoveX}, std::pair{attr::YPosition, kMoveY},
                                    std::pair{attr::ZPosition, kMoveZ}, std::pair{attr::YRotation, kTurnY}}) {
        EXPECT_TRUE(camera.SetKeyFrame(id, 0, 0.0, 0, 0, nullptr, false));
        EXPECT_TRUE(camera.SetKeyFrame(id, kMoveFrames, value, 0, 0, nullptr, false));
    }
}

// The scene's camera, global light and positional light, in the walk's
// order the case names, and a lit dome in front of the camera.
void BuildScene(CSceneGraph& scene, bool cameraFirst)
{
    const auto addLights = [&scene] {
        for (uint32_t index : {0u, 1u}) {
            CNode* light = scene.GetOrCreateLight(index);
            ASSERT_NE(light, nullptr);
            ASSERT_GE(scene.AddLink(light, nullptr, -1, true), 0);
            light->GetPrimitive()->AddDefaultKeys();
        }
    };
    if (!cameraFirst)
        addLights();
    CNode* camera = orvia::test::AddCanvasCamera(scene);
    ASSERT_NE(camera, nullptr);
    MoveCamera(*camera);
    if (cameraFirst)
        addLights();
    auto* dome = new CNode(new LitDome, &scene, true);
    ASSERT_GE(scene.AddLink(dome, nullptr, -1, true), 0);
    EXPECT_TRUE(dome->ResizeTransformation(100.0f, 0, 0));
    EXPECT_TRUE(dome->SetKeyFrame(attr::ZPosition, 0, orvia::test::kPlacementDepth, 0, 0, nullptr, false));
    ASSERT_NE(scene.GetCamera(), nullptr);
    ASSERT_GE(scene.GetLightCount(), 1);
}

// What the enable passes leave for the draw: the matrices, the matrix mode
// and every light's switch, position, colours and direction.
struct EnabledState
{
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    GLint matrixMode = 0;
    std::array<std::array<float, 17>, 8> lights{};

    static EnabledState Read()
    {
        EnabledState state;
        glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview.data());
        glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
        glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
        for (GLenum i = 0; i < 8; ++i) {
            std::array<float, 17>& light = state.lights[i];
            light[0] = glIsEnabled(GL_LIGHT0 + i) ? 1.0f : 0.0f;
            glGetLightfv(GL_LIGHT0 + i, GL_POSITION, &light[1]);
            glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, &light[5]);
            glGetLightfv(GL_LIGHT0 + i, GL_SPECULAR, &light[9]);
            glGetLightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, &light[13]);
        }
        return state;
    }
    bool operator==(const EnabledState& other) const
    {
        return std::memcmp(modelview.data(), other.modelview.data(), sizeof(modelview)) == 0
               && std::memcmp(projection.data(), other.projection.data(), sizeof(projection)) == 0
               && matrixMode == other.matrixMode
               && std::memcmp(lights.data(), other.lights.data(), sizeof(lights)) == 0;
    }
};

struct PassCase
{
    const char* what;
    bool cameraFirst;
};

class CameraEnablePass : public orvia::test::HostGLSurfaceTest<>, public ::testing::WithParamInterface<PassCase>
{
protected:
    CameraEnablePass() : HostGLSurfaceTest(kSize, kSize) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        orvia::test::RegisterCanvasCameraKinds();
        scene.SetDefaultFrameBuffer(&output);
        BuildScene(scene, GetParam().cameraFirst);
    }
    void TearDown() override
    {
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        HostGLSurfaceTest::TearDown();
    }
    // The camera pass and then the pass over every node, the camera kept
    // or enabled again, as the output's frame runs them.
    EnabledState Enable(int32_t frame, bool keepCamera)
    {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum i = 0; i < 8; ++i)
            glDisable(GL_LIGHT0 + i);
        scene.EnableNodes(orvia::ptype::kMaskCamera, frame, 0, true);
        if (keepCamera)
            scene.EnableNodesAfterCamera(kAllCategories, frame, 0);
        else
            scene.EnableNodes(kAllCategories, frame, 0, true);
        return EnabledState::Read();
    }
    std::vector<uint8_t> Draw(int32_t frame)
    {
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.Render(-1, frame, 0, 0, false);
        glFinish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
};

TEST_P(CameraEnablePass, KeepingTheCameraLeavesTheStateAndTheFrameOfEnablingItAgain)
{
    std::vector<uint8_t> first;
    int32_t differentFromTheFirst = 0;
    for (const int32_t frame : {0, 1, 7, 15, 29, 30, 45}) {
        SCOPED_TRACE(frame);
        const EnabledState again = Enable(frame, false);
        const std::vector<uint8_t> drawnAgain = Draw(frame);
        const EnabledState kept = Enable(frame, true);
        const std::vector<uint8_t> drawnKept = Draw(frame);
        EXPECT_TRUE(kept == again);
        EXPECT_TRUE(drawnKept == drawnAgain);
        size_t lit = 0;
        for (size_t i = 3; i < drawnKept.size(); i += 4)
            lit += drawnKept[i] != 0 ? 1 : 0;
        EXPECT_GT(lit, static_cast<size_t>(kSize * kSize / 10)) << "the dome is in view";
        if (first.empty())
            first = drawnKept;
        differentFromTheFirst += drawnKept != first ? 1 : 0;
    }
    EXPECT_GE(differentFromTheFirst, 4) << "the camera's move shows in the frames";
}

// A pass over every node with no camera pass just before it, or after the
// camera pass of another frame or field, loads and enables the camera as
// the whole pass does.
TEST_P(CameraEnablePass, WithoutTheCameraPassJustBeforeTheCameraIsEnabledAgain)
{
    const auto whole = [this](int32_t frame, int32_t field) {
        scene.EnableNodes(orvia::ptype::kMaskCamera, frame, field, true);
        scene.EnableNodes(kAllCategories, frame, field, true);
        return EnabledState::Read();
    };
    struct Step
    {
        int32_t cameraFrame;
        int32_t cameraField;
    };
    // The camera pass of a later frame, and of the other field of the frame.
    for (const Step step : {Step{20, 0}, Step{12, 1}}) {
        SCOPED_TRACE(step.cameraFrame * 10 + step.cameraField);
        const EnabledState expected = whole(12, 0);
        scene.EnableNodes(orvia::ptype::kMaskCamera, step.cameraFrame, step.cameraField, true);
        scene.EnableNodesAfterCamera(kAllCategories, 12, 0);
        const EnabledState found = EnabledState::Read();
        EXPECT_TRUE(found.modelview == expected.modelview);
        EXPECT_TRUE(found.projection == expected.projection);
    }
    // No camera pass at all since the last pass.
    const EnabledState expected = whole(12, 0);
    scene.EnableNodes(orvia::ptype::kMaskCamera, 20, 0, true);
    scene.EnableNodes(orvia::ptype::kMaskLight, 20, 0, true);
    scene.EnableNodesAfterCamera(kAllCategories, 12, 0);
    const EnabledState found = EnabledState::Read();
    EXPECT_TRUE(found.modelview == expected.modelview);
    EXPECT_TRUE(found.projection == expected.projection);
}

INSTANTIATE_TEST_SUITE_P(Walks, CameraEnablePass,
                         ::testing::Values(PassCase{"camera_ahead_of_the_lights", true},
                                           PassCase{"camera_behind_the_lights", false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.what); });

// ---- through the play loop ----

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

constexpr int32_t kOnAirWidth = 320;
constexpr int32_t kOnAirHeight = 240;
constexpr int32_t kOnAirFrames = 12;

// One play of the scene on a virtual output of its own, from `first` for
// `count` frames, each as the play loop asks the back-end for it; the
// frames it published.
class OnAirPlay
{
public:
    explicit OnAirPlay(int32_t number)
    {
        m_output = std::make_unique<orvia::CFrameBufferVirtual>(nullptr, 0);
        m_output->SetNumber(number);
        m_output->SetOutputState(orvia::CFrameBufferVirtual::kStateHidden | orvia::CFrameBufferVirtual::kStateUnpaced);
        const CS standard(kOnAirWidth, kOnAirHeight, 1, 1, 0, 0, 29.97f);
        m_output->SetResolution(standard);
        m_view = std::make_unique<orvia::CFrameBufferTextView>(standard, kOnAirWidth, kOnAirHeight,
                                                               orvia::CViewAngle(0, 0, kOnAirWidth, kOnAirHeight), true);
        m_view->SetDocumentView(false);
        m_host.AddOutput(*m_output, *m_view);
    }
    ~OnAirPlay() { m_host.RemoveOutput(*m_output); }

    std::vector<std::vector<uint8_t>> Play(orvia::CPlayItem& item, int32_t first, int32_t count)
    {
        std::vector<std::vector<uint8_t>> frames;
        std::thread play([&] {
            orvia::CFrameBuffer& buffer = *m_output;
            buffer.SetRunning(true);
            buffer.SetPlaying(true);
            if (!buffer.PrepareOutputBuffers(1))
                return;
            buffer.StartOutput(orvia::CFrameBufferVirtual::kNoLimit);
            std::vector<orvia::CPlayItem*> items{&item};
            for (int32_t frame = first; frame < first + count; ++frame)
                buffer.OutputChannel().RunFrame({frame, false, &items});
            buffer.FinishOutput(first + count, 5);
            buffer.SetPlaying(false);
            buffer.SetRunning(false);
        });
        play.join();
        orvia::CSharedFrameReader reader;
        if (!reader.Open(m_output->GetNumber()))
            return frames;
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        for (int32_t reads = 0; reads < 4 * count && static_cast<int32_t>(frames.size()) < count; ++reads) {
            const orvia::CSharedFrameReader::Result result = reader.ReadNext(&pixels, &frame);
            if (result == orvia::CSharedFrameReader::Result::Frame)
                frames.push_back(pixels);
            else if (result != orvia::CSharedFrameReader::Result::Missed)
                break;
        }
        return frames;
    }
    orvia::CFrameBufferVirtual& Output() { return *m_output; }

private:
    SilentFrameEvents m_events;
    orvia::ScopedService<orvia::IOutputPluginEvents> m_eventService{&m_events};
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<orvia::CFrameBufferVirtual> m_output;
    std::unique_ptr<orvia::CFrameBufferTextView> m_view;
};

// How many pixels of two frames differ, and by how much at most.
std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    size_t pixels = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c)
            most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        pixels += most != 0 ? 1 : 0;
        largest = std::max(largest, most);
    }
    return std::to_string(pixels) + " pixels differ, by at most " + std::to_string(largest);
}

class CameraEnablePassOnAir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::test::RegisterCanvasCameraKinds();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"),
                                                           QStringLiteral("SHARED BUFFER COUNT"), 16);
    }
    // A play item holding the scene with the moving camera, its lights and
    // the dome; with `stillAt` 0 or more the camera stands still where the
    // moving one stands at that frame.
    std::unique_ptr<orvia::CPlayItem> MakeItem(orvia::CFrameBufferVirtual& output, int32_t stillAt = -1)
    {
        auto item = std::make_unique<orvia::CPlayItem>(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(&output);
        BuildScene(scene, true);
        CNode* camera = scene.GetCamera() ? scene.GetCamera()->GetOwnerNode() : nullptr;
        if (stillAt >= 0 && camera) {
            CAnimationState* state = camera->GetAnimationState(stillAt, 0, false);
            EXPECT_NE(state, nullptr);
            for (const int32_t id : {attr::XPosition, attr::YPosition, attr::ZPosition, attr::YRotation}) {
                const double value = state ? state->GetAttribute(id, true) : 0.0;
                EXPECT_TRUE(camera->SetKeyFrame(id, 0, value, 0, 0, nullptr, false));
                EXPECT_TRUE(camera->SetKeyFrame(id, kMoveFrames, value, 0, 0, nullptr, false));
            }
        }
        return item;
    }
    static void Release(orvia::CPlayItem& item)
    {
        item.GetScene()->Clear(CSceneGraph::kClearAll);
        item.GetScene()->SetDefaultFrameBuffer(nullptr);
    }
    static int32_t Number(int32_t play) { return static_cast<int32_t>(getpid() % 1000000) * 8 + 3 + play; }
};

TEST_F(CameraEnablePassOnAir, EachFrameShowsTheCameraWhereItStandsAtThatFrame)
{
    std::vector<std::vector<uint8_t>> moving;
    {
        OnAirPlay play(Number(0));
        std::unique_ptr<orvia::CPlayItem> item = MakeItem(play.Output());
        moving = play.Play(*item, 0, kOnAirFrames);
        Release(*item);
    }
    ASSERT_EQ(moving.size(), static_cast<size_t>(kOnAirFrames));
    int32_t moved = 0;
    for (const int32_t at : {3, 7, 11}) {
        SCOPED_TRACE(at);
        std::vector<std::vector<uint8_t>> still;
        {
            OnAirPlay play(Number(at));
            std::unique_ptr<orvia::CPlayItem> item = MakeItem(play.Output(), at);
            still = play.Play(*item, 0, at + 1);
            Release(*item);
        }
        ASSERT_EQ(still.size(), static_cast<size_t>(at + 1));
        const std::vector<uint8_t>& expected = still[static_cast<size_t>(at)];
        const std::vector<uint8_t>& shown = moving[static_cast<size_t>(at)];
        EXPECT_TRUE(shown == expected) << Differences(shown, expected);
        moved += shown != moving[0] ? 1 : 0;
        size_t lit = 0;
        for (size_t i = 3; i < shown.size(); i += 4)
            lit += shown[i] != 0 ? 1 : 0;
        EXPECT_GT(lit, 1000u) << "the dome is on air";
    }
    EXPECT_EQ(moved, 3) << "the camera's move shows on air";
}

// With the damage plan (its camera pass, then every node's; the draw's
// camera pass then loads the matrices the plan's left) each published frame
// equals, byte for byte, a play without the plan (the draw's own passes of
// the camera and every node, the camera enabled as each loads it).
TEST_F(CameraEnablePassOnAir, ThePlansCameraMatricesGiveTheFramesOfTheDrawsOwnPasses)
{
    std::vector<std::vector<uint8_t>> runs[2];
    for (const bool planned : {false, true}) {
        OnAirPlay play(Number(planned ? 2 : 1));
        play.Output().SetDamageTracking(planned);
        std::unique_ptr<orvia::CPlayItem> item = MakeItem(play.Output());
        runs[planned] = play.Play(*item, 0, kOnAirFrames);
        Release(*item);
    }
    ASSERT_EQ(runs[0].size(), static_cast<size_t>(kOnAirFrames));
    ASSERT_EQ(runs[1].size(), static_cast<size_t>(kOnAirFrames));
    for (size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_TRUE(runs[1][i] == runs[0][i]) << "frame " << i << ": " << Differences(runs[1][i], runs[0][i]);
    EXPECT_TRUE(runs[1].back() != runs[1].front()) << "the camera's move shows on air";
}

} // namespace camera_enable_pass_test
