// The bullet entries' text parts on the canvas: an auto-spacing group on the
// editor's document adds entries whose bullet text is a text window showing
// its name, the later ones the first one's size; object plug-in parts are
// not made without the object libraries and the entry keeps its other
// parts; with them the bar is an object of the library named.

#include "ui/CanvasBulletParts.h"

#include "EditorTestSupport.h"

#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/BulletEntries.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/ports/PluginObjects.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

const CS kBulletCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// The object libraries with one kind, "Glow Bar", whose objects are plain
// primitives here.
class BulletPluginObjects : public orvia::views::IPluginObjects
{
public:
    CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) override
    {
        if (objectName != QStringLiteral("Glow Bar"))
            return nullptr;
        made = new CPrimitive();
        return new CNode(made, &scene, true);
    }
    QString GetPluginObjectName(const CPrimitive& primitive) const override
    {
        return &primitive == made ? QStringLiteral("Glow Bar") : QString();
    }
    CPrimitive* made = nullptr;
};

TEST(CanvasBulletParts, EntriesGetTextWindowsShowingTheirNames)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kBulletCanvas);
    CCanvasBulletParts parts;
    orvia::ScopedService<orvia::IBulletPartMaker> service(&parts);
    CSceneGraph* scene = editor.Document().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* group = new CAutoSpacingPrimitive();
    auto* node = new CNode(group, scene, true);
    node->SetName(QStringLiteral("Agenda"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    group->SetBulletSource(1, QStringLiteral("Glow Bar"), orvia::CBulletEntries::kKindPlugin);

    orvia::CBulletEntries bullets(*group);
    CNode* first = bullets.AddEntry();
    ASSERT_NE(first, nullptr);
    CNode* text = bullets.FindElement(orvia::CBulletEntries::kRoleText, first);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "Bullet Text 01");
    EXPECT_EQ(bullets.FindElement(orvia::CBulletEntries::kRoleBar, first), nullptr) << "no plug-in objects";
    auto* window = dynamic_cast<CWindow2D*>(text->GetPrimitive());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), CCanvasBulletParts::kTextWidth);
    window->SetSize(300, 40);

    CNode* second = bullets.AddEntry();
    ASSERT_NE(second, nullptr);
    auto* secondWindow =
        dynamic_cast<CWindow2D*>(bullets.FindElement(orvia::CBulletEntries::kRoleText, second)->GetPrimitive());
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_EQ(secondWindow->GetWidth(), 300) << "the first text's size";
    EXPECT_EQ(secondWindow->GetHeight(), 40);
    EXPECT_EQ(parts.GetPluginObjectName(*text), QString());

    // "Copy style to all": the second text's size reaches the first.
    secondWindow->SetSize(260, 52);
    EXPECT_FALSE(bullets.CopyTextStyleToAll(*bullets.FindElement(orvia::CBulletEntries::kRoleText, second)));
    EXPECT_EQ(window->GetWidth(), 260);
    EXPECT_EQ(window->GetHeight(), 52);
    EXPECT_FALSE(parts.CopyTextStyle(*first, *text)) << "an entry is no text window";
    EXPECT_EQ(window->GetWidth(), 260);
}

TEST(CanvasBulletParts, APluginBarIsAnObjectOfTheLibraryNamed)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kBulletCanvas);
    CCanvasBulletParts parts;
    orvia::ScopedService<orvia::IBulletPartMaker> service(&parts);
    BulletPluginObjects libraries;
    orvia::ScopedService<orvia::views::IPluginObjects> objects(&libraries);
    CSceneGraph* scene = editor.Document().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* group = new CAutoSpacingPrimitive();
    auto* node = new CNode(group, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    group->SetBulletSource(1, QStringLiteral("Glow Bar"), orvia::CBulletEntries::kKindPlugin);
    orvia::CBulletEntries bullets(*group);
    CNode* first = bullets.AddEntry();
    ASSERT_NE(first, nullptr);
    CNode* bar = bullets.FindElement(orvia::CBulletEntries::kRoleBar, first);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPrimitive(), libraries.made);
    EXPECT_EQ(parts.GetPluginObjectName(*bar), QStringLiteral("Glow Bar"));
    EXPECT_EQ(parts.MakePluginObject(*scene, QStringLiteral("No Bar")), nullptr);
}

} // namespace
