// The key work of the multiple-keyframe dialogs and of Modify Keyframe
// Attributes on a scene of real nodes: copy over a range, paste at a frame
// onto another node, move and delete over many nodes, the ease choice of
// one key, and the timeline paste's option word.

#include "document/keyframes/MultiKeyframes.h"

#include "document/CanvasHints.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace multi_keyframes_test {

namespace attr = orvia::attr;
namespace kf = orvia::keyframes;

// Animates every attribute but the Z position.
class MultiKeysPrimitive : public orvia::test::TestPrimitive
{
public:
    MultiKeysPrimitive() : TestPrimitive(orvia::ptype::Image2D) {}
    bool IsAttributeAvailable(int32_t id, const QString*) const override { return id != attr::ZPosition; }
};

class MultiKeyframes : public orvia::test::SceneTest
{
protected:
    CNode* AddNode(const char* name, int32_t start, int32_t end)
    {
        auto* node = new CNode(new MultiKeysPrimitive, &m_scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetStartFrame(start, false));
        EXPECT_TRUE(node->SetEndFrame(end, false, false));
        m_scene.AddTimelineNode(node);
        return node;
    }
    // Absolute frames of the attribute's keys on the node.
    static std::vector<int32_t> KeyFrames(CNode* node, int32_t attribute)
    {
        std::vector<int32_t> frames;
        const CTransformation* t = node->GetActiveTransformation();
        for (int32_t at = t->GetFirstKeyFrame(attribute); at >= 0; at = t->GetNextKeyFrame(attribute, at))
            frames.push_back(at + t->GetStart());
        return frames;
    }
    kf::KeyNotify Recorder()
    {
        return [this](uint32_t hintWord, CNode* node) { m_hints.emplace_back(hintWord, node); };
    }
    CSceneGraph m_scene{false};
    std::vector<std::pair<uint32_t, CNode*>> m_hints;
    orvia::PromptCollector m_prompts;
};

TEST_F(MultiKeyframes, CopyTakesTheNamedAttributesOverTheRangeAndNothingSelectedEmptiesTheList)
{
    CNode* node = AddNode("Source", 20, 120);
    for (int32_t frame : {20, 30, 35, 50, 90})
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, frame, frame, -1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 35, 1.0, -1, 0, nullptr, false));
    EXPECT_TRUE(kf::CopyAttributeNames(*node).contains(QStringLiteral("XPosition")));

    kf::CopiedKeyframeList list;
    // A start before the node counts from its first frame; keys after the end stay.
    ASSERT_TRUE(kf::CopyKeys(*node, 0, 50, {QStringLiteral("XPosition"), QStringLiteral("Nothing")}, list));
    std::vector<int32_t> frames;
    for (const kf::CopiedKeyframe& entry : list)
        frames.push_back(entry.key.frame);
    // The start key (relative 0) comes first.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 10, 15, 30}));
    EXPECT_FALSE(kf::CopyKeys(*node, 0, 50, {}, list));
    EXPECT_TRUE(list.empty());
}

TEST_F(MultiKeyframes, PasteAtAFrameKeepsTheDistancesAndExtendsTheTarget)
{
    CNode* target = AddNode("Target", 40, 100);
    kf::CopiedKeyframeList list;
    for (int32_t frame : {10, 15, 30}) {
        KeyFrame key;
        key.frame = frame;
        key.value = frame;
        key.interpolation = 0;
        list.push_back({attr::XPosition, key});
    }
    kf::PasteRequest request;
    request.target = target;
    request.at = 100;
    EXPECT_EQ(kf::PasteKeys(request, {}, Recorder()), kf::PasteOutcome::KeepOpen);
    ASSERT_EQ(kf::PasteKeys(request, list, Recorder()), kf::PasteOutcome::Pasted);
    EXPECT_EQ(KeyFrames(target, attr::XPosition), (std::vector<int32_t>{100, 105, 120}));
    EXPECT_EQ(target->GetEndFrame(), 120);
    ASSERT_EQ(m_hints.size(), 3u);
    EXPECT_EQ(m_hints[0].first, orvia::hint::Pack(orvia::hint::kAttributeChanged, attr::XPosition));
    EXPECT_EQ(m_prompts.Count(), 0u);
}

TEST_F(MultiKeyframes, KeysTheTargetCannotAnimateAskFirstAndAreSkipped)
{
    CNode* target = AddNode("Target", 0, 100);
    KeyFrame key;
    key.frame = 5;
    kf::CopiedKeyframeList list{{attr::ZPosition, key}, {attr::YPosition, key}};
    kf::PasteRequest request;
    request.target = target;
    request.at = 50;
    // Unattended, the question is answered No: nothing is pasted.
    ASSERT_EQ(kf::PasteKeys(request, list, Recorder()), kf::PasteOutcome::Declined);
    ASSERT_EQ(m_prompts.Count(), 1u);
    EXPECT_EQ(m_prompts.Records()[0].text, QString::fromLatin1(kf::kMismatchText));
    EXPECT_TRUE(KeyFrames(target, attr::YPosition).empty());
    // Without the confirmation preference nothing is asked and only the
    // keys the target animates are written.
    request.confirmMismatch = false;
    ASSERT_EQ(kf::PasteKeys(request, list, Recorder()), kf::PasteOutcome::Pasted);
    EXPECT_EQ(m_prompts.Count(), 1u);
    EXPECT_EQ(KeyFrames(target, attr::YPosition), (std::vector<int32_t>{50}));
    EXPECT_TRUE(KeyFrames(target, attr::ZPosition).empty());
}

TEST_F(MultiKeyframes, MoveToPlacesTheFirstKeyOfEachNodeFromItsOwnStart)
{
    CNode* a = AddNode("A", 0, 150);
    CNode* b = AddNode("B", 100, 250);
    for (CNode* node : {a, b}) {
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, node->GetStartFrame() + 10, 1.0, -1, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, node->GetStartFrame() + 30, 2.0, -1, 0, nullptr, false));
    }
    kf::MoveRequest request;
    request.start = 5;
    request.end = 200;
    request.amount = 20;
    request.mode = kf::MoveModeOf(QStringLiteral("Move To"));
    request.attributes = {QStringLiteral("XPosition")};
    const kf::MoveResult result = kf::MoveKeys(m_scene, request, Recorder());
    EXPECT_EQ(result.moved, 4);
    EXPECT_EQ(result.stayed, 0);
    EXPECT_EQ(KeyFrames(a, attr::XPosition), (std::vector<int32_t>{20, 40}));
    EXPECT_EQ(KeyFrames(b, attr::XPosition), (std::vector<int32_t>{120, 140}));
}

TEST_F(MultiKeyframes, MoveWithoutAnOffsetOrWithTheRangeReversedChangesNothing)
{
    CNode* node = AddNode("A", 0, 150);
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 10, 1.0, -1, 0, nullptr, false));
    kf::MoveRequest request;
    request.end = 100;
    request.attributes = {QStringLiteral("XPosition")};
    EXPECT_EQ(kf::MoveKeys(m_scene, request, Recorder()).moved, 0);
    EXPECT_EQ(m_prompts.Count(), 0u);
    request.amount = 5;
    request.start = 101;
    EXPECT_TRUE(kf::MoveKeys(m_scene, request, Recorder()).startAfterEnd);
    ASSERT_EQ(m_prompts.Count(), 1u);
    EXPECT_EQ(m_prompts.Records()[0].text, QString::fromLatin1(kf::kStartAfterEndText));
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{10}));
    EXPECT_TRUE(m_hints.empty());
}

// A key whose new frame lies outside its node is left where it was (it
// used to be deleted and never written back), and the status says so.
TEST_F(MultiKeyframes, AKeyMovedOutsideItsNodeStaysInPlace)
{
    CNode* node = AddNode("A", 0, 100);
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 10, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 90, 2.0, -1, 0, nullptr, false));
    kf::MoveRequest request;
    request.end = 100;
    request.amount = 20;
    request.extendEnd = false;
    request.attributes = {QStringLiteral("XPosition")};
    const kf::MoveResult result = kf::MoveKeys(m_scene, request, Recorder());
    EXPECT_EQ(result.moved, 1);
    EXPECT_EQ(result.stayed, 1);
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{30, 90}));
    EXPECT_FALSE(kf::MoveStayedText(result).isEmpty());
    EXPECT_EQ(node->GetEndFrame(), 100);
    // With Extend End Time the node grows to take it.
    request.extendEnd = true;
    request.start = 80;
    EXPECT_EQ(kf::MoveKeys(m_scene, request, Recorder()).stayed, 0);
    EXPECT_EQ(node->GetEndFrame(), 110);
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{30, 110}));
}

TEST_F(MultiKeyframes, DeleteTakesTheRangeOnTheTimelineNodesButNeverTheStartKey)
{
    CNode* a = AddNode("A", 0, 100);
    ASSERT_TRUE(a->SetKeyFrame(attr::XPosition, 0, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(a->SetKeyFrame(attr::XPosition, 10, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(a->SetKeyFrame(attr::XPosition, 60, 1.0, -1, 0, nullptr, false));
    EXPECT_EQ(kf::DeleteKeys(&m_scene, 50, 10, false, Recorder()), kf::DeleteOutcome::StartAfterEnd);
    EXPECT_EQ(kf::DeleteKeys(nullptr, 0, 10, false, Recorder()), kf::DeleteOutcome::NoScene);
    ASSERT_EQ(m_prompts.Count(), 2u);
    EXPECT_EQ(m_prompts.Records()[1].text, QString::fromLatin1(kf::kNoSceneText));
    EXPECT_EQ(kf::DeleteKeys(&m_scene, 0, 50, false, Recorder()), kf::DeleteOutcome::Deleted);
    EXPECT_EQ(KeyFrames(a, attr::XPosition), (std::vector<int32_t>{0, 60}));
    ASSERT_FALSE(m_hints.empty());
    EXPECT_EQ(m_hints.back(), std::make_pair(orvia::hint::kKeysChanged, a));
}

TEST_F(MultiKeyframes, DefaultRangeEndFollowsTheTimelineNodes)
{
    EXPECT_EQ(kf::DefaultRangeEnd(&m_scene, 151), 150);
    EXPECT_EQ(kf::DefaultRangeEnd(nullptr, -1), 120);
    AddNode("A", 10, 99);
    AddNode("B", 50, 300);
    EXPECT_EQ(kf::DefaultRangeEnd(&m_scene, 151), 300);
}

TEST_F(MultiKeyframes, TheEaseChoiceOfOneKey)
{
    struct Case
    {
        int32_t kind;
        int32_t chosen;
        int32_t kindAfter;
    };
    // "No Ease" on an ease kind falls back to linear; another kind stays.
    for (const Case& c : {Case{5, kf::kNoEase, 0}, Case{1, kf::kNoEase, 1}, Case{0, 4, 4}}) {
        SCOPED_TRACE(c.kind);
        kf::KeyEdit key{10, c.kind, 2.0, 12};
        kf::ApplyEaseChoice(key, c.chosen, 7);
        EXPECT_EQ(key.kind, c.kindAfter);
        EXPECT_EQ(key.easeTime, kf::IsEaseKind(c.chosen) ? 7 : 0);
    }
    EXPECT_EQ(kf::EaseDialogStart({0, 4, 0.0, 9}).kind, 4);
    EXPECT_EQ(kf::EaseDialogStart({0, 4, 0.0, 9}).easeTime, 9);
    EXPECT_EQ(kf::EaseDialogStart({0, 1, 0.0, 9}).kind, kf::kNoEase);
    EXPECT_FALSE(kf::ShowsValueField(true, QStringLiteral("PlaybackEvent"), 1.0));
    EXPECT_FALSE(kf::ShowsValueField(true, QStringLiteral("XPosition"), 1500.0));
    EXPECT_FALSE(kf::ShowsValueField(false, QStringLiteral("XPosition"), 1.0));
    EXPECT_TRUE(kf::ShowsValueField(true, QStringLiteral("XPosition"), -1000.0));
}

TEST_F(MultiKeyframes, AKeyEditMovesInnerKeysOnlyAndKeepsTheEnds)
{
    CNode* node = AddNode("A", 0, 100);
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 0.0, 1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 10, 1.0, 1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 10, 3.0, 1, 0, nullptr, false));
    kf::ApplyKeyEdit(*node, attr::XPosition, 10, {10, 1, 1.0, 0}, {20, 4, 6.0, 5}, Recorder());
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{0, 20}));
    double value = 0.0;
    int32_t easeTime = 0;
    int32_t kind = 0;
    ASSERT_TRUE(node->GetKey(attr::XPosition, 20, &value, &kind, nullptr));
    EXPECT_DOUBLE_EQ(value, 6.0);
    EXPECT_EQ(kind, 4);
    ASSERT_TRUE(node->GetKeyParams(20, attr::XPosition, &easeTime, nullptr, nullptr, nullptr));
    EXPECT_EQ(easeTime, 5);
    // A node row: every keyed attribute there, its own value kept.
    kf::ApplyKeyEdit(*node, -1, 20, {20, 4, 0.0, 5}, {30, 0, 0.0, 0}, Recorder());
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{0, 30}));
    ASSERT_TRUE(node->GetKey(attr::XPosition, 30, &value, &kind, nullptr));
    EXPECT_DOUBLE_EQ(value, 6.0);
    // The start key keeps its frame.
    kf::ApplyKeyEdit(*node, attr::XPosition, 0, {0, 1, 0.0, 0}, {5, 2, 9.0, 0}, Recorder());
    EXPECT_EQ(KeyFrames(node, attr::XPosition), (std::vector<int32_t>{0, 30}));
    ASSERT_TRUE(node->GetKey(attr::XPosition, 0, &value, &kind, nullptr));
    EXPECT_DOUBLE_EQ(value, 9.0);
}

TEST_F(MultiKeyframes, ThePasteOptionsWord)
{
    EXPECT_EQ(kf::PasteOptionsWord(0, true, true, false), 0xB0000u);
    EXPECT_EQ(kf::PasteOptionsWord(25, false, false, true), 0x40019u);
    EXPECT_EQ(kf::PasteOptionsWord(5000, false, false, false), 1000u);
}

} // namespace multi_keyframes_test
