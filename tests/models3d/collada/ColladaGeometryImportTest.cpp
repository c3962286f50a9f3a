// COLLADA geometry, materials, cameras and lights through whole imports:
// index lists by input offset, polygons fanned, groups by material symbol,
// materials followed to their images, the scene's camera and light slots.

#include "ColladaTestSupport.h"

#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/stream/StreamTestSupport.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::collada;
namespace attr = orvia::attr;

class ColladaGeometryImport : public ColladaTest
{
protected:
    // The model of the node named `name`.
    orvia::MeshModel* ModelOf(CColladaImporter& importer, const std::string& name)
    {
        auto* primitive = dynamic_cast<C3DColladaPrimitive*>(
            importer.FindNode(name) ? importer.FindNode(name)->GetPrimitive() : nullptr);
        return primitive ? primitive->GetModel() : nullptr;
    }
};

// A mesh with positions, normals and texture coordinates and the given
// primitive elements.
std::string Mesh(const std::string& id, const std::string& elements, const std::string& texStride = "2")
{
    return "<geometry id=\"" + id + "\"><mesh>"
           "<source id=\"p\"><float_array>0 0 0 1 0 0 1 1 0 0 1 0 2 2 0 3 3 0</float_array></source>"
           "<source id=\"n\"><float_array>0 0 1 0 0 1 0 0 1</float_array></source>"
           "<source id=\"t\"><float_array>" +
           std::string(texStride == "3" ? "0 0 9 1 0 9 1 1 9" : "0 0 1 0 1 1") +
           "</float_array><technique_common><accessor stride=\"" + texStride +
           "\"/></technique_common></source>"
           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>" +
           elements + "</mesh></geometry>";
}

TEST_F(ColladaGeometryImport, IndexListsTriangulationAndGroups)
{
    const std::string vnt = R"(<input semantic="VERTEX" source="#v" offset="0"/><input semantic="NORMAL"
        source="#n" offset="1"/><input semantic="TEXCOORD" source="#t" offset="2"/>)";
    const std::string v = R"(<input semantic="VERTEX" source="#v" offset="0"/>)";
    const struct
    {
        const char* what;
        std::string elements;
        std::string texStride;
        uint32_t triangles;
        std::vector<uint32_t> first; // vertex, normal, texture indices of the first triangle
        size_t warnings;
    } cases[] = {
        {"offsets", "<triangles count=\"1\">" + vnt + "<p>0 0 0 1 1 1 2 2 2</p></triangles>", "2", 1,
         {0, 1, 2, 0, 1, 2, 0, 1, 2}, 0},
        {"shared offset", R"(<triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/>
            <input semantic="NORMAL" source="#n" offset="0"/><p>0 1 2</p></triangles>)", "2", 1,
         {0, 1, 2}, 0},
        {"lines with indentation", "<triangles count=\"2\">" + v + "<p>\n    0 1 2\n    0 2 3\n  </p></triangles>", "2",
         2, {0, 1, 2}, 0},
        {"polylist of 4", "<polylist>" + v + "<vcount>4</vcount><p>0 1 2 3</p></polylist>", "2", 2,
         {0, 1, 2}, 0},
        {"polylist of 5 and 2", "<polylist>" + v + "<vcount>5 2</vcount><p>0 1 2 3 4 0 1</p></polylist>", "2", 3,
         {0, 1, 2}, 0},
        {"polygons 3 4 5", "<polygons>" + v + "<p>0 1 2</p><p>0 1 2 3</p><p>0 1 2 3 4</p></polygons>", "2", 6,
         {0, 1, 2}, 0},
        {"vcount past p", "<polylist>" + v + "<vcount>3 4</vcount><p>0 1 2 3 4 5</p></polylist>" +
                              "<triangles count=\"1\">" + v + "<p>0 1 2</p></triangles>", "2", 1,
         {0, 1, 2}, 1},
        {"no inputs", "<polylist><vcount>3</vcount><p>0 1 2</p></polylist><triangles count=\"1\">" + v +
                          "<p>1 2 3</p></triangles>", "2", 1, {1, 2, 3}, 1},
        {"count larger than the list", "<triangles count=\"5\">" + v + "<p>0 1 2</p></triangles>", "2", 1,
         {0, 1, 2}, 1},
        {"texture stride 3", "<triangles count=\"1\">" + vnt + "<p>0 0 0 1 1 1 2 2 2</p></triangles>", "3", 1,
         {0, 1, 2, 0, 1, 2, 0, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.geometries = Mesh("g", c.elements, c.texStride);
        document.nodes = GeometryNode("M", "g");
        const auto importer = Import(document.Text());
        orvia::MeshModel* model = ModelOf(*importer, "M");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->indexBase, 0u);
        EXPECT_EQ(model->vertexCount, 6u);
        EXPECT_EQ(model->TriangleCount(), c.triangles);
        const orvia::MeshTriangle& t = model->triangles.front();
        std::vector<uint32_t> read{t.vertex[0], t.vertex[1], t.vertex[2]};
        // Normals and texture coordinates only where the element names them
        // (the model completion gives the others normals of its own).
        if (c.first.size() == 9) {
            read.insert(read.end(), {t.normal[0], t.normal[1], t.normal[2]});
            read.insert(read.end(), {t.texCoord[0], t.texCoord[1], t.texCoord[2]});
        }
        EXPECT_EQ(read, c.first);
        EXPECT_EQ(importer->Warnings().size(), c.warnings);
        if (c.first.size() == 9) {
            EXPECT_EQ(model->texCoordCount, 3u);
            EXPECT_EQ(model->texCoords[2], 1.0f); // the second element's S, never the first one's P
        }
    }
}

TEST_F(ColladaGeometryImport, ASymbolUsedTwiceKeepsAllItsTriangles)
{
    const std::string v = R"(<input semantic="VERTEX" source="#v" offset="0"/>)";
    Document document;
    document.geometries = Mesh("g", "<triangles count=\"1\" material=\"m\">" + v + "<p>0 1 2</p></triangles>" +
                                        "<triangles count=\"1\" material=\"m\">" + v + "<p>0 2 3</p></triangles>");
    document.nodes = GeometryNode("M", "g");
    const auto importer = Import(document.Text());
    orvia::MeshModel* model = ModelOf(*importer, "M");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GroupCount(), 1u);
    EXPECT_EQ(model->groups[0]->triangles, (std::vector<uint32_t>{0, 1}));
}

TEST_F(ColladaGeometryImport, NodeNamesAndOneBoundMaterialsKeys)
{
    Document document;
    document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0", "sym");
    document.materials = R"(<material id="red"><instance_effect url="#fx"/></material>)";
    document.effects = R"(<effect id="fx"><profile_COMMON><technique sid="c"><phong>
        <emission><color>0.1 0.2 0.3 1</color></emission><diffuse><color>1 0.5 0 1</color></diffuse>
        <shininess><float>20</float></shininess><transparency><float>0.5</float></transparency>
        </phong></technique></profile_COMMON></effect>)";
    const std::string one = R"(<instance_material symbol="sym" target="#red"/>)";
    document.nodes = GeometryNode("A", "g") + GeometryNode("B", "g") +
                     R"(<node id="  " name="  "><translate>0 0 0</translate><instance_geometry url="#g">
                        <bind_material><technique_common>)" +
                     one + "</technique_common></bind_material></instance_geometry></node>" +
                     GeometryNode(" Box ", "g", "<translate>0 0 0</translate>", one + one);
    const auto importer = Import(document.Text());
    CNode* model3 = importer->FindNode("Model3");
    ASSERT_NE(model3, nullptr);
    EXPECT_NE(importer->FindNode("Box"), nullptr);
    EXPECT_EQ(KeyAt(model3, attr::Shine), 20.0);
    EXPECT_EQ(KeyAt(model3, attr::Transparency), 0.5);
    // Two bound materials key no colour of their own.
    EXPECT_EQ(KeyAt(importer->FindNode("Box"), attr::Shine), -12345.0);
    orvia::MeshModel* model = ModelOf(*importer, "Model3");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->MaterialCount(), 2u);
    EXPECT_EQ(model->materials[0]->name, "Collada_Default_Material");
    const orvia::MaterialLayer& red = *model->materials[1];
    EXPECT_EQ(red.name, "red");
    // Colours 0..1, the file's own emission. The one bound material's
    // colour key, 32767 (red 255, green 127), is the mesh's surface colour.
    EXPECT_FLOAT_EQ(red.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(red.diffuse[1], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(red.diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(red.emission[2], 0.3f);
    EXPECT_EQ(model->groups[0]->material, 1u);
}

TEST_F(ColladaGeometryImport, MaterialsLeadToTheirImages)
{
    orvia::test::writeFile(folder.file("wood.jpg"), "not really");
    const struct
    {
        const char* what;
        std::string params;
        std::string texture;
        std::string initFrom;
        std::string endsWith; // of the texture file; empty: none
        size_t warnings;
    } cases[] = {
        {"sampler then surface",
         R"(<newparam sid="samp"><sampler2D><source>surf</source></sampler2D></newparam>
            <newparam sid="surf"><surface><init_from>img</init_from></surface></newparam>)",
         "samp", "wood.jpg", "/wood.jpg", 0},
        {"surface then sampler",
         R"(<newparam sid="surf"><surface><init_from> img </init_from></surface></newparam>
            <newparam sid="samp"><sampler2D><source>surf</source></sampler2D></newparam>)",
         "samp", "wood.jpg", "/wood.jpg", 0},
        {"image named directly", "", "img", "wood.jpg", "/wood.jpg", 0},
        {"file address with a space", "", "img", "file:///C:/Maps/Brick%20Wall.png", "Maps/Brick Wall.png", 0},
        {"empty init_from", "", "img", "", "", 1},
        {"network address", "", "img", "http://example.com/x.png", "", 1},
        {"no regular file", "", "img", "/dev/null", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0", "sym");
        document.materials = R"(<material id="mat"><instance_effect url="#fx"/></material>)";
        document.effects = "<effect id=\"fx\"><profile_COMMON>" + c.params +
                           "<technique sid=\"c\"><lambert><diffuse><texture texture=\"" + c.texture +
                           "\" texcoord=\"uv\"/></diffuse></lambert></technique></profile_COMMON></effect>";
        document.images = "<image id=\"img\"><init_from>" + c.initFrom + "</init_from></image>";
        document.nodes = GeometryNode("M", "g", "<translate>0 0 0</translate>",
                                      R"(<instance_material symbol="sym" target="#mat"/>)");
        const auto importer = Import(document.Text());
        orvia::MeshModel* model = ModelOf(*importer, "M");
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->MaterialCount(), 2u);
        const QString file = model->materials[1]->textureFile;
        if (c.endsWith.empty()) {
            EXPECT_TRUE(file.isEmpty()) << file.toStdString();
        } else {
            EXPECT_TRUE(file.endsWith(QString::fromStdString(c.endsWith))) << file.toStdString();
        }
        EXPECT_EQ(importer->Warnings().size(), c.warnings);
    }
}

TEST_F(ColladaGeometryImport, UnsupportedShadersAndShortColours)
{
    Document document;
    document.geometries = TriangleGeometry("g", "0 0 0 0.5 0 0 0 0.5 0", "a");
    document.materials = R"(<material id="m1"><instance_effect url="#fx1"/></material>
        <material id="m2"><instance_effect url="#fx2"/></material>)";
    document.effects = R"(<effect id="fx1"><profile_COMMON><technique sid="c"><blinn>
            <diffuse><color>0.5 0.5 0.5</color></diffuse></blinn></technique></profile_COMMON></effect>
        <effect id="fx2"><profile_GLSL/></effect>)";
    document.nodes = GeometryNode("M", "g", "<translate>0 0 0</translate>",
                                  R"(<instance_material symbol="a" target="#m1"/>
                                     <instance_material symbol="b" target="#m2"/>
                                     <instance_material symbol="c" target="#m1"/>)");
    const auto importer = Import(document.Text());
    EXPECT_EQ(PromptsContaining(
                  "Material shader type not supported. Supported types are Phong/Lambert/Blinn/Constant"),
              1u);
    orvia::MeshModel* model = ModelOf(*importer, "M");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->MaterialCount(), 2u);
    // A colour of three numbers is skipped: the material keeps white.
    EXPECT_FLOAT_EQ(model->materials[1]->diffuse[0], 1.0f);
    EXPECT_EQ(importer->Warnings().size(), 1u);
}

TEST_F(ColladaGeometryImport, CamerasAndLightsTakeTheScenesCameraAndSlots)
{
    const struct
    {
        const char* what;
        std::string perspective;
        float aspect;
        double focus;
    } optics[] = {
        {"yfov and aspect", "<yfov>40</yfov><aspect_ratio>1.5</aspect_ratio>", 1.5f, 40.0},
        {"xfov and yfov", "<xfov>60</xfov><yfov>45</yfov>", 60.0f / 45.0f, 45.0},
        {"xfov and aspect", "<xfov>60</xfov><aspect_ratio>2</aspect_ratio>", 2.0f, 30.0},
        {"xfov only", "<xfov>50</xfov>", 45.0f / 33.0f, 33.0},
    };
    for (const auto& o : optics) {
        SCOPED_TRACE(o.what);
        CNode* reference = scene->GetReferenceNode();
        const int32_t nodes = scene->NodeCount();
        Document document;
        document.cameras = "<camera id=\"cam\"><optics><technique_common><perspective>" + o.perspective +
                           "</perspective></technique_common></optics></camera>";
        document.nodes = R"(<node name="View"><translate>1 2 3</translate><rotate>1 0 0 30</rotate>
            <rotate>0 1 0 15</rotate><instance_camera url="#cam"/></node>)";
        const auto importer = Import(document.Text());
        // The scene's camera node is reused and takes the camera's name.
        EXPECT_EQ(importer->FindNode("View"), reference);
        EXPECT_EQ(scene->NodeCount(), nodes);
        EXPECT_EQ(reference->GetNodeName(), QStringLiteral("View"));
        auto* camera = dynamic_cast<CColladaPerspectiveCameraPrimitive*>(scene->GetCamera());
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(reference->GetPrimitive(), camera);
        EXPECT_FLOAT_EQ(camera->GetStoredAspect(), o.aspect);
        EXPECT_EQ(KeyAt(reference, attr::Focus), o.focus);
        // The view's turn is the inverse of the node's: last rotation first, angles negated.
        EXPECT_EQ(camera->Rotations().Entries(), (std::vector<std::vector<float>>{{0, 1, 0, -15}, {1, 0, 0, -30}}));
        EXPECT_EQ(canvas->replacedCameras.back(), reference);
    }

    Document document;
    document.lights = R"(<light id="p"><technique_common><point><color>1 1 1</color></point></technique_common></light>
        <light id="s"><technique_common><point/><spot><color>1 0.5 0</color><falloff_angle>30</falloff_angle>
        </spot></technique_common></light>
        <light id="d"><technique_common><directional/></technique_common></light>
        <light id="a"><technique_common><ambient><color>0.2 0.2 0.2 1</color></ambient></technique_common></light>)";
    document.nodes = R"(<node name="Spot"><translate>0 0 0</translate><instance_light url="#s"/></node>
        <node name="Sun"><translate>0 0 0</translate><instance_light url="#d"/></node>
        <node name="Sky"><translate>0 0 0</translate><instance_light url="#a"/></node>)";
    for (int i = 2; i <= 7; ++i)
        document.nodes += "<node name=\"P" + std::to_string(i) +
                          "\"><translate>0 0 0</translate><instance_light url=\"#p\"/></node>";
    const auto importer = Import(document.Text());
    CNode* spot = importer->FindNode("Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot, scene->GetLightNode(1));
    EXPECT_EQ(spot->GetPrimitive()->GetTypeId(), orvia::ptype::ColladaSpotLight);
    EXPECT_EQ(KeyAt(spot, attr::RGBADiffuse), 32767.0);
    EXPECT_EQ(KeyAt(spot, attr::Focus), 30.0);
    EXPECT_EQ(dynamic_cast<CLightPrimitive*>(spot->GetPrimitive())->GetColor(0), 0x007FFFu);
    EXPECT_EQ(PromptsContaining("Orvia does not support directional lights! Light creation cancelled."), 1u);
    // The ambient light names the global light, which stays the scene's.
    EXPECT_EQ(importer->FindNode("Sky"), scene->GetLightNode(0));
    EXPECT_EQ(scene->GetLightNode(0)->GetPrimitive(), scene->GetGlobalLight());
    // Slots 2 to 6 get the next point lights; the seventh light makes nothing.
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(importer->FindNode("P" + std::to_string(i)), scene->GetLightNode(static_cast<uint32_t>(i))) << i;
    EXPECT_EQ(importer->FindNode("P7"), nullptr);
    EXPECT_EQ(canvas->recorded.size(), 5u);
    // A colour of four numbers leaves a light white; the warning tells of it.
    EXPECT_EQ(importer->Warnings().size(), 1u);
    EXPECT_EQ(KeyAt(importer->FindNode("Sky"), attr::RGBADiffuse), static_cast<double>(0xFFFFFF));
}

TEST_F(ColladaGeometryImport, ACameraWithATargetAimsAtTheTargetsNode)
{
    Document document;
    document.cameras = R"(<camera id="cam"><optics><technique_common><perspective><yfov>30</yfov></perspective>
        </technique_common></optics></camera>)";
    // Two leaves of the name in one subtree: the later one places the target.
    document.nodes = R"(<node name="Rig"><node name="Aim"><translate>1 2 3</translate></node>
            <node name="Aim"><translate>4 5 6</translate></node></node>
        <node name="Eye"><translate>0 0 5</translate><rotate>1 0 0 30</rotate><instance_camera url="#cam"/>
            <extra><technique profile="other"/><technique profile="x"><target>#Aim</target></technique></extra></node>)";
    const auto importer = Import(document.Text());
    CNode* eye = importer->FindNode("Eye");
    CNode* aim = importer->FindNode("Aim");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(importer->CreatedNodes().size(), 2u);
    auto* camera = dynamic_cast<CColladaPerspectiveCameraPrimitive*>(eye->GetPrimitive());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTarget(), aim->GetPrimitive());
    EXPECT_EQ(camera->GetTargetMode(), 1);
    EXPECT_TRUE(camera->Rotations().IsEmpty()) << "the target aims it";
    EXPECT_EQ(KeyAt(aim, attr::XPosition), 4.0);
    EXPECT_EQ(KeyAt(aim, attr::ZPosition), 6.0);
    EXPECT_EQ(KeyAt(eye, attr::ZPosition), 5.0);
    EXPECT_EQ(KeyAt(eye, attr::Focus), 30.0);
}

TEST_F(ColladaGeometryImport, TheStoredTailRoundTripsThroughTheFactory)
{
    Document document;
    document.geometries = TriangleGeometry("g");
    document.nodes = GeometryNode("M", "g", R"(<translate>0 0 0</translate><rotate>1 0 0 30</rotate>
        <rotate>0 1 0 45</rotate><rotate>0.5 0.5 0 90</rotate>)");
    const auto importer = Import(document.Text());
    auto* primitive = dynamic_cast<C3DColladaPrimitive*>(importer->FindNode("M")->GetPrimitive());
    ASSERT_NE(primitive, nullptr);
    const orvia::test::stream::Bytes bytes =
        orvia::test::stream::Store([primitive](CArchive& ar) { primitive->Serialize(ar); });
    // The tail: marker 1, count 3, three lists of four floats.
    const size_t tail = 4 + 4 + 3 * (4 + 16);
    ASSERT_GT(bytes.size(), tail);
    const auto word = [&](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const size_t start = bytes.size() - tail;
    EXPECT_EQ(word(start), 1);
    EXPECT_EQ(word(start + 4), 3);
    EXPECT_EQ(word(start + 8), 4);
    std::unique_ptr<CPrimitive> loaded(CSceneGraph::CreatePrimitive(orvia::ptype::ColladaObject));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(orvia::test::stream::Load(bytes, [&loaded](CArchive& ar) { loaded->Serialize(ar); }), -1);
    auto* collada = dynamic_cast<C3DColladaPrimitive*>(loaded.get());
    ASSERT_NE(collada, nullptr);
    EXPECT_EQ(collada->Rotations().Entries(), primitive->Rotations().Entries());
    ASSERT_NE(collada->GetModel(), nullptr);
    EXPECT_EQ(collada->GetModel()->TriangleCount(), 1u);

    // Without model data nothing follows the mesh's form.
    C3DColladaPrimitive empty;
    CWavefrontPrimitive plain;
    EXPECT_EQ(orvia::test::stream::Store([&empty](CArchive& ar) { empty.Serialize(ar); }).size(),
              orvia::test::stream::Store([&plain](CArchive& ar) { plain.Serialize(ar); }).size());
}

} // namespace
