// Whole key records on a node and the scene's animation clipboard: a
// record read and written back elsewhere, refusals outside the
// transformation and for attributes the object cannot animate, the keys at
// one frame moved, a copied key track applied, the keys of a frame copied
// without the playback events, and a range delete that keeps the start key.

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/AnimationClipboard.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;

// Animates everything but the Z position.
class KeyRecordPrimitive : public orvia::test::TestPrimitive
{
public:
    KeyRecordPrimitive() : TestPrimitive(orvia::ptype::Image2D) {}
    bool IsAttributeAvailable(int32_t id, const QString*) const override { return id != attr::ZPosition; }
};

class NodeKeyRecords : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = new CNode(new KeyRecordPrimitive, &m_scene, true);
        m_node->SetName(QStringLiteral("Box"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(40, false));
    }
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
};

TEST_F(NodeKeyRecords, ARecordReadAtOneFrameIsWrittenAtAnother)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 50, 3.0, 2, 0, nullptr, false));
    KeyFrame key;
    ASSERT_TRUE(m_node->GetKeyRecord(50, attr::XPosition, nullptr, true, false, key));
    EXPECT_EQ(key.frame, 10);
    EXPECT_EQ(key.attributeId, attr::XPosition);
    EXPECT_FALSE(m_node->GetKeyRecord(11, attr::XPosition, nullptr, false, false, key));
    key.frame = 30;
    ASSERT_TRUE(m_node->SetKeyRecord(key, -1, nullptr));
    double value = 0.0;
    int32_t kind = -1;
    ASSERT_TRUE(m_node->GetKey(attr::XPosition, 70, &value, &kind, nullptr));
    EXPECT_DOUBLE_EQ(value, 3.0);
    EXPECT_EQ(kind, 2);
}

TEST_F(NodeKeyRecords, RecordsOutsideOrOnAnAttributeTheObjectCannotAnimateAreRefused)
{
    KeyFrame key;
    key.attributeId = attr::XPosition;
    key.value = 1.0;
    key.frame = -1;
    EXPECT_FALSE(m_node->SetKeyRecord(key, -1, nullptr));
    key.frame = m_node->GetLength();
    EXPECT_FALSE(m_node->SetKeyRecord(key, -1, nullptr));
    key.frame = 5;
    EXPECT_FALSE(m_node->SetKeyRecord(key, attr::ZPosition, nullptr));
    EXPECT_TRUE(m_node->SetKeyRecord(key, attr::YPosition, nullptr));
}

TEST_F(NodeKeyRecords, TheKeysAtOneFrameMoveTogether)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 60, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::YPosition, 60, 2.0, -1, 0, nullptr, false));
    EXPECT_FALSE(m_node->MoveKeysAt(60, 39));
    ASSERT_TRUE(m_node->MoveKeysAt(60, 65));
    EXPECT_EQ(m_node->GetKeyCountAt(60), 0);
    EXPECT_EQ(m_node->GetKeyCountAt(65), 2);
    // The start frame's keys stay.
    EXPECT_FALSE(m_node->MoveKeysAt(40, 41));
}

TEST_F(NodeKeyRecords, ACopiedTrackReplacesTheAttributesKeys)
{
    CKeyTrack track(attr::YScale, QStringLiteral("YScale"));
    KeyFrame key;
    key.value = 2.0;
    key.frame = 0;
    track.SetKey(0, key);
    key.frame = 20;
    key.value = 4.0;
    track.SetKey(20, key);
    key.frame = 5000;
    track.SetKey(5000, key);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::YScale, 50, 9.0, -1, 0, nullptr, false));
    CKeyTrack* applied = m_node->ApplyKeyTrack(track);
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetKeyCount(), 2u);
    EXPECT_FALSE(m_node->GetKey(attr::YScale, 50, nullptr, nullptr, nullptr));
    double value = 0.0;
    ASSERT_TRUE(m_node->GetKey(attr::YScale, 60, &value, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(value, 4.0);
}

TEST_F(NodeKeyRecords, TheKeysOfAFrameGoToTheClipboardWithoutPlaybackEvents)
{
    AnimationClipboardEntry entry;
    EXPECT_FALSE(m_scene.GetAnimationClipboard(entry));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 55, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Transparency, 55, 50.0, -1, 0, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::PlaybackEvent, 55, 1.0, -1, 0, nullptr, false));
    EXPECT_EQ(m_scene.CopyKeysAtFrame(*m_node->GetTransformation(), 56), 0);
    EXPECT_FALSE(m_scene.GetAnimationClipboard(entry));
    ASSERT_EQ(m_scene.CopyKeysAtFrame(*m_node->GetTransformation(), 55), 2);
    ASSERT_TRUE(m_scene.GetAnimationClipboard(entry));
    EXPECT_EQ(entry.kind, AnimationClipboardEntry::kKeys);
    ASSERT_EQ(entry.keys.size(), 2u);
    EXPECT_EQ(entry.keys[0].frame, 15);
    m_scene.CopyKeyValue(7.5);
    ASSERT_TRUE(m_scene.GetAnimationClipboard(entry));
    EXPECT_EQ(entry.kind, AnimationClipboardEntry::kValue);
    EXPECT_DOUBLE_EQ(entry.value, 7.5);
    m_scene.CopyKeyTrack(*m_node->GetTransformation()->GetKeyTrack(attr::XPosition));
    ASSERT_TRUE(m_scene.GetAnimationClipboard(entry));
    EXPECT_EQ(entry.kind, AnimationClipboardEntry::kKeyTrack);
    EXPECT_EQ(entry.attribute, attr::XPosition);
    ASSERT_NE(entry.track, nullptr);
}

TEST_F(NodeKeyRecords, ARangeDeleteNeverTakesTheStartKey)
{
    for (int32_t attribute : {attr::XPosition, attr::Transparency}) {
        SCOPED_TRACE(attribute);
        ASSERT_TRUE(m_node->SetKeyFrame(attribute, 40, 1.0, -1, 0, nullptr, false));
        ASSERT_TRUE(m_node->SetKeyFrame(attribute, 45, 2.0, -1, 0, nullptr, false));
        EXPECT_TRUE(m_node->DeleteKeysInRange(attribute, 0, 100, nullptr));
        EXPECT_TRUE(m_node->GetKey(attribute, 40, nullptr, nullptr, nullptr));
        EXPECT_FALSE(m_node->GetKey(attribute, 45, nullptr, nullptr, nullptr));
    }
    EXPECT_FALSE(m_node->DeleteKeysInRange(attr::XPosition, 0, 39, nullptr));
}

} // namespace
