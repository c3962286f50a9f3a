// The projection and the view a camera loads through the calling thread's
// GL, as the enable pass of the camera category asks for them, and the
// matrices and planes it keeps.

#include "CameraLightTestSupport.h"

#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/TGLMatrix.h"
#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/ImportedCameraView.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/ports/RenderRoles.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/RecordingGLSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
using namespace orvia::test::camlight;
using orvia::test::Hex;

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int IndexOf(const std::vector<std::string>& calls, const std::string& call)
{
    const auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

void ExpectMatrixNear(const std::array<double, 16>& kept, const TGLMatrix<double>& expected)
{
    double values[16];
    expected.GetMatrix(values);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(kept[static_cast<size_t>(i)], values[i], 1e-6) << "element " << i;
    }
}

class CameraProjection : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        m_before = CPerspectiveCameraPrimitive().GetOutputRect();
        CPrimitive::SetDefaultOutputRect(CS(1920, 1080, 1.0, 25.0f));
    }
    void TearDown() override
    {
        CPrimitive::SetDefaultOutputRect(m_before);
        RecordingGLSceneTest::TearDown();
    }
    // The camera's node in the scene, with Focus keyed.
    CNode* Place(CCameraPrimitive* camera, double focus = 45.0)
    {
        CNode* node = AddNode(scene, camera, QStringLiteral("Camera"));
        Key(node, attr::Focus, focus);
        return node;
    }
    CAnimationState* StateOf(CNode* node) { return node->GetAnimationState(0, 0); }
    void Enable(CCameraPrimitive& camera, CNode* node)
    {
        m_gl.ClearCalls();
        m_pbuffer.ClearCalls();
        camera.EnableWithState(StateOf(node));
    }

    CS m_before;
    CSceneGraph scene{false};
};

TEST_F(CameraProjection, OrthographicProjectionIgnoresFocusAspectAndPlanes)
{
    auto* camera = new COrthographicCameraPrimitive;
    camera->SetAspect(3.0f);
    camera->SetNearPlane(5.0f);
    CNode* node = Place(camera, 80.0);
    Enable(*camera, node);
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "MatrixMode(" + Hex(GL_PROJECTION) + ")"));
    EXPECT_TRUE(Has(calls, "Ortho(-1.77778, 1.77778, -1, 1, 0.001, 2000)"));
    TGLMatrix<double> expected;
    expected.Ortho(-1920.0 / 1080.0, 1920.0 / 1080.0, -1.0, 1.0, static_cast<double>(0.001f), 2000.0);
    ExpectMatrixNear(camera->GetKeptProjectionMatrix(), expected);
    double computed[16];
    ASSERT_TRUE(camera->GetProjectionMatrix(computed));
    EXPECT_NEAR(computed[0], 1080.0 / 1920.0, 1e-6);
}

TEST_F(CameraProjection, PerspectiveTakesTheAnimatedFieldOfView)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetAspect(2.0f);
    CNode* node = Place(camera, 50.0);
    Enable(*camera, node);
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "Perspective(50, 2, 0.01, 100)"));
    TGLMatrix<double> expected;
    expected.Perspective(50.0, 2.0, static_cast<double>(0.01f), 100.0);
    ExpectMatrixNear(camera->GetKeptProjectionMatrix(), expected);
    // The planes follow the kept projection.
    const orvia::FrustumPlanes::Planes& planes = camera->GetFrustumPlanes();
    EXPECT_GT(std::fabs(planes[0]) + std::fabs(planes[2]), 0.0f);
    EXPECT_EQ(calls.back(), "MatrixMode(" + Hex(GL_MODELVIEW) + ")") << "a still camera without an output loads no view";
}

TEST_F(CameraProjection, OffScreenPassesProjectTheEyesTheSceneAsksFor)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetAspect(1.5f);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(50.0f);
    camera->SetInterocularDistance(0.2f);
    camera->SetConvergence(10.0f);
    CNode* node = Place(camera, 60.0);
    CameraViewOutput output;
    scene.SetDefaultFrameBuffer(&output);
    orvia::SetCurrentContextType(ContextTypePBuf);
    const double n = 1.0;
    const double f = 50.0;
    const double e = 0.1f;
    const double c = 11.2f;
    const double t = n * std::tan(60.0 * 0.00872664625);
    const double r = 1.5 * t;
    const double s = e * n / c;
    struct Case
    {
        const char* name;
        uint32_t eyes;
        TGLMatrix<double> expected;
    };
    std::vector<Case> cases(4);
    cases[0].name = "both eyes";
    cases[0].eyes = CCameraPrimitive::kEyeMono;
    cases[0].expected.Perspective(60.0, 1.5, n, f);
    cases[1].name = "right eye";
    cases[1].eyes = CCameraPrimitive::kEyeRight;
    cases[1].expected.Frustum(-r - s, r - s, -t, t, n, f);
    cases[1].expected.Translate(static_cast<float>(-e), 0.0, 0.0);
    cases[2].name = "left eye";
    cases[2].eyes = CCameraPrimitive::kEyeLeft;
    cases[2].expected.Frustum(s - r, s + r, -t, t, n, f);
    cases[2].expected.Translate(static_cast<float>(e), 0.0, 0.0);
    cases[3].name = "no eye: the identity";
    cases[3].eyes = 0x1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        output.eyes = k.eyes;
        Enable(*camera, node);
        EXPECT_TRUE(m_gl.Calls().empty()) << "everything goes to the pbuffer GL";
        ExpectMatrixNear(camera->GetKeptProjectionMatrix(), k.expected);
    }
    orvia::SetCurrentContextType(ContextTypeWin);
    scene.SetDefaultFrameBuffer(nullptr);
}

// The frame buffer a camera's scene plays on tells the camera what it
// shows: in the camera view the camera hides its symbol and takes no
// editing dolly; in the top view, not playing, the symbol shows and the eye
// moves back by the view's distance along the line of sight.
TEST_F(CameraProjection, TheFrameBufferTellsTheCameraWhichViewItShows)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetEyeOffset(false);
    CNode* node = Place(camera);
    Key(node, attr::ZPosition, 1.0);
    orvia::CFrameBuffer buffer(nullptr);
    scene.SetDefaultFrameBuffer(&buffer);
    const std::string dolly = "Translatef(0, 0, -5)";
    auto viewCalls = [this] {
        const std::vector<std::string> calls = m_gl.Calls();
        const int from = IndexOf(calls, "MatrixMode(" + Hex(GL_MODELVIEW) + ")");
        return from < 0 ? std::vector<std::string>{} : std::vector<std::string>(calls.begin() + from, calls.end());
    };

    buffer.GetViewAngle(0).SetDistance(5.0f);
    EXPECT_FALSE(camera->IsVisible()) << "camera view: no symbol";
    Enable(*camera, node);
    EXPECT_EQ(IndexOf(viewCalls(), dolly), -1) << "the camera view looks through the camera as it stands";

    buffer.SetCurrentViewAngle(1);
    buffer.GetViewAngle(1).SetDistance(5.0f);
    EXPECT_EQ(buffer.GetViewAngleKind(), orvia::CViewAngle::kTop);
    EXPECT_TRUE(camera->IsVisible()) << "top view: the symbol shows";
    Enable(*camera, node);
    std::vector<std::string> view = viewCalls();
    const int look = IndexOf(view, "LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0)");
    ASSERT_GE(look, 0);
    EXPECT_GT(IndexOf(view, dolly), look);

    buffer.SetPlaying(true);
    Enable(*camera, node);
    EXPECT_EQ(IndexOf(viewCalls(), dolly), -1) << "no dolly while the buffer plays";
    buffer.SetPlaying(false);
    EXPECT_EQ(buffer.GetEyeFlags(), CCameraPrimitive::kEyeMono);
    scene.SetDefaultFrameBuffer(nullptr);
}

class CameraView : public CameraProjection
{
protected:
    void SetUp() override
    {
        CameraProjection::SetUp();
        scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        scene.SetDefaultFrameBuffer(nullptr);
        CameraProjection::TearDown();
    }
    std::vector<std::string> ViewCalls(const std::vector<std::string>& calls)
    {
        const int from = IndexOf(calls, "MatrixMode(" + Hex(GL_MODELVIEW) + ")");
        return from < 0 ? std::vector<std::string>{} : std::vector<std::string>(calls.begin() + from, calls.end());
    }
    CameraViewOutput m_output;
};

TEST_F(CameraView, StillCameraWithoutEyeOffsetLeavesTheViewAlone)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetEyeOffset(false);
    CNode* node = Place(camera);
    Enable(*camera, node);
    const std::vector<std::string> view = ViewCalls(m_gl.Calls());
    EXPECT_FALSE(Has(view, "LoadIdentity()"));
    EXPECT_FALSE(Has(view, "LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0)"));
    const TGLMatrix<double> identity;
    ExpectMatrixNear(camera->GetModelViewMatrix(), identity);
}

TEST_F(CameraView, EyeOffsetStepsBackInTheCameraViewOnly)
{
    struct Case
    {
        const char* name;
        int32_t viewAngle;
        const char* translation;
    };
    const Case cases[] = {
        {"camera view", 0, "Translatef(-1, -2, -4.2)"},
        {"another view angle", 2, "Translatef(-1, -2, -3)"},
    };
    auto* camera = new CPerspectiveCameraPrimitive;
    CNode* node = Place(camera);
    Key(node, attr::XPosition, 1.0);
    Key(node, attr::YPosition, 2.0);
    Key(node, attr::ZPosition, 3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.viewAngleIndex = c.viewAngle;
        Enable(*camera, node);
        const std::vector<std::string> view = ViewCalls(m_gl.Calls());
        const int translate = IndexOf(view, c.translation);
        const int look = IndexOf(view, "LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0)");
        EXPECT_GE(translate, 0);
        EXPECT_GT(look, translate);
        TGLMatrix<double> expected;
        expected.Translate(-1.0, -2.0, c.viewAngle == 0 ? -(3.0 + 1.2f) : -3.0);
        expected.LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
        ExpectMatrixNear(camera->GetModelViewMatrix(), expected);
        double viewMatrix[16];
        ASSERT_TRUE(static_cast<orvia::ICameraRole*>(camera)->GetViewMatrix(viewMatrix));
        EXPECT_DOUBLE_EQ(viewMatrix[14], camera->GetModelViewMatrix()[14]);
    }
}

TEST_F(CameraView, EditingViewsMoveTheEyeBackAlongTheLineOfSight)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetEyeOffset(false);
    CNode* node = Place(camera);
    Key(node, attr::ZPosition, 1.0);
    m_output.editingViewDistance = 2.0;
    Enable(*camera, node);
    std::vector<std::string> view = ViewCalls(m_gl.Calls());
    const int look = IndexOf(view, "LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0)");
    ASSERT_GE(look, 0);
    EXPECT_GT(IndexOf(view, "Translatef(0, 0, -2)"), look);

    m_output.playing = true;
    Enable(*camera, node);
    view = ViewCalls(m_gl.Calls());
    EXPECT_EQ(IndexOf(view, "Translatef(0, 0, -2)"), -1) << "no dolly while the output plays";
}

TEST_F(CameraView, AimedCameraLooksAtItsTargetWithoutTurning)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetEyeOffset(false);
    camera->SetTargetMode(1);
    camera->SetTargetName("Camera-Target");
    CNode* node = Place(camera);
    Key(node, attr::XRotation, 30.0);
    Key(node, attr::YRotation, 20.0);
    Key(node, attr::ZRotation, 10.0);
    auto* target = new CCameraTarget;
    CNode* targetNode = AddNode(scene, target, QStringLiteral("Camera-Target"));
    Key(targetNode, attr::XPosition, 1.0);
    Key(targetNode, attr::YPosition, 2.0);
    Key(targetNode, attr::ZPosition, 3.0);
    ASSERT_EQ(camera->GetTarget(), target) << "the scene links the named target";
    EXPECT_EQ(target->GetCamera(), camera);
    Enable(*camera, node);
    const std::vector<std::string> view = ViewCalls(m_gl.Calls());
    EXPECT_TRUE(Has(view, "Rotatef(10, 0, 0, 1)"));
    EXPECT_FALSE(Has(view, "Rotatef(30, 1, 0, 0)"));
    EXPECT_TRUE(Has(view, "LookAt(0, 0, 0, 1, 2, 3, 0, 1, 0)"));
}

TEST_F(CameraView, ColladaCameraTurnsByItsFileAxesFirst)
{
    auto* camera = new CColladaPerspectiveCameraPrimitive;
    camera->SetEyeOffset(false);
    camera->Rotations().Append({1.0f, 0.0f, 0.0f, 30.0f});
    camera->Rotations().Append({0.7071f, 0.7071f, 0.0f, 45.0f});
    CNode* node = Place(camera);
    Key(node, attr::YRotation, 15.0);
    Enable(*camera, node);
    const std::vector<std::string> view = ViewCalls(m_gl.Calls());
    const int axis = IndexOf(view, "Rotatef(30, 1, 0, 0)");
    const int animated = IndexOf(view, "Rotatef(15, 0, 1, 0)");
    EXPECT_GE(axis, 0);
    EXPECT_GT(animated, axis);
    EXPECT_EQ(std::count_if(view.begin(), view.end(),
                            [](const std::string& call) { return call.rfind("Rotatef", 0) == 0; }),
              2)
        << "the 45-degree entry on a slanted axis has no effect";
}

TEST_F(CameraView, CullingUsesTheLoadedProjection)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetAspect(1.0f);
    CNode* node = Place(camera, 90.0);
    orvia::IViewFrustumRole& frustum = *camera;
    auto* box = new orvia::test::TestPrimitive(4);
    const float extents[6] = {-0.1f, 0.1f, -0.1f, 0.1f, -0.1f, 0.1f};
    box->SetExtents(extents);
    AddNode(scene, box, QStringLiteral("Box"));
    EXPECT_TRUE(frustum.IsInViewFrustum(*box)) << "nothing loaded yet: inside";
    Enable(*camera, node);
    struct Case
    {
        const char* name;
        float z;
        float x;
        bool inside;
    };
    const Case cases[] = {
        {"in front", -5.0f, 0.0f, true},
        {"behind the eye", 5.0f, 0.0f, false},
        {"far to the side", -5.0f, 20.0f, false},
        {"beyond the far plane", -150.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float placed[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, c.x, 0, c.z, 1};
        box->SetStoredMatrix(placed);
        EXPECT_EQ(frustum.IsInViewFrustum(*box), c.inside);
    }
}

// A transformation bound to an imported camera: answers the view it was
// given for the frames it knows, and records the frames asked.
class ImportedCameraBinding : public IImportedAnimation, public orvia::IImportedCameraView
{
public:
    bool GetValue(int32_t, int32_t, int32_t, double&) const override { return false; }
    void DeleteKey(int32_t, int32_t) override {}
    bool GetCameraView(int32_t frame, int32_t field, double eye[3], double interest[3], double up[3],
                       double* rollDegrees) const override
    {
        asked.push_back(frame);
        fields.push_back(field);
        if (!hasCamera) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            eye[i] = m_eye[i];
            interest[i] = m_interest[i];
            up[i] = m_up[i];
        }
        *rollDegrees = roll;
        return true;
    }
    bool hasCamera = true;
    double roll = 0.0;
    mutable std::vector<int32_t> asked;
    mutable std::vector<int32_t> fields;

private:
    double m_eye[3] = {0.0, 0.0, 5.0};
    double m_interest[3] = {0.0, 0.0, 0.0};
    double m_up[3] = {0.0, 2.0, 0.0}; // not unit length: the view normalises it
};

TEST_F(CameraView, ABoundCameraTakesItsViewFromTheImportedCamera)
{
    struct Case
    {
        const char* name;
        bool hasCamera;
        double roll;
        bool viewLoaded;
    };
    const Case cases[] = {
        {"upright", true, 0.0, true},
        {"rolled 90 degrees: up becomes the side vector", true, 90.0, true},
        {"rolled 30 degrees", true, 30.0, true},
        {"the bound node has no camera", false, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* camera = new CPerspectiveCameraPrimitive;
        CNode* node = Place(camera);
        auto binding = std::make_shared<ImportedCameraBinding>();
        binding->hasCamera = c.hasCamera;
        binding->roll = c.roll;
        node->GetActiveTransformation()->SetImportedAnimation(binding);
        const std::array<double, 16> before = camera->GetModelViewMatrix();
        Enable(*camera, node);
        ASSERT_EQ(binding->asked.size(), 1u);
        EXPECT_EQ(binding->asked[0], 0) << "the state's frame";
        const std::vector<std::string> view = ViewCalls(m_gl.Calls());
        if (!c.viewLoaded) {
            EXPECT_EQ(IndexOf(view, "LoadIdentity()"), -1);
            EXPECT_EQ(camera->GetModelViewMatrix(), before) << "the view is left as it was";
            continue;
        }
        // The roll turns up towards the side vector by the system's own
        // degree constant (a quarter turn leaves cos a at -3.7e-6, not 0).
        const double a = c.roll * 0.017453333333333335;
        TGLMatrix<double> expected;
        // Looking down -z, the side vector is +x and up +y.
        expected.LookAt(0, 0, 5, 0, 0, 0, std::sin(a), std::cos(a), 0.0);
        ExpectMatrixNear(camera->GetModelViewMatrix(), expected);
        EXPECT_FALSE(Has(view, "Translatef(0, 0, -1.2)")) << "no eye offset on an imported view";
    }
}

// What a camera tells of its own view at a frame is what it loads when it
// draws that frame in the camera view: the field of view, turn, position
// and target keyed there, not those of the frame it last drew.
TEST_F(CameraView, TheViewAtAFrameIsTheViewTheCameraDrawsThere)
{
    struct Case
    {
        const char* name;
        int kind; // 0 perspective, 1 aimed at a target, 2 COLLADA, 3 orthographic
    };
    const Case cases[] = {
        {"turned and moved, with the eye offset", 0},
        {"aimed at a moving target", 1},
        {"a COLLADA camera's file axes", 2},
        {"orthographic", 3},
    };
    constexpr int32_t kFrame = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph own{false};
        own.SetDefaultFrameBuffer(&m_output);
        CCameraPrimitive* camera = nullptr;
        if (c.kind == 2) {
            auto* collada = new CColladaPerspectiveCameraPrimitive;
            collada->Rotations().Append({1.0f, 0.0f, 0.0f, 30.0f});
            camera = collada;
        } else if (c.kind == 3) {
            camera = new COrthographicCameraPrimitive;
        } else {
            camera = new CPerspectiveCameraPrimitive;
        }
        if (c.kind == 1) {
            camera->SetTargetMode(1);
            camera->SetTargetName("Camera-Target");
        }
        CNode* node = AddNode(own, camera, QStringLiteral("Camera"));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->ResizeTransformation(20.0f, 0, 0));
        Key(node, attr::Focus, 45.0);
        Key(node, attr::Focus, 30.0, kFrame);
        Key(node, attr::YRotation, 20.0, kFrame);
        Key(node, attr::ZRotation, 5.0, kFrame);
        Key(node, attr::XPosition, 1.0, kFrame);
        Key(node, attr::ZPosition, 2.0, kFrame);
        if (c.kind == 1) {
            CNode* target = AddNode(own, new CCameraTarget, QStringLiteral("Camera-Target"));
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(target->ResizeTransformation(20.0f, 0, 0));
            Key(target, attr::XPosition, -3.0);
            Key(target, attr::XPosition, 4.0, kFrame);
            Key(target, attr::ZPosition, -6.0, kFrame);
        }
        // Drawn at frame 0 last: the frame asked for still gives its own view.
        camera->EnableWithState(node->GetAnimationState(0, 0));
        double projection[16];
        double view[16];
        ASSERT_TRUE(static_cast<const orvia::ICameraRole*>(camera)->GetViewAt(kFrame, projection, view));
        camera->EnableWithState(node->GetAnimationState(kFrame, 0));
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(view[i], camera->GetModelViewMatrix()[static_cast<size_t>(i)], 1e-5) << "view " << i;
            EXPECT_NEAR(projection[i], camera->GetKeptProjectionMatrix()[static_cast<size_t>(i)], 1e-5)
                << "projection " << i;
        }
        own.SetDefaultFrameBuffer(nullptr);
        own.Clear(CSceneGraph::kClearAll);
    }
    // A camera without a node cannot say.
    CPerspectiveCameraPrimitive loose;
    double projection[16];
    double view[16];
    EXPECT_FALSE(static_cast<const orvia::ICameraRole&>(loose).GetViewAt(0, projection, view));
}

// The imported camera is asked for the output's field in the order the
// output shows its fields: 2 is always the field that comes second.
TEST_F(CameraView, ABoundCameraIsAskedForTheFieldInTheOutputsOrder)
{
    const struct
    {
        bool fieldOneFirst;
        int32_t field;
        int32_t asked;
    } cases[] = {{true, 1, 1}, {true, 2, 2}, {false, 1, 2}, {false, 2, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        m_output.fieldOneFirst = c.fieldOneFirst;
        m_output.currentField = c.field;
        auto* camera = new CPerspectiveCameraPrimitive;
        CNode* node = Place(camera);
        auto binding = std::make_shared<ImportedCameraBinding>();
        node->GetActiveTransformation()->SetImportedAnimation(binding);
        Enable(*camera, node);
        ASSERT_EQ(binding->fields.size(), 1u);
        EXPECT_EQ(binding->fields[0], c.asked);
    }
    m_output.currentField = 0;
}

} // namespace

namespace {

// A recording GL that selects (GL_RENDER_MODE answers GL_SELECT).
class SelectingGL : public orvia::test::RecordingGL
{
public:
    using RecordingGL::GetIntegerv;
    void GetIntegerv(unsigned int pname, int* params) override
    {
        RecordingGL::GetIntegerv(pname, params);
        if (pname == GL_RENDER_MODE) {
            params[0] = GL_SELECT;
        }
    }
};

class CameraPicking : public orvia::test::RecordingGLSceneTest<SelectingGL>
{
protected:
    CSceneGraph scene{false};
};

TEST_F(CameraPicking, SelectionDrawsNarrowTheProjectionToThePickRegion)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    camera->SetAspect(2.0f);
    CNode* node = AddNode(scene, camera, QStringLiteral("Camera"));
    Key(node, attr::Focus, 45.0);
    m_gl.Viewport(0, 0, 200, 100);
    camera->SetPickRegion(50, 30, 4, 6);
    int32_t x = 0;
    int32_t y = 0;
    camera->GetPickPoint(&x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 30);
    m_gl.ClearCalls();
    camera->EnableWithState(node->GetAnimationState(0, 0));
    const std::vector<std::string> calls = m_gl.Calls();
    const int pick = IndexOf(calls, "PickMatrix(50, 70, 4, 6, ptr)");
    EXPECT_GE(pick, 0);
    EXPECT_GT(IndexOf(calls, "Perspective(45, 2, 0.01, 100)"), pick) << "the pick matrix comes first";
    // The kept projection holds the pick region: its centre maps to the middle.
    TGLMatrix<double> expected;
    expected.Translate((200.0 - 2.0 * 50.0) / 4.0, (100.0 - 2.0 * 70.0) / 6.0, 0.0);
    expected.Scale(200.0 / 4.0, 100.0 / 6.0, 1.0);
    expected.Perspective(45.0, 2.0, static_cast<double>(0.01f), 100.0);
    ExpectMatrixNear(camera->GetKeptProjectionMatrix(), expected);
}

TEST_F(CameraPicking, ApplyProjectionLeavesThePickRegionOut)
{
    CPerspectiveCameraPrimitive camera;
    camera.SetAspect(2.0f);
    camera.SetFieldOfView(30.0);
    m_gl.ClearCalls();
    camera.ApplyProjection();
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_EQ(IndexOf(calls, "PickMatrix(0, 0, 4, 4, ptr)"), -1);
    EXPECT_TRUE(Has(calls, "Perspective(30, 2, 0.01, 100)"));
}

} // namespace
