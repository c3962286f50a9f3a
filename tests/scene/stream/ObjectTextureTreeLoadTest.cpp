// After nodes arrive through the node-tree stream, the surfaces among them
// that show other nodes get their pictures at once.

#include "StreamTestSupport.h"
#include "../graph/ObjectTextureFakes.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia::test::stream;
namespace ptype = orvia::ptype;

// The loaded 2D image shows the node "Source" in surface 1.
std::unique_ptr<CPrimitive> MakeShowingImage(int32_t type, int32_t)
{
    auto image = std::make_unique<orvia::test::SurfacePrimitive>(type);
    image->layers[{1, 0}] = {3, "Source"};
    return image;
}

class ObjectTextureTreeLoad : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Image2D, &MakeShowingImage);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Image2D, nullptr);
        SceneTest::TearDown();
    }
    static void AddTimelineNode(CSceneGraph& scene, int32_t type, const QString& name)
    {
        CNode* node = orvia::test::MakeNode(type, name, &scene);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        scene.AddTimelineNode(node);
    }

    MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(ObjectTextureTreeLoad, LoadedSurfacesShowTheirSources)
{
    CSceneGraph stored(false);
    AddTimelineNode(stored, 0, QStringLiteral("Source"));
    AddTimelineNode(stored, ptype::Image2D, QStringLiteral("Image"));
    const Bytes bytes = Store([&](CArchive& ar) { stored.SerializeScene(ar, nullptr, false, false, true, 2); });

    CSceneGraph loaded(false);
    orvia::test::FakeTextureResources resources;
    orvia::test::FakeSceneOutput output;
    output.objectTextureResources = &resources;
    loaded.SetDefaultFrameBuffer(&output);
    ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.SerializeScene(ar, nullptr, false, false, true, 2); }), -1);

    CNode* image = loaded.FindNodeW(QStringLiteral("Image"), nullptr);
    ASSERT_NE(image, nullptr);
    auto* surfaces = dynamic_cast<orvia::test::SurfacePrimitive*>(image->GetPrimitive());
    ASSERT_NE(surfaces, nullptr);
    ASSERT_EQ(resources.created.size(), 1u);
    EXPECT_EQ(surfaces->GetObjectTexture(1, 0), resources.created.front().target->GetTexture());
    loaded.SetDefaultFrameBuffer(nullptr);
}

} // namespace
