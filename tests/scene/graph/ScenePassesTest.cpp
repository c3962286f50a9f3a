// The scene-wide node passes (end of pass, effect notification, culling,
// node capture, play preparation, data-object preview, light passes) and
// what AddLink, RemoveNode and the clear do for text windows, 3D templates
// and camera targets.

#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;
using orvia::test::MakeLightNode;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

// Notes its OnFramePass calls.
class PassPrimitive : public TestPrimitive
{
public:
    PassPrimitive(int32_t type, EventLog& log, std::string label) : TestPrimitive(type), m_log(log), m_label(label) {}
    void OnFramePass(CNode* owner, int32_t frame, bool bookkeeping) override
    {
        m_log.Note(m_label + " " + std::to_string(frame) + (bookkeeping ? " b" : "") + (owner ? "" : " no owner"));
    }
    bool NeedsUpdate() const override { return needsUpdate; }
    bool needsUpdate = false;

private:
    EventLog& m_log;
    std::string m_label;
};

class CountingEffect : public orvia::IObjectEffect
{
public:
    CountingEffect(EventLog& log, std::string label) : m_log(log), m_label(std::move(label)) {}
    int32_t GetKind() const override { return 1; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override { m_log.Note(m_label); }
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }

private:
    EventLog& m_log;
    std::string m_label;
};

// A text window with embedded nodes and a link.
class TestWindow : public TestPrimitive, public orvia::ITextWindowSceneRole
{
public:
    explicit TestWindow(int32_t kind, int32_t type = ptype::TextWindow) : TestPrimitive(type), kind(kind) {}
    // A hook may read the window's counts: it runs while they still exist.
    ~TestWindow() override { RunOnDelete(); }
    int32_t GetWindowKind() const override { return kind; }
    void RefreshLinks() override { ++refreshes; }
    bool HasEmbeddedNodes() const override { return embeddedFlag; }
    void CollectEmbeddedNodes(int32_t, CNodeList& list) override
    {
        list.Nodes().insert(list.Nodes().end(), embedded.begin(), embedded.end());
    }
    CNode* GetLinkedNode() const override { return linked; }
    void DropLink() override { linked = nullptr; }
    void SetObjectTextureMode(bool on) override { objectTexture = on; }
    void SetWindowsFlag(uint8_t value) override { flag = value; }
    void Stop() override { ++stops; }

    int32_t kind;
    int refreshes = 0;
    bool embeddedFlag = true;
    std::vector<CNode*> embedded;
    CNode* linked = nullptr;
    bool objectTexture = true;
    uint8_t flag = 9;
    int stops = 0;
};

class TargetCamera : public TestPrimitive, public orvia::ICameraRole, public orvia::IViewFrustumRole
{
public:
    TargetCamera() : TestPrimitive(ptype::PerspectiveCamera) {}
    int32_t GetTargetMode() const override { return 1; }
    QString GetTargetName() const override { return QStringLiteral("Target"); }
    void LinkTarget(CPrimitive* primitive) override { target = primitive; }
    bool IsInViewFrustum(CPrimitive& primitive) override { return outside.count(&primitive) == 0; }

    CPrimitive* target = nullptr;
    std::set<CPrimitive*> outside;
};

class DataObject : public TestPrimitive, public orvia::IDataObjectSceneRole
{
public:
    explicit DataObject(bool answer) : TestPrimitive(41), m_answer(answer) {}
    bool Preview(bool on) override
    {
        previews += on ? 1 : 0;
        return m_answer;
    }
    int previews = 0;

private:
    bool m_answer;
};

// Notes what the scene says of the capture while the output captures: the
// fake notes only the call's arguments.
class CaptureOutput : public orvia::test::FakeSceneOutput
{
public:
    int32_t CaptureNode(CSceneGraph& scene, CNode& node, int32_t mode, void* argument, bool pbuffer) override
    {
        loadingDuringCapture = scene.IsLoading();
        captureNodeDuring = scene.GetCaptureNode();
        return FakeSceneOutput::CaptureNode(scene, node, mode, argument, pbuffer);
    }
    CNode* captureNodeDuring = nullptr;
    bool loadingDuringCapture = false;
};

class ScenePasses : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        SceneTest::TearDown();
    }
    CNode* Add(CPrimitive* primitive, const QString& name, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(name);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, false), 0);
        return node;
    }

    EventLog m_log;
    CSceneGraph m_scene{false};
};

TEST_F(ScenePasses, EndOfPassHooksInDrawOrderAndTheAllDoneAnswer)
{
    auto* first = new PassPrimitive(ptype::Image2D, m_log, "first");
    auto* second = new PassPrimitive(ptype::Image2D, m_log, "second");
    CNode* a = Add(first, "A");
    CNode* b = Add(second, "B");
    const CSceneGraph::ZMap zmap{{-1.0, a}, {2.0, b}};

    bool allDone = true;
    m_scene.EndOfPassUpdate(zmap, true, 12, &allDone, false);
    m_scene.EndOfPassUpdate(zmap, false, 13, &allDone, false);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"first 12", "second 12", "second 13", "first 13"}));
    EXPECT_FALSE(allDone) << "without bookkeeping any node but a camera keeps the pass going";

    // With bookkeeping: nodes that hold on and wait for nothing are done.
    a->SetHoldLastFrame(true);
    b->SetHoldLastFrame(true);
    for (CNode* node : {a, b}) {
        node->GetActiveTransformation()->ResetPlayState(node->GetEndFrame() + 5);
    }
    allDone = true;
    m_scene.EndOfPassUpdate(zmap, true, 0, &allDone, true);
    EXPECT_TRUE(allDone);
    EXPECT_EQ(a->GetArmState(), 3) << "the play mark says the pass saw the node";
    // An update still due on a node that holds its last frame keeps it going.
    first->needsUpdate = true;
    m_scene.EndOfPassUpdate(zmap, true, 0, &allDone, true);
    EXPECT_FALSE(allDone);

    // A scene of cameras only is done at once.
    CSceneGraph cameras(false);
    CNode* camera = MakeNode(ptype::PerspectiveCamera, "Camera");
    ASSERT_GE(cameras.AddLink(camera, nullptr, -1, false), 0);
    allDone = true;
    cameras.EndOfPassUpdate({}, true, 0, &allDone, false);
    EXPECT_TRUE(allDone);
    cameras.EndOfPassUpdate({}, true, 0, nullptr, false); // no answer wanted
}

TEST_F(ScenePasses, EffectsAreToldCameraFirstThenTheLights)
{
    auto* camera = new TestPrimitive(ptype::PerspectiveCamera);
    camera->AddEffect(std::make_unique<CountingEffect>(m_log, "camera"));
    Add(camera, "Camera");
    CNode* global = MakeLightNode(0, "Global Light");
    global->GetPrimitive()->AddEffect(std::make_unique<CountingEffect>(m_log, "global"));
    ASSERT_GE(m_scene.AddLink(global, nullptr, -1, false), 0);
    CNode* light = MakeLightNode(2, "Light 2");
    light->GetPrimitive()->AddEffect(std::make_unique<CountingEffect>(m_log, "light 2"));
    ASSERT_GE(m_scene.AddLink(light, nullptr, -1, false), 0);
    m_scene.NotifyAllEffects();
    // The global light is both the scene's global light and slot 0.
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"camera", "global", "global", "light 2"}));
}

TEST_F(ScenePasses, CullingAsksTheCameraOnceAPass)
{
    orvia::test::RecordingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    auto* camera = new TargetCamera();
    Add(camera, "Camera");
    auto* in = new TestPrimitive(ptype::Image2D);
    auto* out = new TestPrimitive(ptype::Image2D);
    CNode* inNode = Add(in, "In");
    CNode* outNode = Add(out, "Out");
    camera->outside.insert(out);

    std::set<CPrimitive*> inside;
    m_scene.CullNode(inNode, inside);
    m_scene.CullNode(outNode, inside);
    EXPECT_EQ(in->GetCullingState(), 0);
    EXPECT_EQ(out->GetCullingState(), 1);
    EXPECT_EQ(inside, std::set<CPrimitive*>{in});
    const std::vector<std::string> calls = gl.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PushMatrix()");
    EXPECT_EQ(calls.back(), "PopMatrix()");

    // A primitive already tested this pass is left alone.
    gl.ClearCalls();
    camera->outside.clear();
    m_scene.CullNode(outNode, inside);
    EXPECT_EQ(out->GetCullingState(), 1);
    EXPECT_TRUE(gl.Calls().empty());
    m_scene.CullNode(nullptr, inside);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ScenePasses, NodeCaptureThroughTheDefaultOutput)
{
    CaptureOutput output;
    output.captureResult = 77;
    auto* primitive = new TestPrimitive(ptype::Image2D);
    CNode* node = Add(primitive, "Still");
    int argument = 0;
    EXPECT_EQ(m_scene.RenderNodeImage(primitive, &argument), 0) << "no output yet";
    m_scene.SetDefaultFrameBuffer(&output);
    primitive->SetVisible(false, 4);
    EXPECT_EQ(m_scene.RenderNodeImage(primitive, &argument), 77);
    ASSERT_FALSE(output.captures.empty());
    EXPECT_EQ(output.captures.back().node, node);
    EXPECT_EQ(output.captureNodeDuring, node);
    EXPECT_TRUE(output.loadingDuringCapture);
    EXPECT_EQ(output.captures.back().mode, 2);
    EXPECT_EQ(output.captures.back().argument, &argument);
    EXPECT_FALSE(m_scene.IsLoading());
    EXPECT_EQ(m_scene.GetCaptureNode(), nullptr);
    EXPECT_FALSE(primitive->IsVisible()) << "a hidden primitive stays hidden";

    // Null, loose and foreign primitives capture nothing.
    TestPrimitive loose(ptype::Image2D);
    EXPECT_EQ(m_scene.RenderNodeImage(nullptr, nullptr), 0);
    EXPECT_EQ(m_scene.RenderNodeImage(&loose, nullptr), 0);
    CSceneGraph other(false);
    CNode* foreign = MakeNode(ptype::Image2D, "Foreign");
    ASSERT_GE(other.AddLink(foreign, nullptr, -1, false), 0);
    output.captures.clear();
    EXPECT_EQ(m_scene.RenderNodeImage(foreign->GetPrimitive(), nullptr), 0);
    EXPECT_TRUE(output.captures.empty());
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(ScenePasses, PlayPreparationAndTextWindowWalks)
{
    auto* clock = new TestWindow(orvia::ITextWindowSceneRole::kClock, ptype::ClockTimer);
    auto* timer = new TestWindow(orvia::ITextWindowSceneRole::kTimerDown, ptype::ClockTimer);
    auto* text = new TestWindow(orvia::ITextWindowSceneRole::kText);
    CNode* clockNode = Add(clock, "Clock");
    Add(timer, "Timer");
    Add(text, "Text");
    EXPECT_EQ(m_scene.CountClockWindows(false), 1);
    EXPECT_EQ(m_scene.CountTimerWindows(false), 1);
    EXPECT_EQ(m_scene.GetCachedClockCount(), -1);
    EXPECT_TRUE(m_scene.HasClocksOrTimers(false));
    EXPECT_EQ(m_scene.GetCachedClockCount(), 2);
    timer->SetVisible(false, 4);
    EXPECT_EQ(m_scene.CountTimerWindows(true), 0);

    clockNode->GetActiveTransformation()->ResetPlayState(40);
    EXPECT_TRUE(m_scene.PrepareForPlay());
    for (TestWindow* window : {clock, timer, text}) {
        EXPECT_FALSE(window->objectTexture);
        EXPECT_EQ(window->flag, 0);
    }
    EXPECT_EQ(clockNode->GetActiveTransformation()->GetCurrentFrame(), -1) << "every node starts over";
}

TEST_F(ScenePasses, DataObjectsPreviewTogether)
{
    EXPECT_FALSE(m_scene.PreviewDataObjects(true)) << "no data objects";
    auto* quiet = new DataObject(false);
    auto* busy = new DataObject(true);
    Add(quiet, "Quiet");
    Add(busy, "Busy");
    EXPECT_TRUE(m_scene.PreviewDataObjects(true));
    EXPECT_EQ(quiet->previews, 1);
    EXPECT_EQ(busy->previews, 1);

    EXPECT_EQ(m_scene.FindFirstType21Node(), nullptr);
    CNode* page = Add(new TestPrimitive(ptype::MultiFXPage), "Page");
    Add(new TestPrimitive(ptype::MultiFXPage), "Page 2");
    EXPECT_EQ(m_scene.FindFirstType21Node(), page);
}

TEST_F(ScenePasses, LightPassesAndTheEnableMaskState)
{
    EXPECT_EQ(m_scene.GetGLLightId(5), CSceneGraph::kFirstGLLight);
    EXPECT_EQ(m_scene.GetGLLightId(2), CSceneGraph::kFirstGLLight + 1);
    m_scene.EnableNodes(ptype::kMaskLight, 0, 0, false);
    EXPECT_EQ(m_scene.GetGLLightId(2), CSceneGraph::kFirstGLLight) << "a light pass hands the lights out anew";
    EXPECT_FALSE(m_scene.GetEnableMaskState());
    m_scene.EnableNodes(ptype::kMaskVisual, 0, 0, false);
    EXPECT_TRUE(m_scene.GetEnableMaskState()) << "masking mode 4 masks";
    m_scene.EnableNodes(ptype::kMaskLight, 0, 0, false);
    EXPECT_TRUE(m_scene.GetEnableMaskState()) << "other categories keep the state";
    m_scene.SetMaskingMode(1);
    m_scene.EnableNodes(ptype::kMaskTextWindow, 0, 0, false);
    EXPECT_FALSE(m_scene.GetEnableMaskState());
}

TEST_F(ScenePasses, TextWindowsBringAndTakeTheirEmbeddedNodes)
{
    auto* window = new TestWindow(orvia::ITextWindowSceneRole::kText);
    CNode* embeddedA = MakeNode(ptype::Image2D, "Embedded A");
    CNode* embeddedB = MakeNode(ptype::Image2D, "Embedded B");
    embeddedA->AddRef();
    embeddedB->AddRef();
    window->embedded = {embeddedA, embeddedB};
    CNode* windowNode = Add(window, "Window");
    EXPECT_EQ(window->refreshes, 1);
    EXPECT_TRUE(m_scene.ContainsNode(embeddedA));
    EXPECT_TRUE(m_scene.ContainsNode(embeddedB));
    EXPECT_EQ(m_scene.GetCachedClockCount(), -1);

    windowNode->AddRef();
    m_scene.RemoveNode(windowNode, false, false);
    EXPECT_EQ(window->refreshes, 2);
    windowNode->Release();
    EXPECT_FALSE(m_scene.ContainsNode(embeddedA));
    EXPECT_FALSE(m_scene.ContainsNode(embeddedB));
    EXPECT_EQ(embeddedA->GetScene(), nullptr);
    embeddedA->Release();
    embeddedB->Release();

    // Without the embedded-node flag the nodes stay where they are.
    auto* plain = new TestWindow(orvia::ITextWindowSceneRole::kText);
    plain->embeddedFlag = false;
    CNode* loose = MakeNode(ptype::Image2D, "Loose");
    loose->AddRef();
    plain->embedded = {loose};
    Add(plain, "Plain");
    EXPECT_FALSE(m_scene.ContainsNode(loose));
    loose->Release();
}

TEST_F(ScenePasses, RemovingAGroupDropsTheLinksOfTextWindows)
{
    CNode* group = Add(new TestPrimitive(ptype::Group), "Group");
    auto* window = new TestWindow(orvia::ITextWindowSceneRole::kText);
    Add(window, "Window");
    window->linked = group;
    m_scene.RemoveNode(group, false, false);
    EXPECT_EQ(window->linked, nullptr);
}

TEST_F(ScenePasses, ClearTellsTheDocumentOfClocksAndStopsThem)
{
    orvia::test::FakeSceneDocument document;
    orvia::ScopedService<orvia::ISceneDocument> installed(&document);
    auto* kept = new TestWindow(orvia::ITextWindowSceneRole::kTimerUp);
    kept->SetHoldsFrames(true);
    auto* clock = new TestWindow(orvia::ITextWindowSceneRole::kClock, ptype::ClockTimer);
    Add(kept, "Kept timer");
    Add(clock, "Clock");
    int stops = 0;
    clock->onDelete = [&] { stops = clock->stops; };
    m_scene.Clear(CSceneGraph::kClearAll);
    ASSERT_FALSE(document.windowKinds.empty());
    EXPECT_TRUE(document.windowKinds.back().timerWindows) << "a flagged timer window is reported though it stays";
    EXPECT_FALSE(document.windowKinds.back().clockWindows);
    EXPECT_EQ(stops, 1) << "the clock stopped before it went";
    EXPECT_EQ(m_scene.NodeCount(), 1);
}

TEST_F(ScenePasses, TemplatesHearOfTheirCharactersAndDrawThem)
{
    struct Template : TestPrimitive
    {
        Template() : TestPrimitive(ptype::Template3D) {}
        void OnChildNodeAdded(CNode* child) override { added.push_back(child); }
        void OnChildNodeRemoved(CNode* child) override { removed.push_back(child); }
        bool StopsVisibilityPropagation() const override { return false; }
        std::vector<CNode*> added;
        std::vector<CNode*> removed;
    };
    auto* owner = new Template();
    CNode* templateNode = Add(owner, "Template");
    CNode* character = Add(new TestPrimitive(ptype::Character3D), "A", templateNode);
    // The template hears of the character as a mesh of the scene (and as
    // a new child); a notice for any other node would be wrong.
    ASSERT_FALSE(owner->added.empty());
    for (CNode* added : owner->added) {
        EXPECT_EQ(added, character);
    }
    EXPECT_FALSE(m_scene.IsInRenderSet(character)) << "the template draws its characters";
    EXPECT_TRUE(m_scene.IsInRenderSet(templateNode));
    EXPECT_EQ(m_scene.GetMeshCount(), 1);
    m_scene.RemoveNode(character, false, false);
    ASSERT_FALSE(owner->removed.empty());
    for (CNode* removed : owner->removed) {
        EXPECT_EQ(removed, character);
    }
    EXPECT_EQ(m_scene.GetMeshCount(), 0);
}

TEST_F(ScenePasses, CameraTargetsLinkByName)
{
    auto* camera = new TargetCamera();
    Add(camera, "Camera");
    auto* other = new TestPrimitive(ptype::CameraTarget);
    Add(other, "Elsewhere");
    EXPECT_EQ(camera->target, nullptr);
    auto* target = new TestPrimitive(ptype::CameraTarget);
    CNode* targetNode = Add(target, "Target");
    EXPECT_EQ(camera->target, target);
    m_scene.RemoveNode(targetNode, false, false);
    EXPECT_EQ(camera->target, nullptr);
}

TEST_F(ScenePasses, NodeListsJoinWithUndoRecordsAndLeave)
{
    orvia::test::FakeSceneDocument document;
    orvia::ScopedService<orvia::ISceneDocument> installed(&document);
    CNodeList list;
    CNode* element = MakeNode(ptype::AnimatedElement, "Element");
    element->SetLoadedId(41);
    CNode* image = MakeNode(ptype::Image2D, "Image");
    element->AddRef();
    image->AddRef();
    list.Nodes() = {element, image, nullptr};
    m_scene.ApplyNodeList(list, false, true);
    EXPECT_TRUE(m_scene.ContainsNode(element));
    EXPECT_TRUE(m_scene.ContainsNode(image));
    EXPECT_TRUE(m_scene.IsOrphan(element));
    EXPECT_EQ(m_scene.GetNodeBySecondId(41), element);
    EXPECT_EQ(document.nodesAdded.size(), 2u);
    EXPECT_EQ(document.Hints(), (std::vector<uint32_t>{4, 4}));

    m_scene.ApplyNodeList(list, true, true);
    EXPECT_FALSE(m_scene.ContainsNode(element));
    EXPECT_FALSE(m_scene.ContainsNode(image));
    EXPECT_EQ(document.Hints(), (std::vector<uint32_t>{4, 4, 5, 5}));
    element->Release();
    image->Release();
}

} // namespace
