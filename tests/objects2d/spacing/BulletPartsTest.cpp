// Bullet entries with every part: the text template and plug-in objects
// made through the canvas view's part maker (a fake here), the parts tied
// to their entry's text, later texts taking the first one's style, and new
// sources applied to every entry (made, replaced, removed, or left alone
// when only the letter case differs).

#include "objects2d/ImagePrimitiveSupport.h"
#include "objects2d/clocks/RecordBytes.h"
#include "support/TempDir.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/BulletEntries.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureFlags.h"
#include "render/TextureDroplet.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using orvia::CBulletEntries;

// Makes plain nodes for texts and plug-in objects and notes what it was asked.
class FakePartMaker : public orvia::IBulletPartMaker
{
public:
    CNode* MakeTextTemplate(CSceneGraph& scene, const QString& name, CNode* styleFrom, double fitX,
                            double fitY) override
    {
        texts.push_back(name.toStdString() + " style " + (styleFrom ? styleFrom->GetName() : std::string("-"))
                        + " fit " + std::to_string(fitX).substr(0, 3) + "," + std::to_string(fitY).substr(0, 3));
        return new CNode(new CPrimitive(false), &scene, true);
    }
    CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) override
    {
        if (objectName == QStringLiteral("Unknown"))
            return nullptr;
        auto* node = new CNode(new CPrimitive(false), &scene, true);
        pluginNames[node] = objectName;
        return node;
    }
    QString GetPluginObjectName(const CNode& node) override
    {
        const auto found = pluginNames.find(&node);
        return found == pluginNames.end() ? QString() : found->second;
    }

    bool CopyTextStyle(const CNode& from, CNode& to) override
    {
        copies.push_back(from.GetName() + " to " + to.GetName());
        return true;
    }
    void ResetTextFit(CNode& text) override { resets.push_back(text.GetName()); }

    std::vector<std::string> texts;
    std::vector<std::string> copies;
    std::vector<std::string> resets;
    std::map<const CNode*, QString> pluginNames;

private:
    orvia::ScopedService<orvia::IBulletPartMaker> m_service{this};
};

class BulletParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_point = m_dir.file("point.png");
        m_tag = m_dir.file("tag.png");
        ASSERT_EQ(std::system(("convert -size 8x8 xc:orange '" + m_point + "' 2>/dev/null").c_str()), 0);
        ASSERT_EQ(std::system(("convert -size 6x6 xc:navy '" + m_tag + "' 2>/dev/null").c_str()), 0);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_group = new CAutoSpacingPrimitive();
        m_node = new CNode(m_group, &m_scene, true);
        m_node->SetName(QStringLiteral("Agenda"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
    std::vector<std::string> ChildNames(const CNode* node) const
    {
        std::vector<std::string> names;
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
            names.push_back(child->GetName());
        return names;
    }

    orvia::test::TempDir m_dir;
    orvia::test::TestImageHost m_host;
    orvia::test::FakeSceneOutput m_output;
    FakePartMaker m_maker;
    CSceneGraph m_scene{false};
    CAutoSpacingPrimitive* m_group = nullptr;
    CNode* m_node = nullptr;
    std::string m_point;
    std::string m_tag;
};

TEST_F(BulletParts, AnEntryGetsItsPartsInOrderTiedToItsText)
{
    m_group->SetBulletSource(0, QString::fromStdString(m_point), CBulletEntries::kKindImage);
    m_group->SetBulletSource(1, QStringLiteral("Glow Bar"), CBulletEntries::kKindPlugin);
    m_group->SetBulletSource(2, QString::fromStdString(m_tag), CBulletEntries::kKindImage);
    CBulletEntries bullets(*m_group);
    CNode* entry = bullets.AddEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ChildNames(entry),
              (std::vector<std::string>{"Bullet Point 01", "Bullet Bar 01", "Bullet Text 01", "Bullet Tag 01"}));
    CNode* text = bullets.FindElement(CBulletEntries::kRoleText, entry);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bullets.RoleOf(*text), CBulletEntries::kRoleText);
    EXPECT_EQ(bullets.RoleOf(*entry), CBulletEntries::kRoleEntry);
    struct Tie
    {
        int32_t role;
        std::array<int32_t, 3> anchor;
        std::array<int32_t, 3> connect;
        bool scaled;
    };
    const Tie ties[] = {
        {CBulletEntries::kRolePoint, {0, 0, -1}, {2, 0, -1}, false},
        {CBulletEntries::kRoleBar, {0, 0, -1}, {0, 0, -1}, true},
        {CBulletEntries::kRoleTag, {2, 0, -1}, {0, 0, -1}, false},
    };
    for (const Tie& tie : ties) {
        SCOPED_TRACE(tie.role);
        CNode* part = bullets.FindElement(tie.role, entry);
        ASSERT_NE(part, nullptr);
        const CAutoFollowSettings* settings = part->GetAutoFollowSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->referenceName.toStdString(), text->GetDescription(false));
        EXPECT_EQ(settings->anchor, tie.anchor);
        EXPECT_EQ(settings->connect, tie.connect);
        EXPECT_EQ(settings->scale[0], tie.scaled);
    }
    // A second entry's text takes the first one's style.
    CNode* second = bullets.AddEntry();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_maker.texts, (std::vector<std::string>{"Bullet Text 01 style - fit 1.0,1.0",
                                                       "Bullet Text 02 style Bullet Text 01 fit 1.0,1.0"}));
    EXPECT_EQ(bullets.CollectNodesOfRole(CBulletEntries::kRoleBar).size(), 2u);
    EXPECT_EQ(bullets.CollectNodesOfRole(CBulletEntries::kRoleEntry), (std::vector<CNode*>{entry, second}));
}

TEST_F(BulletParts, NewSourcesReachEveryEntry)
{
    CBulletEntries bullets(*m_group);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    EXPECT_TRUE(bullets.CollectNodesOfRole(CBulletEntries::kRoleBar).empty());

    // Plug-in bars are made for every entry ...
    EXPECT_TRUE(bullets.SetBulletSource(CBulletEntries::kRoleBar, QStringLiteral("Glow Bar"),
                                        CBulletEntries::kKindPlugin));
    std::vector<CNode*> bars = bullets.CollectNodesOfRole(CBulletEntries::kRoleBar);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(m_group->GetBulletKind(1), CBulletEntries::kKindPlugin);
    // ... the same name in other letters changes nothing ...
    EXPECT_FALSE(bullets.SetBulletSource(CBulletEntries::kRoleBar, QStringLiteral("GLOW BAR"),
                                         CBulletEntries::kKindPlugin));
    EXPECT_EQ(bullets.CollectNodesOfRole(CBulletEntries::kRoleBar), bars);
    EXPECT_EQ(m_group->GetBulletSource(1), QStringLiteral("Glow Bar"));
    // ... a picture replaces them with image parts ...
    EXPECT_TRUE(bullets.SetBulletSource(CBulletEntries::kRoleBar, QString::fromStdString(m_point),
                                        CBulletEntries::kKindImage));
    bars = bullets.CollectNodesOfRole(CBulletEntries::kRoleBar);
    ASSERT_EQ(bars.size(), 2u);
    for (CNode* bar : bars) {
        EXPECT_NE(dynamic_cast<C2DObjectPrimitive*>(bar->GetPrimitive()), nullptr);
        EXPECT_EQ(bar->GetName(), bar->GetParent()->GetName() == "Bullet Item 01" ? "Bullet Bar 01" : "Bullet Bar 02");
    }
    // ... another picture loads into the same parts ...
    EXPECT_TRUE(bullets.SetBulletSource(CBulletEntries::kRoleBar, QString::fromStdString(m_tag),
                                        CBulletEntries::kKindImage));
    EXPECT_EQ(bullets.CollectNodesOfRole(CBulletEntries::kRoleBar), bars);
    EXPECT_EQ(dynamic_cast<C2DObjectPrimitive*>(bars[0]->GetPrimitive())->GetPath(), QString::fromStdString(m_tag));
    // ... and clearing the source removes them and stores kind 0.
    EXPECT_TRUE(bullets.SetBulletSource(CBulletEntries::kRoleBar, QString(), CBulletEntries::kKindImage));
    EXPECT_TRUE(bullets.CollectNodesOfRole(CBulletEntries::kRoleBar).empty());
    EXPECT_EQ(m_group->GetBulletKind(1), CBulletEntries::kKindNone);
}

// Turning text-size matching off lets every bullet text show its text at
// full size; copying one text's style reaches every other one.
TEST_F(BulletParts, TextSizeMatchingAndStyleCopiesReachEveryBulletText)
{
    CBulletEntries bullets(*m_group);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    m_group->SetMatchMinTextSize(true);
    EXPECT_TRUE(m_maker.resets.empty());
    m_group->SetMatchMinTextSize(false);
    EXPECT_FALSE(m_group->GetMatchMinTextSize());
    EXPECT_EQ(m_maker.resets, (std::vector<std::string>{"Bullet Text 01", "Bullet Text 02", "Bullet Text 03"}));
    EXPECT_EQ(m_group->GetGroupFlags() & CAutoSpacingPrimitive::kMatchMinTextSize, 0u);

    const std::vector<CNode*> texts = bullets.CollectNodesOfRole(CBulletEntries::kRoleText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FALSE(bullets.CopyTextStyleToAll(*texts[1]));
    EXPECT_EQ(m_maker.copies,
              (std::vector<std::string>{"Bullet Text 02 to Bullet Text 01", "Bullet Text 02 to Bullet Text 03"}));
}

// New follow settings for one role reach its parts that follow already;
// each keeps its own reference, and the group is laid out again.
TEST_F(BulletParts, FollowSettingsForARoleKeepEachPartsReference)
{
    m_group->SetBulletSource(0, QString::fromStdString(m_point), CBulletEntries::kKindImage);
    CBulletEntries bullets(*m_group);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    ASSERT_NE(bullets.AddEntry(), nullptr);
    const std::vector<CNode*> points = bullets.CollectNodesOfRole(CBulletEntries::kRolePoint);
    ASSERT_EQ(points.size(), 2u);
    std::vector<QString> references;
    for (CNode* point : points)
        references.push_back(point->GetAutoFollowSettings()->referenceName);

    CAutoFollowSettings settings;
    settings.referenceName = QStringLiteral("ignored");
    settings.anchor = {1, 1, -1};
    settings.connect = {1, 1, -1};
    settings.offset = {-8.0, 0.0, 0.0};
    EXPECT_TRUE(bullets.ApplyFollowSettingsToRole(CBulletEntries::kRolePoint, settings));
    for (size_t i = 0; i < points.size(); ++i) {
        const CAutoFollowSettings* now = points[i]->GetAutoFollowSettings();
        EXPECT_EQ(now->referenceName, references[i]);
        EXPECT_EQ(now->anchor, settings.anchor);
        EXPECT_EQ(now->offset[0], -8.0);
    }
    EXPECT_FALSE(bullets.ApplyFollowSettingsToRole(CBulletEntries::kRolePoint, settings)) << "nothing changes";
    EXPECT_FALSE(bullets.ApplyFollowSettingsToRole(CBulletEntries::kRoleTag, settings)) << "no tags";
}

// A picture source stays in the texture pool while the group has it: taken
// when it is set or read with the group's record, given back when the
// source changes or the group goes. Plug-in names hold no picture.
TEST_F(BulletParts, PictureSourcesStayInThePoolWhileTheGroupHasThem)
{
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const QString point = QString::fromStdString(m_point);
    const QString tag = QString::fromStdString(m_tag);
    const auto held = [&](const QString& name) {
        return pool.FindTexture(name, orvia::kTexExactSize) != nullptr;
    };
    CBulletEntries bullets(*m_group);
    EXPECT_FALSE(bullets.SetBulletSource(CBulletEntries::kRoleTag, point, CBulletEntries::kKindImage))
        << "no entry to touch";
    EXPECT_EQ(m_group->GetHeldTextures(), (std::vector<QString>{point}));
    EXPECT_TRUE(held(point));
    QStringList names;
    m_group->GetFileNamesW(names);
    EXPECT_EQ(names, QStringList{point + QStringLiteral("<BGRA>")}) << "the group's texture names";

    bullets.SetBulletSource(CBulletEntries::kRoleTag, tag, CBulletEntries::kKindImage);
    EXPECT_EQ(m_group->GetHeldTextures(), (std::vector<QString>{tag}));
    EXPECT_FALSE(held(point));
    bullets.SetBulletSource(CBulletEntries::kRoleBar, QStringLiteral("Glow Bar"), CBulletEntries::kKindPlugin);
    EXPECT_EQ(m_group->GetHeldTextures(), (std::vector<QString>{tag}));
    names.clear();
    m_group->GetFileNamesW(names);
    EXPECT_EQ(names, QStringList{tag + QStringLiteral("<BGRA>")}) << "a plug-in name is no texture";

    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { m_group->Serialize(ar); });
    {
        CAutoSpacingPrimitive loaded;
        orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.GetHeldTextures(), (std::vector<QString>{tag}));
        EXPECT_EQ(pool.FindTexture(tag, orvia::kTexExactSize)->nRefCount.load(), 2);
    }
    EXPECT_EQ(pool.FindTexture(tag, orvia::kTexExactSize)->nRefCount.load(), 1) << "the read group gave its own back";
    bullets.SetBulletSource(CBulletEntries::kRoleTag, QString(), CBulletEntries::kKindImage);
    EXPECT_TRUE(m_group->GetHeldTextures().empty());
    EXPECT_FALSE(held(tag));
}

} // namespace
