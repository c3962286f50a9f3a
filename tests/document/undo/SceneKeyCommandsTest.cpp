// The canvas document's key commands through its command table: keys
// reversed and reversed back by Undo and Redo, keys added at the current
// frame as one event over position, rotation and scale, one attribute keyed
// (or all its keys moved with global keyframes on, or six quaternion hints
// for a rotation), and the selected text windows keyed and aligned.

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/WindowEdges.h"
#include "document/undo/UndoAddKF.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "document/undo/UndoReverseKF.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

// Takes every attribute; a text window when asked.
class KeyCommandPrimitive : public TestPrimitive
{
public:
    explicit KeyCommandPrimitive(bool textWindow) : TestPrimitive(ptype::Image2D)
    {
        if (textWindow)
            SetRenderPassMask(ptype::kMaskTextWindow);
    }
    bool IsAttributeAvailable(int32_t, const QString*) const override { return true; }
};

class KeyCommandLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// Window edges by node: (far, current).
class KeyCommandEdges : public IWindowEdges
{
public:
    bool GetWindowVerticalEdges(CNode* node, double* far, double* current) override
    {
        return Read(vertical, node, far, current);
    }
    bool GetWindowHorizontalEdges(CNode* node, double* far, double* current) override
    {
        return Read(horizontal, node, far, current);
    }
    std::map<CNode*, std::pair<double, double>> vertical;
    std::map<CNode*, std::pair<double, double>> horizontal;

private:
    static bool Read(const std::map<CNode*, std::pair<double, double>>& edges, CNode* node, double* far,
                     double* current)
    {
        const auto it = edges.find(node);
        if (it == edges.end())
            return false;
        *far = it->second.first;
        *current = it->second.second;
        return true;
    }
};

class SceneKeyCommandsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        m_scene = std::make_unique<CSceneGraph>(false);
        for (int i = 0; i < 3; ++i) {
            CNode* node = new CNode(new KeyCommandPrimitive(i > 0), m_scene.get(), true);
            node->SetName(i == 0 ? "100%" : i == 1 ? "Left" : "Right");
            ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
            node->FindTransformation(QStringLiteral("Default"))->Resize(9.0f, false, true);
            m_nodes.push_back(node);
        }
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->AddView(&m_view);
        m_current.emplace(m_doc.get());
        m_host.emplace(m_doc.get());
    }
    void TearDown() override
    {
        m_doc->GetUndoList().Clear(true);
        m_host.reset();
        m_current.reset();
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    void Select(std::initializer_list<CNode*> nodes)
    {
        m_doc->ClearTimelineSelection();
        for (CNode* node : nodes)
            m_doc->SelectNode(node, false, true, false);
    }
    std::optional<double> KeyAt(CNode* node, int32_t attribute, int32_t frame)
    {
        double value = 0.0;
        if (!node->GetKey(attribute, frame, &value, nullptr, nullptr))
            return std::nullopt;
        return value;
    }
    std::vector<uint32_t> HintsFor(const CNode* node) const
    {
        std::vector<uint32_t> hints;
        for (const NotedView::Update& update : m_view.updates) {
            if (update.object == node)
                hints.push_back(update.hint);
        }
        return hints;
    }
    static uint32_t AttributeHint(int32_t attribute) { return hint::Pack(hint::kAttributeChanged, static_cast<uint32_t>(attribute)); }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::optional<ScopedService<CTimelineDoc>> m_current;
    std::optional<ScopedService<IUndoHost>> m_host;
    NotedView m_view;
    std::vector<CNode*> m_nodes;
    KeyCommandLines m_macros;
    ScopedService<IMacroRecorder> m_macroService{&m_macros};
};

TEST_F(SceneKeyCommandsTest, ReversedKeysGoBackWithUndoAndReverseAgainWithRedo)
{
    CNode* node = m_nodes[0];
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 0.0, 0, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 3, 30.0, 0, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 9, 90.0, 0, 1, nullptr, false));
    Select({node, m_nodes[1]});
    ASSERT_TRUE(m_doc->OnCommand(ID_REVERSE_KEY_FRAMES));
    EXPECT_EQ(KeyAt(node, attr::XPosition, 9), 0.0);
    EXPECT_EQ(KeyAt(node, attr::XPosition, 6), 30.0);
    EXPECT_EQ(KeyAt(node, attr::XPosition, 3), std::nullopt);
    EXPECT_EQ(KeyAt(node, attr::YPosition, 0), 90.0);
    EXPECT_EQ(HintsFor(node), std::vector<uint32_t>{hint::kAttributeChanged});
    CUndoList& history = m_doc->GetUndoList();
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.EventAt(0)->GetName(), QStringLiteral("Reverse Keyframes for '100%' 'Left'."))
        << "a node named 100% keeps its name";

    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(KeyAt(node, attr::XPosition, 0), 0.0);
    EXPECT_EQ(KeyAt(node, attr::XPosition, 3), 30.0);
    EXPECT_EQ(KeyAt(node, attr::YPosition, 9), 90.0);
    EXPECT_EQ(HintsFor(node), std::vector<uint32_t>{hint::kSelectNode});
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(KeyAt(node, attr::XPosition, 6), 30.0);

    // Without a document the event changes nothing.
    m_host.reset();
    EXPECT_FALSE(history.EventAt(0)->Undo());
    EXPECT_EQ(KeyAt(node, attr::XPosition, 6), 30.0);
    m_host.emplace(m_doc.get());

    m_doc->ClearTimelineSelection();
    ASSERT_TRUE(m_doc->OnCommand(ID_REVERSE_KEY_FRAMES));
    EXPECT_EQ(history.Count(), 1) << "an empty selection files nothing";
}

TEST_F(SceneKeyCommandsTest, KeyframeAllAndSelectedFileOneEventOverPositionRotationAndScale)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    time.SetAnimationLength(nullptr, 4, false, nullptr);
    for (CNode* node : m_nodes)
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 12.0, 0, 1, nullptr, false));
    m_doc->SetCurrentNode(m_nodes[2]);

    ASSERT_TRUE(m_doc->OnCommand(ID_KEYFRAME_ALL));
    CUndoList& history = m_doc->GetUndoList();
    ASSERT_EQ(history.Count(), 1);
    auto* event = dynamic_cast<CUndoAddKF*>(history.EventAt(0));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetName(), QStringLiteral("Add Keyframes for '100%' 'Left' 'Right' at Frame 4"));
    for (CNode* node : m_nodes)
        EXPECT_EQ(KeyAt(node, attr::XPosition, 4), 12.0) << node->GetName();
    EXPECT_EQ(m_macros.lines, QStringList{QStringLiteral("ActiveCanvas.Selection.Execute(\"Keyframe All\")\r\n")});

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    for (CNode* node : m_nodes) {
        EXPECT_EQ(KeyAt(node, attr::XPosition, 4), std::nullopt) << "position, rotation and scale go";
        EXPECT_EQ(KeyAt(node, attr::XPosition, 0), 12.0);
    }

    Select({m_nodes[1]});
    ASSERT_TRUE(m_doc->OnCommand(ID_KEYFRAME_SELECTED));
    ASSERT_EQ(history.Count(), 1) << "the undone step left the history";
    EXPECT_EQ(history.EventAt(0)->GetName(), QStringLiteral("Add Keyframes for 'Left' at Frame 4"));
    EXPECT_EQ(KeyAt(m_nodes[1], attr::XPosition, 4), 12.0);
    EXPECT_EQ(KeyAt(m_nodes[0], attr::XPosition, 4), std::nullopt);
}

TEST_F(SceneKeyCommandsTest, AnAttributeIsKeyedOrItsKeysMoveAndTheViewsHearOfIt)
{
    CNode* node = m_nodes[0];
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 10.0, 0, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 8, 20.0, 0, 1, nullptr, false));

    EXPECT_TRUE(m_doc->SetAttributeKey(node, attr::XPosition, 4, 50.0, nullptr));
    EXPECT_EQ(KeyAt(node, attr::XPosition, 4), 50.0);
    EXPECT_EQ(HintsFor(node), std::vector<uint32_t>{AttributeHint(attr::XPosition)});

    // Global keyframes: every key moves by the change at the frame.
    node->DeleteKey(attr::XPosition, 4, nullptr);
    m_doc->SetGlobalKeyframes(true);
    EXPECT_TRUE(m_doc->SetAttributeKey(node, attr::XPosition, 0, 15.0, nullptr));
    m_doc->SetGlobalKeyframes(false);
    EXPECT_EQ(KeyAt(node, attr::XPosition, 0), 15.0);
    EXPECT_EQ(KeyAt(node, attr::XPosition, 8), 25.0);
    EXPECT_FALSE(m_doc->SetAttributeKey(nullptr, attr::XPosition, 0, 1.0, nullptr));

    // A rotation in a scene that keeps quaternions: six hints, 48 to 53.
    m_view.updates.clear();
    m_scene->LoadUseQuaternions(true);
    m_doc->SetAttributeKey(node, attr::YRotation, 2, 30.0, nullptr);
    std::vector<uint32_t> quaternion;
    for (int32_t attribute = attr::QuaternionRotation; attribute <= attr::QuaternionSpins; ++attribute)
        quaternion.push_back(AttributeHint(attribute));
    EXPECT_EQ(HintsFor(node), quaternion);

    // The selection: each selected node keyed.
    m_scene->LoadUseQuaternions(false);
    Select({m_nodes[1], m_nodes[2]});
    m_doc->SetAttributeKeyForSelection(attr::ZPosition, 3, -4.0, nullptr);
    EXPECT_EQ(KeyAt(m_nodes[1], attr::ZPosition, 3), -4.0);
    EXPECT_EQ(KeyAt(m_nodes[2], attr::ZPosition, 3), -4.0);
    EXPECT_EQ(KeyAt(node, attr::ZPosition, 3), std::nullopt);
}

// The selected text windows keyed and aligned; other selected nodes are
// told but keep their keys.
TEST_F(SceneKeyCommandsTest, TheSelectedTextWindowsAreKeyedAndAligned)
{
    CNode* box = m_nodes[0];
    CNode* left = m_nodes[1];
    CNode* right = m_nodes[2];
    Select({box, left, right});
    m_doc->SetSelectedWindowsKey(attr::XPosition, 2, 7.0, nullptr);
    EXPECT_EQ(KeyAt(left, attr::XPosition, 2), 7.0);
    EXPECT_EQ(KeyAt(right, attr::XPosition, 2), 7.0);
    EXPECT_EQ(KeyAt(box, attr::XPosition, 2), std::nullopt) << "not a text window";
    EXPECT_EQ(HintsFor(box), std::vector<uint32_t>{AttributeHint(attr::XPosition)});
    // A 3D template's category (51) holds the text windows' bit without
    // being one: it keeps its keys too.
    static_cast<KeyCommandPrimitive*>(box->GetPrimitive())->SetMask(ptype::kMaskTemplate);
    m_doc->SetSelectedWindowsKey(attr::XPosition, 2, 7.0, nullptr);
    EXPECT_EQ(KeyAt(box, attr::XPosition, 2), std::nullopt) << "a 3D template";
    static_cast<KeyCommandPrimitive*>(box->GetPrimitive())->SetMask(ptype::kMaskVisual);
    m_view.updates.clear();
    m_doc->SetSelectedWindowsKey(attr::XPosition, 2, 8.0, &m_view);
    EXPECT_TRUE(HintsFor(left).empty()) << "the sending view is not told";

    // The tops go to the reference's top (value 10, reference 40: d = 30):
    // a window 20 high at Y 5 is keyed 10 + (30 - 20) = 20; one 30 high
    // keeps the value exactly.
    KeyCommandEdges edges;
    edges.vertical[left] = {25.0, 5.0};
    edges.vertical[right] = {60.0, 30.0};
    m_doc->AlignSelectedWindowsVertically(attr::YPosition, 2, 10.0, 40.0, edges, &m_view);
    EXPECT_EQ(KeyAt(left, attr::YPosition, 2), 20.0);
    EXPECT_EQ(KeyAt(right, attr::YPosition, 2), 10.0);

    // The right edges go to the reference's (value 100, reference 150): a
    // window whose X 80 would put its right edge where it is from 30 is
    // keyed 100 + (50 - 50) = 100; a narrower one (40 - 20) further right.
    edges.horizontal[left] = {30.0, 80.0};
    edges.horizontal[right] = {20.0, 40.0};
    m_doc->AlignSelectedWindowsHorizontally(attr::XPosition, 2, 100.0, 150.0, edges, &m_view);
    EXPECT_EQ(KeyAt(left, attr::XPosition, 2), 100.0);
    EXPECT_EQ(KeyAt(right, attr::XPosition, 2), 130.0);
}

// An edit's event is filed only when its Finish finds a change.
TEST_F(SceneKeyCommandsTest, TheDocumentsRecorderFilesOnlyEventsThatChangedSomething)
{
    CNode* node = m_nodes[1];
    EXPECT_FALSE(m_doc->RecordUndoEvent(std::make_unique<CUndoModKF>(node, 3)));
    auto event = std::make_unique<CUndoModKF>(node, 3);
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 3, 44.0, 0, 1, nullptr, false));
    EXPECT_TRUE(m_doc->RecordUndoEvent(std::move(event)));
    EXPECT_FALSE(m_doc->RecordUndoEvent(nullptr));
    ASSERT_EQ(m_doc->GetUndoList().Count(), 1);
    EXPECT_EQ(m_doc->GetUndoList().EventAt(0)->GetName(), QStringLiteral("Modified Left Position at frame 3"));
}

} // namespace
} // namespace orvia::test
