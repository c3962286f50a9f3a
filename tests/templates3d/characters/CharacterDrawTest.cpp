// How a 3D character draws through the framework's draw (recorded GL): its
// buffer's groups one surface at a time, nothing at all when the first
// group's surface is fully transparent, the smoothing outline of a flat
// glyph only, and the immediate mesh when it has no buffer.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/RecordingGLSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvia::test {
namespace {

// Notes the draw calls too, which the recording GL leaves out.
class DrawNotingGL : public RecordingGL
{
public:
    void DrawElements(unsigned int mode, int count, unsigned int type, int* indices) override
    {
        RecordingGL::DrawElements(mode, count, type, indices);
        m_draws.push_back("DrawElements(" + Hex(mode) + ", " + std::to_string(count) + ")");
    }
    void DrawArrays(unsigned int mode, int first, int count) override
    {
        RecordingGL::DrawArrays(mode, first, count);
        m_draws.push_back("DrawArrays(" + Hex(mode) + ", " + std::to_string(first) + ", " + std::to_string(count) + ")");
    }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = Calls();
        calls.insert(calls.end(), m_draws.begin(), m_draws.end());
        m_draws.clear();
        ClearCalls();
        return calls;
    }

private:
    std::vector<std::string> m_draws;
};

size_t CountCalls(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

class CharacterDraw : public RecordingGLSceneTest<DrawNotingGL>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
        RecordingGLSceneTest::TearDown();
    }
    CCharacterPrimitive* Place(std::unique_ptr<CCharacterPrimitive> character)
    {
        CCharacterPrimitive* placed = character.release();
        m_node = new CNode(placed, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        return placed;
    }
    // One framework draw of the node's primitive through its base.
    std::vector<std::string> Draw()
    {
        m_gl.TakeCalls();
        CPrimitive* base = m_node->GetPrimitive();
        const int32_t frame = 0;
        base->Draw(m_node->GetAnimationState(0, 0), &frame, 0);
        return m_gl.TakeCalls();
    }

    CFontData* m_font = nullptr;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
};

TEST_F(CharacterDraw, EverySurfaceGroupDrawsAndAFlatGlyphAddsItsOutline)
{
    CCharacterPrimitive* deep = Place(MakeCharacter('E', m_font));
    Extrude(*deep, 0.1, CTextObject::kBevel);
    const std::vector<std::string> deepCalls = Draw();
    EXPECT_EQ(CountCalls(deepCalls, "DrawElements("), 3u);   // Face, Bevels, Sides
    EXPECT_EQ(CountCalls(deepCalls, "DrawArrays("), 0u);     // no outline with depth
}

TEST_F(CharacterDraw, AFlatGlyphDrawsItsFaceAndItsSmoothingOutline)
{
    Place(MakeCharacter('E', m_font));
    const std::vector<std::string> calls = Draw();
    EXPECT_EQ(CountCalls(calls, "DrawElements("), 1u);
    EXPECT_EQ(CountCalls(calls, "DrawArrays(0x1"), 1u);   // GL_LINES
}

TEST_F(CharacterDraw, ATransparentFaceDrawsNothingNotEvenItsSides)
{
    CCharacterPrimitive* deep = Place(MakeCharacter('E', m_font));
    Extrude(*deep, 0.1, CTextObject::kBevel);
    deep->Surfaces().Surface(0)->diffuse[3] = 0.0f;
    const std::vector<std::string> calls = Draw();
    EXPECT_EQ(CountCalls(calls, "DrawElements("), 0u);
    EXPECT_EQ(CountCalls(calls, "DrawArrays("), 0u);

    // The node's own transparency does the same.
    deep->Surfaces().Surface(0)->diffuse[3] = 1.0f;
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Transparency, 0, 100.0, 0, 0, nullptr, false));
    EXPECT_EQ(CountCalls(Draw(), "DrawElements("), 0u);
}

TEST_F(CharacterDraw, ACharacterWithoutABufferDrawsItsMeshAndOneWithoutAMeshNothing)
{
    CCharacterPrimitive* character = Place(MakeCharacter('E', m_font));
    ASSERT_TRUE(character->ReleaseCachedBuffer());
    const std::vector<std::string> calls = Draw();
    EXPECT_EQ(CountCalls(calls, "Begin(0x4"), 1u);   // GL_TRIANGLES
    EXPECT_EQ(CountCalls(calls, "Vertex3fv("), static_cast<size_t>(character->CharacterObject().GetMeshElementCount()) * 3);

    CCharacterPrimitive* pending = Place(std::make_unique<CCharacterPrimitive>(0, 1));
    (void)pending;
    const std::vector<std::string> nothing = Draw();
    EXPECT_EQ(CountCalls(nothing, "Begin("), 0u);
    EXPECT_EQ(CountCalls(nothing, "DrawElements("), 0u);
}

} // namespace
} // namespace orvia::test
