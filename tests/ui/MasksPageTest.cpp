// The "Masking" page over a canvas scene in group masking mode: the four
// lists of a group, a group's move taking its children, two selected
// sources showing the option boxes indeterminate, "Global" without targets,
// and the stencil warning that Cancel leaves without a change.

#include "ui/properties/MasksPropPage.h"

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/AnsweringPresenter.h"
#include "support/scene/SceneTestSupport.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kMasksCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// A primitive that may be a mask source and a mask target.
class MaskablePrimitive : public orvia::test::TestPrimitive
{
public:
    MaskablePrimitive() { SetFlagsWord(CPrimitive::kMaskWordSourceAllowed | CMasksPropPage::kMaskTargetAllowed); }
};

QStringList MaskRowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text());
    return texts;
}

class MasksPageTest : public ::testing::Test
{
protected:
    MasksPageTest()
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        canvas = std::make_unique<orvia::test::EditorCanvas>(kMasksCanvas);
        scene = canvas->Document().GetCurrentScene();
        scene->PublishMaskingMode(CMasksPropPage::kGroupMaskingMode, true);
        group = AddNode(QStringLiteral("Group"), nullptr);
        child = AddNode(QStringLiteral("Child"), group);
        other = AddNode(QStringLiteral("Other"), nullptr);
        page = std::make_unique<CMasksPropPage>(&canvas->Document());
    }
    ~MasksPageTest() override
    {
        page.reset();
        canvas.reset();
    }
    CNode* AddNode(const QString& name, CNode* parent)
    {
        auto* node = new CNode(new MaskablePrimitive, nullptr, true);
        node->SetName(name);
        scene->AddLink(node, parent, -1, false);
        return node;
    }
    void SelectRows(CMasksPropPage::ListKind kind, const QStringList& names)
    {
        QListWidget* list = page->List(kind);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(names.contains(list->item(row)->text()));
    }

    std::unique_ptr<orvia::test::EditorCanvas> canvas;
    CSceneGraph* scene = nullptr;
    CNode* group = nullptr;
    CNode* child = nullptr;
    CNode* other = nullptr;
    std::unique_ptr<CMasksPropPage> page;
};

TEST_F(MasksPageTest, AGroupsMoveTakesItsChildren)
{
    page->SelectGroup(2);
    EXPECT_TRUE(page->TargetsGroup()->isVisibleTo(page.get()));
    const QStringList available = MaskRowTexts(page->List(CMasksPropPage::kAvailableSources));
    for (const char* name : {"Group", "Child", "Other"})
        EXPECT_TRUE(available.contains(QLatin1String(name))) << name;
    SelectRows(CMasksPropPage::kAvailableSources, {QStringLiteral("Group")});
    page->MoveSources(true);
    EXPECT_TRUE(child->GetPrimitive()->IsMaskObject());
    EXPECT_EQ(child->GetPrimitive()->GetRenderLayerBits(), 0x2);
    EXPECT_EQ(group->GetPrimitive()->GetRenderLayerBits(), 0x2);
    EXPECT_TRUE(MaskRowTexts(page->List(CMasksPropPage::kActiveSources)).contains(QStringLiteral("Child")));

    // The other object becomes a target of the group; a source is none.
    SelectRows(CMasksPropPage::kAvailableTargets, {QStringLiteral("Other")});
    page->MoveTargets(true);
    EXPECT_EQ(MaskRowTexts(page->List(CMasksPropPage::kActiveTargets)), QStringList{QStringLiteral("Other")});
    EXPECT_FALSE(other->GetPrimitive()->IsMaskObject());

    SelectRows(CMasksPropPage::kActiveSources, {QStringLiteral("Group")});
    page->MoveSources(false);
    EXPECT_FALSE(child->GetPrimitive()->IsMaskObject());
    EXPECT_EQ(child->GetPrimitive()->GetRenderLayerBits(), 0);
}

TEST_F(MasksPageTest, TwoSelectedSourcesShowTheThreeBoxesIndeterminate)
{
    page->SelectGroup(1);
    SelectRows(CMasksPropPage::kAvailableSources, {QStringLiteral("Group"), QStringLiteral("Other")});
    page->MoveSources(true);
    canvas->Document().SelectNodes({group, other}, scene);
    page->OnDocumentUpdate();
    for (auto option : {CMasksPropPage::kInvert, CMasksPropPage::kLuma, CMasksPropPage::kShow}) {
        EXPECT_EQ(page->OptionBox(option)->checkState(), Qt::PartiallyChecked) << option;
        EXPECT_TRUE(page->OptionBox(option)->isEnabled()) << option;
    }
    // One source shows its own options.
    page->SetSourceOption(CMasksPropPage::kLuma, true);
    canvas->Document().SelectNodes({other}, scene);
    page->OnDocumentUpdate();
    EXPECT_EQ(page->OptionBox(CMasksPropPage::kLuma)->checkState(), Qt::Checked);
    EXPECT_EQ(page->OptionBox(CMasksPropPage::kInvert)->checkState(), Qt::Unchecked);
}

TEST_F(MasksPageTest, GlobalKeepsTheSourceListsAndHidesTheTargets)
{
    page->SelectGroup(0);
    EXPECT_FALSE(page->TargetsGroup()->isVisibleTo(page.get()));
    SelectRows(CMasksPropPage::kAvailableSources, {QStringLiteral("Other")});
    page->MoveSources(true);
    EXPECT_TRUE(other->GetPrimitive()->IsMaskObject());
    EXPECT_EQ(MaskRowTexts(page->List(CMasksPropPage::kActiveSources)), QStringList{QStringLiteral("Other")});
}

TEST_F(MasksPageTest, CancellingTheStencilWarningKeepsTheBoxAndTheMaskingData)
{
    page->SelectGroup(3);
    SelectRows(CMasksPropPage::kAvailableSources, {QStringLiteral("Other")});
    page->MoveSources(true);
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(false);
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDCANCEL);
    prompts.SetPresenter(answers);
    page->StencilBox()->click();
    EXPECT_FALSE(page->StencilBox()->isChecked());
    EXPECT_EQ(scene->GetMaskingMode(), CMasksPropPage::kGroupMaskingMode);
    EXPECT_EQ(other->GetPrimitive()->GetRenderLayerBits(), 0x4);
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("WARNING: This operation will irrevocably destroy")));

    // OK switches to stencil masking, which clears the data and hides the groups.
    answers->answer = orvia::IDOK;
    page->StencilBox()->click();
    EXPECT_TRUE(page->StencilBox()->isChecked());
    EXPECT_EQ(scene->GetMaskingMode(), CMasksPropPage::kStencilMaskingMode);
    EXPECT_EQ(other->GetPrimitive()->GetRenderLayerBits(), 0);
    EXPECT_FALSE(page->SourcesGroup()->isVisibleTo(page.get()));
    prompts.SetPresenter(nullptr);
    prompts.SetHeadless(true);
}

} // namespace
