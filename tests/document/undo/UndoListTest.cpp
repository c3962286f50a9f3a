// The canvas document's undo history and compound events, reached through
// the document that owns the history.

#include "document/DocumentTestSupport.h"
#include "document/undo/UndoList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::test::CanvasDocumentTest;
using orvia::test::NotedUndoEvent;
using Log = std::vector<std::string>;

class ActiveManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

class UndoHistoryTest : public CanvasDocumentTest
{
protected:
    CUndoList& History() { return m_doc->GetUndoList(); }
    NotedUndoEvent* Event(const std::string& name, CNode* node = nullptr, int32_t kind = CUndoEvent::kKindNone)
    {
        return new NotedUndoEvent(m_log, name, node, kind);
    }
    bool Logged(const std::string& line) const
    {
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }
    Log m_log;
};

TEST_F(UndoHistoryTest, StepsAtTheEndsRefuseAndAddMarksTheDocumentModified)
{
    EXPECT_FALSE(History().UndoStep()) << "a fresh history has nothing to undo";
    History().Add(nullptr);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_FALSE(m_doc->IsModified());

    History().Add(Event("A", m_nodes[0]));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_FALSE(History().RedoStep()) << "nothing to redo right after Add";
    EXPECT_TRUE(History().UndoStep());
    EXPECT_TRUE(History().RedoStep());
    EXPECT_EQ(m_log, (Log{"A undo", "A redo"}));
}

TEST_F(UndoHistoryTest, TheCapDropsTheOldestToldWithNull)
{
    for (int i = 0; i <= CUndoList::kCapacity; ++i)
        History().Add(Event("E" + std::to_string(i)));
    EXPECT_EQ(History().Count(), 100);
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("E1"));
    EXPECT_EQ(m_log, (Log{"E0 discard null", "E0 deleted"}));
}

TEST_F(UndoHistoryTest, AddingAfterUndoDropsTheRedoTailOldestFirst)
{
    History().Add(Event("A"));
    History().Add(Event("B"));
    History().Add(Event("C"));
    ASSERT_TRUE(History().UndoStep());
    ASSERT_TRUE(History().UndoStep());
    m_log.clear();

    History().Add(Event("D"));
    EXPECT_EQ(m_log, (Log{"B discard self", "B deleted", "C discard self", "C deleted"}));
    EXPECT_EQ(History().Count(), 2);
    EXPECT_FALSE(History().CanRedo()) << "the position is at the end";
    EXPECT_EQ(History().UndoableCount(), 2);
}

TEST_F(UndoHistoryTest, ARefusedStepOnARunningSceneLeavesThePosition)
{
    ActiveManager manager;
    History().Add(Event("A", m_nodes[0]));
    History().Add(Event("B", m_nodes[1]));
    m_scene->AttachSceneElements(&manager);
    m_scene->SetPendingPlayStateWord(0x4);

    EXPECT_FALSE(History().UndoStep());
    EXPECT_EQ(History().UndoableCount(), 2) << "the refused event stays undoable";
    EXPECT_FALSE(History().CanRedo()) << "and is not offered for redo";

    m_scene->SetPendingPlayStateWord(0);
    m_scene->DetachSceneElements();
    EXPECT_TRUE(History().UndoStep());
    m_scene->AttachSceneElements(&manager);
    m_scene->SetPendingPlayStateWord(0x4);
    EXPECT_FALSE(History().RedoStep());
    EXPECT_EQ(History().UndoableCount(), 1);
    m_scene->SetPendingPlayStateWord(0);
    m_scene->DetachSceneElements();
    EXPECT_EQ(m_log, (Log{"B undo"})) << "no step re-applied an edit that was never undone";
}

TEST_F(UndoHistoryTest, ABackgroundEventLendsTheCanvasContextOncePerAdd)
{
    struct CanvasView : orvia::test::NotedView
    {
        bool IsCanvasView() const override { return true; }
        bool MakeContextCurrent() override { return ++madeCurrent > 0; }
        int madeCurrent = 0;
    } canvas;
    m_doc->AddView(&canvas);
    History().Add(Event("Bkg1", nullptr, CUndoEvent::kKindSetBkg));
    History().Add(Event("Bkg2", nullptr, CUndoEvent::kKindSetBkg));
    ASSERT_TRUE(History().UndoStep());
    ASSERT_TRUE(History().UndoStep());
    History().Add(Event("Other"));
    EXPECT_EQ(canvas.madeCurrent, 1);
    m_doc->RemoveView(&canvas);
}

TEST_F(UndoHistoryTest, ClearWithMask0x14KeepsTheFlaggedEditsInOrder)
{
    m_nodes[1]->GetPrimitive()->SetFlagsWord(CUndoEvent::kFlaggedPrimitiveBit);
    m_nodes[3]->GetPrimitive()->SetFlagsWord(CUndoEvent::kFlaggedPrimitiveBit);
    for (int i = 0; i < 5; ++i)
        History().Add(Event("E" + std::to_string(i), m_nodes[i]));
    ASSERT_TRUE(History().UndoStep());

    History().SetClearMask(0x14);
    History().Clear(true);
    ASSERT_EQ(History().Count(), 2);
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("E1"));
    EXPECT_EQ(History().EventAt(1)->GetName(), QStringLiteral("E3"));
    EXPECT_FALSE(History().CanRedo()) << "the position is at the end";
    EXPECT_FALSE(Logged("E0 discard null")) << "clearing tells no event";
}

class CompoundTest : public UndoHistoryTest
{
};

TEST_F(CompoundTest, UndoesNewestFirstAndRedoesOldestFirst)
{
    auto* compound = new CUndoList;
    compound->Add(Event("A"));
    compound->Add(Event("B"));
    compound->Add(Event("C"));
    History().Add(compound);

    EXPECT_TRUE(History().UndoStep());
    EXPECT_TRUE(History().RedoStep());
    EXPECT_EQ(m_log, (Log{"C undo", "B undo", "A undo", "A redo", "B redo", "C redo"}));
}

TEST_F(CompoundTest, NamesAfterItsMembers)
{
    struct Case
    {
        std::vector<std::string> members;
        QString name;
    };
    const Case cases[] = {
        {{}, QStringLiteral("Undo Event")},
        {{"X"}, QStringLiteral("X")},
        {{"X", "Y", "Z"}, QStringLiteral("Collection from \"X\" to \"Z\"")},
    };
    for (const Case& c : cases) {
        CUndoList compound;
        for (const std::string& member : c.members)
            compound.Add(Event(member));
        compound.UpdateName();
        EXPECT_EQ(compound.GetName(), c.name);
    }
}

TEST_F(CompoundTest, FinishDeletesMembersThatAnswerFalse)
{
    CUndoList compound;
    NotedUndoEvent* a = Event("A");
    NotedUndoEvent* b = Event("B");
    a->finishAnswer = false;
    b->finishAnswer = false;
    compound.Add(a);
    compound.Add(b);
    EXPECT_FALSE(compound.Finish());
    EXPECT_EQ(compound.Count(), 0);
    EXPECT_EQ(m_log, (Log{"A finish", "A deleted", "B finish", "B deleted"}));
    EXPECT_FALSE(compound.Undo()) << "an empty compound changes nothing";
}

TEST_F(CompoundTest, KeepsTheNewestHundredMembers)
{
    CUndoList compound;
    for (int i = 0; i <= CUndoList::kCapacity; ++i)
        compound.Add(Event("M" + std::to_string(i)));
    EXPECT_EQ(compound.Count(), 100);
    EXPECT_EQ(compound.EventAt(0)->GetName(), QStringLiteral("M1"));
}

TEST_F(CompoundTest, SkipsMembersOfRunningScenes)
{
    ActiveManager manager;
    CSceneGraph other(false);
    CNode* onOther = orvia::test::MakeNode(0, QStringLiteral("Other"));
    ASSERT_GE(other.AddLink(onOther, nullptr, -1, false), 0);
    other.AttachSceneElements(&manager);
    other.SetPendingPlayStateWord(0x4);

    CUndoList compound;
    compound.Add(Event("A", m_nodes[0]));
    compound.Add(Event("B", onOther));
    EXPECT_TRUE(compound.Undo());
    compound.Clear(true);
    other.DetachSceneElements();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "B undo"), 0);
    EXPECT_TRUE(Logged("A undo"));
}

} // namespace
