// The FBX scene kept with a message: its record form round-trips, it is
// appended behind the message body as a named record (the last save wins),
// restored and bound to the nodes by their labels, then by their names,
// completed with the takes the nodes lack, and given the message's own
// "Default" keys; a record of another program's FBX text is refused.

#include "FbxTestSupport.h"

#include "models3d/fbx/FbxSceneRecord.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/SerializedRecord.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

namespace fbx_stored_scene_test {

using namespace orvia::test::fbxtest;
namespace attr = orvia::attr;

void Build(FbxScene& s)
{
    s.SetFrameRate(25.0);
    s.AddTakeName("Walk");
    s.AddTakeName("Run");
    FbxNode& group = Add(s.Root(), "Rig", AttributeType::Null);
    FbxNode& mesh = Add(group, "Body", AttributeType::Mesh);
    Square(mesh);
    FbxMaterial material;
    material.name = "Skin";
    material.diffuseTextures.push_back(FbxTexture{"skin.png", "map1", 0.5, 0.25, 2.0, 3.0, 45.0});
    mesh.Materials().push_back(material);
    FbxLayer layer;
    layer.hasUV = true;
    layer.uv.name = "map1";
    layer.uv.direct = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    layer.uv.mapping = MappingMode::ByControlPoint;
    layer.hasMaterial = true;
    layer.material.directCount = 1;
    layer.material.index = {0};
    mesh.Mesh().layers.push_back(layer);
    for (const char* take : {"Walk", "Run"}) {
        group.AddTakeNode(take).stop = Frame(50, 25.0);
        mesh.AddTakeNode(take).stop = Frame(50, 25.0);
        mesh.GetCurve(kTranslation, "X", take, true)->AddKey(Frame(10, 25.0), take[0] == 'W' ? 1.5f : -2.5f);
    }
    FbxNode& light = Add(s.Root(), "Sun", AttributeType::Light);
    light.Light().intensity = 80.0;
    light.SetProperty("GUID", "{sun}");
}

class FbxStoredScene : public FbxSceneTest
{
protected:
    // The message: some body bytes, then what the store appends.
    std::vector<uint8_t> Save()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << static_cast<uint32_t>(0x12345678);
            CFBXParser::StoreScenes(ar, scene.get());
            ar.Close();
        }
        const auto data = file.GetData();
        return std::vector<uint8_t>(data.begin(), data.end());
    }
    void Load(const std::vector<uint8_t>& bytes)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        uint32_t body = 0;
        ar >> body;
        CFBXParser::LoadScenes(ar, scene.get());
        // The body is still read from where it was.
        EXPECT_EQ(body, 0x12345678u);
    }
    // Forgets the scene's FBX binding, as a message read anew would have none.
    void Unbind()
    {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            QString name;
            const int32_t count = node->GetTransformationCount();
            for (int32_t i = 0; i < count && node->GetNextTransformation(name); ++i) {
                node->FindTransformation(name)->SetImportedAnimation(nullptr);
            }
        }
        scene->SetImportedScene(nullptr);
    }
};

TEST(FbxSceneRecordForm, RoundTripsEveryNodeTakeCurveAndPropertyExactly)
{
    FbxScene scene;
    Build(scene);
    scene.SetAmbientColor(std::array<double, 3>{0.1, 0.2, 0.3});
    scene.SetCurrentTake("Run");
    const std::vector<uint8_t> bytes = FbxSceneRecord::Write(scene);
    const std::unique_ptr<FbxScene> back = FbxSceneRecord::Read(bytes);
    EXPECT_EQ(FbxSceneRecord::Write(*back), bytes);
    FbxNode* body = back->Root().FindByName("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetParent()->GetName(), "Rig");
    EXPECT_EQ(body->Mesh(), scene.Root().FindByName("Body")->Mesh());
    EXPECT_EQ(body->Materials()[0].diffuseTextures[0].uvSet, "map1");
    EXPECT_EQ(*body->GetCurve(kTranslation, "X", "Run", false), *scene.Root().FindByName("Body")->GetCurve(kTranslation, "X", "Run", false));
    EXPECT_EQ(back->GetFrameRate(), 25.0);
    EXPECT_EQ(back->GetTakeNames(), scene.GetTakeNames());
}

// The record of a small rig, byte for byte as docs/formats/fbx-scene.md
// lays it out (the fixture was written from that description).
TEST(FbxSceneRecordForm, WritesTheDocumentedBytes)
{
    constexpr int64_t kSecond = orvia::fbx::kTimeUnitsPerSecond;
    FbxScene scene;
    scene.SetAmbientColor(std::array<double, 3>{0.1, 0.2, 0.3});
    scene.AddTakeName("Take 001");
    const auto addTake = [&](FbxNode& node) {
        node.AddTakeNode("Take 001").stop = 2 * kSecond;
        FbxCurve* x = node.GetCurve(kTranslation, "X", "Take 001", true);
        x->AddKey(0, 0.0f);
        x->AddKey(kSecond, 5.0f);
    };
    FbxNode& rig = Add(scene.Root(), "Rig", AttributeType::Null);
    addTake(rig);
    FbxNode& body = Add(rig, "Body", AttributeType::Mesh);
    body.SetProperty("GUID", "{body}");
    addTake(body);
    FbxMeshData& mesh = body.Mesh();
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygons = {{0, 1, 2, 3}};
    mesh.normals.assign(4, {0, 0, 1});
    FbxLayer layer;
    layer.hasUV = true;
    layer.uv.name = "map1";
    layer.uv.mapping = MappingMode::ByControlPoint;
    layer.uv.reference = ReferenceMode::Direct;
    layer.uv.direct.assign(4, {0, 0});
    layer.hasMaterial = true;
    layer.material.mapping = MappingMode::AllSame;
    layer.material.directCount = 1;
    layer.material.index = {0};
    mesh.layers.push_back(layer);
    FbxMaterial skin;
    skin.name = "Skin";
    skin.kind = MaterialClass::Phong;
    skin.diffuse = {0.8, 0.1, 0.1};
    skin.specular = {0.5, 0.5, 0.5};
    skin.diffuseTextures.push_back(FbxTexture{"skin.png", "map1", 0, 0, 1, 1, 0});
    body.Materials().push_back(skin);
    Add(scene.Root(), "Sun", AttributeType::Light);
    scene.SetCurrentTake("Take 001");
    const std::string file = orvia::test::readFile(orvia::test::testDataDir() + "/fbx/rig-record.bin");
    const std::vector<uint8_t> fixture(file.begin(), file.end());
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(FbxSceneRecord::Write(scene), fixture);
    EXPECT_EQ(FbxSceneRecord::Write(*FbxSceneRecord::Read(fixture)), fixture);
}

TEST(FbxSceneRecordForm, RefusesOtherFormatsAndDamagedRecords)
{
    FbxScene scene;
    Build(scene);
    const std::vector<uint8_t> good = FbxSceneRecord::Write(scene);
    const std::string text = "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n";
    std::vector<uint8_t> version = good;
    version[4] = 9;
    std::vector<uint8_t> count = good;
    // The take-name count: far more names than bytes.
    count[4 + 4 + 8 + 4 + 4 + 1 + 1 + 8 + 1] = 0xFE;
    count[4 + 4 + 8 + 4 + 4 + 1 + 1 + 8 + 2] = 0xFF;
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int cause;
    } cases[] = {
        {"text FBX", std::vector<uint8_t>(text.begin(), text.end()), CArchiveException::badSchema},
        {"another version", version, CArchiveException::badSchema},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         CArchiveException::endOfFile},
        {"count beyond the bytes", count, CArchiveException::genericException},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FbxSceneRecord::Read(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

TEST_F(FbxStoredScene, AMessageWithoutAnFbxSceneGetsNoRecord)
{
    const std::vector<uint8_t> bytes = Save();
    EXPECT_EQ(bytes.size(), 4u);
}

TEST_F(FbxStoredScene, TheSceneComesBackBoundWithTheMessagesDefaultKeys)
{
    Import(Build);
    CNode* body = Node("Body");
    ASSERT_NE(body, nullptr);
    // An edit of a "Default" key after the import, saved with the message.
    ASSERT_TRUE(body->SetActiveTransformation(QStringLiteral("Default")));
    ASSERT_TRUE(body->SetKeyFrame(attr::YPosition, 0, 9.0, -1, 1, nullptr, false));
    const std::vector<uint8_t> bytes = Save();
    EXPECT_GT(bytes.size(), 4u + 52u);
    Unbind();
    // The stored text no longer holds the edit: the message's key wins.
    orvia::test::LogCapture log;
    Load(bytes);
    EXPECT_EQ(log.Count("FBX", "Retrieved serialized FBX scene {"), 1u);
    const std::shared_ptr<FbxScene> fbx = CFBXParser::SceneOf(scene.get());
    ASSERT_NE(fbx, nullptr);
    FbxNode* external = CFBXParser::ExternalNode(body);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->GetName(), "Body");
    const FbxCurve* y = external->GetCurve(kTranslation, "Y", "Default", false);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Evaluate(0), 9.0);
    // The light is bound by its label.
    EXPECT_NE(CFBXParser::ExternalNode(Node("Sun")), nullptr);
}

TEST_F(FbxStoredScene, TwoSavesKeepTwoRecordsAndTheLastWins)
{
    Import(Build);
    std::vector<uint8_t> first = Save();
    CFBXParser::ExternalNode(Node("Body"))->SetName("Renamed");
    const std::vector<uint8_t> second = Save();
    // Both records behind one body, as two saves append them.
    std::vector<uint8_t> both = first;
    both.insert(both.end(), second.begin() + 4, second.end());
    // The second record's start offset is where it now lies.
    const uint32_t start = static_cast<uint32_t>(first.size());
    std::memcpy(both.data() + both.size() - 20, &start, 4);
    Unbind();
    Load(both);
    // The renamed FBX node is found by its label, not by its name.
    FbxNode* external = CFBXParser::ExternalNode(Node("Body"));
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->GetName(), "Renamed");
}

TEST_F(FbxStoredScene, MissingTakesAreAddedAgainWithTheTakeDialog)
{
    Import(Build);
    const std::vector<uint8_t> bytes = Save();
    CNode* body = Node("Body");
    body->SetActiveTransformation(QStringLiteral("Default"));
    delete body->RemoveTransformation(QStringLiteral("Run"));
    Unbind();
    host->shown.clear();
    Load(bytes);
    ASSERT_NE(body->FindTransformation(QStringLiteral("Run")), nullptr);
    ASSERT_EQ(host->shown.size(), 1u);
    EXPECT_EQ(host->shown[0].fbxRate, 0.0);
    EXPECT_EQ(host->shown[0].canvasRate, 0.0);
    EXPECT_EQ(host->hints.back(), 22u);
}

TEST_F(FbxStoredScene, ARecordOfAnotherProgramsFbxTextLoadsTheMessageWithoutItsScene)
{
    const QString guid = QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    const std::string text = "; FBX 6.1.0 project file\n; Created by another program\n";
    std::vector<uint8_t> compressed(compressBound(text.size()));
    uLongf length = compressed.size();
    ASSERT_EQ(compress(compressed.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
    scene->GetGlobalLight()->SetInternalProperty(QStringLiteral("FBXSceneGUID"), orvia::Variant::FromString(guid), 0);
    scene->GetGlobalLight()->SetInternalProperty(QStringLiteral("FBXSceneBytes"),
                                                 orvia::Variant::FromI4(static_cast<int32_t>(text.size())), 0);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<uint32_t>(0x12345678);
        ASSERT_TRUE(orvia::WriteSerializedRecord(ar, guid, compressed.data(), length));
        ar.Close();
    }
    const auto data = file.GetData();
    orvia::test::LogCapture log;
    Load(std::vector<uint8_t>(data.begin(), data.end()));
    EXPECT_EQ(log.Count("Main", "FBX scene import from " + guid.toStdString() + " failed"), 1u);
    EXPECT_EQ(CFBXParser::SceneOf(scene.get()), nullptr);
}

TEST_F(FbxStoredScene, AReparentedNodeGetsAnFbxNodeCarryingItsKeys)
{
    Import(Build);
    CNode* camera = scene->GetReferenceNode();
    // The camera is no FBX node here (the file has none); it gets one.
    ASSERT_EQ(CFBXParser::ExternalNode(camera), nullptr);
    ASSERT_TRUE(camera->SetKeyFrame(attr::XPosition, 0, 3.0, -1, 1, camera->GetActiveTransformation(), false));
    FbxNode* made = CFBXParser::EnsureExternalNode(camera);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), &CFBXParser::SceneOf(scene.get())->Root());
    EXPECT_EQ(made->GetName(), camera->GetName());
    EXPECT_EQ(CFBXParser::ExternalNode(camera), made);
    const FbxCurve* x = made->GetCurve(kTranslation, "X", "Default", false);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Evaluate(0), 3.0);
}

} // namespace fbx_stored_scene_test
