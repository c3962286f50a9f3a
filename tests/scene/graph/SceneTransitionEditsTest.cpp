// Transition edits as the timeline and automation make them: rename (with
// its dialog), delete (with its question), activation by role, and the label
// map that hands the animation of each node to the node of the same label in
// the next message of an update transition.

#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/StringEntryDialog.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EnteringDialog : public orvia::IStringEntryDialog
{
public:
    bool Ask(const QString& prompt, int maxLength, QString* text) override
    {
        asked = prompt;
        shown = *text;
        limit = maxLength;
        if (answer) {
            *text = entered;
        }
        return answer;
    }
    bool answer = true;
    QString entered;
    QString asked;
    QString shown;
    int limit = 0;
};

class TransitionEdits : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_events = m_factory.Last();
        ASSERT_NE(m_events, nullptr);
        m_node = Add(*m_scene, "Title");
        ASSERT_TRUE(m_scene->AddTransition(QStringLiteral("Intro"), true));
        ASSERT_TRUE(m_scene->AddTransition(QStringLiteral("Empty"), false));
        m_document.viewUpdates.clear();
    }
    void TearDown() override
    {
        m_scene->Clear(CSceneGraph::kClearAll);
        m_scene.reset();
        SceneTest::TearDown();
    }
    CNode* Add(CSceneGraph& scene, const char* name)
    {
        CNode* node = orvia::test::MakeNode(orvia::ptype::Group, QString::fromLatin1(name), &scene);
        node->GetPrimitive()->SetObjectName(QString::fromLatin1(name));
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        scene.AddTimelineNode(node);
        return node;
    }

    orvia::test::ListTransformEventsScope m_factory;
    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    orvia::test::ListTransformEvents* m_events = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TransitionEdits, RenamesKeepTheActiveTransitionAndRefuseTakenNames)
{
    EXPECT_TRUE(m_scene->RenameTransition(QStringLiteral("Intro"), QStringLiteral("Intro")));
    EXPECT_TRUE(m_document.viewUpdates.empty()) << "the same name touches nothing";

    ASSERT_TRUE(m_scene->ActivateTransform(QStringLiteral("Intro"), CSceneGraph::kActivateNow));
    EXPECT_TRUE(m_scene->RenameTransition(QStringLiteral("Intro"), QStringLiteral("Opening")));
    EXPECT_TRUE(m_events->HasEvent(QStringLiteral("Opening")));
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Intro")));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Opening"));
    EXPECT_EQ(m_document.Hints(), std::vector<uint32_t>{23});

    EXPECT_FALSE(m_scene->RenameTransition(QStringLiteral("Opening"), QStringLiteral("Empty")));
    EXPECT_FALSE(m_scene->RenameTransition(QStringLiteral("Missing"), QStringLiteral("Other")));
}

TEST_F(TransitionEdits, TheRenameDialogAsksForTheNameAndSaysWhenItIsRefused)
{
    EnteringDialog dialog;
    orvia::ScopedService<orvia::IStringEntryDialog> service(&dialog);
    orvia::PromptCollector prompts;
    dialog.entered = QStringLiteral("Empty");
    EXPECT_FALSE(m_scene->RenameTransitionDialog(QStringLiteral("Intro")));
    EXPECT_EQ(dialog.asked, QStringLiteral("New name for selected transition:"));
    EXPECT_EQ(dialog.shown, QStringLiteral("Intro"));
    EXPECT_EQ(dialog.limit, 256);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Could not Rename Transition"));

    dialog.entered = QString(300, QLatin1Char('x'));
    EXPECT_TRUE(m_scene->RenameTransitionDialog(QStringLiteral("Intro")));
    EXPECT_TRUE(m_events->HasEvent(QString(256, QLatin1Char('x'))));

    dialog.answer = false;
    EXPECT_FALSE(m_scene->RenameTransitionDialog(QStringLiteral("Empty")));
    EXPECT_TRUE(m_events->HasEvent(QStringLiteral("Empty")));
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(TransitionEdits, DeletingATransitionWithNodesAsksFirstAndCancelKeepsIt)
{
    ASSERT_TRUE(m_node->HasTransformation(QStringLiteral("Intro")));
    {
        orvia::PromptCollector prompts; // unattended: the Cancel answer
        EXPECT_FALSE(m_scene->DeleteTransition(QStringLiteral("Intro"), true));
        ASSERT_EQ(prompts.Count(), 1u);
        const auto record = prompts.Records().front();
        EXPECT_EQ(record.text, QStringLiteral("Transition \"Intro\" is not empty. Delete?"));
        EXPECT_EQ(record.buttons, orvia::PromptButtons::OKCancel);
        EXPECT_EQ(record.icon, orvia::PromptIcon::Information);
        EXPECT_TRUE(m_events->HasEvent(QStringLiteral("Intro")));
        EXPECT_TRUE(m_node->HasTransformation(QStringLiteral("Intro")));
    }
    {
        orvia::PromptCollector prompts;
        EXPECT_TRUE(m_scene->DeleteTransition(QStringLiteral("Empty"), true));
        EXPECT_EQ(prompts.Count(), 0u) << "an empty transition goes without a question";
        EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Empty")));
    }
    ASSERT_TRUE(m_scene->ActivateTransform(QStringLiteral("Intro"), CSceneGraph::kActivateNow));
    EXPECT_TRUE(m_scene->DeleteTransition(QStringLiteral("Intro"), false));
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Intro")));
    EXPECT_FALSE(m_node->HasTransformation(QStringLiteral("Intro")));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));

    // A name without a transition brings the transform set back.
    ASSERT_TRUE(m_scene->AddTransition(QStringLiteral("Outro"), false));
    ASSERT_TRUE(m_scene->ActivateTransform(QStringLiteral("Outro"), CSceneGraph::kActivateNow));
    ASSERT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Outro"));
    m_document.viewUpdates.clear();
    EXPECT_FALSE(m_scene->DeleteTransition(QStringLiteral("Missing"), true));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    EXPECT_TRUE(m_events->HasEvent(QStringLiteral("Outro")));
    EXPECT_EQ(m_document.Hints(), std::vector<uint32_t>{23});

    EXPECT_FALSE(m_scene->DeleteTransition(QStringLiteral("Default"), false)) << "the transform set stays";
    EXPECT_FALSE(m_scene->DeleteTransition(QString(), false));
}

TEST_F(TransitionEdits, RolesActivateTheirBoundTransition)
{
    m_events->AssignRole(3, QStringLiteral("Intro"));
    EXPECT_TRUE(m_scene->ActivateRoleTransform(3, QStringLiteral("Effect In"), true));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Intro"));
    // An unbound role takes the default name.
    EXPECT_TRUE(m_scene->ActivateRoleTransform(4, QStringLiteral("Empty"), false));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Empty"));
}

TEST_F(TransitionEdits, UpdateTransitionsHandEachNodesAnimationToTheSameLabel)
{
    EXPECT_FALSE(m_scene->RebuildLabelMap()) << "no Update In or Update Out";
    EXPECT_EQ(m_scene->LookupLabel("Title"), nullptr);

    CSceneGraph next(false);
    CNode* incoming = Add(next, "Title");
    CNode* other = Add(next, "Other");
    for (CSceneGraph* scene : {m_scene.get(), &next}) {
        ASSERT_TRUE(scene->AddTransition(QStringLiteral("Update In"), true));
    }
    ASSERT_TRUE(m_node->SetActiveTransformation(QStringLiteral("Update In")));
    ASSERT_TRUE(m_scene->RebuildLabelMap());
    ASSERT_TRUE(next.RebuildLabelMap());
    EXPECT_EQ(next.LookupLabel("Title"), incoming);
    EXPECT_EQ(next.LookupLabel("Other"), other);

    EXPECT_EQ(incoming->GetTransformationName(), QStringLiteral("Default"));
    EXPECT_FALSE(next.TransferBindings(*m_scene));
    EXPECT_EQ(incoming->GetTransformationName(), QStringLiteral("Update In"));
    EXPECT_EQ(other->GetTransformationName(), QStringLiteral("Default")) << "no node of its label";

    EXPECT_TRUE(next.RemoveNodeLabel(other));
    EXPECT_FALSE(next.RemoveNodeLabel(other));
    EXPECT_EQ(next.LookupLabel("Other"), nullptr);

    // A node that left the outgoing scene leaves its label with it: the
    // incoming node of that label keeps its own animation.
    CNode* leaving = Add(*m_scene, "Leaving");
    CNode* stays = Add(next, "Leaving");
    ASSERT_TRUE(leaving->AddTransformation(QStringLiteral("Update In"), true, nullptr, 0));
    ASSERT_TRUE(leaving->SetActiveTransformation(QStringLiteral("Update In")));
    ASSERT_TRUE(m_scene->RebuildLabelMap());
    ASSERT_TRUE(next.RebuildLabelMap());
    m_scene->RemoveNode(leaving, true, false);
    EXPECT_EQ(m_scene->LookupLabel("Leaving"), nullptr);
    EXPECT_FALSE(next.TransferBindings(*m_scene));
    EXPECT_EQ(stays->GetTransformationName(), QStringLiteral("Default"));

    // A scene without labels hands nothing over.
    CSceneGraph unlabelled(false);
    EXPECT_TRUE(unlabelled.TransferBindings(*m_scene));
    next.Clear(CSceneGraph::kClearAll);
}

} // namespace
