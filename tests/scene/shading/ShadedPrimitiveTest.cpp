// The lit picture shader takes its light count from the scene of the object
// it draws: a primitive that answers the shader's questions through its own
// node and scene, as the picture primitive does, in a scene with lights, and
// out of it.

#include "gl/GlewContext.h"
#include "gl/glsl/BlinnPhongShader.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/GLFunctionTable.h"
#include "gl/ports/ShadedObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::test::MakeLightNode;
using orvia::test::TestPrimitive;

// A primitive that draws with the lit shader: the light count of its own
// node's scene, nothing without one.
class ShadedPrimitive : public TestPrimitive, public orvia::IShadedObject
{
public:
    std::optional<int32_t> SceneLightCount() const override
    {
        const CNode* node = GetOwnerNode();
        if (!node || !node->GetScene())
            return std::nullopt;
        return node->GetScene()->GetLightCount();
    }
    float TextureFade() const override { return 1.0f; }
};

class ShadedPrimitiveTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::EglContextOptions options;
        options.surface = orvia::EglSurfaceKind::Surfaceless;
        m_context = orvia::EglContext::Create(16, 16, options);
        ASSERT_NE(m_context, nullptr);
        m_scope = std::make_unique<orvia::ScopedContext>(m_context.get());
        ASSERT_TRUE(m_tables.MakeCurrent(true));
    }
    void TearDown() override
    {
        m_tables.MakeCurrent(false);
        m_scope.reset();
        m_context.reset();
        SceneTest::TearDown();
    }

    // "the_light_count" as the shader sets it for `primitive`.
    GLint LightCountUniform(ShadedPrimitive* primitive)
    {
        CBlinnPhongShader shader(primitive);
        EXPECT_TRUE(shader.SetMode(CBlinnPhongShader::ModeReplace));
        EXPECT_TRUE(shader.Use(true));
        GLint value = -1;
        if (const CGLSLUniform* uniform = shader.GetUniform("the_light_count"))
            glewGetContext()->GetUniformiv(shader.GetHandle(), uniform->GetLocation(), &value);
        shader.Use(false);
        return value;
    }

    CSceneGraph m_scene{false};
    orvia::PromptCollector m_prompts;
    std::unique_ptr<orvia::EglContext> m_context;
    std::unique_ptr<orvia::ScopedContext> m_scope;
    CGlewContext m_tables;
};

TEST_F(ShadedPrimitiveTest, TheSceneLightsOrSevenWithoutAScene)
{
    auto* primitive = new ShadedPrimitive;
    CNode* node = new CNode(primitive, nullptr, true);
    node->AddRef();
    EXPECT_EQ(LightCountUniform(primitive), 7); // no scene yet

    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    EXPECT_EQ(LightCountUniform(primitive), 0);
    ASSERT_GE(m_scene.AddLink(MakeLightNode(1), nullptr, -1, false), 0);
    ASSERT_GE(m_scene.AddLink(MakeLightNode(2), nullptr, -1, false), 0);
    EXPECT_EQ(LightCountUniform(primitive), 2);

    m_scene.RemoveNode(node, false, false);
    ASSERT_EQ(node->GetScene(), nullptr);
    EXPECT_EQ(LightCountUniform(primitive), 7);
    EXPECT_TRUE(m_prompts.Records().empty());
    node->Release();
}

} // namespace
