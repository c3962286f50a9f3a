// The add/remove nodes dialog: the maps as the caller filled them (kind 7),
// each list in descending node id order, nodes moved right and back left,
// an empty selection, and the nodes of a kind collected from a scene.

#include "ui/properties/AddRemoveNodesDlg.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "templates3d/template/Template3D.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>

namespace orvia::ui {
namespace {

class AddRemoveNodesDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            m_nodes[i] = new CNode(new C3DTemplate, &m_scene, true);
            m_nodes[i]->SetName(QStringLiteral("Node %1").arg(i + 1));
            ASSERT_GE(m_scene.AddLink(m_nodes[i], nullptr, -1, true), 0);
        }
    }
    void TearDown() override { m_scene.Clear(CSceneGraph::kClearAll); }

    static QStringList Names(const QTreeWidget& list)
    {
        QStringList names;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            names << list.topLevelItem(i)->text(0);
        return names;
    }
    static void Select(QTreeWidget& list, const QString& name)
    {
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            list.topLevelItem(i)->setSelected(list.topLevelItem(i)->text(0) == name);
    }

    CSceneGraph m_scene{false};
    std::array<CNode*, 3> m_nodes = {};
};

TEST_F(AddRemoveNodesDlgTest, CallerFilledMapsShowAsFilledInDescendingIdOrder)
{
    CAddRemoveNodesDlg dialog;
    dialog.Available().Insert(m_nodes[0]->GetId(), m_nodes[0]);
    dialog.Available().Insert(m_nodes[2]->GetId(), m_nodes[2]);
    dialog.Active().Insert(m_nodes[1]->GetId(), m_nodes[1]);
    dialog.SetOwner(&m_scene, CAddRemoveNodesDlg::kCallerFills);
    dialog.Prepare();
    ASSERT_LT(m_nodes[0]->GetId(), m_nodes[2]->GetId());
    EXPECT_EQ(Names(*dialog.AvailableList()), (QStringList{"Node 3", "Node 1"}));
    EXPECT_EQ(Names(*dialog.ActiveList()), (QStringList{"Node 2"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add\\Remove Nodes"));
    EXPECT_EQ(dialog.ActiveList()->headerItem()->text(0), QStringLiteral("Active"));
}

TEST_F(AddRemoveNodesDlgTest, RightThenLeftEndsInAvailableOnly)
{
    CAddRemoveNodesDlg dialog;
    for (CNode* node : m_nodes)
        dialog.Available().Insert(node->GetId(), node);
    dialog.SetOwner(nullptr, CAddRemoveNodesDlg::kCallerFills);

    // Nothing selected: the lists are filled again, nothing moves.
    dialog.AvailableList()->clearSelection();
    dialog.MoveSelected(true);
    EXPECT_EQ(dialog.Available().Size(), 3u);
    EXPECT_TRUE(dialog.Active().Empty());

    Select(*dialog.AvailableList(), QStringLiteral("Node 2"));
    dialog.MoveSelected(true);
    EXPECT_TRUE(dialog.Active().Holds(m_nodes[1]));
    EXPECT_FALSE(dialog.Available().Holds(m_nodes[1]));
    EXPECT_EQ(Names(*dialog.ActiveList()), (QStringList{"Node 2"}));

    Select(*dialog.ActiveList(), QStringLiteral("Node 2"));
    dialog.MoveSelected(false);
    EXPECT_TRUE(dialog.Active().Empty());
    EXPECT_EQ(dialog.Available().Size(), 3u);
    EXPECT_EQ(Names(*dialog.AvailableList()), (QStringList{"Node 3", "Node 2", "Node 1"}));

    dialog.MoveAll(true);
    EXPECT_TRUE(dialog.Available().Empty());
    EXPECT_EQ(dialog.Active().Size(), 3u);
}

TEST_F(AddRemoveNodesDlgTest, AKindCollectsTheScenesNodes)
{
    CAddRemoveNodesDlg dialog;
    dialog.SetOwner(&m_scene, CSceneGraph::kTemplates);
    // The templates are the matching nodes of their kind.
    EXPECT_EQ(dialog.Active().Size() + dialog.Available().Size(), 3u);
    for (CNode* node : m_nodes)
        EXPECT_TRUE(dialog.Active().Holds(node) || dialog.Available().Holds(node)) << node->GetName();
}

} // namespace
} // namespace orvia::ui
