// A plug-in object that follows another node's size takes the relation's
// parameters first; when it takes them its X scale is the size itself.

#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/AutoFollowParametersRole.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace attr = orvia::attr;
using orvia::test::TestPrimitive;

class PluginObject : public TestPrimitive, public orvia::IAutoFollowParametersRole
{
public:
    explicit PluginObject(bool takes) : TestPrimitive(orvia::ptype::PluginObject), m_takes(takes) {}
    bool TakeAutoFollowParameters(const CAutoFollowSettings& settings, const double size[3]) override
    {
        ++calls;
        reference = settings.referenceName;
        taken = {size[0], size[1], size[2]};
        return m_takes;
    }
    int calls = 0;
    QString reference;
    std::array<double, 3> taken{};

private:
    bool m_takes;
};

class NodeAutoFollowPlugin : public orvia::test::CurrentGLSceneTest
{
protected:
    CNode* Add(CPrimitive* primitive, const QString& name, const std::array<float, 6>& box)
    {
        primitive->SetExtents(box.data());
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    static double LiveXScale(CNode* node)
    {
        node->InvalidateStateCaches();
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        return state ? state->GetAttribute(attr::XScale, true) : -999.0;
    }

    CSceneGraph m_scene{false};
};

TEST_F(NodeAutoFollowPlugin, TakenParametersMakeTheSizeTheXScale)
{
    Add(new TestPrimitive(orvia::ptype::Image2D), "Reference", {0, 100, 0, 20, 0, 0});
    auto* taking = new PluginObject(true);
    CNode* follower = Add(taking, "Taking", {0, 20, 0, 10, 0, 0});
    auto* refusing = new PluginObject(false);
    CNode* other = Add(refusing, "Refusing", {0, 20, 0, 10, 0, 0});
    CAutoFollowSettings settings;
    settings.referenceName = "Reference";
    settings.referenceKind = CAutoFollowSettings::kKindName;
    settings.scale = {true, false, false};
    settings.scalePadding = {10.0, 4.0, 2.0};
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    ASSERT_TRUE(other->SetAutoFollow(&settings));

    EXPECT_DOUBLE_EQ(LiveXScale(follower), 110.0);
    EXPECT_GE(taking->calls, 1);
    EXPECT_EQ(taking->reference, "Reference");
    // The padding counts only on an axis where the reference has an extent.
    EXPECT_EQ(taking->taken, (std::array<double, 3>{110.0, 24.0, 0.0}));
    // Refused: the ratio to its own width, as for any other primitive.
    EXPECT_DOUBLE_EQ(LiveXScale(other), 5.5);
    EXPECT_GE(refusing->calls, 1);
}

} // namespace
