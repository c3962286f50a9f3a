// Mesh primitives made from model files and kept in messages: the loader's
// choice by extension, a Wavefront object stored with its message and read
// back through the application's registrations, the rules of the stored
// materials and layers, geometry read again from its model file (or from a
// stored ".3do" object), and damaged or cut records refused with the
// archive exception.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginTextures.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace {

namespace ptype = orvia::ptype;
using orvia::MaterialLayer;
using orvia::TextureLayerKind;
using namespace orvia::test::mesh;

std::unique_ptr<C3DObjectPrimitive> LoadCube(const MeshFolder& folder)
{
    return orvia::LoadModelFile(folder.WriteCube(), false, false);
}

std::vector<std::string> GroupNames(const orvia::MeshModel& model)
{
    std::vector<std::string> names;
    for (const auto& group : model.groups)
        names.push_back(group->name);
    return names;
}

// The bytes of the base primitive's part of a stored mesh.
size_t BasePartSize(C3DObjectPrimitive& primitive)
{
    return orvia::test::stream::Store([&primitive](CArchive& ar) { primitive.CPrimitive::Serialize(ar); }).size();
}

class MeshPrimitiveFiles : public ::testing::Test
{
protected:
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshPrimitiveFiles, TheExtensionChoosesTheReader)
{
    const QString cube = m_folder.WriteCube();
    const QString upper = m_folder.Write(QStringLiteral("CUBE.OBJ"), kCubeObj);
    ASSERT_EQ(::mkfifo(m_folder.Path(QStringLiteral("pipe.obj")).toUtf8().constData(), 0600), 0);
    const struct
    {
        QString path;
        bool loads;
    } cases[] = {
        {cube, true},
        {upper, true},
        {m_folder.Write(QStringLiteral("cube.dae"), kCubeObj), false},
        {m_folder.Path(QStringLiteral("missing.obj")), false},
        {m_folder.Path(QStringLiteral("pipe.obj")), false},  // a FIFO is refused, never waited on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        std::unique_ptr<C3DObjectPrimitive> primitive = orvia::LoadModelFile(c.path, false, false);
        ASSERT_EQ(primitive != nullptr, c.loads);
        if (!primitive)
            continue;
        EXPECT_EQ(primitive->GetTypeId(), ptype::WavefrontObject);
        EXPECT_TRUE(primitive->IsLoaded());
        EXPECT_EQ(primitive->GetTriangleCount(), 12u);
        EXPECT_EQ(GroupNames(*primitive->GetModel()), (std::vector<std::string>{"shade", "lit"}));
        EXPECT_TRUE(primitive->GetModelPath().startsWith(c.path));
    }
    const std::vector<QString> texts = PromptTexts(m_prompts);
    const QString missing = m_folder.Path(QStringLiteral("missing.obj"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Wavefront Object %1 could not be loaded!").arg(missing)),
              texts.end());
}

TEST_F(MeshPrimitiveFiles, StoredFormReadsBackToTheSameModelAndBytes)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    cube->SetSmoothingAngle(30.0f);
    orvia::DBLinkInfo link;
    std::strcpy(link.dataSource, "scores");
    std::strcpy(link.table, "teams");
    std::strcpy(link.column, "model");
    link.row = 3;
    link.options = 1;
    cube->SetLinkInfo(link);
    cube->SetNarrowName("Teams");
    const Bytes stored = StorePrimitive(*cube);

    CWavefrontPrimitive loaded;
    ASSERT_EQ(LoadPrimitive(loaded, stored), -1);
    ASSERT_TRUE(loaded.IsLoaded());
    const orvia::MeshModel& a = *cube->GetModel();
    const orvia::MeshModel& b = *loaded.GetModel();
    EXPECT_EQ(b.vertices, a.vertices);
    EXPECT_EQ(b.normals, a.normals);
    // The stored facet normals are the entries up to the count.
    ASSERT_GE(a.facetNormals.size(), b.facetNormals.size());
    EXPECT_TRUE(std::equal(b.facetNormals.begin(), b.facetNormals.end(), a.facetNormals.begin()));
    ASSERT_EQ(b.TriangleCount(), a.TriangleCount());
    EXPECT_EQ(std::memcmp(b.triangles.data(), a.triangles.data(), a.triangles.size() * sizeof(a.triangles[0])), 0);
    EXPECT_EQ(GroupNames(b), GroupNames(a));
    ASSERT_EQ(b.MaterialCount(), 2u);
    for (uint32_t g = 0; g < 2; ++g) {
        const MaterialLayer* material = loaded.GetGroupMaterialLayer(static_cast<int32_t>(g), 0);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->name, cube->GetGroupMaterialLayer(static_cast<int32_t>(g), 0)->name);
        EXPECT_EQ(material->identity, cube->GetGroupMaterialLayer(static_cast<int32_t>(g), 0)->identity);
    }
    EXPECT_FLOAT_EQ(loaded.GetSmoothingAngle(), 30.0f);
    EXPECT_STREQ(loaded.GetLinkInfo().table, "teams");
    EXPECT_EQ(loaded.GetLinkInfo().row, 3);
    EXPECT_EQ(loaded.GetNarrowName(), "Teams");
    // From the second store on (the base part settles its update words on
    // the first) a record reads back to the same bytes.
    const Bytes again = StorePrimitive(loaded);
    CWavefrontPrimitive third;
    ASSERT_EQ(LoadPrimitive(third, again), -1);
    EXPECT_EQ(StorePrimitive(third), again);
}

// Record surgery on a stored cube: the version word, the link flags.
TEST_F(MeshPrimitiveFiles, VersionAboveTheWrittenOneIsRefusedAndOldLinkFlagsGrow)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    cube->SetLinkFlags(C3DObjectPrimitive::kLinkKind1);
    Bytes stored = StorePrimitive(*cube);
    const size_t base = BasePartSize(*cube);
    ASSERT_GT(base, 0u);
    {
        Bytes newer = stored;
        orvia::test::stream::Put32(newer, base, 28);
        CWavefrontPrimitive loaded;
        EXPECT_EQ(LoadPrimitive(loaded, newer), CArchiveException::badSchema);
        EXPECT_EQ(loaded.GetModel(), nullptr) << "nothing after the base part is read";
    }
    CWavefrontPrimitive loaded;
    ASSERT_EQ(LoadPrimitive(loaded, stored), -1);
    EXPECT_EQ(loaded.GetLinkFlags(), C3DObjectPrimitive::kLinkKind1);  // the primitive's word is kept as stored
    // A layer's word of link kind 1 alone gains link kind 2.
    cube->GetModel()->materials[0]->linkFlags = C3DObjectPrimitive::kLinkKind1;
    CWavefrontPrimitive relinked;
    ASSERT_EQ(LoadPrimitive(relinked, StorePrimitive(*cube)), -1);
    EXPECT_EQ(relinked.GetModel()->materials[0]->linkFlags, 0x180u);
}

TEST_F(MeshPrimitiveFiles, LayerChainsKeepTheirRecordsInStep)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    orvia::MeshModel& model = *cube->GetModel();
    // Material 0: untextured itself, a textured second layer (its count
    // would announce one record while two are written).
    MaterialLayer& first = *model.materials[0];
    first.next = std::make_unique<MaterialLayer>();
    first.next->Init(true);
    first.next->parent = &first;
    first.next->kind = TextureLayerKind::File;
    first.next->textureFile = QStringLiteral("logo.png");
    // Material 1: two snapshot layers of one object, stored with the
    // message's images; a third snapshot layer of an object not yet drawn.
    cube->SetEmbeddedTextures(true);
    MaterialLayer& second = *model.materials[1];
    second.kind = TextureLayerKind::ObjectSnapshot;
    second.textureFile = QStringLiteral("Score");
    auto image = std::make_shared<orvia::LayerImage>();
    image->width = 2;
    image->height = 1;
    image->pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    second.image = image;
    MaterialLayer* layer = &second;
    for (const char* object : {"Score", "Clock"}) {
        layer->next = std::make_unique<MaterialLayer>();
        layer->next->Init(true);
        layer->next->parent = layer;
        layer->next->kind = TextureLayerKind::ObjectSnapshot;
        layer->next->textureFile = QString::fromLatin1(object);
        layer = layer->next.get();
    }
    layer->image.reset();

    CWavefrontPrimitive loaded;
    ASSERT_EQ(LoadPrimitive(loaded, StorePrimitive(*cube)), -1);
    const orvia::MeshModel& read = *loaded.GetModel();
    EXPECT_EQ(GroupNames(read), GroupNames(model)) << "the groups after the materials read in step";
    const MaterialLayer* logo = orvia::GetMaterialLayer(read.materials[0].get(), 1);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->textureFile, QStringLiteral("logo.png"));
    const MaterialLayer* snapshot = read.materials[1].get();
    ASSERT_TRUE(snapshot->image);
    EXPECT_EQ(snapshot->image->pixels, image->pixels);
    const MaterialLayer* again = orvia::GetMaterialLayer(read.materials[1].get(), 1);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->image) << "one image per object name";
    const MaterialLayer* clock = orvia::GetMaterialLayer(read.materials[1].get(), 2);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->textureFile, QStringLiteral("Clock"));
    EXPECT_FALSE(clock->image);
}

// The plug-in host as a message's plug-in texture layers meet it: one
// source "Feed" whose flags turn the flips, and a fixed new instance GUID.
class FakePluginTextures : public orvia::IPluginTextureHost, public orvia::IPluginTextureSource
{
public:
    orvia::IPluginTextureSource* FindPluginObjectByName(const QString& name) override
    {
        return name == QStringLiteral("Feed") ? this : nullptr;
    }
    QString ResolvePluginTextureName(const QString& textureName) override
    {
        resolved.push_back(textureName);
        QString name;
        QString guid;
        return orvia::SplitNameAndGuid(textureName, &name, &guid) ? name + kFresh : textureName;
    }
    bool TakeTextureChanged() override { return false; }
    bool AlwaysUpdates() const override { return false; }
    QStringList GetTextureNodeNames(const QString&) const override { return {}; }
    void UpdateTexture(const orvia::PluginTextureUpdate&) override {}
    uint32_t GetFlags() const override { return flags; }

    static inline const QString kFresh = QStringLiteral("{00000000-1111-2222-3333-444444444444}");
    uint32_t flags = orvia::IPluginTextureSource::kFlipVToggle;
    std::vector<QString> resolved;
};

// A layer of kind 7 read from a message takes its instance's name for this
// run and the flips its source turns; other kinds keep their names.
TEST_F(MeshPrimitiveFiles, PluginTextureLayersTakeTheHostsInstanceNames)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    orvia::MeshModel& model = *cube->GetModel();
    const QString stored = QStringLiteral("Feed{ABCDEFAB-0000-0000-0000-000000000009}");
    model.materials[0]->kind = TextureLayerKind::LiveFile;
    model.materials[0]->textureFile = stored;
    model.materials[0]->flag7 = 1;
    model.materials[1]->kind = TextureLayerKind::File;
    model.materials[1]->textureFile = stored;
    const Bytes bytes = StorePrimitive(*cube);

    {
        CWavefrontPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, bytes), -1);
        EXPECT_EQ(loaded.GetModel()->materials[0]->textureFile, stored) << "no host: the name as stored";
    }
    const struct
    {
        uint32_t flags;
        uint8_t flag7;
        uint8_t flag8;
    } cases[] = {
        {0, 1, 0},
        {orvia::IPluginTextureSource::kFlipVToggle, 1, 1},
        {orvia::IPluginTextureSource::kFlipHToggle, 0, 0},
        {orvia::IPluginTextureSource::kFlipVToggle | orvia::IPluginTextureSource::kFlipHToggle, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        FakePluginTextures host;
        host.flags = c.flags;
        orvia::ScopedService<orvia::IPluginTextureHost> installed(&host);
        CWavefrontPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, bytes), -1);
        const MaterialLayer& plugin = *loaded.GetModel()->materials[0];
        EXPECT_EQ(plugin.textureFile, QStringLiteral("Feed") + FakePluginTextures::kFresh);
        EXPECT_EQ(plugin.flag7, c.flag7);
        EXPECT_EQ(plugin.flag8, c.flag8);
        EXPECT_EQ(loaded.GetModel()->materials[1]->textureFile, stored) << "a file layer is no plug-in texture";
        EXPECT_EQ(host.resolved, std::vector<QString>{stored});
    }
}

TEST_F(MeshPrimitiveFiles, EveryCutOfAStoredRecordIsRefused)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    const Bytes stored = StorePrimitive(*cube);
    for (size_t cut = 0; cut < stored.size(); ++cut) {
        SCOPED_TRACE(cut);
        CWavefrontPrimitive loaded;
        EXPECT_NE(LoadPrimitive(loaded, Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(cut))), -1);
    }
}

TEST_F(MeshPrimitiveFiles, CountsBeyondTheRecordAreRefusedBeforeTheyAllocate)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    Bytes stored = StorePrimitive(*cube);
    const size_t base = BasePartSize(*cube);
    // version, two flags, the path (wide text: 3 marker bytes, a length
    // byte, 2 bytes a unit), then the vertex count.
    const size_t vertexCount = base + 12 + 4 + 2 * static_cast<size_t>(cube->GetModelPathMember().size());
    orvia::test::stream::Put32(stored, vertexCount, 0x7FFFFFFF);
    CWavefrontPrimitive loaded;
    EXPECT_EQ(LoadPrimitive(loaded, stored), CArchiveException::endOfFile);
}

// Geometry left in its file: the stored materials take the place of the
// file's, by the difference of their counts.
TEST_F(MeshPrimitiveFiles, GeometryFromTheModelFileTakesTheStoredMaterials)
{
    // The file gives "blue" (material 0) and "red".
    const struct
    {
        int storedMaterials;
        std::vector<std::string> names;
    } cases[] = {
        {2, {"blue", "red"}},
        {1, {"blue", "default"}},
        {3, {"decal", "red"}},  // the third's textured layer 0 is copied over the head group's untextured material
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedMaterials);
        std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
        ASSERT_TRUE(cube);
        cube->SetGeometryInMessage(false);
        orvia::MeshModel& model = *cube->GetModel();
        model.materials[0]->diffuse[1] = 0.75f;
        while (static_cast<int>(model.MaterialCount()) > c.storedMaterials)
            model.materials.pop_back();
        while (static_cast<int>(model.MaterialCount()) < c.storedMaterials) {
            auto extra = std::make_unique<MaterialLayer>();
            extra->Init(true);
            extra->name = "decal";
            extra->kind = TextureLayerKind::File;
            extra->textureFile = QStringLiteral("decal.png");
            model.materials.push_back(std::move(extra));
        }
        CWavefrontPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, StorePrimitive(*cube)), -1);
        ASSERT_TRUE(loaded.IsLoaded());
        const orvia::MeshModel& read = *loaded.GetModel();
        EXPECT_FALSE(loaded.GetGeometryInMessage());
        std::vector<std::string> names;
        for (const auto& material : read.materials)
            names.push_back(material->name);
        EXPECT_EQ(names, c.names);
        if (c.storedMaterials < 3) {
            EXPECT_FLOAT_EQ(read.materials[0]->diffuse[1], 0.75f) << "the stored colour, not the file's";
        }
        if (c.storedMaterials == 3) {
            const MaterialLayer* head = read.GroupMaterial(*read.groups.front());
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->textureFile, QStringLiteral("decal.png"));
        }
    }
}

TEST_F(MeshPrimitiveFiles, AMissingModelFileEndsTheLoadWithItsMessage)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    cube->SetGeometryInMessage(false);
    const QString gone = m_folder.Path(QStringLiteral("gone.obj"));
    cube->SetModelPathMember(gone);
    cube->SetModelPath(QString());
    CWavefrontPrimitive loaded;
    m_prompts.Clear();
    EXPECT_EQ(LoadPrimitive(loaded, StorePrimitive(*cube)), CArchiveException::badIndex);
    const std::vector<QString> texts = PromptTexts(m_prompts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), QStringLiteral("3D File \"%1\" for object  not found. Message Load Failed.").arg(gone));
}

// The triangle count stored after the tree must be the model's: a record
// whose geometry holds another number of triangles ends the load.
TEST_F(MeshPrimitiveFiles, ATriangleCountOtherThanTheModelsEndsTheLoad)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    orvia::MeshModel* model = cube->GetModel();
    model->triangles.push_back(model->triangles.back());  // 13 stored, the count says 12
    CWavefrontPrimitive loaded;
    m_prompts.Clear();
    EXPECT_EQ(LoadPrimitive(loaded, StorePrimitive(*cube)), CArchiveException::badIndex);
    const std::vector<QString> texts = PromptTexts(m_prompts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), QStringLiteral("Error loading .ORV file"));
    EXPECT_FALSE(loaded.IsLoaded());
}

// A ".3do" file: the type id, then the stored object.
TEST_F(MeshPrimitiveFiles, StoredObjectFilesLoadAndNeverNameThemselves)
{
    std::unique_ptr<C3DObjectPrimitive> cube = LoadCube(m_folder);
    ASSERT_TRUE(cube);
    const auto write3do = [this](const QString& name, C3DObjectPrimitive& primitive) {
        Bytes bytes;
        orvia::test::stream::Append32(bytes, static_cast<uint32_t>(primitive.GetTypeId()));
        const Bytes stored = StorePrimitive(primitive);
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        return m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    };
    const QString object = write3do(QStringLiteral("cube.3do"), *cube);
    std::unique_ptr<C3DObjectPrimitive> read = orvia::LoadModelFile(object, false, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTriangleCount(), 12u);

    // An object whose geometry is "in" a stored object naming itself.
    cube->SetGeometryInMessage(false);
    const QString loop = m_folder.Path(QStringLiteral("loop.3do"));
    cube->SetModelPathMember(loop);
    cube->SetModelPath(QString());
    write3do(QStringLiteral("loop.3do"), *cube);
    EXPECT_EQ(orvia::LoadModelFile(loop, false, false), nullptr);
    CWavefrontPrimitive loaded;
    EXPECT_EQ(LoadPrimitive(loaded, StorePrimitive(*cube)), CArchiveException::badSchema);
}

// A message holding the cube, through the application's registrations.
class MeshMessage : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterCameraAndLightPrimitives();
        orvia::RegisterMeshPrimitives();
    }
    void TearDown() override
    {
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight, ptype::WavefrontObject, ptype::StudioObject}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        SceneTest::TearDown();
    }
    static Bytes StoreMessage(CSceneGraph& scene)
    {
        return orvia::test::stream::Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
    }
    static C3DObjectPrimitive* FindMesh(const CSceneGraph& scene)
    {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            if (auto* mesh = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()))
                return mesh;
        }
        return nullptr;
    }

    orvia::test::camlight::EmptySections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshMessage, AWavefrontObjectIsStoredWithItsMessageAndReadBack)
{
    CSceneGraph scene(true);
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(cube);
    auto* node = new CNode(cube.release(), &scene, true);
    node->SetName(QStringLiteral("Cube"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const Bytes bytes = StoreMessage(scene);

    CSceneGraph loaded(false);
    ASSERT_EQ(orvia::test::stream::Load(bytes, [&loaded](CArchive& ar) { loaded.LoadScene(ar, -1); }), -1);
    C3DObjectPrimitive* mesh = FindMesh(loaded);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(dynamic_cast<CWavefrontPrimitive*>(mesh), nullptr);
    EXPECT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->GetTriangleCount(), 12u);
    EXPECT_EQ(mesh->GetSurfaceCount(), 2);
    EXPECT_EQ(mesh->GetOwnerNode()->GetNodeName(), QStringLiteral("Cube"));
    const Bytes again = StoreMessage(loaded);
    CSceneGraph third(false);
    ASSERT_EQ(orvia::test::stream::Load(again, [&third](CArchive& ar) { third.LoadScene(ar, -1); }), -1);
    EXPECT_EQ(StoreMessage(third), again);
}

// A message whose model file has moved since it was saved: the geometry
// files the object records name the file to read; the model path the record
// holds is read only when they name none that can be read.
TEST_F(MeshMessage, AMovedModelFileIsFoundThroughTheRecordedGeometryFiles)
{
    const QString cubePath = m_folder.WriteCube();
    const QString gone = m_folder.Path(QStringLiteral("gone.obj"));
    const struct
    {
        const char* name;
        QString recorded;   // the object's "_3D Geometry Files"
        QString member;     // the model path in the record
        QString readFrom;   // empty: the load is refused
        bool logged;
    } cases[] = {
        {"moved: the recorded file is read", cubePath + QStringLiteral(",cube.mtl,"), gone, cubePath, true},
        {"the same file: nothing to update", cubePath + QStringLiteral(","), cubePath, cubePath, false},
        {"the recorded file is gone too: the record's path", gone + QStringLiteral(","), cubePath, cubePath, false},
        {"neither can be read", gone + QStringLiteral(","), gone, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvia::test::FakePropertyManager properties;
        properties.byContainer = true;
        CSceneGraph scene(true);
        scene.SetPropertyManager(&properties);
        std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(cubePath, false, false);
        ASSERT_TRUE(cube);
        C3DObjectPrimitive* mesh = cube.get();
        auto* node = new CNode(cube.release(), &scene, true);
        node->SetName(QStringLiteral("Cube"));
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        mesh->GetPropertyKey(true, false);
        mesh->SetGeometryInMessage(false);
        mesh->SetModelPathMember(c.member);
        mesh->SetModelPath(c.recorded);
        ASSERT_EQ(mesh->GetModelPath(), c.recorded);
        // A message file's archive belongs to its document, which keeps the
        // objects' property containers beside it (here the shared manager).
        const Bytes bytes = orvia::test::stream::Store([&](CArchive& ar) {
            ar.m_pDocument = &properties;
            scene.SerializeMessage(ar);
        });

        orvia::test::LogCapture log;
        CSceneGraph loaded(false);
        loaded.SetPropertyManager(&properties);
        m_prompts.Clear();
        const int cause = orvia::test::stream::Load(bytes, [&](CArchive& ar) {
            ar.m_pDocument = &properties;
            loaded.LoadScene(ar, -1);
        });
        const size_t updates = log.Count("Primitive Load", "Updating geometry path from");
        if (c.readFrom.isEmpty()) {
            EXPECT_EQ(cause, CArchiveException::badIndex);
            const std::vector<QString> texts = PromptTexts(m_prompts);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(),
                      QStringLiteral("3D File \"%1\" for object Cube not found. Message Load Failed.").arg(gone));
            continue;
        }
        ASSERT_EQ(cause, -1);
        C3DObjectPrimitive* read = FindMesh(loaded);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->IsLoaded());
        EXPECT_EQ(read->GetTriangleCount(), 12u);
        EXPECT_EQ(read->GetModelPathMember(), c.readFrom);
        EXPECT_EQ(updates, c.logged ? 1u : 0u);
        if (c.logged) {
            const std::string line = "Updating geometry path from \"" + gone.toStdString() + "\" to \"" +
                                     cubePath.toStdString() + "\"";
            EXPECT_EQ(log.Count("Primitive Load", line), 1u);
        }
    }
}

} // namespace
