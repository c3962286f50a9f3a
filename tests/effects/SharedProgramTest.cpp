// The programs an effect kind shares among its instances on a real
// context: one program for two instances, kept while one lives, deleted
// with the last and built again by the next; a failed build leaves nothing
// behind, so a missing shader keeps failing and says so each time.

#include "EffectGLTestSupport.h"

#include "effects/EffectProgramShare.h"
#include "effects/ShaderProgramBuild.h"
#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <functional>
#include <memory>

namespace {

using orvia::test::TestPrimitive;
using orvia::test::effects::EffectGLTest;

// One row per kind: how to make an instance and read the kind's share.
struct ShareCase
{
    const char* name;
    int32_t ownerType;
    std::function<std::unique_ptr<CObjectEffect>(CPrimitive*)> make;
    std::function<int32_t()> instances;
    std::function<CGLSLProgram*()> program;
};

template <class Kind>
ShareCase Row(const char* name, int32_t ownerType)
{
    return {name, ownerType, [](CPrimitive* owner) { return std::make_unique<Kind>(owner); },
            [] { return Kind::SharedInstanceCount(); }, [] { return Kind::SharedProgram(); }};
}

class SharedPrograms : public EffectGLTest, public ::testing::WithParamInterface<ShareCase>
{
};

TEST_P(SharedPrograms, TwoInstancesShareOneProgramUntilTheLastGoes)
{
    const ShareCase& kind = GetParam();
    TestPrimitive owner(kind.ownerType);
    auto first = kind.make(&owner);
    auto second = kind.make(&owner);
    ASSERT_TRUE(first->Initialize()) << kind.name;
    ASSERT_TRUE(second->Initialize()) << kind.name;
    // Initialised again (as a load does after attaching), it still holds one count.
    ASSERT_TRUE(second->Initialize()) << kind.name;
    EXPECT_EQ(kind.instances(), 2);
    CGLSLProgram* shared = kind.program();
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->GetName(), first->GetName().toLatin1().constData());
    first.reset();
    EXPECT_EQ(kind.instances(), 1);
    EXPECT_EQ(kind.program(), shared);
    EXPECT_TRUE(shared->Use(true));
    EXPECT_TRUE(shared->Use(false));
    second.reset();
    EXPECT_EQ(kind.instances(), 0);
    EXPECT_EQ(kind.program(), nullptr);
    auto third = kind.make(&owner);
    ASSERT_TRUE(third->Initialize());
    EXPECT_NE(kind.program(), nullptr);
    EXPECT_EQ(kind.instances(), 1);
    EXPECT_TRUE(m_prompts.Records().empty());
}

// The owner draws with the kind's program while the effect lives: the
// effects page reads it from the object or from an object above it (a
// group's children), and it goes with the effect.
TEST_P(SharedPrograms, TheOwnerAndWhatLiesBelowItSeeTheProgramWhileTheEffectLives)
{
    const ShareCase& kind = GetParam();
    CSceneGraph scene(false);
    CNode* group = orvia::test::MakeNode(kind.ownerType, QStringLiteral("Owner"), &scene);
    ASSERT_GE(scene.AddLink(group, nullptr, -1, false), 0);
    CNode* part = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("Part"), &scene);
    ASSERT_GE(scene.AddLink(part, group, -1, false), 0);
    CPrimitive* owner = group->GetPrimitive();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetShaderProgram(), nullptr);
    auto effect = kind.make(owner);
    ASSERT_TRUE(effect->Initialize()) << kind.name;
    CObjectEffect* attached = effect.get();
    owner->InsertObjectEffect(std::move(effect), -1);
    CGLSLProgram* shared = kind.program();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(owner->GetShaderProgram(), shared);
    EXPECT_EQ(part->GetPrimitive()->GetShaderProgram(), shared) << "from the object above it";
    EXPECT_STREQ(owner->GetShaderProgram()->GetName(), attached->GetName().toLatin1().constData());
    EXPECT_EQ(owner->RemoveEffectAt(0), -1);
    EXPECT_EQ(owner->GetShaderProgram(), nullptr);
    EXPECT_EQ(part->GetPrimitive()->GetShaderProgram(), nullptr);
    scene.Clear(CSceneGraph::kClearAll);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedPrograms,
                         ::testing::Values(Row<CToonShader>("Toon", orvia::ptype::Group),
                                           Row<CMetallicPaint>("MetallicPaint", orvia::ptype::Group),
                                           Row<CRefractionEffect>("Refraction", orvia::ptype::Group),
                                           Row<CColorShiftShader>("ColorShiftOnMedia", orvia::ptype::Media)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectGLTest, AMissingShaderFailsEveryTryAndSaysSo)
{
    CEffectProgramShare share;
    int builds = 0;
    const auto broken = [&builds](CEffectProgramShare::Objects& objects) {
        ++builds;
        CGLSLProgram* program =
            orvia::effects::BuildShaderProgram("Broken", {{GL_VERTEX_SHADER, "Shaders\\toon.vert"},
                                                          {GL_FRAGMENT_SHADER, "Shaders\\NoSuchEffect.frag"}});
        if (program) {
            objects.programs.push_back(program);
        }
        return program != nullptr;
    };
    EXPECT_FALSE(share.Acquire(broken));
    EXPECT_FALSE(share.Acquire(broken));
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(share.IsBuilt());
    EXPECT_EQ(share.InstanceCount(), 0);
    ASSERT_EQ(m_prompts.Records().size(), 2u);
    EXPECT_TRUE(m_prompts.Records()[0].text.startsWith(QStringLiteral("Shader file ")));
    EXPECT_TRUE(m_prompts.Records()[0].text.endsWith(QStringLiteral("NoSuchEffect.frag not found!")));
}

TEST_F(EffectGLTest, AColourShiftNeedsAnImageOrAMediaOwner)
{
    TestPrimitive text(orvia::ptype::TextWindow);
    CColorShiftShader shift(&text);
    EXPECT_FALSE(shift.Initialize());
    EXPECT_EQ(CColorShiftShader::SharedInstanceCount(), 0);
    EXPECT_EQ(text.GetShaderProgram(), nullptr) << "an effect that did not set up gives its owner no program";
}

TEST_F(EffectGLTest, GlowsMakeTheirBuffersAndShareThreePrograms)
{
    TestPrimitive owner(orvia::ptype::Group);
    CGLGlowShader one(&owner);
    CGLGlowShader two(&owner);
    ASSERT_TRUE(one.Initialize());
    ASSERT_TRUE(two.Initialize());
    EXPECT_EQ(CGLGlowShader::SharedInstanceCount(), 2);
    CGlow2DWnd edge(&owner);
    ASSERT_TRUE(edge.Initialize());
    EXPECT_EQ(CGlow2DWnd::SharedInstanceCount(), 1);
    EXPECT_TRUE(m_prompts.Records().empty());
}

} // namespace
