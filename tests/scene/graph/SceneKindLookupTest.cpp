// The scene's look-ups over primitives of one kind: 3D template flags, the
// user of a node's picture as a texture, clips at play start, time-driven
// content and media frame preparation; the camera state of the enable pass.

#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::TestPrimitive;

// A primitive whose surfaces carry texture sources (kind, name).
class SourcedPrimitive : public TestPrimitive
{
public:
    explicit SourcedPrimitive(std::vector<std::pair<int32_t, std::string>> sources)
        : TestPrimitive(ptype::Image2D), m_sources(std::move(sources))
    {
    }
    int32_t GetSurfaceCount() const override { return static_cast<int32_t>(m_sources.size()); }
    bool GetIntValue(int32_t property, int32_t surface, int32_t* value) override
    {
        if (property != 14 || surface < 1 || surface > GetSurfaceCount())
            return false;
        *value = m_sources[static_cast<size_t>(surface - 1)].first;
        return true;
    }
    bool GetStringValue(int32_t property, int32_t surface, std::string* value) override
    {
        if (property != 22 || surface < 1 || surface > GetSurfaceCount())
            return false;
        *value = m_sources[static_cast<size_t>(surface - 1)].second;
        return true;
    }

private:
    std::vector<std::pair<int32_t, std::string>> m_sources;
};

class Clip : public TestPrimitive, public orvia::IClipSceneRole
{
public:
    explicit Clip(int32_t type = ptype::Clip) : TestPrimitive(type) {}
    void StopAtEnd() override { ++stops; }
    int stops = 0;
};

class MediaPrimitive : public TestPrimitive, public orvia::IMediaSceneRole
{
public:
    MediaPrimitive(int32_t type, bool playing, bool ready, bool accepts = true)
        : TestPrimitive(type), playing(playing), ready(ready), accepts(accepts)
    {
    }
    bool IsPlaying() const override { return playing; }
    bool IsReady() const override { return ready; }
    bool PrepareFrame(int32_t frame) override
    {
        prepared.push_back(frame);
        return accepts;
    }
    bool playing;
    bool ready;
    bool accepts;
    std::vector<int32_t> prepared;
};

class KindEffect : public orvia::IObjectEffect
{
public:
    explicit KindEffect(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }

private:
    int32_t m_kind;
};

class StateCamera : public TestPrimitive, public orvia::ICameraRole
{
public:
    StateCamera() : TestPrimitive(ptype::PerspectiveCamera) {}
    void TakeState(CAnimationState& state) override { taken.push_back(&state); }
    std::vector<CAnimationState*> taken;
};

class SceneKindLookup : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        SceneTest::TearDown();
    }
    CNode* Add(CPrimitive* primitive, const QString& name)
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
        return node;
    }

    CSceneGraph m_scene{false};
};

TEST_F(SceneKindLookup, TemplateFlagsGoOnlyToTemplatesThatTakeThem)
{
    auto* taking = new TestPrimitive(ptype::Template3D);
    auto* plain = new TestPrimitive(ptype::Template3D);
    auto* other = new TestPrimitive(ptype::Image2D);
    taking->SetFlagsWord(0x10);
    plain->SetFlagsWord(0x01);
    other->SetFlagsWord(0x10);
    Add(taking, "Taking");
    Add(plain, "Plain");
    Add(other, "Other");

    const struct
    {
        uint32_t bits;
        bool apply;
        uint32_t taking;
    } cases[] = {
        {0x200, false, 0x10},  // not applied
        {0, true, 0x10},       // nothing to apply
        {0x200, true, 0x210},  // taken
        {0x401, true, 0x611},  // ORed into what is there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        m_scene.Set3DTemplateFlags(c.bits, c.apply);
        EXPECT_EQ(taking->GetFlags(), c.taking);
        EXPECT_EQ(plain->GetFlags(), 0x01u);
        EXPECT_EQ(other->GetFlags(), 0x10u);
    }
}

TEST_F(SceneKindLookup, TextureSourceUserNamesTheNodeThroughFindNode)
{
    CNode* logo = Add(new TestPrimitive(ptype::Image2D), "Logo");
    CNode* second = Add(new TestPrimitive(ptype::Image2D), "Clone");
    // Kind 7 (a plug-in texture) naming the logo does not count.
    Add(new SourcedPrimitive({{7, "Logo"}}), "Plug-in user");
    CNode* user = Add(new SourcedPrimitive({{0, ""}, {3, "LOGO"}}), "Second surface user");
    EXPECT_EQ(m_scene.FindTextureSourceUser(logo), user) << "the name is found ignoring case, on surface 2";
    EXPECT_EQ(m_scene.FindTextureSourceUser(second), nullptr);
    EXPECT_EQ(m_scene.FindTextureSourceUser(nullptr), nullptr);

    // A later node of the same name is not the one the name finds.
    CNode* namesake = Add(new TestPrimitive(ptype::Image2D), "Logo");
    EXPECT_EQ(m_scene.FindTextureSourceUser(namesake), nullptr);
}

TEST_F(SceneKindLookup, ClipsStopAtPlayStart)
{
    auto* first = new Clip;
    auto* second = new Clip;
    auto* notAClip = new Clip(ptype::Image2D);
    Add(first, "Clip 1");
    Add(second, "Clip 2");
    Add(notAClip, "Image");
    Add(new TestPrimitive(ptype::Clip), "Clip without the role");
    m_scene.ForEachClipPrimitive();
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(notAClip->stops, 0);
}

TEST_F(SceneKindLookup, TimeDrivenContent)
{
    EXPECT_FALSE(m_scene.HasTimeDrivenContent(true)) << "an empty scene";
    auto* stoppedMovie = new MediaPrimitive(ptype::Media, false, true);
    Add(stoppedMovie, "Stopped movie");
    Add(new TestPrimitive(ptype::ClockTimer), "Clock");
    EXPECT_FALSE(m_scene.HasTimeDrivenContent(false));
    EXPECT_TRUE(m_scene.HasTimeDrivenContent(true)) << "clocks count when asked";

    struct Case
    {
        const char* label;
        std::function<CPrimitive*()> make;
        bool hidden;
        bool ended;
        bool expected;
    };
    const Case cases[] = {
        {"playing movie", [] { return new MediaPrimitive(ptype::Media, true, true); }, false, false, true},
        {"playing flipbook", [] { return new MediaPrimitive(ptype::Flipbook, true, true); }, false, false, true},
        {"hidden playing movie", [] { return new MediaPrimitive(ptype::Media, true, true); }, true, false, false},
        {"ended playing movie", [] { return new MediaPrimitive(ptype::Media, true, true); }, false, true, false},
        {"playing role on an image", [] { return new MediaPrimitive(ptype::Image2D, true, true); }, false, false,
         false},
        {"time-driven effect",
         [] {
             auto* p = new TestPrimitive(ptype::Image2D);
             p->AddEffect(std::make_unique<KindEffect>(2));
             return p;
         },
         false, false, true},
        {"other effect",
         [] {
             auto* p = new TestPrimitive(ptype::Image2D);
             p->AddEffect(std::make_unique<KindEffect>(1));
             return p;
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CNode* node = Add(c.make(), QString::fromLatin1(c.label));
        if (c.hidden)
            node->GetPrimitive()->SetVisible(false, 4);
        if (c.ended) {
            CTransformation* t = node->GetActiveTransformation();
            t->SetCurrentFrame(t->GetStart() + t->GetLength() - 1);
            t->SetHoldLast(true);
        }
        EXPECT_EQ(m_scene.HasTimeDrivenContent(false), c.expected);
        m_scene.RemoveNode(node, true, false);
    }
}

TEST_F(SceneKindLookup, MediaFramesArePreparedUntilOneRefuses)
{
    auto* movie = new MediaPrimitive(ptype::Media, false, true);
    auto* closed = new MediaPrimitive(ptype::Media, false, false);
    auto* flipbook = new MediaPrimitive(ptype::Flipbook, false, true);
    Add(movie, "Movie");
    Add(closed, "Closed");
    Add(flipbook, "Flipbook");
    EXPECT_TRUE(m_scene.PrepareMediaFrames(25));
    EXPECT_EQ(movie->prepared, std::vector<int32_t>{25});
    EXPECT_TRUE(closed->prepared.empty()) << "a movie that is not open is left alone";
    EXPECT_EQ(flipbook->prepared, std::vector<int32_t>{25});

    movie->accepts = false;
    EXPECT_FALSE(m_scene.PrepareMediaFrames(26));
    EXPECT_EQ(flipbook->prepared, std::vector<int32_t>{25}) << "the walk stops at the refusal";
}

TEST_F(SceneKindLookup, TheEnablePassGivesTheCameraItsState)
{
    orvia::test::RecordingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    EXPECT_FALSE(m_scene.ApplyCameraState(0, 0)) << "no camera";
    auto* camera = new StateCamera;
    CNode* cameraNode = Add(camera, "Camera");
    ASSERT_EQ(m_scene.GetCamera(), camera);

    EXPECT_TRUE(m_scene.ApplyCameraState(0, 0));
    ASSERT_EQ(camera->taken.size(), 1u);
    EXPECT_EQ(camera->taken[0], cameraNode->GetAnimationState(0, 0, false));

    // Outside the camera's frames it holds the state of its end.
    const int32_t end = cameraNode->GetEndFrame();
    EXPECT_TRUE(m_scene.ApplyCameraState(end + 100, 0));
    ASSERT_EQ(camera->taken.size(), 2u);

    m_scene.EnableNodes(ptype::kMaskCamera, 0, 0, true);
    EXPECT_EQ(camera->taken.size(), 3u) << "the enable pass with set-camera applies it";
    m_scene.EnableNodes(ptype::kMaskCamera, 0, 0, false);
    EXPECT_EQ(camera->taken.size(), 3u);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
