// Object textures: source nodes rendered alone into the targets of the
// output's object-texture back end and handed to the surfaces that show
// them; the modes and options that select the layers; the render pass and
// the preparation of targets ahead of play; plug-in textures.

#include "../draw/DrawTestSupport.h"
#include "ObjectTextureFakes.h"
#include "support/scene/FakeSceneDocument.h"

#include "gl/GLSelect.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::FakeTextureResources;
using orvia::test::SurfacePrimitive;
using Layer = SurfacePrimitive::Layer;

// Notes its draws, and whether the watched primitive was visible meanwhile.
class SourcePrimitive : public orvia::test::NotingPrimitive
{
public:
    SourcePrimitive(int32_t type, orvia::test::EventLog* log, std::string label)
        : NotingPrimitive(type, log, std::move(label))
    {
    }
    void Draw(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        NotingPrimitive::Draw(state, frame, field);
        if (watched) {
            watchedVisible.push_back(watched->IsVisible());
        }
        if (const CSceneGraph* scene = GetSceneGraph()) {
            generating.push_back(scene->IsGeneratingObjectTextures());
            deferringRules.push_back(scene->IsXMPRuleDeferral());
        }
    }
    CPrimitive* watched = nullptr;
    std::vector<bool> watchedVisible;
    // Whether the scene said it generates object textures, and whether it
    // held back XMP rules, at each draw.
    std::vector<bool> generating;
    std::vector<bool> deferringRules;
};

class TemplateSource : public SourcePrimitive, public orvia::ITemplateObjectTextureRole
{
public:
    explicit TemplateSource(orvia::test::EventLog* log) : SourcePrimitive(ptype::Template3D, log, "template") {}
    bool HasObjectTexture() const override { return created > 0; }
    void CreateObjectTexture() override { ++created; }
    uint32_t RenderObjectTexture() override
    {
        ++drawnItself;
        return picture;
    }
    int created = 0;
    // The texture of the picture it draws of itself (0: it draws none).
    uint32_t picture = 0;
    int drawnItself = 0;
};

class PluginSource : public orvia::IPluginTextureSource
{
public:
    bool TakeTextureChanged() override { return std::exchange(changed, false); }
    bool AlwaysUpdates() const override { return always; }
    QStringList GetTextureNodeNames(const QString& guid) const override
    {
        return guid == QStringLiteral("{7A5E}") ? names : QStringList{};
    }
    void UpdateTexture(const orvia::PluginTextureUpdate& update) override { updates.push_back(update); }

    bool changed = true;
    bool always = false;
    QStringList names{QStringLiteral("Logo")};
    std::vector<orvia::PluginTextureUpdate> updates;
};

class PluginHost : public orvia::IPluginTextureHost
{
public:
    orvia::IPluginTextureSource* FindPluginObjectByName(const QString& name) override
    {
        return name == QStringLiteral("Ticker") ? &source : nullptr;
    }
    PluginSource source;
};

class ObjectTextures : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        m_output.objectTextureResources = &m_resources;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_source = AddSource(new SourcePrimitive(ptype::Image2D, &m_log, "logo"), "Logo");
    }
    void TearDown() override
    {
        m_scene.DetachSceneElements();
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    template <typename P>
    P* AddSource(P* primitive, const char* name)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetNameA(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return primitive;
    }
    // A target with one surface whose layer 0 shows the named source; it
    // counts one dynamic object texture, so the dynamic mode visits it.
    SurfacePrimitive* AddTarget(int32_t type, int32_t kind, const char* source, const char* name = "target")
    {
        auto* target = new SurfacePrimitive(type);
        target->layers[{1, 0}] = Layer{kind, source};
        target->SetObjectTextureCount(1);
        auto* node = new CNode(target, &m_scene, true);
        node->SetNameA(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return target;
    }
    int SourceDraws() const
    {
        int draws = 0;
        for (const std::string& event : m_log.Events()) {
            draws += event == "logo draw" ? 1 : 0;
        }
        return draws;
    }

    orvia::test::RecordingGL m_gl;
    orvia::test::EventLog m_log;
    FakeTextureResources m_resources;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    SourcePrimitive* m_source = nullptr;
};

TEST_F(ObjectTextures, ASourceIsRenderedOnceAndShownByEveryTarget)
{
    SurfacePrimitive* first = AddTarget(ptype::Image2D, 3, "LOGO", "first");
    SurfacePrimitive* second = AddTarget(ptype::WavefrontObject, 3, "logo", "second");
    m_source->watched = first;

    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(SourceDraws(), 1);
    ASSERT_EQ(m_resources.created.size(), 1u);
    const auto& made = m_resources.created.front();
    EXPECT_EQ(made.width, 64);
    EXPECT_EQ(made.height, 32);
    EXPECT_EQ(made.startFrame, m_source->GetOwnerNode()->GetStartFrame());
    EXPECT_EQ(made.target->binds, 1);
    EXPECT_FALSE(made.target->bound);
    const uint32_t texture = made.target->GetTexture();
    EXPECT_EQ(first->GetObjectTexture(1, 0), texture);
    EXPECT_EQ(second->GetObjectTexture(1, 0), texture);

    // The target never shows in its own snapshot, and shows again after.
    EXPECT_EQ(m_source->watchedVisible, (std::vector<bool>{false}));
    EXPECT_TRUE(first->IsVisible());
    // The pass leaves no capture behind, and the snapshots are current.
    EXPECT_EQ(m_scene.GetCaptureNode(), nullptr);
    EXPECT_FALSE(m_scene.IsLoading());
    EXPECT_FALSE(first->AreObjectTexturesStale(1, first->GetCurrentFrame(), first->GetCurrentField()));
    // The view context was made current for the pass and given back.
    EXPECT_EQ(m_resources.madeCurrent, 1);
    EXPECT_EQ(m_resources.released, 1);

    // A second pass finds the pooled target.
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(m_resources.created.size(), 1u);
    EXPECT_EQ(made.target->binds, 2);
}

TEST_F(ObjectTextures, TheSceneSaysItGeneratesObjectTexturesAndHoldsRulesOnlyMeanwhile)
{
    AddTarget(ptype::Image2D, 3, "logo");
    EXPECT_FALSE(m_scene.IsGeneratingObjectTextures());
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(m_source->generating, (std::vector<bool>{true}));
    EXPECT_EQ(m_source->deferringRules, (std::vector<bool>{true}));
    EXPECT_FALSE(m_scene.IsGeneratingObjectTextures());
    EXPECT_FALSE(m_scene.IsXMPRuleDeferral());
    // A call that renders nothing leaves the state clear as well.
    m_scene.SetDefaultFrameBuffer(nullptr);
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_FALSE(m_scene.IsGeneratingObjectTextures());
    m_scene.SetDefaultFrameBuffer(&m_output);
}

TEST_F(ObjectTextures, OptionsAndModesSelectTheLayers)
{
    struct Case
    {
        const char* name;
        uint32_t options;
        bool playingOffOutput;
        int32_t kind;
        bool stamped; // the target's snapshot was made for its current frame
        bool rendered;
    };
    const Case cases[] = {
        {"all mode, snapshot", CSceneGraph::kObjectTexturesAll, false, 3, false, true},
        {"all mode while playing off output is dynamic", CSceneGraph::kObjectTexturesAll, true, 3, false, false},
        {"dynamic mode leaves plain snapshots", 0x6, false, 3, false, false},
        {"dynamic mode, stale snapshot", 0x6, false, 6, false, true},
        {"dynamic mode, current snapshot", 0x6, false, 6, true, false},
        {"stale snapshots not asked for", 0x4, false, 6, false, false},
        {"all mode remakes current snapshots", CSceneGraph::kObjectTexturesAll, false, 6, true, true},
        {"reloaded layer is not rendered", CSceneGraph::kObjectTexturesAll, false, 2, false, false},
    };
    orvia::test::OverlayManager inactive;
    inactive.active = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph scene(false);
        FakeTextureResources resources;
        orvia::test::FakeSceneOutput output;
        output.objectTextureResources = &resources;
        scene.SetDefaultFrameBuffer(&output);
        auto* source = new SourcePrimitive(ptype::Image2D, &m_log, "logo");
        auto* sourceNode = new CNode(source, &scene, true);
        sourceNode->SetNameA("logo");
        ASSERT_GE(scene.AddLink(sourceNode, nullptr, -1, true), 0);
        auto* target = new SurfacePrimitive(ptype::Image2D);
        target->layers[{1, 0}] = Layer{c.kind, "logo"};
        target->SetObjectTextureCount(1);
        ASSERT_GE(scene.AddLink(new CNode(target, &scene, true), nullptr, -1, true), 0);
        if (c.stamped) {
            target->StampObjectTextures(1, target->GetCurrentFrame(), target->GetCurrentField());
        }
        if (c.playingOffOutput) {
            scene.AttachSceneElements(&inactive);
            scene.SetPendingPlayStateWord(0x4);
        }
        EXPECT_EQ(scene.GenerateObjectTextures(c.options, nullptr, 0), c.rendered);
        EXPECT_EQ(target->applied.count({1, 0}), c.rendered ? 1u : 0u);
        EXPECT_EQ(target->refreshed, c.kind == 2 ? 1 : 0);
        scene.DetachSceneElements();
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(ObjectTextures, LayersOfMultiTexturedSurfaces)
{
    // A mesh takes layers 0..3 until the first empty one; a given layer
    // index takes only that layer.
    SurfacePrimitive* mesh = AddTarget(ptype::WavefrontObject, 3, "logo");
    mesh->surfaces = 2;
    mesh->layers[{1, 1}] = Layer{3, "logo"};
    mesh->layers[{1, 3}] = Layer{3, "logo"}; // after the empty layer 2: not reached
    mesh->layers[{2, 0}] = Layer{3, "logo"};
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, mesh, 0));
    EXPECT_EQ(mesh->applied.size(), 3u);
    EXPECT_EQ(mesh->applied.count({1, 3}), 0u);

    mesh->applied.clear();
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, mesh, 1));
    EXPECT_EQ(mesh->applied.size(), 1u);
    EXPECT_EQ(mesh->applied.count({1, 1}), 1u);
}

TEST_F(ObjectTextures, NothingIsRenderedWhereItCannotBe)
{
    SurfacePrimitive* target = AddTarget(ptype::Image2D, 3, "logo");
    SurfacePrimitive* missing = AddTarget(ptype::Image2D, 3, "nobody", "other");

    // A capture in progress (the pass would render into itself).
    m_scene.SetCaptureNode(m_source->GetOwnerNode());
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    m_scene.SetCaptureNode(nullptr);
    // The all mode needs the output's canvas view.
    m_resources.view = false;
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    m_resources.view = true;
    // A surface that gives no size has nowhere to put the picture.
    target->hasSize = false;
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, target, 0));
    EXPECT_TRUE(target->applied.empty());
    // A source name that finds no node renders nothing.
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, missing, 0));
    // Without a default output nothing happens at all.
    m_scene.SetDefaultFrameBuffer(nullptr);
    target->hasSize = true;
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(SourceDraws(), 0);
    EXPECT_TRUE(target->applied.empty());
}

TEST_F(ObjectTextures, ThePbufferBackEndTakesPlainSnapshots)
{
    AddTarget(ptype::Image2D, 3, "logo");
    m_resources.fbo = false;
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(m_resources.pbufferSources, (std::vector<CNode*>{m_source->GetOwnerNode()}));
    EXPECT_TRUE(m_resources.created.empty());
}

TEST_F(ObjectTextures, TheRenderPassMakesStaleSnapshotsFirst)
{
    SurfacePrimitive* target = AddTarget(ptype::Image2D, 6, "logo");
    m_scene.Render(-1, 0, 0, 0, false);
    // Once alone into the target, once in the frame itself; the frame's
    // own pass goes on with its order (the target is drawn too), and the
    // capture is not a frame of the output.
    EXPECT_EQ(SourceDraws(), 2);
    EXPECT_EQ(target->applied.size(), 1u);
    EXPECT_EQ(m_scene.GetZMap().size(), 2u);
    EXPECT_EQ(std::count(m_output.renderedNodes.begin(), m_output.renderedNodes.end(), target->GetOwnerNode()), 1);
    EXPECT_EQ(m_output.lastRenderedFrame, 1);

    // The snapshot is current now: the next frame does not make it again.
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(SourceDraws(), 3);
}

TEST_F(ObjectTextures, TargetsArePreparedForTemplateSources)
{
    auto* tmpl = AddSource(new TemplateSource(&m_log), "Tmpl");
    tmpl->SetFlagsWord(tmpl->GetFlags() | 0x10);
    SurfacePrimitive* mesh = AddTarget(ptype::WavefrontObject, 3, "tmpl", "mesh");
    SurfacePrimitive* character = AddTarget(ptype::Character3D, 6, "tmpl", "character");
    SurfacePrimitive* image = AddTarget(ptype::Image2D, 3, "tmpl", "image"); // 2D images make none ahead
    AddTarget(ptype::PictureObject, 3, "logo", "picture");                   // not a template source
    (void)mesh;
    (void)character;
    (void)image;

    m_scene.PrepareObjectTextureTargets();
    EXPECT_EQ(tmpl->created, 1);
    ASSERT_EQ(m_resources.created.size(), 1u);
    EXPECT_EQ(m_resources.created.front().startFrame, tmpl->GetOwnerNode()->GetStartFrame());
    EXPECT_EQ(m_resources.created.front().flags, 0x2202u);
    EXPECT_EQ(m_resources.madeCurrent, 1);
    EXPECT_EQ(m_resources.released, 1);
    EXPECT_TRUE(m_resources.useObjectTextures);
    EXPECT_EQ(m_scene.GetCaptureNode(), nullptr);

    // Made once: the pool has it now.
    m_scene.PrepareObjectTextureTargets();
    EXPECT_EQ(m_resources.created.size(), 1u);
    EXPECT_EQ(tmpl->created, 1);
}

TEST_F(ObjectTextures, ATemplateSourceIsShownByThePictureItDrawsOfItself)
{
    // A template that draws its own picture needs no pooled target; one that
    // cannot is rendered into a pooled target like any other source. Either
    // way it is drawn once for every target that shows it.
    constexpr uint32_t kOwnPicture = 77;
    for (const uint32_t picture : {kOwnPicture, 0u}) {
        SCOPED_TRACE(picture);
        CSceneGraph scene(false);
        FakeTextureResources resources;
        orvia::test::FakeSceneOutput output;
        output.objectTextureResources = &resources;
        scene.SetDefaultFrameBuffer(&output);
        auto* tmpl = new TemplateSource(&m_log);
        tmpl->picture = picture;
        auto* node = new CNode(tmpl, &scene, true);
        node->SetNameA("Tmpl");
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        std::vector<SurfacePrimitive*> targets;
        for (const int32_t type : {ptype::WavefrontObject, ptype::Image2D}) {
            auto* target = new SurfacePrimitive(type);
            target->layers[{1, 0}] = Layer{3, "tmpl"};
            target->SetObjectTextureCount(1);
            ASSERT_GE(scene.AddLink(new CNode(target, &scene, true), nullptr, -1, true), 0);
            targets.push_back(target);
        }
        EXPECT_TRUE(scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
        EXPECT_EQ(tmpl->drawnItself, 1);
        EXPECT_EQ(resources.created.size(), picture != 0 ? 0u : 1u);
        const uint32_t shown = picture != 0 ? picture : resources.created.front().target->GetTexture();
        for (SurfacePrimitive* target : targets)
            EXPECT_EQ(target->GetObjectTexture(1, 0), shown);
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(ObjectTextures, PluginTexturesFollowTheirPlugin)
{
    PluginHost host;
    orvia::ScopedService<orvia::IPluginTextureHost> installed(&host);
    SurfacePrimitive* target = AddTarget(ptype::PluginObject, 7, "Ticker{7A5E}");
    CNode* owner = target->GetOwnerNode();

    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesPlugins, nullptr, 0));
    EXPECT_EQ(SourceDraws(), 1);
    ASSERT_EQ(host.source.updates.size(), 1u);
    const orvia::PluginTextureUpdate& update = host.source.updates.front();
    EXPECT_EQ(update.guid, QStringLiteral("{7A5E}"));
    EXPECT_EQ(update.texture, target->GetObjectTexture(1, 0));
    EXPECT_NE(update.texture, 0u);
    EXPECT_EQ(update.frame, std::max(-1, target->GetCurrentFrame() - owner->GetStartFrame()));
    EXPECT_EQ(update.playId, -1);
    EXPECT_FALSE(update.onOutput);
    EXPECT_EQ(update.nodeName, QStringLiteral("target"));
    // Texturing is on while the plug-in takes the texture, and off again.
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Enable(0xDE1)"), calls.end());
    EXPECT_EQ(m_gl.IsEnabled(0x0DE1), 0); // GL_TEXTURE_2D

    // Unchanged, current and not always updating: left alone.
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesPlugins, nullptr, 0));
    EXPECT_EQ(host.source.updates.size(), 1u);
    host.source.always = true;
    EXPECT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesPlugins, nullptr, 0));
    EXPECT_EQ(host.source.updates.size(), 2u);

    // An unknown plug-in or a name without a GUID skips the layer.
    target->layers[{1, 0}] = Layer{7, "Nobody{7A5E}"};
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesPlugins, nullptr, 0));
    target->layers[{1, 0}] = Layer{7, "Ticker"};
    EXPECT_FALSE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesPlugins, nullptr, 0));
    EXPECT_EQ(host.source.updates.size(), 2u);
}

TEST_F(ObjectTextures, TheViewsHearOfRenderedSourcesOnTheUserInterfaceThread)
{
    ASSERT_TRUE(orvia::UiThread::Initialize());
    orvia::test::FakeSceneDocument document;
    CSceneGraph scene(false, &document);
    document.currentScene = &scene;
    scene.SetDefaultFrameBuffer(&m_output);
    auto* source = new CNode(new SourcePrimitive(ptype::Image2D, &m_log, "logo"), &scene, true);
    source->SetNameA("Logo");
    ASSERT_GE(scene.AddLink(source, nullptr, -1, true), 0);
    auto* target = new SurfacePrimitive(ptype::Image2D);
    target->layers[{1, 0}] = Layer{3, "logo"};
    ASSERT_GE(scene.AddLink(new CNode(target, &scene, true), nullptr, -1, true), 0);

    // With a context current, the views hear of each source rendered.
    int context = 0;
    ASSERT_TRUE(m_gl.MakeCurrent(&context, nullptr));
    const uint32_t all = CSceneGraph::kObjectTexturesAll;
    EXPECT_TRUE(scene.GenerateObjectTextures(all | CSceneGraph::kObjectTexturesAnnounce, nullptr, 0));
    EXPECT_EQ(document.viewUpdates, (std::vector<orvia::test::FakeSceneDocument::ViewUpdate>{{19, source}}));
    EXPECT_EQ(m_resources.madeCurrent, 0); // the current context was used
    EXPECT_EQ(m_resources.invalidated, 0);

    // Without the announcement the edited view is drawn again instead.
    EXPECT_TRUE(scene.GenerateObjectTextures(all, nullptr, 0));
    EXPECT_EQ(document.viewUpdates.size(), 1u);
    EXPECT_EQ(m_resources.invalidated, 1);
    m_gl.MakeCurrent(nullptr, nullptr);
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST(PluginTextureNames, SplitNameAndGuid)
{
    struct Case
    {
        const char* text;
        bool split;
        const char* name;
        const char* guid;
    };
    const Case cases[] = {
        {"Ticker{7A5E-01}", true, "Ticker", "{7A5E-01}"},
        {"My Plugin {AB}", true, "My Plugin", "{AB}"},
        {"Ticker", false, "", ""},
        {"Ticker{}", false, "", ""},
        {"Ticker{AB", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString name = QStringLiteral("x");
        QString guid = QStringLiteral("x");
        EXPECT_EQ(orvia::SplitNameAndGuid(QString::fromUtf8(c.text), &name, &guid), c.split);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(guid, QString::fromUtf8(c.guid));
    }
}

} // namespace
