// A COLLADA file imported into a scene: the asset block, the scene walk with
// its groups, the unit scale, the transformations and the animations, each
// through a whole import of a small document.

#include "ColladaTestSupport.h"

#include "models3d/collada/ColladaPrimitive.h"
#include "scene/animation/Transformation.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::collada;
namespace attr = orvia::attr;

class ColladaSceneImport : public ColladaTest
{
};

TEST_F(ColladaSceneImport, AuthoringToolAndUpAxisAreClassified)
{
    const struct
    {
        std::string tool;
        int32_t value;
        const char* message;
    } tools[] = {
        {"CINEMA4D 11 R2", 3, nullptr},
        {"CINEMA4D 10", 3, "This function supports CINEMA4D 11. Errors may occur during import."},
        {"Blender 2.63.0", 1, nullptr},
        {"Blender 2.79", 1, "This function supports Blender 2.63. Errors may occur during import."},
        {"Google SketchUp 8.0.1", 2, nullptr},
        {"Google SketchUp 7", 2, "This function supports Google SketchUp 8.0. Errors may occur during import."},
        {"FBX COLLADA exporter", 0, nullptr},
        {"FBX COLLADA exporter 2.1", 4,
         "Authoring tool \"FBX COLLADA exporter 2.1\" not recognized. Errors may occur during import."},
        {"cinema4d 11", 4, "Authoring tool \"cinema4d 11\" not recognized. Errors may occur during import."},
        {"", 4, "Authoring tool \"\" not recognized. Errors may occur during import."},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        Document document;
        document.tool = t.tool;
        const auto importer = Import(document.Text());
        ASSERT_TRUE(importer->Imported());
        EXPECT_EQ(importer->GetAuthoringTool(), t.value);
        ASSERT_EQ(prompts.size(), t.message ? 1u : 0u);
        if (t.message) {
            EXPECT_EQ(prompts[0], t.message);
        }
    }
    const struct
    {
        std::string axis;
        int32_t value;
    } axes[] = {{"Z_UP", 8}, {"X_UP", 6}, {"Y_UP", 7}, {" Z_UP", 7}, {"", 7}};
    for (const auto& a : axes) {
        Document document;
        document.upAxis = a.axis;
        EXPECT_EQ(Import(document.Text())->GetUpAxis(), a.value) << a.axis;
    }
}

TEST_F(ColladaSceneImport, NodesBecomeItemsAndGroups)
{
    Document document;
    document.geometries = TriangleGeometry("g");
    document.cameras = R"(<camera id="cam"><optics><technique_common><perspective><yfov>40</yfov>
        </perspective></technique_common></optics></camera>)";
    document.lights = R"(<light id="l"><technique_common><point/></technique_common></light>)";
    document.nodes = GeometryNode("A", "g") + GeometryNode("B", "g") +
                     // A geometry node with children is a group: its geometry is not made.
                     R"(<node name="" id=""><rotate>0 0 1 90</rotate><rotate>1 0 0 -90</rotate>
                          <rotate>0 0 -1 30</rotate><translate>4 5 6</translate><instance_geometry url="#g"/>)" +
                     GeometryNode("D", "g") + "</node>" +
                     R"(<node name="Both"><translate>0 0 0</translate><instance_camera url="#cam"/>
                          <instance_light url="#l"/></node>)";
    const auto importer = Import(document.Text());
    ASSERT_TRUE(importer->Imported());
    // Three geometry nodes and the camera; the light of the camera's node is
    // not made. With these four names taken the nameless group is Group5.
    EXPECT_EQ(importer->CreatedNodes().size(), 4u);
    CNode* group = importer->FindNode("Group5");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(importer->FindNode("D")->GetParent(), group);
    EXPECT_EQ(importer->FindNode("A")->GetParent(), nullptr);
    EXPECT_EQ(KeyAt(group, attr::ZRotation), 90.0);
    EXPECT_EQ(KeyAt(group, attr::XRotation), -90.0);
    EXPECT_EQ(KeyAt(group, attr::YRotation), 0.0);
    // The group's own translation is not applied.
    EXPECT_EQ(KeyAt(group, attr::XPosition), -12345.0);
    EXPECT_EQ(KeyAt(group, attr::ZCenter), -2.0);
    EXPECT_EQ(group->GetPrimitive()->GetTypeId(), orvia::ptype::Group);
    EXPECT_EQ(scene->GetCamera()->GetTypeId(), orvia::ptype::ColladaCamera);
    EXPECT_EQ(KeyAt(importer->FindNode("Both"), attr::Focus), 40.0);
}

TEST_F(ColladaSceneImport, UnitScaleFollowsTheLargestPosition)
{
    const struct
    {
        const char* what;
        std::string positions;
        bool withCamera;
        double scale;
    } cases[] = {
        {"within 0..1", "0 0 0 1 0 0 0 0.5 0", false, 1.0},
        {"largest 50", "0 0 0 50 0 0 0 2 0", false, 0.02},
        {"largest 500", "0 0 0 500 0 0 0 2 0", false, 0.01},
        {"negative", "0 0 0 -0.5 0 0 0 1 0", false, 0.01},
        {"with a camera", "0 0 0 50 0 0 0 2 0", true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.geometries = TriangleGeometry("g", c.positions);
        document.cameras = R"(<camera id="cam"><optics><technique_common><perspective/></technique_common>
            </optics></camera>)";
        document.nodes = GeometryNode("M", "g", "<translate>2 0 0</translate><scale>1 1 1</scale>");
        if (c.withCamera)
            document.nodes += R"(<node name="Cam"><translate>0 0 0</translate><instance_camera url="#cam"/></node>)";
        const auto importer = Import(document.Text());
        CNode* node = importer->FindNode("M");
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(importer->GetUnitScale(), static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(static_cast<float>(KeyAt(node, attr::XScale)), static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(static_cast<float>(KeyAt(node, attr::XPosition)), static_cast<float>(2.0 * c.scale));
    }
}

TEST_F(ColladaSceneImport, TransformsTurnZUpFilesToYUp)
{
    const struct
    {
        const char* what;
        std::string tool;
        std::string axis;
        std::string transform;
        std::array<double, 3> position;
        std::array<double, 3> scale;
        std::vector<std::vector<float>> rotations;
    } cases[] = {
        {"Y-up", "FBX COLLADA exporter", "Y_UP", "<translate>1 2 3</translate><scale>2 3 4</scale>", {1, 2, 3},
         {2, 3, 4}, {}},
        {"Z-up", "CINEMA4D 11", "Z_UP", "<translate>1 2 3</translate><scale>2 3 4</scale>", {1, 3, -2}, {2, 4, 3},
         {}},
        {"Blender Z-up", "Blender 2.63", "Z_UP", "<rotate>0 0 1 45</rotate>", {0, 0, 0}, {1, 1, 1},
         {{1, 0, 0, -90}, {0, 0, 1, 45}}},
        {"other tool Z-up", "CINEMA4D 11", "Z_UP", "<rotate>0 0 1 45</rotate>", {0, 0, 0}, {1, 1, 1},
         {{0, 0, 1, 45}}},
        {"only a matrix", "CINEMA4D 11", "Y_UP", "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>", {5, 6, 7},
         {1, 1, 1}, {}},
        {"short vectors and rotation", "CINEMA4D 11", "Z_UP",
         "<translate>1 2</translate><scale>3</scale><rotate>0 0 1</rotate>", {0, 0, 0}, {1, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.tool = c.tool;
        document.upAxis = c.axis;
        document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0");
        document.nodes = GeometryNode("M", "g", c.transform);
        const auto importer = Import(document.Text());
        CNode* node = importer->FindNode("M");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(KeyAt(node, attr::XPosition), c.position[0]);
        EXPECT_EQ(KeyAt(node, attr::YPosition), c.position[1]);
        EXPECT_EQ(KeyAt(node, attr::ZPosition), c.position[2]);
        EXPECT_EQ(KeyAt(node, attr::XScale), c.scale[0]);
        EXPECT_EQ(KeyAt(node, attr::YScale), c.scale[1]);
        EXPECT_EQ(KeyAt(node, attr::ZScale), c.scale[2]);
        auto* primitive = dynamic_cast<C3DColladaPrimitive*>(node->GetPrimitive());
        ASSERT_NE(primitive, nullptr);
        EXPECT_EQ(primitive->Rotations().Entries(), c.rotations);
    }
}

TEST_F(ColladaSceneImport, BadTransformsAreSkippedWithOneSummary)
{
    Document document;
    document.tool = "CINEMA4D 11";
    document.upAxis = "Z_UP";
    document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0");
    document.nodes = GeometryNode("M", "g", "<translate>1 2</translate><rotate>0 0 1</rotate>") +
                     GeometryNode("N", "g", "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>") +
                     GeometryNode("O", "g", "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>");
    const auto importer = Import(document.Text());
    EXPECT_EQ(importer->CreatedNodes().size(), 3u);
    EXPECT_FALSE(importer->Warnings().empty());
    EXPECT_EQ(PromptsContaining("could not be read and were skipped"), 1u);
    EXPECT_EQ(PromptsContaining("a rotation holds 3 numbers, not 4"), 1u);
    // Nodes given only by a matrix: one message for the whole import.
    EXPECT_EQ(PromptsContaining("Did you forget to disable the single matrix option"), 1u);
}

// A document whose node "M" is animated by the channels given.
std::string AnimatedDocument(const std::string& axis, const std::string& animations)
{
    Document document;
    document.tool = "CINEMA4D 11";
    document.upAxis = axis;
    document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0");
    document.nodes = GeometryNode("M", "g");
    document.animations = animations;
    return document.Text();
}

std::string Channel(const std::string& target, const std::string& input, const std::string& output,
                    const std::string& interpolations = "", const std::string& tangents = "")
{
    std::string text = "<animation><source id=\"i\"><float_array>" + input + "</float_array></source>" +
                       "<source id=\"o\"><float_array>" + output + "</float_array></source>";
    if (!interpolations.empty())
        text += "<source id=\"n\"><Name_array>" + interpolations + "</Name_array></source>";
    if (!tangents.empty())
        text += "<source id=\"ti\"><float_array>" + tangents + "</float_array></source><source id=\"to\">"
                "<float_array>" + tangents + "</float_array></source>";
    text += R"(<sampler id="s"><input semantic="INPUT" source="#i"/><input semantic="OUTPUT" source="#o"/>)";
    if (!interpolations.empty())
        text += R"(<input semantic="INTERPOLATION" source="#n"/>)";
    if (!tangents.empty())
        text += R"(<input semantic="IN_TANGENT" source="#ti"/><input semantic="OUT_TANGENT" source="#to"/>)";
    return text + "</sampler><channel source=\"#s\" target=\"" + target + "\"/></animation>";
}

TEST_F(ColladaSceneImport, AnimationChannelsBecomeKeys)
{
    {
        const auto importer = Import(AnimatedDocument("Y_UP", Channel("M/translate.X", "0 1 2", "0 10 0")));
        CNode* node = importer->FindNode("M");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(KeyAt(node, attr::XPosition, 0), 0.0);
        EXPECT_EQ(KeyAt(node, attr::XPosition, 60), 10.0);
        EXPECT_EQ(KeyAt(node, attr::XPosition, 120), 0.0);
        EXPECT_EQ(node->GetStartFrame(), 0);
        EXPECT_EQ(node->GetEndFrame(), 120);
    }
    {
        const auto importer = Import(AnimatedDocument("Y_UP", Channel("M/translate.X", "0.5 1.25", "3 4")));
        CNode* node = importer->FindNode("M");
        EXPECT_EQ(KeyAt(node, attr::XPosition, 30), 3.0);
        EXPECT_EQ(KeyAt(node, attr::XPosition, 75), 4.0);
    }
    {
        // Keys past the node's end lengthen it; a shorter or later channel
        // after a longer one cuts or moves none of its keys.
        const auto importer = Import(AnimatedDocument(
            "Y_UP", Channel("M/translate.X", "0 4", "0 8") + Channel("M/scale.Y", "0.5 1", "1 2")));
        CNode* node = importer->FindNode("M");
        EXPECT_EQ(KeyAt(node, attr::XPosition, 0), 0.0);
        EXPECT_EQ(KeyAt(node, attr::XPosition, 240), 8.0);
        EXPECT_EQ(KeyAt(node, attr::YScale, 30), 1.0);
        EXPECT_EQ(KeyAt(node, attr::YScale, 60), 2.0);
        EXPECT_EQ(node->GetStartFrame(), 0);
        EXPECT_EQ(node->GetEndFrame(), 240);
    }
    {
        // Z-up: the Y translation keys ZPosition negated, tangents with it;
        // angles keep their values.
        const auto importer = Import(AnimatedDocument(
            "Z_UP", Channel("M/translate.Y", "0 1 2", "1 2 3", "BEZIER BEZIER LINEAR", "0.25 1 1.25 2 2 3") +
                        Channel("M/rotateY.ANGLE", "0 1", "10 20")));
        CNode* node = importer->FindNode("M");
        EXPECT_EQ(KeyAt(node, attr::ZPosition, 60), -2.0);
        EXPECT_EQ(KeyAt(node, attr::YRotation, 60), 20.0);
        int32_t ease = -1;
        int32_t kind = -1;
        ASSERT_TRUE(node->GetKeyParams(0, attr::ZPosition, &ease, &kind, nullptr, nullptr));
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(ease, 60);
        ASSERT_TRUE(node->GetKeyParams(60, attr::ZPosition, &ease, &kind, nullptr, nullptr));
        EXPECT_EQ(kind, 1);
        KeyFrame key;
        ASSERT_TRUE(node->GetActiveTransformation()->GetKeyData(attr::ZPosition, 60, key));
        EXPECT_EQ(key.outHandle.frame, 75.0);
        EXPECT_EQ(key.outHandle.value, -2.0);
    }
    {
        // An animated rotation element turns by its keys alone: its still
        // angle leaves the mesh's axis list, the other rotations stay.
        Document document;
        document.tool = "CINEMA4D 11";
        document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0");
        document.nodes = GeometryNode("M", "g", R"(<translate>0 0 0</translate><rotate sid="rotateZ">0 0 1 10</rotate>
            <rotate sid="rotateY">0 1 0 90</rotate>)");
        document.animations = Channel("M/rotateY.ANGLE", "0 1", "90 180");
        const auto importer = Import(document.Text());
        CNode* node = importer->FindNode("M");
        EXPECT_EQ(KeyAt(node, attr::YRotation, 0), 90.0);
        EXPECT_EQ(KeyAt(node, attr::YRotation, 60), 180.0);
        auto* primitive = dynamic_cast<C3DColladaPrimitive*>(node->GetPrimitive());
        ASSERT_NE(primitive, nullptr);
        EXPECT_EQ(primitive->Rotations().Entries(), (std::vector<std::vector<float>>{{0, 0, 1, 10}, {0, 1, 0, 0}}));
    }
    {
        orvia::test::LogCapture log;
        const auto importer = Import(AnimatedDocument("Y_UP", Channel("M/translate", "0 1", "0 1")));
        EXPECT_EQ(log.Count("Collada", "Could not interpret animation type \"translate\""), 1u);
        EXPECT_EQ(KeyAt(importer->FindNode("M"), attr::XPosition, 60), -12345.0);
    }
}

} // namespace
