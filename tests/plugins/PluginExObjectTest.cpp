// The plug-in object: what its library's calls do in immediate drawing and
// while building a mesh, when it rebuilds, what it draws, and its stream
// (the library's GUID, types 30 and 32, a library that is missing).

#include "support/plugins/ObjectLibraryFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/PluginObjectKinds.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::test::Hex;

class PluginExObjectTest : public orvia::test::ObjectLibraryTest
{
protected:
    // A new node of the scene holding a plug-in object of `library` (none: null).
    CPluginExObject* Add(orvia::plugins::CPluginExInfoItem* library)
    {
        auto* object = new CPluginExObject(library);
        auto* node = new CNode(object, m_scene.get(), true);
        node->SetName(QStringLiteral("Plug"));
        return object;
    }
    CPluginExObject* AddBox(const QString& name = QStringLiteral("Test Box"))
    {
        CNode* node = m_manager->MakePluginObject(*m_scene, name);
        return node ? dynamic_cast<CPluginExObject*>(node->GetPrimitive()) : nullptr;
    }
    int Count(const std::string& prefix) const
    {
        const auto calls = m_gl.Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    static void Draw(CPluginExObject& object)
    {
        const int32_t frame = object.GetCurrentFrame();
        object.DrawContent(nullptr, &frame, 0);
    }
};

TEST_F(PluginExObjectTest, ImmediateVerticesWithoutNormalsShareTheLastNormal)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    m_gl.ClearCalls();
    EXPECT_EQ(face->ops->Vertex(face, 1.0f, 2.0f, 3.0f), 1);
    EXPECT_EQ(face->ops->Vertex(face, 4.0f, 5.0f, 6.0f), 1);
    const std::vector<std::string> expected = {"Normal3fv([0, 0, 0])", "Vertex3f(1, 2, 3)", "Normal3fv([0, 0, 0])",
                                               "Vertex3f(4, 5, 6)"};
    EXPECT_EQ(m_gl.Calls(), expected);
}

TEST_F(PluginExObjectTest, WhileBuildingVerticesWithoutNormalsCountANormalEach)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    face->ops->GetMeshBuffers(face);
    EXPECT_FALSE(object->IsImmediate());
    EXPECT_EQ(face->ops->Normal(face, 0.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(face->ops->Vertex(face, 0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(face->ops->Vertex(face, 1.0f, 0.0f, 0.0f), 2);
    EXPECT_EQ(face->normalCount, 2);
}

TEST_F(PluginExObjectTest, EndWithNothingOpenEndsTheSurface)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    face->ops->BeginSurface(face, "Front");
    face->ops->BeginPrimitive(face, ORVIA_PRIM_TRIANGLES);
    m_gl.ClearCalls();
    EXPECT_EQ(face->ops->End(face), 1);
    EXPECT_EQ(m_gl.Calls().front(), "End()");
    m_gl.ClearCalls();
    EXPECT_EQ(face->ops->End(face), 0);
    // The surface's clean-up turned the texture units off.
    EXPECT_GE(Count("ActiveTexture(" + Hex(0x84C3) + ")"), 1);
    // An unknown kind begins nothing.
    m_gl.ClearCalls();
    EXPECT_EQ(face->ops->BeginPrimitive(face, 5), 1);
    EXPECT_EQ(Count("Begin("), 0);
}

TEST_F(PluginExObjectTest, ASurfaceBegunAgainAddsNoMaterial)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    EXPECT_EQ(face->ops->BeginSurface(face, "Front"), 1);
    EXPECT_EQ(face->ops->BeginSurface(face, "Front"), 2);
    EXPECT_EQ(face->ops->BeginSurface(face, "Back"), 3);
    EXPECT_EQ(object->GetSurfaceCount(), 2);
    EXPECT_EQ(object->Materials().FindMaterialIndex("Back"), 2);
}

TEST_F(PluginExObjectTest, ASecondVertexArrayReplacesTheFirst)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    OrviaMeshBuffers* mesh = face->ops->GetMeshBuffers(face);
    face->ops->AllocVertexArray(face, 16);
    float* second = face->ops->AllocVertexArray(face, 8);
    EXPECT_EQ(mesh->vertices, second);
    EXPECT_EQ(mesh->vertexFloatCount, 8);
    // A size no mesh has gives nothing and an empty array.
    EXPECT_EQ(face->ops->AllocVertexArray(face, -1), nullptr);
    EXPECT_EQ(mesh->vertexFloatCount, 0);
}

TEST_F(PluginExObjectTest, ParametersAreNodeAttributesAndTheMirrorFollows)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    ASSERT_NE(box, nullptr);
    OrviaObjectInterface* face = box;
    EXPECT_DOUBLE_EQ(face->ops->GetParam(face, 0), 2.0);
    EXPECT_DOUBLE_EQ(face->ops->GetParam(face, 1), 1.0);
    // The depth takes the width's value.
    EXPECT_DOUBLE_EQ(face->ops->GetParam(face, 2), 2.0);
    EXPECT_DOUBLE_EQ(face->ops->GetParam(face, 1000), 0.0);
    QString name;
    ASSERT_TRUE(box->GetAttributeName(1001, &name));
    EXPECT_EQ(name, QStringLiteral("Height"));
    EXPECT_EQ(box->GetOwnerNode()->GetName(), "Test Box");
}

TEST_F(PluginExObjectTest, ABuiltMeshIsRebuiltAndUploadedOnlyWhenItsParametersChange)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 3; ++i)
        Draw(*box);
    EXPECT_FALSE(box->IsImmediate());
    EXPECT_EQ(box->GetRebuildCount(), 1);
    EXPECT_EQ(box->GetUploadCount(), 1);
    // Two surfaces, each drawn as its section.
    EXPECT_EQ(box->GetSurfaceCount(), 2);
    EXPECT_EQ(Count("DrawElements(" + Hex(0x4) + ", 6, 0)"), 3);
    EXPECT_EQ(Count("DrawElements(" + Hex(0x4) + ", 30, 24)"), 3);
    // The extents come from the vertex array: the box is 2 x 1 x 2.
    EXPECT_FLOAT_EQ(box->GetExtents()[0], -1.0f);
    EXPECT_FLOAT_EQ(box->GetExtents()[3], 0.5f);
    OrviaObjectInterface* face = box;
    face->ops->SetParam(face, 1, 3.0);
    Draw(*box);
    Draw(*box);
    EXPECT_EQ(box->GetRebuildCount(), 2);
    EXPECT_FLOAT_EQ(box->GetExtents()[3], 1.5f);
}

TEST_F(PluginExObjectTest, ALibraryDrawingImmediatelyIsCalledForEveryDraw)
{
    ASSERT_TRUE(Load("object_immediate"));
    CPluginExObject* flat = AddBox(QStringLiteral("Flat Box"));
    ASSERT_NE(flat, nullptr);
    for (int i = 0; i < 3; ++i)
        Draw(*flat);
    EXPECT_TRUE(flat->IsImmediate());
    EXPECT_EQ(flat->GetRebuildCount(), 3);
    EXPECT_EQ(Count("Begin(" + Hex(0x7) + ")"), 3);
}

TEST_F(PluginExObjectTest, ASectionBeyondTheArraysIsNotDrawn)
{
    ASSERT_TRUE(Load("object_badsection"));
    CPluginExObject* broken = AddBox(QStringLiteral("Broken Box"));
    ASSERT_NE(broken, nullptr);
    Draw(*broken);
    EXPECT_EQ(broken->GetSkippedSectionCount(), 1);
    EXPECT_EQ(Count("DrawElements("), 2);
    EXPECT_EQ(Count("DrawElements(" + Hex(0x4) + ", 6, 132)"), 0);
}

TEST_F(PluginExObjectTest, AVertexArrayWithoutAWholeVertexLeavesTheExtentsReset)
{
    CPluginExObject* object = Add(nullptr);
    OrviaObjectInterface* face = object;
    face->ops->GetMeshBuffers(face);
    object->RebuildObject();
    float* vertices = face->ops->AllocVertexArray(face, 5);
    std::fill(vertices, vertices + 5, 3.0f);
    object->ComputeExtents();
    EXPECT_FLOAT_EQ(object->GetExtents()[0], 2147483648.0f);
    EXPECT_FLOAT_EQ(object->GetExtents()[1], -2147483648.0f);
}

TEST_F(PluginExObjectTest, ABoxFollowingAnotherNodesSizeTakesItAsItsWidth)
{
    ASSERT_TRUE(Load("object_box"));
    CNode* node = m_manager->MakePluginObject(*m_scene, QStringLiteral("Test Box"));
    auto* box = dynamic_cast<CPluginExObject*>(node->GetPrimitive());
    ASSERT_NE(box, nullptr);
    const double size[3] = {5.0, 1.0, 1.0};
    EXPECT_TRUE(box->TakeAutoFollowParameters(CAutoFollowSettings(), size));
    double width = 0.0;
    ASSERT_TRUE(node->GetAttributeAt(1000, &width, box->GetCurrentFrame(), 0));
    EXPECT_DOUBLE_EQ(width, 5.0);
    // A library without the export leaves the size to the node.
    ASSERT_TRUE(Load("object_minimal"));
    CNode* plain = m_manager->MakePluginObject(*m_scene, QStringLiteral("Minimal Box"));
    EXPECT_FALSE(dynamic_cast<CPluginExObject*>(plain->GetPrimitive())->TakeAutoFollowParameters(CAutoFollowSettings(), size));
}

// The stored object: its GUID, then the generic primitive's record.
class PluginExObjectStream : public PluginExObjectTest
{
protected:
    std::vector<uint8_t> Store(CPluginExObject& object)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            object.Serialize(ar);
            ar.Close();
        }
        const std::span<const uint8_t> data = file.GetData();
        return {data.begin(), data.end()};
    }
    void LoadInto(CPrimitive& primitive, const std::vector<uint8_t>& bytes)
    {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        primitive.Serialize(ar);
    }
};

TEST_F(PluginExObjectStream, TypeThirtyReadsAsThePluginObjectAndReportsThirtyTwo)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    Draw(*box);
    const std::vector<uint8_t> bytes = Store(*box);
    orvia::plugins::RegisterPluginObjectKinds();
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::PluginExObject, 0);
    ASSERT_NE(made, nullptr);
    LoadInto(*made, bytes);
    EXPECT_EQ(made->GetTypeId(), orvia::ptype::PluginObject);
    auto* loaded = dynamic_cast<CPluginExObject*>(made.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLibrary(), m_manager->FindById(0));
    EXPECT_EQ(loaded->GetSurfaceCount(), 2);
}

TEST_F(PluginExObjectStream, AnUnknownGuidPromptsOnceKeepsTheObjectAndSavesTheSameGuid)
{
    ASSERT_TRUE(Load("object_box"));
    CPluginExObject* box = AddBox();
    Draw(*box);
    const std::vector<uint8_t> bytes = Store(*box);
    // Read by a program without the library.
    orvia::plugins::CPluginExObjManager empty(m_folder);
    orvia::ScopedService<orvia::plugins::CPluginExObjManager> none(&empty);
    orvia::PromptCollector prompts;
    CPluginExObject* orphan = Add(nullptr);
    LoadInto(*orphan, bytes);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text,
              QStringLiteral("Could not find plugin for object \"Plug\" ({B0B0B0B0-0000-4000-8000-00000000B0B0})\n"));
    EXPECT_EQ(orphan->GetLibrary(), nullptr);
    EXPECT_EQ(orphan->GetSurfaceCount(), 2);
    EXPECT_TRUE(orphan->GetObjectTypeName().isEmpty());
    // Drawn, it draws nothing; saved, it names the same library.
    Draw(*orphan);
    EXPECT_EQ(orphan->GetRebuildCount(), 0);
    // The version word, then the GUID text (one length byte, 38 characters).
    constexpr size_t kGuidRecordBytes = 4 + 1 + 38;
    const std::vector<uint8_t> again = Store(*orphan);
    ASSERT_GE(again.size(), kGuidRecordBytes);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kGuidRecordBytes, again.begin()));
}

} // namespace
