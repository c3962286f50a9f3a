// The blend state of the scene's rendering modes: the blend function each
// mode sets, with and without separate alpha factors, the factors noted in
// the render context's blend-state record, and the scene's own set-up
// through the calling thread's GL.

#include "gl/DrawingStateCache.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneBlendState.h"
#include "scene/graph/SceneGraph.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/RecordingGLSceneTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvia::test::Hex;

std::string Separate(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return "BlendFuncSeparate(" + Hex(a) + ", " + Hex(b) + ", " + Hex(c) + ", " + Hex(d) + ")";
}

std::string Single(unsigned a, unsigned b)
{
    return "BlendFunc(" + Hex(a) + ", " + Hex(b) + ")";
}

TEST(SceneBlendState, EachModeSetsItsBlendFunction)
{
    struct Case
    {
        int32_t mode;
        int32_t twoPass;
        bool separate;
        std::vector<std::string> calls;
        int32_t applied;
    };
    const Case cases[] = {
        {0, 2, true, {Separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}, 3},
        {0, 2, false, {Single(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}, 0},
        {1, 2, true, {Single(GL_SRC_ALPHA_SATURATE, GL_ONE)}, 1},
        {2, 1, true, {Separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}, 2},
        {2, 2, true, {Separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}, 2},
        {3, 2, false, {Single(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}, 0},
        {4, 2, true, {Separate(GL_SRC_ALPHA_SATURATE, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE)}, 4},
        {4, 2, false, {Single(GL_SRC_ALPHA_SATURATE, GL_ONE)}, 1},
        {5, 2, true, {}, -1},
        {-1, 2, true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.separate ? " separate" : " single"));
        orvia::test::RecordingGL gl;
        const orvia::SceneBlendFactors factors = orvia::ApplySceneBlendState(gl, c.mode, c.twoPass, c.separate, nullptr);
        EXPECT_EQ(gl.Calls(), c.calls);
        EXPECT_EQ(factors.mode, c.applied);
    }
}

TEST(SceneBlendState, TheRecordLearnsTheFactorsOfANewModeOrWhenItKnowsNone)
{
    orvia::ResetLastSceneBlendMode();
    orvia::test::RecordingGL gl;
    orvia::DrawingStateCache record;
    record.Reset();
    int32_t words[orvia::DrawingStateCache::kBlendStateWords] = {};

    orvia::ApplySceneBlendState(gl, 4, 2, true, &record);
    record.GetBlendState(words);
    EXPECT_EQ(std::vector<int32_t>(words + 1, words + 5),
              (std::vector<int32_t>{GL_SRC_ALPHA_SATURATE, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE}));

    // The same mode again leaves a record that knows its factors alone ...
    words[1] = 7;
    record.SetBlendState(words);
    orvia::ApplySceneBlendState(gl, 4, 2, true, &record);
    record.GetBlendState(words);
    EXPECT_EQ(words[1], 7);
    // ... but fills one that lost them, and a new mode always writes.
    words[2] = orvia::DrawingStateCache::kUnknownBlendFactor;
    record.SetBlendState(words);
    orvia::ApplySceneBlendState(gl, 4, 2, true, &record);
    record.GetBlendState(words);
    EXPECT_EQ(words[1], GL_SRC_ALPHA_SATURATE);
    EXPECT_EQ(words[2], GL_ONE);
    orvia::ApplySceneBlendState(gl, 1, 2, true, &record);
    record.GetBlendState(words);
    EXPECT_EQ(std::vector<int32_t>(words + 1, words + 5),
              (std::vector<int32_t>{GL_SRC_ALPHA_SATURATE, GL_ONE, GL_SRC_ALPHA_SATURATE, GL_ONE}));
}

class SceneBlendMode : public orvia::test::RecordingGLSceneTest<>
{
protected:
    CSceneGraph m_scene{false};
};

// The scene sets the blend of its rendering mode on the thread's GL.
TEST_F(SceneBlendMode, TheSceneBlendsAsItsRenderingModeSays)
{
    m_scene.SetRenderingMode(2);
    m_scene.SetTwoPassBlendMode(1, false);
    m_scene.ApplyBlendMode();
    EXPECT_EQ(m_gl.Calls(),
              (std::vector<std::string>{Separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}));
    m_gl.ClearCalls();
    m_scene.SetRenderingMode(1);
    m_scene.ApplyBlendMode();
    EXPECT_EQ(m_gl.Calls(), (std::vector<std::string>{Single(GL_SRC_ALPHA_SATURATE, GL_ONE)}));
}

} // namespace
