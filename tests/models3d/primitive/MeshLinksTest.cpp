// A mesh's links through the element interface the rest of the program
// uses (CPrimitive's element slots, and the scene's list of update
// targets): each texture layer is an element with its link kinds and link
// texts, an "all" link stands for its position in every material, a value
// read for a layer retextures it, and the model path's database record goes
// in and out as the link proxies exchange it.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/primitive/TemplateData.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia::test::mesh;

class MeshLinks : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
        ASSERT_TRUE(loaded);
        m_cube = loaded.get();
        m_primitive = m_cube;
        m_node = orvia::test::camlight::AddNode(m_scene, loaded.release(), QStringLiteral("Cube"));
        ASSERT_NE(m_node, nullptr);
        orvia::MeshModel& model = *m_cube->GetModel();
        m_red = model.materials[static_cast<size_t>(model.FindMaterial("red"))].get();
        m_blue = model.materials[static_cast<size_t>(model.FindMaterial("blue"))].get();
    }
    std::vector<void*> Elements(int32_t kind)
    {
        std::vector<void*> found;
        for (void* e = m_primitive->GetNextElement(nullptr, kind); e; e = m_primitive->GetNextElement(e, kind))
            found.push_back(e);
        return found;
    }

    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C3DObjectPrimitive* m_cube = nullptr;
    CPrimitive* m_primitive = nullptr;
    orvia::MaterialLayer* m_red = nullptr;
    orvia::MaterialLayer* m_blue = nullptr;
};

TEST_F(MeshLinks, LayersAreElementsWithTheirLinkKinds)
{
    EXPECT_EQ(Elements(0).size(), 2u) << "every layer of both materials";
    EXPECT_TRUE(Elements(1).empty());

    ASSERT_TRUE(m_primitive->SetElementFlag(m_red, 1));
    EXPECT_TRUE(m_primitive->TestElementFlag(m_red, 1));
    EXPECT_TRUE(m_primitive->TestElementFlag(m_red, 2)) << "an external link is a remote one too";
    EXPECT_FALSE(m_primitive->TestElementFlag(m_blue, 1));
    EXPECT_EQ(m_primitive->GetExternalUpdate(), 1) << "the primitive is marked as linked";
    EXPECT_EQ(Elements(1), (std::vector<void*>{m_red}));

    ASSERT_TRUE(m_primitive->ClearElementFlag(m_red, 2));
    EXPECT_FALSE(m_primitive->TestElementFlag(m_red, 2));
    EXPECT_FALSE(m_primitive->TestElementFlag(m_red, 1)) << "the external link goes with the remote one";
    EXPECT_EQ(m_primitive->GetExternalUpdate(), 0) << "no layer is linked any more";

    ASSERT_TRUE(m_primitive->SetElementFlag(m_blue, 3));
    EXPECT_EQ(m_blue->link.options, 1u);
    EXPECT_TRUE(m_primitive->TestElementFlag(m_blue, 3));
    ASSERT_TRUE(m_primitive->ClearElementFlag(m_blue, 3));
    EXPECT_EQ(m_blue->link.options, 0u);

    int outsider = 0;
    EXPECT_FALSE(m_primitive->TestElementFlag(&outsider, 1)) << "not one of the mesh's layers";
    EXPECT_EQ(m_primitive->GetNextElement(&outsider, 0), nullptr) << "an unknown element ends the walk";
    EXPECT_FALSE(m_primitive->SetElementFlag(m_red, 9));
}

TEST_F(MeshLinks, EachKindHasItsLinkText)
{
    m_red->textureFile = QStringLiteral("logo.png");
    std::strcpy(m_red->link.dataSource, "Scores");
    std::strcpy(m_red->link.table, "Teams");
    std::strcpy(m_red->link.column, "Logo");
    m_red->link.row = 3;
    m_red->link.options = 1;
    const int32_t surface = m_cube->GetModel()->FindGroupIndex("lit");
    const struct
    {
        int32_t kind;
        QString text;
    } cases[] = {
        {1, QStringLiteral("Cube:red:0")},
        {2, QStringLiteral("logo.png")},
        {3, QStringLiteral("Scores:Teams:Logo:3:1")},
        {4, QStringLiteral("Cube:red:0")},
        {5, QStringLiteral("lit : red")},
        {7, QStringLiteral("Cube-{%1,0}").arg(surface)},
        {8, m_red->identity},
        {12, QStringLiteral("lit : red")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, c.kind), c.text) << "kind " << c.kind;
    QString name;
    ASSERT_TRUE(m_primitive->GetElementName(m_red, 0, &name));
    EXPECT_EQ(name, QStringLiteral("lit : red"));
    EXPECT_EQ(m_primitive->FindElementByName(QStringLiteral("SHADE : BLUE")), m_blue);
    EXPECT_EQ(m_primitive->GetElementTextW(m_red), QStringLiteral("logo.png"));
}

// Link texts are joined, not formatted: a '%' in a node or database name
// is kept as it stands.
TEST_F(MeshLinks, APercentSignInANameStaysInItsLinkText)
{
    m_node->SetName(QStringLiteral("Logo%1%3"));
    std::strcpy(m_red->link.dataSource, "Sales%2");
    std::strcpy(m_red->link.table, "Prices%4");
    std::strcpy(m_red->link.column, "Total%1");
    m_red->link.row = 7;
    m_red->link.options = 1;
    EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, 1), QStringLiteral("Logo%1%3:red:0"));
    EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, 3), QStringLiteral("Sales%2:Prices%4:Total%1:7:1"));
    EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, 4), QStringLiteral("Logo%1%3:red:0"));
    m_red->linkFlags |= 0x800;
    EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, 4), QStringLiteral("Logo%1%3:All:0"));
    const int32_t surface = m_cube->GetModel()->FindGroupIndex("lit");
    EXPECT_EQ(m_cube->GetLayerLinkText(*m_red, 7), QStringLiteral("Logo%1%3-{") + QString::number(surface) + QStringLiteral(",0}"));
}

// An "all" link made on every surface stands for its position: listed once,
// named "node:All:position", and a value read for it goes to that position
// of every material.
TEST_F(MeshLinks, AnAllLinkStandsForItsPositionInEveryMaterial)
{
    ASSERT_TRUE(m_cube->EnableSurfaceLink(0, 0, 4));
    const std::vector<void*> first = Elements(4);
    ASSERT_EQ(first.size(), 1u);
    orvia::MaterialLayer* other = first[0] == m_red ? m_blue : m_red;
    ASSERT_TRUE(m_primitive->SetElementFlag(other, 4));
    const std::vector<void*> listed = Elements(4);
    ASSERT_EQ(listed, first) << "the position is listed once, through the all link";
    QString name;
    ASSERT_TRUE(m_primitive->GetElementName(listed[0], 4, &name));
    EXPECT_EQ(name, QStringLiteral("Cube:All:0"));

    const QString logo = m_folder.Path(QStringLiteral("logo.png"));
    m_primitive->UpdateElementW(listed[0], logo);
    EXPECT_EQ(m_red->textureFile, logo);
    EXPECT_EQ(m_blue->textureFile, logo);

    ASSERT_TRUE(m_primitive->ClearElementFlag(listed[0], 4));
    EXPECT_EQ(Elements(4), (std::vector<void*>{other})) << "the other layer's own link shows again";
}

// The texture iteration the template update reads: kind 4 gives the layers
// listed for updates, each with its surface (from 1) and link name; the
// object itself (its model path) is no texture and ends the walk. A file
// given to a listed texture goes into its layer.
TEST_F(MeshLinks, TheTemplateUpdatesTexturesAreTheListedLayers)
{
    int32_t surface = -1;
    QString name;
    EXPECT_EQ(m_primitive->GetNextTexture(nullptr, &surface, 4, &name), nullptr) << "nothing listed yet";
    ASSERT_TRUE(m_primitive->SetElementFlag(m_blue, 4));
    void* texture = m_primitive->GetNextTexture(nullptr, &surface, 4, &name);
    ASSERT_EQ(texture, m_blue);
    EXPECT_EQ(surface, m_cube->GetModel()->FindGroupIndex("shade") + 1);
    EXPECT_EQ(name, QStringLiteral("Cube:blue:0"));
    EXPECT_EQ(m_primitive->GetNextTexture(texture, &surface, 4, &name), nullptr) << "one listed layer";
    EXPECT_EQ(m_primitive->GetNextTexture(m_primitive, &surface, 4, &name), nullptr) << "after the object itself";
    EXPECT_NE(m_primitive->GetNextTexture(nullptr, &surface, 0, &name), nullptr) << "kind 0: every layer";

    const QString crest = m_folder.Path(QStringLiteral("crest.png"));
    m_primitive->SetTextureImage(texture, surface, crest);
    EXPECT_EQ(m_primitive->GetElementTextW(texture), crest);
    EXPECT_TRUE(m_red->textureFile.isEmpty()) << "the other layer keeps its texture";
    int outsider = 0;
    EXPECT_FALSE(m_primitive->SetTextureImage(&outsider, surface, crest));
    EXPECT_FALSE(m_primitive->SetTextureImage(m_primitive, surface, crest)) << "the model path is no texture";
}

// The scene's update targets: the mesh itself while it is listed, then each
// listed layer with its name and its texture file as the text.
TEST_F(MeshLinks, TheScenesUpdateTargetsListTheLinkedLayers)
{
    m_blue->textureFile = QStringLiteral("crest.png");
    ASSERT_TRUE(m_primitive->SetElementFlag(m_blue, 4));
    std::vector<CSceneGraph::UpdateTarget> targets;
    const auto add = [&targets](const CSceneGraph::UpdateTarget& target) { targets.push_back(target); };
    ASSERT_EQ(m_scene.CollectUpdateEntries({m_primitive->GetTypeId()}, add), 0);
    ASSERT_EQ(targets.size(), 1u) << "the mesh does not name itself";
    EXPECT_EQ(targets[0].element, m_blue);
    EXPECT_EQ(targets[0].name, QStringLiteral("Cube:blue:0"));
    EXPECT_EQ(targets[0].text, QStringLiteral("crest.png"));

    ASSERT_TRUE(m_primitive->SetElementFlag(m_primitive, 4));
    targets.clear();
    ASSERT_EQ(m_scene.CollectUpdateEntries({m_primitive->GetTypeId()}, add), 0);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].element, nullptr);
    EXPECT_EQ(targets[0].name, QStringLiteral("Cube"));
    EXPECT_EQ(targets[0].text, m_cube->GetModelPath()) << "the model path is the mesh's linked value";
}

TEST_F(MeshLinks, TheModelPathsRecordGoesInAndOut)
{
    ::DBLinkInfo record;
    EXPECT_FALSE(m_primitive->GetDataLink(&record)) << "no link in use yet";
    ::DBLinkInfo::CopyText(record.szDataSource, "Scores");
    ::DBLinkInfo::CopyText(record.szTable, "Models");
    ::DBLinkInfo::CopyText(record.szField, "Path");
    record.nRecord = 4;
    record.nOption = 1;
    ASSERT_TRUE(m_primitive->SetDataLink(0, &record));
    EXPECT_FALSE(m_primitive->SetDataLink(1, &record)) << "one record, the model path's";
    ::DBLinkInfo read;
    ASSERT_TRUE(m_primitive->GetDataLink(&read));
    EXPECT_EQ(::DBLinkInfo::TextOf(read.szTable), "Models");
    EXPECT_EQ(read.nRecord, 4);
    EXPECT_TRUE(m_primitive->TestElementFlag(m_primitive, 3));

    CPicturePrimitive card(true);
    CPrimitive& picture = card;
    EXPECT_FALSE(picture.SetDataLink(0, &record)) << "a card takes no database link";
    EXPECT_FALSE(picture.GetDataLink(&read));
    EXPECT_FALSE(picture.SetElementFlag(&picture, 1));
}

// Values read for links while the scene plays: the same file in other
// letters leaves the layer as it is; a model path link never swaps the model
// of a scene that no output shows (the model on air stays).
TEST_F(MeshLinks, LinkValuesWhileTheScenePlays)
{
    const QString logo = m_folder.Path(QStringLiteral("logo.png"));
    m_red->textureFile = logo;
    m_scene.SetPlayStateWord(0x4);
    EXPECT_TRUE(m_primitive->UpdateElementW(m_red, logo.toUpper()));
    EXPECT_EQ(m_red->textureFile, logo) << "a change of letter case only changes nothing";
    m_scene.SetPlayStateWord(0);

    const orvia::MeshModel* model = m_cube->GetModel();
    EXPECT_FALSE(m_primitive->UpdateElementW(m_primitive, m_folder.Path(QStringLiteral("other.obj"))));
    EXPECT_EQ(m_cube->GetModel(), model);
    EXPECT_FALSE(m_primitive->UpdateElementW(&m_scene, logo)) << "not one of the mesh's elements";
}

// The model's linked layers are its template fields: a template data
// message carries the file of each layer linked for remote updates, and
// the field list names each by its external link text. A model without a
// linked layer is one field of its own.
TEST_F(MeshLinks, LinkedLayersAreTheModelsTemplateFields)
{
    orvia::ITemplateSubFieldsRole& fields = *m_cube;
    constexpr int32_t kRemote = orvia::ITemplateSubFieldsRole::kRemoteFields;
    constexpr int32_t kExternal = orvia::ITemplateSubFieldsRole::kExternalFields;
    QString name;
    EXPECT_EQ(fields.NextTemplateSubField(kRemote, 0, &name), 0) << "no layer is linked yet";

    const QString logo = m_folder.Write(QStringLiteral("logo.png"), "png");
    m_blue->textureFile = logo;
    ASSERT_TRUE(m_primitive->SetElementFlag(m_blue, 2));
    const int32_t blue = fields.NextTemplateSubField(kRemote, 0, &name);
    ASSERT_GT(blue, 0);
    EXPECT_EQ(name, QStringLiteral("Cube:blue:0"));
    EXPECT_EQ(fields.NextTemplateSubField(kRemote, blue, &name), 0) << "the red layer is not linked";
    EXPECT_EQ(fields.NextTemplateSubField(kExternal, 0, &name), 0) << "a remote link is not an external one";
    EXPECT_TRUE(fields.GetSubFieldFlag(blue, orvia::ITemplateSubFieldsRole::kRemoteFlag));
    EXPECT_FALSE(fields.GetSubFieldFlag(blue, orvia::ITemplateSubFieldsRole::kExternalFlag));
    EXPECT_EQ(fields.GetSubFieldFileName(blue), logo);
    EXPECT_TRUE(fields.GetSubFieldFileName(blue + 1).isEmpty()) << "no such layer";
    EXPECT_FALSE(fields.GetSubFieldFlag(0, orvia::ITemplateSubFieldsRole::kRemoteFlag));

    // An external link is a remote one too: both layers are fields now, in
    // the materials' order.
    ASSERT_TRUE(m_primitive->SetElementFlag(m_red, 1));
    const int32_t first = fields.NextTemplateSubField(kRemote, 0, &name);
    const int32_t second = fields.NextTemplateSubField(kRemote, first, &name);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(fields.NextTemplateSubField(kExternal, 0, &name), m_cube->GetModel()->FindMaterial("red") + 1);

    // The message's values: one per linked layer, each a file (a file that
    // is not there is no value).
    ASSERT_TRUE(m_primitive->ClearElementFlag(m_red, 2));
    CTemplateDataList list;
    QStringList values;
    QStringList names;
    QStringList kinds;
    std::vector<CPrimitive*> sources;
    ASSERT_TRUE(list.CollectUpdateValues(m_scene, values, names, kinds, CTemplateDataList::kFlat, &sources));
    EXPECT_EQ(values, QStringList{logo});
    EXPECT_EQ(names, QStringList{QStringLiteral("Cube:blue:0")});
    EXPECT_EQ(sources, std::vector<CPrimitive*>{m_primitive});
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetSubField(), blue);
    EXPECT_TRUE(list.GetAt(0)->TakesRemoteUpdates());
}

} // namespace
