// The geometry tools over a model: a part per group of the model's type,
// the parts joined back into one 3D Studio object, a smoothing angle that
// only recomputes when it changes, and Stripify without a vertex buffer.

#include "MeshPrimitiveTestSupport.h"

#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/primitive/ModelGeometryTools.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "render/3DObjectVBO.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;

class ModelGeometryTools : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_model = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
        ASSERT_TRUE(m_model);
        ASSERT_EQ(m_model->GetSurfaceCount(), 2);
    }
    MeshFolder m_folder;
    std::unique_ptr<C3DObjectPrimitive> m_model;
};

TEST_F(ModelGeometryTools, WavefrontPartsJoinIntoOneStudioObject)
{
    std::vector<std::unique_ptr<C3DObjectPrimitive>> parts;
    m_model->SetSmoothingAngle(40.0f);
    for (const auto& group : m_model->GetModel()->groups) {
        parts.push_back(orvia::MakeGroupPart(*m_model, *group));
        ASSERT_TRUE(parts.back());
        EXPECT_EQ(parts.back()->GetTypeId(), orvia::ptype::WavefrontObject);
        EXPECT_EQ(parts.back()->GetSurfaceCount(), 1);
        EXPECT_EQ(parts.back()->GetSmoothingAngle(), 40.0f);
    }
    std::vector<const C3DObjectPrimitive*> pointers;
    uint32_t triangles = 0;
    for (const auto& part : parts) {
        pointers.push_back(part.get());
        triangles += part->GetModel()->TriangleCount();
    }
    EXPECT_EQ(triangles, m_model->GetModel()->TriangleCount());
    std::unique_ptr<C3DObjectPrimitive> joined = orvia::JoinParts(pointers);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetTypeId(), orvia::ptype::StudioObject);
    EXPECT_EQ(joined->GetSurfaceCount(), 2);
    EXPECT_EQ(joined->GetModel()->TriangleCount(), triangles);
    EXPECT_FALSE(orvia::JoinParts({}));
}

TEST_F(ModelGeometryTools, OnlyWavefrontAndStudioModelsSplit)
{
    EXPECT_TRUE(orvia::CanSplitModelType(orvia::ptype::WavefrontObject));
    EXPECT_TRUE(orvia::CanSplitModelType(orvia::ptype::StudioObject));
    EXPECT_FALSE(orvia::CanSplitModelType(orvia::ptype::ColladaObject));
    EXPECT_FALSE(orvia::CanSplitModelType(orvia::ptype::PictureObject));
}

TEST_F(ModelGeometryTools, TheSameSmoothingAngleChangesNothing)
{
    const float angle = m_model->GetSmoothingAngle();
    EXPECT_FALSE(orvia::ChangeSmoothingAngle(*m_model, angle));
    EXPECT_TRUE(orvia::ChangeSmoothingAngle(*m_model, angle + 10.0f));
    EXPECT_EQ(m_model->GetSmoothingAngle(), angle + 10.0f);
}

TEST_F(ModelGeometryTools, StripifyNeedsAVertexBuffer)
{
    ASSERT_NE(m_model->GetVertexBuffer(), nullptr);
    EXPECT_TRUE(orvia::StripifyModel(*m_model));
    EXPECT_TRUE(m_model->GetTriangleStrip());
    EXPECT_TRUE(m_model->GetVertexBuffer()->Buffer().StripWanted());

    CWavefrontPrimitive empty;
    EXPECT_FALSE(orvia::StripifyModel(empty));
    EXPECT_FALSE(empty.GetTriangleStrip());
}

} // namespace
