// The main frame's selection line: the canvas document tells it each
// selection, and pane 0 names the object's type and the node.

#include "mainframe/MainFrameTestSupport.h"

#include "document/ports/SelectionStatus.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

namespace orvia::test {
namespace {

class MainFrameSelection : public MainFrameTest
{
};

TEST_F(MainFrameSelection, PaneZeroNamesTheSelectedObjectAndIsEmptiedWithoutOne)
{
    ScopedService<ISelectionStatus> selection(frame.get());
    CWindow2D::RegisterKinds();
    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    CSceneGraph* scene = Fb(1).GetScene();
    ASSERT_NE(scene, nullptr);
    CWindow2D* textWindow = AddTextWindow(*scene, "Headline", "Evening News");
    CNode* node = nullptr;
    for (CNode* walk = scene->GetNextNode(nullptr); walk; walk = scene->GetNextNode(walk))
        node = walk->GetPrimitive() == textWindow ? walk : node;
    ASSERT_NE(node, nullptr);
    document->SelectNode(node, true, false, false);
    ASSERT_FALSE(window.status.empty());
    EXPECT_EQ(window.status.back(), textWindow->GetTypeName() + QStringLiteral(" 'Headline' selected"));
    document->SelectNode(nullptr, true, false, false);
    EXPECT_EQ(window.status.back(), QString());
}

} // namespace
} // namespace orvia::test
