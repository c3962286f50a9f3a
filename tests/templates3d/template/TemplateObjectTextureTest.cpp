// A 3D template named as the texture of another object's surface gets its
// own target when its scene prepares the object-texture targets for an
// output (CSceneGraph::PrepareObjectTextureTargets asks the template's
// role); a template nothing shows keeps none, and a second preparation
// keeps the first target.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectTextureResources.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TextureProperties.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::test {
namespace {

// An output's object-texture back end with a canvas view and no targets.
class TemplateTextureResources : public IObjectTextureResources
{
public:
    bool HasCanvasView() const override { return true; }
    bool MakeViewContextCurrent() override { return true; }
    void ReleaseViewContext() override {}
    IObjectTextureTarget* FindTarget(int32_t, int32_t, int32_t) override { return nullptr; }
    IObjectTextureTarget* CreateTarget(int32_t, int32_t, int32_t, uint32_t) override { return nullptr; }
    void SetUseObjectTextures(bool on) override { useObjectTextures = on; }
    bool useObjectTextures = false;
};

// A 3D character whose one surface shows the named node as a snapshot.
class SnapshotCharacter : public TestPrimitive
{
public:
    explicit SnapshotCharacter(std::string source) : TestPrimitive(ptype::Character3D), m_source(std::move(source)) {}
    int32_t GetSurfaceCount() const override { return 1; }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        if (property != texprop::kSourceKind || surface != 1)
            return false;
        *value = channel == 0 ? texprop::kNodeSnapshot : 0;
        return true;
    }
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value) override
    {
        if (property != texprop::kSourceName || surface != 1 || channel != 0)
            return false;
        *value = m_source;
        return true;
    }

private:
    std::string m_source;
};

class TemplateObjectTexture : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_output.objectTextureResources = &m_resources;
        m_scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        SceneTest::TearDown();
    }
    C3DTemplate* AddTemplate(const char* name)
    {
        auto* text = new C3DTemplate;
        auto* node = new CNode(text, &m_scene, true);
        node->SetNameA(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return text;
    }
    void AddCharacterShowing(const char* source)
    {
        EXPECT_GE(m_scene.AddLink(new CNode(new SnapshotCharacter(source), &m_scene, true), nullptr, -1, true), 0);
    }

    TemplateTextureResources m_resources;
    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
};

TEST_F(TemplateObjectTexture, ATemplateShownOnAnotherSurfaceGetsItsOwnTarget)
{
    C3DTemplate* shown = AddTemplate("Lower third");
    C3DTemplate* alone = AddTemplate("Alone");
    AddCharacterShowing("Lower third");
    EXPECT_FALSE(shown->HasObjectTexture());

    m_scene.PrepareObjectTextureTargets();
    EXPECT_TRUE(shown->HasObjectTexture());
    EXPECT_FALSE(alone->HasObjectTexture()) << "nothing shows it";

    // Made once: a second preparation keeps it.
    m_scene.PrepareObjectTextureTargets();
    EXPECT_TRUE(shown->HasObjectTexture());
}

TEST_F(TemplateObjectTexture, NoTargetWithoutACanvasViewToMakeItOn)
{
    C3DTemplate* shown = AddTemplate("Lower third");
    AddCharacterShowing("Lower third");
    m_output.objectTextureResources = nullptr;
    m_scene.PrepareObjectTextureTargets();
    EXPECT_FALSE(shown->HasObjectTexture());
}

} // namespace
} // namespace orvia::test
