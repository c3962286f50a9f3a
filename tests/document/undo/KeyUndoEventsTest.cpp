// Key events undone and redone through the canvas document's Undo and Redo
// commands: keys deleted at a frame come back with their values, a key
// moved in time goes back, keys added at a frame from the values before it
// go again; the views hear of each attribute, or of the node.

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAddKF.h"
#include "document/undo/UndoAdjustTL.h"
#include "document/undo/UndoDelKF.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMod2DWindowKF.h"
#include "document/undo/UndoModKF.h"
#include "document/undo/UndoMoveKF.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

// Takes every attribute.
class KeyUndoPrimitive : public TestPrimitive
{
public:
    KeyUndoPrimitive() : TestPrimitive(ptype::Image2D) {}
    bool IsAttributeAvailable(int32_t, const QString*) const override { return true; }
};

class KeyUndoEventsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_node = new CNode(new KeyUndoPrimitive, m_scene.get(), true);
        m_node->SetName("Box");
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->AddView(&m_view);
        m_current.emplace(m_doc.get());
    }
    void TearDown() override
    {
        m_current.reset();
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    std::optional<double> KeyAt(int32_t attribute, int32_t frame)
    {
        double value = 0.0;
        if (!m_node->GetKey(attribute, frame, &value, nullptr, nullptr))
            return std::nullopt;
        return value;
    }
    bool Heard(uint32_t hint)
    {
        return std::any_of(m_view.updates.begin(), m_view.updates.end(), [this, hint](const NotedView::Update& u) {
            return u.hint == hint && u.object == m_node;
        });
    }
    static uint32_t AttributeHint(int32_t attribute) { return (static_cast<uint32_t>(attribute) << 16) | 11; }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::optional<ScopedService<CTimelineDoc>> m_current;
    NotedView m_view;
    CNode* m_node = nullptr;
};

TEST_F(KeyUndoEventsTest, DeletedKeysComeBackWithTheirValuesAndGoAgain)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 38.0, 0, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::YPosition, 10, -5.0, 0, 1, nullptr, true));
    auto* event = new CUndoDelKF(m_node, 10);
    for (const int32_t attribute : {attr::XPosition, attr::YPosition}) {
        event->AddDeletedKey(attribute, *KeyAt(attribute, 10));
        ASSERT_TRUE(m_node->DeleteKey(attribute, 10, nullptr));
    }
    m_doc->GetUndoList().Add(event);
    EXPECT_EQ(event->GetName(), QStringLiteral("Delete Keyframes for 'Box' at Frame 10"));

    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 38.0);
    EXPECT_EQ(KeyAt(attr::YPosition, 10), -5.0);
    EXPECT_TRUE(Heard(AttributeHint(attr::XPosition)));
    EXPECT_TRUE(Heard(AttributeHint(attr::YPosition)));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 10), std::nullopt);
    EXPECT_EQ(KeyAt(attr::YPosition, 10), std::nullopt);
}

TEST_F(KeyUndoEventsTest, AMovedKeyGoesBackAndMovesAgain)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 30, 1.0, 0, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 38.0, 0, 1, nullptr, false));
    ASSERT_TRUE(m_node->MoveKey(attr::XPosition, 10, 20));
    auto* event = new CUndoMoveKF(m_node);
    event->SetMove(10, 20, CUndoMoveKF::kEveryAttribute);
    m_doc->GetUndoList().Add(event);
    EXPECT_EQ(event->GetName(), QStringLiteral("Move Keyframe for 'Box' from Frame 10 to Frame 20"));

    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 38.0);
    EXPECT_EQ(KeyAt(attr::XPosition, 20), std::nullopt);
    EXPECT_TRUE(Heard(hint::kSelectNode));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 20), 38.0);
    EXPECT_EQ(KeyAt(attr::XPosition, 10), std::nullopt);
}

TEST_F(KeyUndoEventsTest, KeysAddedFromTheValuesBeforeTheFrameGoAndComeAgain)
{
    // A name that looks like a place holder stays as it is in the names.
    m_node->SetName("100%2");
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 30, 1.0, 0, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 5, 7.0, 0, 1, nullptr, false));
    // The key command: the event is made and finished, the keys set, the range told.
    auto* event = new CUndoAddKF(m_node, 12);
    ASSERT_TRUE(event->Finish());
    event->SetAttributeRange(attr::XPosition, attr::YPosition);
    ASSERT_TRUE(event->Redo());
    EXPECT_EQ(KeyAt(attr::XPosition, 12), 7.0) << "the value of the key before";
    EXPECT_EQ(KeyAt(attr::YPosition, 12), std::nullopt) << "no earlier key, no key";
    m_doc->GetUndoList().Add(event);
    EXPECT_EQ(event->GetName(), QStringLiteral("Add Keyframes for '100%2' at Frame 12"));

    EXPECT_EQ(CUndoModKF(m_node, 12).GetName(), QStringLiteral("Modified 100%2 frame 12"));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 12), std::nullopt);
    EXPECT_EQ(KeyAt(attr::XPosition, 5), 7.0);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 12), 7.0);
}

TEST_F(KeyUndoEventsTest, WithoutACurrentDocumentTheKeyEventsChangeNothing)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 38.0, 0, 1, nullptr, true));
    CUndoDelKF deleted(m_node, 10);
    deleted.AddDeletedKey(attr::XPosition, 38.0);
    CUndoAddKF added(m_node, 10);
    added.Finish();
    m_current.reset();
    EXPECT_FALSE(deleted.Redo());
    EXPECT_FALSE(added.Undo());
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 38.0);
}

TEST_F(KeyUndoEventsTest, AModifiedStateGoesBackAndTheKeysTheEditAddedGoWithIt)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 30, 1.0, 0, 1, nullptr, true));
    {
        CUndoModKF unchanged(m_node, 10);
        EXPECT_FALSE(unchanged.Finish()) << "nothing modified";
    }
    auto* event = new CUndoModKF(m_node, 10);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 250.0, 0, 1, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Shine, 10, 0.5, 0, 1, nullptr, false));
    ASSERT_TRUE(event->Finish());
    EXPECT_EQ(event->GetName(), QStringLiteral("Modified Box Position Shininess at frame 10"));
    EXPECT_EQ(event->GetNewlyKeyed().size(), 2u);
    m_doc->GetUndoList().Add(event);

    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 10), std::nullopt) << "the key the edit added is gone";
    EXPECT_EQ(KeyAt(attr::Shine, 10), std::nullopt);
    EXPECT_TRUE(Heard(AttributeHint(attr::XPosition)));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 250.0);
    EXPECT_EQ(KeyAt(attr::Shine, 10), 0.5);
}

// The state before is put back also when the edit added no key: the step
// succeeds, so that the undo list goes on past it.
TEST_F(KeyUndoEventsTest, UndoingAChangedKeyValueSucceedsThoughNoKeyWasAdded)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 30, 1.0, 0, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 38.0, 0, 1, nullptr, false));
    auto* event = new CUndoModKF(m_node, 10);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 10, 50.0, 0, 1, nullptr, false));
    ASSERT_TRUE(event->Finish());
    EXPECT_TRUE(event->GetNewlyKeyed().empty());
    CUndoList& history = m_doc->GetUndoList();
    history.Add(event);
    EXPECT_TRUE(history.UndoStep());
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 38.0) << "the key stays, with its value before";
    EXPECT_TRUE(history.RedoStep());
    EXPECT_EQ(KeyAt(attr::XPosition, 10), 50.0);
}

TEST_F(KeyUndoEventsTest, AWindowsRectangleAloneCountsAsAModification)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = new CNode(window, m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    window->SetWindowRect({0, 0, 100, 50});
    auto* event = new CUndoMod2DWindowKF(node, 0);
    window->SetWindowRect({0, 0, 300, 80});
    ASSERT_TRUE(event->Finish());
    m_doc->GetUndoList().Add(event);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(window->GetWindowRect().right, 100);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(window->GetWindowRect().right, 300);
    EXPECT_EQ(window->GetWindowRect().bottom, 80);
}

TEST_F(KeyUndoEventsTest, AMovedTimelineGoesBackAndAgain)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 30, 1.0, 0, 1, nullptr, true));
    const int32_t start = m_node->GetStartFrame();
    const int32_t end = m_node->GetEndFrame();
    ASSERT_TRUE(m_node->SetStartFrame(start + 5, true));
    ASSERT_EQ(m_node->GetEndFrame(), end + 5);
    auto* event = new CUndoAdjustTL(m_node);
    // A move of the whole bar: the end follows the start, no end change of its own.
    event->SetShifts(5, 0);
    event->AddNode(m_node);
    EXPECT_EQ(event->GetName(), QStringLiteral("Adjust timelines for:  Box"));
    m_doc->GetUndoList().Add(event);
    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_node->GetStartFrame(), start);
    EXPECT_EQ(m_node->GetEndFrame(), end);
    EXPECT_TRUE(Heard(hint::kKeysChanged));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(m_node->GetStartFrame(), start + 5);
    EXPECT_EQ(m_node->GetEndFrame(), end + 5);
}

} // namespace
} // namespace orvia::test
