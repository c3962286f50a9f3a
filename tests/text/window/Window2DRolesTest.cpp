// A text window as the scene sees it: its text regions and templates, the
// elements found by name, id and caret, the byte flag, the link, embedded
// nodes and objects; and the scene's template look-ups finding a real window.

#include "text/window/TextWindowTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/SceneGraphRoles.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

using orvia::test::ScopedHost;
using Rect32 = orvia::engine2d::Rect32;

CLegacy2DElement* AddRoleTemplate(CWindow2D& window, int32_t number, const QString& name, int32_t top)
{
    tagTemplate0 settings;
    settings.placement = Rect32{0, top, 180, top + 30};
    settings.number = number;
    settings.name = name;
    settings.text = QStringLiteral("Field");
    return window.LegacyWindow().DLObject().AddLegacy2D(&settings);
}

// A window with its own text and two templates: "Headline" (id 3) and an
// unnumbered "Ticker".
class WindowRoles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<CWindow2D>(CWindow2D::kText);
        m_window->LegacyWindow().DLObject().SetWideText(QStringLiteral("Free text"));
        m_headline = AddRoleTemplate(*m_window, 3, QStringLiteral("Headline"), 0);
        m_ticker = AddRoleTemplate(*m_window, -1, QStringLiteral("Ticker"), 40);
        ASSERT_NE(m_headline, nullptr);
        ASSERT_NE(m_ticker, nullptr);
    }

    ScopedHost m_host{720};
    std::unique_ptr<CWindow2D> m_window;
    CLegacy2DElement* m_headline = nullptr;
    CLegacy2DElement* m_ticker = nullptr;
};

TEST_F(WindowRoles, RegionsAndTemplateIds)
{
    const orvia::ITextWindowTemplateRole& role = *m_window;
    ASSERT_EQ(role.GetRegionCount(), 3);
    EXPECT_EQ(role.GetRegionTemplate(1), m_headline->RowBased());
    EXPECT_EQ(role.GetRegionTemplate(2), m_ticker->RowBased());
    for (int32_t outside : {-1, 0, 3}) {
        EXPECT_EQ(role.GetRegionTemplate(outside), nullptr) << outside;
    }
    EXPECT_EQ(role.GetTemplateId(m_headline->RowBased()), 3);
    EXPECT_EQ(role.GetTemplateId(m_ticker->RowBased()), -1);
    EXPECT_EQ(role.GetTemplateId(nullptr), -1);

    CWindow2D other;
    CLegacy2DElement* foreign = AddRoleTemplate(other, 8, QStringLiteral("Foreign"), 0);
    EXPECT_EQ(role.GetTemplateId(foreign->RowBased()), -1) << "only this window's templates are read";

    CWindow2D plain;
    EXPECT_EQ(static_cast<const orvia::ITextWindowTemplateRole&>(plain).GetRegionCount(), 1);
}

TEST_F(WindowRoles, ElementsByNameIdAndCaret)
{
    const orvia::ITextWindowTemplateRole& role = *m_window;
    EXPECT_EQ(role.FindDisplayElement(QStringLiteral("Headline")), m_headline);
    EXPECT_EQ(role.FindDisplayElement(QStringLiteral("headline")), nullptr) << "the name is exact";
    EXPECT_EQ(role.FindDisplayElement(QStringLiteral("Missing")), nullptr);
    EXPECT_EQ(role.FindTemplateElement(3), m_headline);
    EXPECT_EQ(role.FindTemplateElement(7), nullptr);

    // The template added last holds the caret.
    EXPECT_EQ(role.GetActiveTemplateElement(), m_ticker);
    m_window->LegacyWindow().DLObject().InTemplate(false);
    EXPECT_EQ(role.GetActiveTemplateElement(), nullptr);
}

TEST_F(WindowRoles, SceneFlagLinkAndKind)
{
    orvia::ITextWindowSceneRole& role = *m_window;
    EXPECT_EQ(role.GetWindowKind(), orvia::ITextWindowSceneRole::kText);
    CWindow2D crawl(CWindow2D::kCrawl);
    EXPECT_EQ(static_cast<orvia::ITextWindowSceneRole&>(crawl).GetWindowKind(), orvia::ITextWindowSceneRole::kCrawl);

    role.SetWindowsFlag(1);
    EXPECT_TRUE(m_window->GetFixedScrollPos());
    role.SetWindowsFlag(0);
    EXPECT_FALSE(m_window->GetFixedScrollPos());

    CNode* companion = new CNode(nullptr, nullptr, true);
    companion->AddRef();
    m_window->SetAdvancedTextFX(true);
    m_window->SetAnimatedNode(companion);
    EXPECT_EQ(role.GetLinkedNode(), companion);
    role.DropLink();
    EXPECT_EQ(role.GetLinkedNode(), nullptr);
    companion->Release();
}

TEST_F(WindowRoles, EmbeddedNodesAndObjects)
{
    orvia::ITextWindowSceneRole& role = *m_window;
    CNodeList list;
    CNode* kept = new CNode(nullptr, nullptr, true);
    kept->AddRef();
    list.Nodes().push_back(kept);

    // A window without a view that never had effect nodes: mode 0 switches
    // the effects off and leaves the list alone.
    m_window->SetScaleToView(false);
    m_window->SetAdvancedTextFX(true);
    role.CollectEmbeddedNodes(0, list);
    EXPECT_FALSE(m_window->GetAdvancedTextFX());
    EXPECT_EQ(list.Nodes().size(), 1u);
    EXPECT_FALSE(role.HasEmbeddedNodes());

    // Collecting the nodes that exist keeps the effects on; an element's
    // own node is collected.
    CMyElementObj* free = m_window->LegacyWindow().DisplayData().ElementList().At(0);
    ASSERT_NE(free, nullptr);
    free->SetNode(kept);
    role.CollectEmbeddedNodes(1, list);
    EXPECT_TRUE(m_window->GetAdvancedTextFX());
    EXPECT_EQ(list.Nodes().size(), 1u);
    EXPECT_EQ(list.Nodes().front(), kept);
    EXPECT_TRUE(role.HasEmbeddedNodes());
    free->SetNode(nullptr);
    kept->Release();

    EXPECT_FALSE(static_cast<orvia::ITextWindowTemplateRole&>(*m_window).HasEmbeddedObjects());

    // The link refresh gives every primitive the embedded-object map names
    // the window as its parent again.
    auto image = std::make_unique<CPrimitive>();
    CPrimitive* raw = image.get();
    ASSERT_NE(m_window->AddEmbeddedPrimitive(std::move(image), 1), 0xFFFF);
    raw->SetParentPrimitive(nullptr);
    role.RefreshLinks();
    EXPECT_EQ(raw->GetParentPrimitive(), m_window.get());
}

TEST_F(WindowRoles, ThreadRowsResetKeepsAPendingUpdate)
{
    CLegacyRowBased* rowBased = m_headline->RowBased();
    rowBased->SetText(QStringLiteral("Breaking"));
    rowBased->SetTLSUpdate(nullptr);
    ASSERT_TRUE(rowBased->HasPendingUpdate());
    const auto before = rowBased->GetTlsData();

    static_cast<orvia::ITextWindowTemplateRole&>(*m_window).ResetThreadRows();
    EXPECT_TRUE(rowBased->HasPendingUpdate()) << "the new text still reaches the screen";
    EXPECT_NE(rowBased->GetTlsData(), nullptr);
    EXPECT_NE(rowBased->GetTlsData(), before) << "the next update starts from fresh data";
}

TEST_F(WindowRoles, ScrollBarsFollowTheSceneButKeepTheStoredWish)
{
    orvia::ITextWindowTemplateRole& role = *m_window;
    role.ShowScrollBars(false);
    EXPECT_TRUE(m_window->GetShowScrollBars());
    role.ShowScrollBars(true);
    EXPECT_TRUE(m_window->GetShowScrollBars());
    role.RebuildLayout();
    EXPECT_EQ(role.GetRegionCount(), 3);
}

// The scene's template look-ups reach the window through its roles.
class SceneTemplates : public WindowRoles
{
protected:
    void SetUp() override
    {
        WindowRoles::SetUp();
        m_raw = m_window.release();
        m_node = new CNode(m_raw, nullptr, true);
        m_node->SetName(QStringLiteral("Lower third"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, false), 0);
    }
    void TearDown() override { m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged); }

    CSceneGraph m_scene{false};
    CWindow2D* m_raw = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(SceneTemplates, TheScenesLookupsFindTheWindow)
{
    CSceneGraph::TemplateList list;
    int32_t count = 0;
    m_scene.CollectTemplates(list, &count, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[0].owner, m_raw);
    EXPECT_EQ(list[0].textTemplate, m_headline->RowBased());
    EXPECT_EQ(list[0].region, 1);
    EXPECT_EQ(list[1].region, 2);

    list.clear();
    m_scene.CollectTemplates(list, nullptr, CSceneGraph::kSkipTemplatesWithoutId);
    ASSERT_EQ(list.size(), 1u) << "the unnumbered template stays out";
    EXPECT_EQ(list[0].region, 1);

    void* element = nullptr;
    CPrimitive* window = nullptr;
    ASSERT_TRUE(m_scene.FindTemplateByName(QStringLiteral("Ticker"), &element, &window));
    EXPECT_EQ(element, m_ticker);
    EXPECT_EQ(window, m_raw);
    EXPECT_FALSE(m_scene.FindTemplateByName(QStringLiteral("ticker"), &element, &window));

    ASSERT_TRUE(m_scene.FindSelectedTemplate(3, &element, &window));
    EXPECT_EQ(element, m_headline);
    ASSERT_TRUE(m_scene.FindSelectedTemplate(-1, &element, &window));
    EXPECT_EQ(element, m_ticker) << "the caret's template";
    EXPECT_FALSE(m_scene.FindSelectedTemplate(9, &element, &window));

    EXPECT_FALSE(m_raw->GetAdvancedTextFX()) << "joining keeps the window's own setting";
    EXPECT_TRUE(m_scene.NeedsMultiRegionText());
    EXPECT_EQ(m_scene.GetNextTemplate(nullptr, false), m_raw);
}

TEST_F(SceneTemplates, UpdateTargetsListTheWindowThenEachTemplate)
{
    std::vector<CSceneGraph::UpdateTarget> targets;
    auto add = [&](const CSceneGraph::UpdateTarget& target) { targets.push_back(target); };
    ASSERT_EQ(m_scene.CollectUpdateEntries({11 /* text window */}, add), 0);

    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].node, m_node);
    EXPECT_EQ(targets[0].element, nullptr);
    EXPECT_EQ(targets[0].name, QStringLiteral("Lower third"));
    const struct
    {
        const void* element;
        int32_t index;
        QString name;
    } expected[] = {{m_headline->RowBased(), 0, QStringLiteral("Headline")},
                    {m_ticker->RowBased(), 1, QStringLiteral("Ticker")}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const CSceneGraph::UpdateTarget& target = targets[i + 1];
        EXPECT_EQ(target.node, m_node);
        EXPECT_EQ(target.element, expected[i].element);
        EXPECT_EQ(target.index, expected[i].index);
        EXPECT_EQ(target.name, expected[i].name);
        EXPECT_EQ(target.text, QStringLiteral("Field"));
    }
}

TEST_F(WindowRoles, TemplatesAreElementsOfTheUpdateKindOnly)
{
    CPrimitive* primitive = m_window.get();
    EXPECT_EQ(primitive->GetNextElement(nullptr, 0), nullptr) << "flag kinds keep the window as its only element";
    EXPECT_EQ(primitive->GetNextElement(nullptr, 4), m_headline->RowBased());

    // A handle of another window is not read as one of this window's templates.
    CWindow2D other;
    CLegacy2DElement* foreign = AddRoleTemplate(other, 8, QString(), 0);
    EXPECT_EQ(primitive->GetNextElement(foreign->RowBased(), 4), nullptr);
    QString name;
    EXPECT_FALSE(primitive->GetElementName(foreign->RowBased(), 4, &name));
    EXPECT_TRUE(static_cast<CPrimitive&>(other).GetElementName(foreign->RowBased(), 4, &name));
    EXPECT_EQ(name, QStringLiteral("Template 8"));
}

TEST_F(SceneTemplates, ClockWindowsOfferNoTemplatesAndPlayStartClearsTheFlag)
{
    m_raw->SetFixedScrollPos(true);
    m_scene.SetTextWindowsFlag(0);
    EXPECT_FALSE(m_raw->GetFixedScrollPos());

    ASSERT_TRUE(m_raw->SetKind(CWindow2D::kClock));
    EXPECT_EQ(m_scene.GetNextTemplate(nullptr, false), nullptr);
    EXPECT_EQ(m_scene.CountClockWindows(false), 1);
}

TEST_F(SceneTemplates, AWindowJoiningASceneKeepsItsAdvancedEffects)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    window->SetAdvancedTextFX(true);
    auto* node = new CNode(window, nullptr, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    EXPECT_TRUE(window->GetAdvancedTextFX());
    node->AddRef();
    m_scene.RemoveNode(node, true, false);
    EXPECT_FALSE(window->GetAdvancedTextFX()) << "leaving, its effect nodes are handed back";
    node->Release();
}

} // namespace
