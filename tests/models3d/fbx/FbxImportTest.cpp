// The FBX import of scenes built in code: which nodes it makes, the models
// of its meshes, the keys of its curves, its takes, cameras and lights, the
// scaling of key times to the canvas rate, and what it reports.

#include "FbxTestSupport.h"

#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/fbx/FbxNodeLinks.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/animation/Transformation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <sstream>

namespace fbx_import_test {

using namespace orvia::test::fbxtest;
namespace attr = orvia::attr;

class FbxImport : public FbxSceneTest
{
protected:
    orvia::MeshModel* Model(const std::string& name) const
    {
        CNode* node = Node(name);
        auto* mesh = node ? dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
        return mesh ? mesh->GetModel() : nullptr;
    }
    double Key(CNode* node, int32_t attribute, int32_t frame) const
    {
        double value = -999.0;
        KeyFrame key;
        if (node->GetActiveTransformation()->GetKeyData(attribute, frame, key)) {
            value = key.value;
        }
        return value;
    }
};

TEST_F(FbxImport, NullNodesMakeGroupsOnlyWithChildrenAndGroupsLastAtLeastNinetyFrames)
{
    Import([](FbxScene& s) {
        Add(s.Root(), "Lonely", AttributeType::Null);
        FbxNode& group = Add(s.Root(), "Group", AttributeType::Null);
        FbxTakeNode& take = group.AddTakeNode("Take 001");
        take.stop = Frame(20);
        Square(Add(group, "Child", AttributeType::Mesh), true);
    });
    EXPECT_EQ(Node("Lonely"), nullptr);
    ASSERT_NE(Node("Group"), nullptr);
    EXPECT_EQ(Node("Group")->GetEndFrame(), 90);
    ASSERT_NE(Node("Child"), nullptr);
    // The child's node went under the group's.
    EXPECT_EQ(Node("Child")->GetParent(), Node("Group"));
}

TEST_F(FbxImport, QuadsBecomeTwoTrianglesWithCornerArraysAndASpareEntry)
{
    Import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Quad", AttributeType::Mesh);
        Square(mesh);
        mesh.AttributeColor() = {0.25, 0.5, 0.75};
    });
    orvia::MeshModel* model = Model("Quad");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->TriangleCount(), 2u);
    EXPECT_EQ(model->vertexCount, 6u);
    EXPECT_EQ(model->normalCount, 6u);
    // Entries 0..5 and one zeroed spare entry.
    EXPECT_EQ(model->vertices.size(), 7u * 3);
    EXPECT_EQ(model->vertices[6 * 3], 0.0f);
    // Corner j of triangle t is entry 3t + j; the second triangle is 0, 2, 3.
    EXPECT_EQ(model->triangles[1].vertex[2], 5u);
    EXPECT_FLOAT_EQ(model->vertices[5 * 3 + 1], 1.0f);
    EXPECT_FLOAT_EQ(model->vertices[5 * 3], 0.0f);
    EXPECT_EQ(errors, 0);
    // Without materials: one material with the node's colour, one group "Default".
    ASSERT_EQ(model->MaterialCount(), 1u);
    EXPECT_FLOAT_EQ(model->materials[0]->diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(model->materials[0]->diffuse[2], 0.75f);
    EXPECT_FLOAT_EQ(model->materials[0]->diffuse[3], 1.0f);
    ASSERT_EQ(model->GroupCount(), 1u);
    EXPECT_EQ(model->groups[0]->name, "Default");
    EXPECT_EQ(model->groups[0]->triangles.size(), 2u);
}

TEST_F(FbxImport, MaterialsGiveColoursAlphaAndGroupsByTheirMapping)
{
    struct Case
    {
        const char* name;
        MappingMode mapping;
        std::vector<int32_t> index;
        std::vector<std::string> groups;
        std::vector<std::vector<uint32_t>> triangles;
    };
    const Case cases[] = {
        {"all same", MappingMode::AllSame, {0}, {"Red"}, {{0, 1, 2}}},
        {"by polygon", MappingMode::ByPolygon, {2, 0, 2}, {"Red", "Blue"}, {{1}, {0, 2}}},
        {"by control point", MappingMode::ByControlPoint, {0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Mesh ") + c.name;
        Import([&](FbxScene& s) {
            FbxNode& node = Add(s.Root(), name, AttributeType::Mesh);
            FbxMeshData& mesh = node.Mesh();
            mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
            mesh.polygons = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
            mesh.normals.assign(9, {0, 0, 1});
            FbxMaterial red;
            red.name = "Red";
            red.kind = MaterialClass::Lambert;
            red.transparencyFactor = 1.0;
            red.specular = {0.9, 0.9, 0.9};
            FbxMaterial green;
            green.name = "Green";
            green.kind = MaterialClass::Phong;
            green.transparencyFactor = 0.25;
            green.specular = {0.1, 0.2, 0.3};
            FbxMaterial blue = green;
            blue.name = "Blue";
            node.Materials() = {red, green, blue};
            FbxLayer layer;
            layer.hasMaterial = true;
            layer.material.mapping = c.mapping;
            layer.material.directCount = 3;
            layer.material.index = c.index;
            mesh.layers.push_back(layer);
        });
        orvia::MeshModel* model = Model(name);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->MaterialCount(), 3u);
        // TransparencyFactor 1 is opaque, not invisible; a Lambert keeps the
        // default specular, a Phong takes its own.
        EXPECT_FLOAT_EQ(model->materials[0]->diffuse[3], 1.0f);
        EXPECT_FLOAT_EQ(model->materials[1]->diffuse[3], 0.75f);
        EXPECT_NE(model->materials[0]->specular[0], 0.9f);
        EXPECT_FLOAT_EQ(model->materials[1]->specular[2], 0.3f);
        ASSERT_EQ(model->GroupCount(), c.groups.size());
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(model->groups[g]->name, c.groups[g]);
            EXPECT_EQ(model->groups[g]->triangles, c.triangles[g]);
        }
    }
}

TEST_F(FbxImport, CurvesBecomeKeysAndAFirstKeyAfterZeroAddsFrameZeroExceptForRoll)
{
    Import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Moving", AttributeType::Mesh);
        Square(mesh, true);
        mesh.DefaultScaling() = {2.0, 2.0, 2.0};
        mesh.AddTakeNode("Take 001").stop = Frame(40);
        FbxCurve* x = mesh.GetCurve(kTranslation, "X", "Take 001", true);
        x->AddKey(Frame(10), 5.0f);
        x->AddKey(Frame(30), 7.0f);
        FbxNode& camera = Add(s.Root(), "Shot", AttributeType::Camera);
        camera.AddTakeNode("Take 001").stop = Frame(40);
        camera.GetCurve(kRoll, kValueChannel, "Take 001", true)->AddKey(Frame(10), 15.0f);
        camera.GetCurve(kFieldOfView, kValueChannel, "Take 001", true)->AddKey(Frame(10), 40.0f);
    });
    CNode* moving = Node("Moving");
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(Key(moving, attr::XPosition, 0), 5.0);
    EXPECT_EQ(Key(moving, attr::XPosition, 10), 5.0);
    EXPECT_EQ(Key(moving, attr::XPosition, 30), 7.0);
    // A channel without a curve: one key of the node's default, mirrored
    // into the FBX scene.
    EXPECT_EQ(Key(moving, attr::XScale, 0), 2.0);
    FbxNode* fbxMoving = CFBXParser::ExternalNode(moving);
    ASSERT_NE(fbxMoving, nullptr);
    const FbxCurve* scaleX = fbxMoving->GetCurve(kScaling, "X", "Take 001", false);
    ASSERT_NE(scaleX, nullptr);
    EXPECT_EQ(scaleX->KeyCount(), 1);
    // The camera is the scene's own, renamed; roll gets no frame-0 key, the field of view does.
    CNode* camera = Node("Shot");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, scene->GetReferenceNode());
    EXPECT_EQ(Key(camera, attr::ZRotation, 10), 15.0);
    EXPECT_NE(Key(camera, attr::ZRotation, 0), 15.0);
    EXPECT_EQ(Key(camera, attr::Focus, 0), 40.0);
    EXPECT_EQ(Key(camera, attr::Focus, 10), 40.0);
}

TEST_F(FbxImport, AMeshKeepsItsNodesRestPlaceTurnedToTheCanvasAxes)
{
    Import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Resting", AttributeType::Mesh);
        Square(mesh, true);
        mesh.DefaultTranslation() = {1.0, 2.0, 3.0};
        mesh.DefaultRotation() = {10.0, 20.0, 30.0};
        mesh.DefaultScaling() = {2.0, 3.0, 4.0};
        // A second take leaves the rest place as the node has it.
        mesh.AddTakeNode("Take 001").stop = Frame(20);
        mesh.AddTakeNode("Take 002").stop = Frame(20);
        mesh.GetCurve(kTranslation, "X", "Take 002", true)->AddKey(Frame(5), 9.0f);
        Square(Add(s.Root(), "Plain", AttributeType::Mesh), true);
    });
    const auto rest = [this](const char* name) {
        CNode* node = Node(name);
        auto* mesh = node ? dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
        return mesh ? mesh->GetRestTransform() : C3DObjectPrimitive::RestTransform{{-1, -1, -1}, {}, {}};
    };
    const C3DObjectPrimitive::RestTransform resting = rest("Resting");
    EXPECT_EQ(resting.translation, (std::array<float, 3>{1.0f, 3.0f, -2.0f}));
    EXPECT_EQ(resting.rotation, (std::array<float, 3>{10.0f, 30.0f, -20.0f}));
    EXPECT_EQ(resting.scale, (std::array<float, 3>{2.0f, 3.0f, 4.0f}));
    const C3DObjectPrimitive::RestTransform plain = rest("Plain");
    EXPECT_EQ(plain.translation, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(plain.scale, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

TEST_F(FbxImport, EveryTakeIsATransformNameAndTakeOnePlays)
{
    Import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Box", AttributeType::Mesh);
        Square(mesh, true);
        for (const char* take : {"Walk", "Run"}) {
            s.AddTakeName(take);
            mesh.AddTakeNode(take).stop = Frame(30);
            mesh.GetCurve(kTranslation, "Y", take, true)->AddKey(Frame(5), take[0] == 'W' ? 1.0f : 2.0f);
        }
    });
    EXPECT_TRUE(scene->HasTransform(QStringLiteral("Walk")));
    EXPECT_TRUE(scene->HasTransform(QStringLiteral("Run")));
    ASSERT_EQ(host->shown.size(), 1u);
    EXPECT_EQ(host->shown[0].activateOnPlayTake, "Run");
    CNode* box = Node("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->FindTransformation(QStringLiteral("Run")), nullptr);
    // The FBX scene plays take 1 as well.
    EXPECT_EQ(CFBXParser::SceneOf(scene.get())->GetCurrentTake(), "Run");
}

TEST_F(FbxImport, LightsLandOnLightOneThenSlotsTwoAndThreeWithTheirColour)
{
    Import([](FbxScene& s) {
        for (const char* name : {"Key", "Fill", "Rim"}) {
            FbxNode& light = Add(s.Root(), name, AttributeType::Light);
            light.Light().color = {1.0, 0.0, 0.0};
            // Brighter than full: held at full value.
            light.Light().intensity = name[0] == 'K' ? 250.0 : 50.0;
        }
    });
    EXPECT_EQ(Node("Key"), scene->GetLightNode(1));
    EXPECT_EQ(Node("Fill"), scene->GetLightNode(2));
    EXPECT_EQ(Node("Rim"), scene->GetLightNode(3));
    auto* key = dynamic_cast<CLightPrimitive*>(Node("Key")->GetPrimitive());
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsOn());
    EXPECT_EQ(static_cast<uint32_t>(Key(Node("Key"), attr::RGBADiffuse, 0)), 0x0000FFu);
    EXPECT_EQ(static_cast<uint32_t>(Key(Node("Fill"), attr::RGBADiffuse, 0)), 0x000080u);
}

TEST_F(FbxImport, ScalingToTheCanvasRateMovesFrameSevenToSix)
{
    host->scale = true;
    host->canvasRate = 25.0;
    Import([](FbxScene& s) {
        s.SetFrameRate(30.0);
        FbxNode& mesh = Add(s.Root(), "Box", AttributeType::Mesh);
        Square(mesh, true);
        mesh.AddTakeNode("Take 001").stop = Frame(30);
        mesh.GetCurve(kTranslation, "X", "Take 001", true)->AddKey(Frame(7), 3.0f);
    });
    ASSERT_EQ(host->shown.size(), 1u);
    EXPECT_EQ(host->shown[0].fbxRate, 30.0);
    EXPECT_EQ(host->shown[0].canvasRate, 25.0);
    EXPECT_EQ(Key(Node("Box"), attr::XPosition, 6), 3.0);
    EXPECT_EQ(Key(Node("Box"), attr::XPosition, 7), -999.0);
}

TEST_F(FbxImport, ProblemsAreCountedLoggedInTheUsersFolderAndReported)
{
    orvia::test::TempDir dir;
    host->logFolder = dir.path() + "/logs";
    BuiltImport import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Broken", AttributeType::Mesh);
        mesh.Mesh().controlPoints = {{0, 0, 0}, {1, 0, 0}};
        mesh.Mesh().polygons = {{0, 1}};
    });
    import.Import();
    EXPECT_EQ(import.GetErrorCount(), 1);
    EXPECT_EQ(import.GetLogPath(), host->logFolder + "/FBX_PARSER_LOG.txt");
    std::ifstream log(import.GetLogPath());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("ERROR: Broken contains invalid polygons"), std::string::npos);
    EXPECT_NE(text.str().find("Errors: 1 \n Warnings: 0\n"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(import.GetLogPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(prompts->texts.size(), 1);
    EXPECT_EQ(prompts->texts[0], QStringLiteral("Orvia encountered problems while loading built.fbx.\n\n Please refer "
                                                "to the file %1 for more information")
                                     .arg(QString::fromStdString(import.GetLogPath())));
}

TEST_F(FbxImport, AManagerThatCannotBeMadeEndsTheImport)
{
    Import([](FbxScene& s) { Square(Add(s.Root(), "Box", AttributeType::Mesh), true); }, true);
    ASSERT_EQ(prompts->texts.size(), 1);
    EXPECT_EQ(prompts->texts[0], QStringLiteral("Unable to create the FBX SDK manager.\n"));
    EXPECT_EQ(Node("Box"), nullptr);
    EXPECT_EQ(CFBXParser::SceneOf(scene.get()), nullptr);
}

TEST_F(FbxImport, TheGlobalLightNamesTheSceneAndItsFile)
{
    Import([](FbxScene& s) { Square(Add(s.Root(), "Box", AttributeType::Mesh), true); });
    orvia::Variant guid;
    orvia::Variant file;
    ASSERT_TRUE(scene->GetGlobalLight()->GetInternalProperty(QStringLiteral("FBXSceneGUID"), &guid, 0));
    ASSERT_TRUE(scene->GetGlobalLight()->GetInternalProperty(QStringLiteral("FBXFilename"), &file, 0));
    EXPECT_EQ(guid.String().size(), 38);
    EXPECT_EQ(file.String(), QStringLiteral("built.fbx"));
    // A later edit of a bound node's key reaches its FBX curve.
    CNode* box = Node("Box");
    box->SetKeyFrame(attr::YPosition, 12, 4.5, -1, 1, nullptr, true);
    const FbxCurve* y = CFBXParser::ExternalNode(box)->GetCurve(kTranslation, "Y", "Default", false);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Evaluate(Frame(12)), 4.5);
}

} // namespace fbx_import_test

namespace fbx_import_test {

// A bound node plays its FBX curves: a change of the curve shows in the
// node's evaluated state, and the node's drawn matrix is the FBX node's.
TEST_F(FbxImport, ABoundNodePlaysItsFbxCurves)
{
    Import([](FbxScene& s) {
        FbxNode& mesh = Add(s.Root(), "Box", AttributeType::Mesh);
        Square(mesh, true);
        mesh.AddTakeNode("Take 001").stop = Frame(30);
        FbxCurve* x = mesh.GetCurve(kTranslation, "X", "Take 001", true);
        x->AddKey(Frame(0), 0.0f);
        x->AddKey(Frame(20), 10.0f);
    });
    CNode* box = Node("Box");
    ASSERT_NE(box, nullptr);
    FbxNode* external = CFBXParser::ExternalNode(box);
    ASSERT_NE(external, nullptr);
    external->SetCurrentTakeNode("Take 001");
    CAnimationState* state = box->GetAnimationState(10, 0, true);
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->GetAttribute(attr::XPosition, true), 5.0, 1e-4);
    // The curve is the animation: moving its key moves the node.
    external->GetCurve(kTranslation, "X", "Take 001", false)->SetKey(Frame(20), 20.0f, false);
    box->InvalidateStateCaches();
    state = box->GetAnimationState(10, 0, true);
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->GetAttribute(attr::XPosition, true), 10.0, 1e-4);
    const auto binding = box->GetActiveTransformation()->GetImportedAnimation();
    const auto* transform = dynamic_cast<const IImportedNodeTransform*>(binding.get());
    ASSERT_NE(transform, nullptr);
    double matrix[16];
    ASSERT_TRUE(transform->GetNodeMatrix(10.0 / 30.0, false, matrix));
    EXPECT_NEAR(matrix[12], 10.0, 1e-4);
}

} // namespace fbx_import_test

namespace fbx_import_test {

// A bound node put under a group of the operator's: the group gets an FBX
// node under the FBX root and the bound node's FBX node goes under it.
TEST_F(FbxImport, TheFbxTreeFollowsANodeLinkedUnderAnother)
{
    orvia::fbx::FbxNodeLinks links;
    orvia::ScopedService<orvia::IImportedNodeLinks> slot(&links);
    Import([](FbxScene& s) { Square(Add(s.Root(), "Box", AttributeType::Mesh), true); });
    CNode* box = Node("Box");
    ASSERT_NE(box, nullptr);
    CNode* group = orvia::test::MakeNode(0, QStringLiteral("Shelf"), scene.get());
    ASSERT_GE(scene->AddLink(group, nullptr, -1, true), 0);
    ASSERT_TRUE(group->SetKeyFrame(attr::YPosition, 0, 2.0, -1, 1, group->GetActiveTransformation(), false));
    ASSERT_TRUE(group->AddChild(box));
    FbxNode* shelf = CFBXParser::ExternalNode(group);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetName(), "Shelf");
    EXPECT_EQ(shelf->GetParent(), &CFBXParser::SceneOf(scene.get())->Root());
    EXPECT_EQ(CFBXParser::ExternalNode(box)->GetParent(), shelf);
    // The group's keys went with it.
    EXPECT_EQ(shelf->Evaluate(kTranslation, 1, 0), 2.0);
}

} // namespace fbx_import_test
