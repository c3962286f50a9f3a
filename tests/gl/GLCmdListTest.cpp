// Recording drawing calls into a CGLCmdList and replaying them as an
// alpha-only pass.

#include "gl/CGL.h"
#include "gl/GLCmd.h"
#include "gl/GLCmdList.h"
#include "support/gl/RecordingGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvia::test::RecordingGL;
using Lines = std::vector<std::string>;

// What Execute does around the replayed commands: detach, read the blend
// factors, alpha-only state; then restore and attach again.
Lines ReplayOf(const Lines& commands, const char* savedBlend)
{
    Lines lines = {"CommandList(null)", "GetIntegerv(0xBE1)", "GetIntegerv(0xBE0)",
                   "BlendFunc(0x303, 0x1)", "ColorMask(0, 0, 0, 1)"};
    lines.insert(lines.end(), commands.begin(), commands.end());
    lines.push_back(savedBlend);
    lines.push_back("ColorMask(1, 1, 1, 1)");
    lines.push_back("CommandList(ptr)");
    return lines;
}

class GLCmdListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_gl.CommandList(&m_list);
        m_gl.ClearCalls();
    }

    RecordingGL m_gl;
    CGLCmdList m_list;
};

TEST_F(GLCmdListTest, EveryRecordableCallIsRecordedAndReplayedInOrder)
{
    float v2[] = {1, 2};
    float v3[] = {1, 2, 3};
    float v4[] = {1, 2, 3, 4};
    unsigned int names[] = {5, 6};

    m_gl.Begin(GL_TRIANGLE_STRIP);
    m_gl.Vertex2i(1, -2);
    m_gl.Vertex2f(0.5f, 1.5f);
    m_gl.Vertex2fv(v2);
    m_gl.Vertex3f(1, 2, 3);
    m_gl.Vertex3fv(v3);
    m_gl.Vertex4fv(v4);
    m_gl.Color3f(0.25f, 0.5f, 0.75f);
    m_gl.Color3fv(v3);
    m_gl.Color4f(0.1f, 0.2f, 0.3f, 0.4f);
    m_gl.Color4fv(v4);
    m_gl.Normal3fv(v3);
    m_gl.TexCoord2f(0, 1);
    m_gl.TexCoord2fv(v2);
    m_gl.TexCoord3f(1, 0, 1);
    m_gl.Vertexf(1, 2, 3, 1);
    m_gl.TexCoordf(0, 0, 0, 1);
    m_gl.Materialf(GL_FRONT, GL_SHININESS, 20);
    m_gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v4);
    m_gl.CallList(7);
    m_gl.CallLists(2, GL_UNSIGNED_INT, names);
    m_gl.End();
    // Not recordable: no entry.
    m_gl.Flush();

    const Lines drawn = m_gl.Calls();
    ASSERT_EQ(m_list.size(), 22u);
    m_gl.ClearCalls();

    m_list.Execute(&m_gl);

    Lines replayed(drawn.begin(), drawn.end() - 1); // without Flush
    EXPECT_EQ(m_gl.Calls(), ReplayOf(replayed, "BlendFunc(0x302, 0x303)"));
    // Nothing was recorded during the replay, and the list is attached again.
    EXPECT_EQ(m_list.size(), 22u);
    EXPECT_EQ(m_gl.CommandList(), &m_list);
}

TEST_F(GLCmdListTest, AnEmptyListStillSetsAndRestoresTheBlendStateAndIsAttachedAgain)
{
    m_list.Execute(&m_gl);
    EXPECT_EQ(m_gl.Calls(), ReplayOf({}, "BlendFunc(0x302, 0x303)"));
    EXPECT_EQ(m_gl.AttachedList(), &m_list);
}

TEST_F(GLCmdListTest, PointerCommandsReplayTheValuesHeldAtReplayTime)
{
    float color[] = {1, 0, 0, 1};
    m_gl.Color4fv(color);
    color[1] = 0.5f;
    m_gl.ClearCalls();
    m_list.Execute(&m_gl);
    EXPECT_EQ(m_gl.Calls()[5], "Color4fv([1, 0.5, 0, 1])");
}

TEST_F(GLCmdListTest, NullEntriesAreSkippedOnReplayAndClear)
{
    struct Counted : CGLCmd
    {
        explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
        ~Counted() override { ++*m_destroyed; }
        void Execute(CGL* target) override { target->Finish(); }
        int* m_destroyed;
    };
    int destroyed = 0;
    m_list.Add(nullptr);
    m_list.Add(new Counted(&destroyed));
    m_list.Add(nullptr);
    m_list.Add(new Counted(&destroyed));
    ASSERT_EQ(m_list.size(), 4u);

    m_list.Execute(&m_gl);
    EXPECT_EQ(m_gl.Calls(), ReplayOf({"Finish()", "Finish()"}, "BlendFunc(0x302, 0x303)"));

    m_list.Clear();
    EXPECT_TRUE(m_list.empty());
    EXPECT_EQ(destroyed, 2);
}

TEST_F(GLCmdListTest, ATargetWhoseListSlotAnswersNullRecordsNothing)
{
    m_gl.SetRecording(false);
    m_gl.Begin(GL_QUADS);
    m_gl.Vertex2f(1, 2);
    m_gl.End();
    EXPECT_TRUE(m_list.empty());

    // The base class answers null too.
    CGL base;
    base.CommandList(&m_list);
    base.Vertex3f(1, 2, 3);
    EXPECT_EQ(base.CommandList(), nullptr);
    EXPECT_TRUE(m_list.empty());
}

TEST(GLCmdListNullTest, ANullTargetDoesNothing)
{
    CGLCmdList list;
    list.Add(new CGLEndCmd);
    list.Execute(nullptr);
    CGLBeginCmd(GL_QUADS).Execute(nullptr);
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
