// The scene's clip chain: clips in start-frame order hand over to each
// other, the first of each channel is cued, the board's own clips stay out.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

class ChainedClip : public orvia::test::TestPrimitive, public orvia::IClipRole
{
public:
    ChainedClip(int32_t channel, bool board) : TestPrimitive(ptype::Clip), m_channel(channel), m_board(board)
    {
        SetMask(64);
        next = this; // unset
    }
    bool PlaysOnBoardClipPlayer() const override { return m_board; }
    int32_t GetClipChannel() const override { return m_channel; }
    void SetNextClip(CPrimitive* clip) override { next = clip; }
    void PreCue() override { ++cues; }
    void CueAt(int32_t frame) override { cuedAt.push_back(frame); }
    CPrimitive* next;
    int cues = 0;
    std::vector<int32_t> cuedAt;

private:
    int32_t m_channel;
    bool m_board;
};

class SceneClipChain : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    ChainedClip* Add(int32_t start, int32_t channel, bool board = false)
    {
        auto* clip = new ChainedClip(channel, board);
        auto* node = new CNode(clip, nullptr, true);
        node->GetActiveTransformation()->SetStart(start);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return clip;
    }

    CSceneGraph m_scene{false};
};

TEST_F(SceneClipChain, ClipsFollowEachOtherByStartFrame)
{
    ChainedClip* late = Add(60, 1);
    ChainedClip* board = Add(0, 1, true);
    ChainedClip* early = Add(10, 2);
    ChainedClip* middle = Add(30, 1);
    EXPECT_TRUE(m_scene.ChainClipPrimitives());
    EXPECT_EQ(m_scene.GetFirstClip(), early);
    EXPECT_EQ(early->next, middle);
    EXPECT_EQ(middle->next, late);
    EXPECT_EQ(late->next, nullptr);
    EXPECT_EQ(board->next, board) << "the board's own clip is left out";
    // The first clip of each channel is cued.
    EXPECT_EQ(early->cues, 1);
    EXPECT_EQ(middle->cues, 1);
    EXPECT_EQ(late->cues, 0);
    EXPECT_EQ(board->cues, 0);
}

TEST_F(SceneClipChain, AFirstClipThatLeftIsForgotten)
{
    EXPECT_TRUE(m_scene.ChainClipPrimitives());
    EXPECT_EQ(m_scene.GetFirstClip(), nullptr) << "no clips";
    ChainedClip* clip = Add(5, 1);
    m_scene.ChainClipPrimitives();
    ASSERT_EQ(m_scene.GetFirstClip(), clip);
    m_scene.RemoveNode(clip->GetOwnerNode(), true, false);
    EXPECT_EQ(m_scene.GetFirstClip(), nullptr);
}

TEST_F(SceneClipChain, ClipsAreCuedForThePlaysStartFrameButNotTheBoardsOwn)
{
    ChainedClip* own = Add(0, 1);
    ChainedClip* board = Add(0, 2, true);
    CSceneGraph::SetGlobalCurrentFrame(45);
    m_scene.CueClips();
    CSceneGraph::SetGlobalCurrentFrame(0);
    EXPECT_EQ(own->cuedAt, (std::vector<int32_t>{45}));
    EXPECT_TRUE(board->cuedAt.empty());
}

} // namespace
