// The batched vertex buffer of a 3D template as the template's draws reach
// it: on air its text manager's units are drawn from one buffer, each
// record moved by its unit's position; in the editing views a template
// whose glyphs are not objects of their own draws its nodes from it. The
// buffer is built once for each path and text, refreshed in Type On, and
// drawn with the stencil passes under stencil edges.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "platform/prompt/PromptCollector.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "scene/ports/StereoOutputRole.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/template/TemplateVBOBuilder.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kBufferStart = 0;
constexpr int32_t kBufferEnd = 600;
constexpr uint32_t kBufferSceneRunning = 0x4u;
constexpr double kBufferWorldPerPixel = 0.002;
constexpr double kBufferRate = 0.05;

// A recording GL that also hands out buffer objects and notes the buffer
// and array draws.
class BufferRecordingGL : public RecordingGL
{
public:
    void GenBuffers(int n, unsigned int* buffers) override
    {
        for (int i = 0; i < n; ++i)
            buffers[i] = giveBuffers ? m_next++ : 0;
        Call("GenBuffers", n);
    }
    void BindBuffer(unsigned int target, unsigned int buffer) override { Call("BindBuffer", target, buffer); }
    void BufferData(unsigned int target, int size, const void*, unsigned int usage) override
    {
        Call("BufferData", target, size, usage);
    }
    void DrawArrays(unsigned int mode, int first, int count) override { Call("DrawArrays", mode, first, count); }

    bool giveBuffers = true;

private:
    unsigned int m_next = 1;
};

class StereoSceneOutput : public FakeSceneOutput, public IStereoOutputRole
{
public:
    bool IsStereo() const override { return stereo; }
    bool stereo = false;
};

class TemplateBuffer : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
        m_output.fieldPlay = true;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(kBufferStart, false));
        ASSERT_TRUE(m_node->SetEndFrame(kBufferEnd, false, false));
        m_template->SetWorldPerPixel(kBufferWorldPerPixel);
        ASSERT_EQ(m_template->ParseRtf(Rtf("AB").c_str()), S_OK);
        m_template->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
        m_template->Editor().SetFrameRate(30.0f);
        m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
        m_template->Editor().SetRate(kBufferRate);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        m_gl.MakeCurrent(nullptr, nullptr);
        RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    static std::string Rtf(const std::string& body) { return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}"; }
    C3DTextMgr& GoOnAir(int32_t mode)
    {
        m_template->SetAnimationMode(mode);
        m_scene.SetPlayStateWord(kBufferSceneRunning);
        m_template->Enable(1);
        return *m_template->GetTextManager();
    }
    // One field as the scene draws the template.
    void Play(int32_t frame, int32_t field = 0)
    {
        CPrimitive* primitive = m_template;
        primitive->PreRenderEffects(m_node, frame, field);
        primitive->DrawContent(nullptr, &frame, field);
        primitive->PostRenderEffects(m_node, frame, field);
    }
    // The calls of one field, one a line.
    std::string PlayCalls(int32_t frame, int32_t field = 0)
    {
        m_gl.ClearCalls();
        Play(frame, field);
        std::string calls;
        for (const std::string& call : m_gl.Calls())
            calls += call + "\n";
        return calls;
    }
    static size_t CountOf(const std::string& calls, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = calls.find(what); at != std::string::npos; at = calls.find(what, at + 1))
            ++count;
        return count;
    }
    // The vertices a character's triangles make, three a triangle.
    static int32_t TriangleVertices(const CCharacterPrimitive& character)
    {
        int32_t vertices = 0;
        for (const VboGroup& group : character.GetVertexBuffer()->Groups())
            vertices += static_cast<int32_t>(group.indices.size() / 3) * 3;
        return vertices;
    }
    // Every surface of every letter takes the same material.
    void MakeLettersAlike()
    {
        for (CCharacterPrimitive* letter : m_template->GetTextCharacters()) {
            for (int32_t s = 0; s < CharacterSurfaces::kSurfaceCount; ++s) {
                SurfaceLayer& layer = *letter->Surfaces().Surface(s);
                layer.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
                layer.diffuse = {0.2f, 0.4f, 0.6f, 1.0f};
                layer.specular = {0.5f, 0.5f, 0.5f, 1.0f};
                layer.emission = {0.0f, 0.0f, 0.0f, 1.0f};
                layer.shininess = 32.0f;
            }
        }
    }
    std::vector<CCharacterPrimitive*> Letters() const
    {
        std::vector<CCharacterPrimitive*> letters;
        for (CCharacterPrimitive* c : m_template->GetTextCharacters()) {
            if (!c->IsBlankGlyph() && c->GetVertexBuffer())
                letters.push_back(c);
        }
        return letters;
    }

    BufferRecordingGL m_gl;
    int m_context = 0;
    CSceneGraph m_scene{false};
    StereoSceneOutput m_output;
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplateBuffer, OnAirTheUnitsAreDrawnFromOneBufferBuiltOnceAndMovedByTheirPosition)
{
    MakeLettersAlike();
    ASSERT_TRUE(m_template->IsVertexBufferMode()) << "a new template draws from its buffer";
    GoOnAir(C3DTemplateEditor::kCrawl);
    const std::vector<CCharacterPrimitive*> letters = Letters();
    ASSERT_EQ(letters.size(), 2u);
    const int32_t vertices = TriangleVertices(*letters[0]) + TriangleVertices(*letters[1]);

    const std::string first = PlayCalls(0);
    ASSERT_NE(m_template->GetVBO(), nullptr);
    EXPECT_TRUE(m_template->GetVBO()->IsBuiltFromRenderUnits());
    EXPECT_EQ(CountOf(first, "BufferData"), 2u) << first;
    // Two neighbours alike share one record: one draw of all their triangles.
    ASSERT_EQ(m_template->GetVBO()->Records().size(), 1u);
    EXPECT_EQ(m_template->GetVBO()->Records()[0]->countA, vertices);
    EXPECT_EQ(CountOf(first, "DrawArrays(0x4, 0, " + std::to_string(vertices) + ")"), 1u) << first;

    for (int32_t frame = 1; frame < 4; ++frame)
        Play(frame);
    const std::string later = PlayCalls(4);
    EXPECT_EQ(CountOf(later, "BufferData"), 0u) << "a crawl moves without a rebuild";
    EXPECT_EQ(CountOf(later, "DrawArrays(0x4"), 1u);
    // The record is moved by the unit's position, 4 frames at the rate.
    EXPECT_NE(later.find("Translatef(-0.2, 0, 0)"), std::string::npos) << later;
}

// A text that arrives while the manager holds its updates gets its buffer
// filled ahead; the air keeps drawing the old one meanwhile, and releasing
// the updates hands the prepared buffer over: the next field uploads it and
// builds nothing.
TEST_F(TemplateBuffer, AHeldUpdatesBufferIsPreparedAheadAndShownWithoutABuild)
{
    MakeLettersAlike();
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ThreeDTemplateVBO* onAir = m_template->GetVBO();
    ASSERT_NE(onAir, nullptr);
    manager.HoldUpdates();
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    ASSERT_TRUE(manager.IsHoldingUpdates());
    EXPECT_EQ(m_template->GetVBO(), onAir) << "the air keeps its buffer";
    Play(1);
    EXPECT_EQ(m_template->GetVBO(), onAir) << "held: the old units are drawn";

    ASSERT_TRUE(manager.ReleaseUpdates());
    ThreeDTemplateVBO* prepared = m_template->GetVBO();
    ASSERT_NE(prepared, nullptr);
    EXPECT_NE(prepared, onAir);
    EXPECT_TRUE(prepared->IsUploadPending());
    EXPECT_EQ(prepared->GetUploadCount(), 0) << "nothing uploaded off the drawing thread";
    EXPECT_FALSE(prepared->Records().empty());

    const std::string shown = PlayCalls(2);
    EXPECT_EQ(m_template->GetVBO(), prepared);
    EXPECT_FALSE(prepared->IsUploadPending());
    EXPECT_EQ(prepared->GetUploadCount(), 1) << "uploaded once, not built again";
    EXPECT_EQ(CountOf(shown, "BufferData"), 2u) << shown;
    EXPECT_GE(CountOf(shown, "DrawArrays(0x4"), 1u) << shown;
}

TEST_F(TemplateBuffer, DifferentMaterialsTakeRecordsOfTheirOwnUnlessTheTemplateIsHomogeneous)
{
    MakeLettersAlike();
    const std::vector<CCharacterPrimitive*> letters = Letters();
    ASSERT_EQ(letters.size(), 2u);
    letters[1]->Surfaces().Surface(0)->diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
    GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    const auto& records = m_template->GetVBO()->Records();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0]->countA, TriangleVertices(*letters[0])) << "A's surfaces, alike, make one record";
    int32_t total = 0;
    for (const auto& record : records) {
        EXPECT_EQ(record->firstA, total) << "each record starts where the one before ends";
        total += record->countA;
    }
    EXPECT_EQ(total, TriangleVertices(*letters[0]) + TriangleVertices(*letters[1]));

    // Homogeneous: one record for the whole text while the alpha stays.
    m_template->SetAnimateElements(false);
    m_template->SetHomogenous(true);
    const std::string calls = PlayCalls(1);
    ASSERT_EQ(m_template->GetVBO()->Records().size(), 1u);
    EXPECT_EQ(m_template->GetVBO()->Records()[0]->countA, total);
    EXPECT_EQ(CountOf(calls, "BufferData"), 2u) << "built again for the change";
}

TEST_F(TemplateBuffer, TheBufferIsBuiltOnceForEachSwitchBetweenPlayoutAndEditing)
{
    m_template->SetAnimateElements(false);
    GoOnAir(C3DTemplateEditor::kCrawl);
    const struct
    {
        bool fieldPlay;
        bool fromUnits;
    } steps[] = {{false, false}, {true, true}, {false, false}};
    int32_t frame = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.fieldPlay);
        m_output.fieldPlay = step.fieldPlay;
        m_scene.SetPlayStateWord(step.fieldPlay ? kBufferSceneRunning : 0);
        EXPECT_EQ(m_template->UseTextManager(), step.fromUnits);
        const std::string switched = PlayCalls(frame++);
        ASSERT_NE(m_template->GetVBO(), nullptr);
        EXPECT_EQ(m_template->GetVBO()->IsBuiltFromRenderUnits(), step.fromUnits);
        EXPECT_EQ(CountOf(switched, "BufferData"), 2u) << switched;
        EXPECT_EQ(CountOf(switched, "DrawArrays(0x4"), 1u);
        const std::string again = PlayCalls(frame++);
        EXPECT_EQ(CountOf(again, "BufferData"), 0u) << "not on every frame";
        EXPECT_EQ(CountOf(again, "DrawArrays(0x4"), 1u);
    }
}

TEST_F(TemplateBuffer, KeyedTextureSettingsRefreshTheRecordsEveryFrameWithoutARebuild)
{
    GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ASSERT_FALSE(m_template->GetVBO()->Records().empty());
    const TemplateDrawRecord* still = m_template->GetVBO()->Records()[0].get();
    Play(1);
    EXPECT_EQ(m_template->GetVBO()->Records()[0].get(), still) << "nothing keyed: the records stay";

    // The template's TexOffsetX of the Face's first channel, keyed: every
    // frame takes its value into the records, without a rebuild.
    constexpr int32_t kFaceOffsetX = (0 + 10 * 0 + 201) * 10 + 2;
    ASSERT_TRUE(m_node->SetKeyFrame(kFaceOffsetX, kBufferStart, 0.25, 0, 0, nullptr, false));
    EXPECT_TRUE(m_template->HasAnimatedTextureAttributes());
    for (const double value : {0.25, 0.75, -0.5}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(m_node->SetKeyFrame(kFaceOffsetX, kBufferStart, value, 0, 0, nullptr, false));
        EXPECT_EQ(CountOf(PlayCalls(2), "BufferData"), 0u);
        EXPECT_FLOAT_EQ(m_template->GetVBO()->Records()[0]->channels[0][TemplateDrawRecord::kTexOffsetX],
                        static_cast<float>(value));
    }
}

TEST_F(TemplateBuffer, StencilEdgesDrawTheFillTheOutlineThenBothWithoutColour)
{
    MakeLettersAlike();
    m_template->SetFlag(C3DTemplate::kEdgeRendering, true);
    GoOnAir(C3DTemplateEditor::kCrawl);
    const std::string calls = PlayCalls(0);
    const size_t incr = calls.find("StencilOp(0x1E00, 0x1E00, 0x1E02)");
    const size_t decr = calls.find("StencilOp(0x1E03, 0x1E00, 0x1E00)");
    const size_t mask = calls.find("ColorMask(0, 0, 0, 0)");
    ASSERT_NE(incr, std::string::npos) << calls;
    ASSERT_NE(decr, std::string::npos);
    ASSERT_NE(mask, std::string::npos);
    const std::string passes12 = calls.substr(incr, decr - incr);
    const std::string pass3 = calls.substr(mask);
    EXPECT_EQ(CountOf(passes12, "DrawArrays(0x4"), 1u) << "pass 1: the fill alone";
    EXPECT_EQ(CountOf(passes12, "DrawArrays(0x1,"), 1u) << "pass 2: the outline alone";
    EXPECT_LT(passes12.find("DrawArrays(0x4"), passes12.find("DrawArrays(0x1,"));
    EXPECT_EQ(CountOf(pass3, "DrawArrays(0x4"), 1u) << "pass 3: both, colour writes off";
    EXPECT_EQ(CountOf(pass3, "DrawArrays(0x1,"), 1u);
    EXPECT_NE(pass3.find("ColorMask(1, 1, 1, 1)"), std::string::npos);

    // Without stencil edges: one draw of both.
    m_template->SetFlag(C3DTemplate::kEdgeRendering, false);
    const std::string plain = PlayCalls(1);
    EXPECT_EQ(plain.find("StencilOp"), std::string::npos);
    EXPECT_EQ(CountOf(plain, "DrawArrays(0x4"), 1u);
    EXPECT_EQ(CountOf(plain, "DrawArrays(0x1,"), 1u);
}

TEST_F(TemplateBuffer, InTheEditingViewsGlyphNodesTakeTheStencilPassesWithStencilEdges)
{
    // A still template whose glyphs are objects of their own: drawn node by
    // node, never from the buffer.
    const struct
    {
        bool stencilEdges;
        size_t passes;
    } cases[] = {{false, 0u}, {true, 1u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stencilEdges);
        m_template->SetFlag(C3DTemplate::kEdgeRendering, c.stencilEdges);
        ASSERT_FALSE(m_template->UseTextManager());
        const std::string calls = PlayCalls(0);
        EXPECT_EQ(CountOf(calls, "StencilOp(0x1E00, 0x1E00, 0x1E02)"), c.passes) << calls;
        EXPECT_EQ(CountOf(calls, "ColorMask(0, 0, 0, 0)"), c.passes);
        EXPECT_EQ(m_template->GetVBO(), nullptr);
    }
}

TEST_F(TemplateBuffer, ATransparentTemplateOrAnEmptyBufferIsLoggedAndNotDrawn)
{
    GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Transparency, kBufferStart, 100.0, 0, 0, nullptr, false));
    {
        LogCapture log;
        const std::string calls = PlayCalls(1);
        EXPECT_EQ(CountOf(calls, "DrawArrays"), 0u);
        EXPECT_EQ(log.Count("Scene", "VBORender(") , log.Count("Scene", "exiting - alpha is 0"));
        EXPECT_GE(log.Count("Scene", "exiting - alpha is 0"), 1u);
    }
    // A mask object draws though, with depth writes off, and then the
    // primitive's depth-write flag again.
    m_template->SetMaskObject(true);
    const std::string mask = PlayCalls(2);
    EXPECT_EQ(CountOf(mask, "DrawArrays(0x4"), 1u);
    const size_t off = mask.find("DepthMask(0)");
    ASSERT_NE(off, std::string::npos) << mask;
    EXPECT_LT(off, mask.find("DrawArrays(0x4"));
    EXPECT_NE(mask.find("DepthMask(1)", mask.find("DrawArrays(0x4")), std::string::npos);
    m_template->SetMaskObject(false);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Transparency, kBufferStart, 0.0, 0, 0, nullptr, false));

    // Every unit gone: no records, logged with the field the draw resolved.
    ASSERT_EQ(m_template->GetTextManager()->Clear(0), S_OK);
    LogCapture log;
    const std::string calls = PlayCalls(3, 0);
    EXPECT_EQ(CountOf(calls, "DrawArrays"), 0u);
    EXPECT_EQ(log.Count("Scene", "exiting - no marks"), 1u);
}

TEST_F(TemplateBuffer, AHiddenUnitOrAnUnrevealedTypeOnRecordDrawsNothing)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ThreeDRenderUnit* unit = manager.GetRenderUnit(0);
    ASSERT_NE(unit, nullptr);
    unit->m_nFlags &= ~ThreeDRenderUnit::kShown;
    const std::string hidden = PlayCalls(1);
    EXPECT_EQ(CountOf(hidden, "DrawArrays"), 0u);
    EXPECT_EQ(hidden.find("DepthMask(0)"), std::string::npos) << "the depth mask is not touched";
    unit->m_nFlags |= ThreeDRenderUnit::kShown;

    // Type On: nothing revealed yet at the start: records of no alpha draw
    // nothing (not even into the depth buffer).
    m_scene.SetPlayStateWord(0);
    m_template->Disable();
    m_template->Editor().SetRate(10.0);   // three frames a step at 30 frames a second
    GoOnAir(C3DTemplateEditor::kTypeOn);
    const std::string typing = PlayCalls(0);
    ASSERT_NE(m_template->GetVBO(), nullptr);
    bool unrevealed = false;
    for (const auto& record : m_template->GetVBO()->Records()) {
        EXPECT_GE(record->alpha, 0.0f);
        EXPECT_LE(record->alpha, 1.0f);
        unrevealed = unrevealed || record->alpha == 0.0f;
    }
    EXPECT_TRUE(unrevealed);
    EXPECT_EQ(CountOf(typing, "DrawArrays"), 0u) << typing;
    // Typing on refreshes the records every frame, never the arrays.
    for (int32_t frame = 1; frame < 60; ++frame)
        EXPECT_EQ(CountOf(PlayCalls(frame), "BufferData"), 0u) << frame;
    for (const auto& record : m_template->GetVBO()->Records())
        EXPECT_EQ(record->alpha, 1.0f) << "all revealed by frame 60";
    EXPECT_GE(CountOf(PlayCalls(60), "DrawArrays(0x4"), 1u);
}

TEST_F(TemplateBuffer, AStereoOutputDrawsItsDesignatedFieldWhereTheFirstFieldStood)
{
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kCrawl);
    ThreeDRenderUnit* unit = manager.GetRenderUnit(0);
    ASSERT_NE(unit, nullptr);
    Play(0);
    unit->m_ptPos = {-0.5, 0.0};
    unit->m_ptFirstFieldPos = {-0.25, 0.0};
    const struct
    {
        bool stereo;
        bool fieldOneFirst;
        int32_t field;
        bool firstFieldPosition;
    } cases[] = {
        {true, true, 1, true},   {true, true, 2, false},  {true, false, 2, true},
        {true, false, 1, false}, {false, true, 1, false}, {false, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stereo) + std::to_string(c.fieldOneFirst) + std::to_string(c.field));
        m_output.stereo = c.stereo;
        m_output.fieldOneFirst = c.fieldOneFirst;
        m_gl.ClearCalls();
        int32_t frame = 1;
        m_template->DrawContent(nullptr, &frame, c.field);
        std::string calls;
        for (const std::string& call : m_gl.Calls())
            calls += call + "\n";
        EXPECT_EQ(calls.find("Translatef(-0.25, 0, 0)") != std::string::npos, c.firstFieldPosition) << calls;
        EXPECT_NE(calls.find("DrawArrays(0x4"), std::string::npos);
    }
}

TEST_F(TemplateBuffer, ABufferThatCannotBeAllocatedIsToldAndLeavesNothingToDraw)
{
    GoOnAir(C3DTemplateEditor::kCrawl);
    Play(0);
    ASSERT_NE(m_template->GetVBO(), nullptr);
    m_template->GetVBO()->SetStreamLimit(8);
    // A new text: a new unit, which needs the buffer made again.
    PromptCollector prompts;
    LogCapture log;
    ASSERT_EQ(m_template->ParseRtf(Rtf("CD").c_str()), S_OK);
    const std::string calls = PlayCalls(1);
    EXPECT_EQ(CountOf(calls, "DrawArrays"), 0u);
    EXPECT_TRUE(m_template->GetVBO()->Records().empty());
    EXPECT_EQ(CountOf(PlayCalls(2), "DrawArrays"), 0u) << "tried again, still too large";
    ASSERT_EQ(prompts.Count(), 1u) << "told once";
    EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("Error creating VBO\n")));
    EXPECT_GE(log.Count("Automation", "Error creating VBO"), 1u);
    // Room again: the next frame builds and draws it.
    m_template->GetVBO()->SetStreamLimit(ThreeDTemplateVBO::kDefaultStreamLimit);
    EXPECT_GE(CountOf(PlayCalls(3), "DrawArrays(0x4"), 1u);
}

TEST_F(TemplateBuffer, WithoutBufferObjectsTheArraysAreDrawnFromMemory)
{
    m_gl.giveBuffers = false;
    GoOnAir(C3DTemplateEditor::kCrawl);
    const std::string calls = PlayCalls(0);
    EXPECT_EQ(CountOf(calls, "BufferData"), 0u);
    EXPECT_EQ(CountOf(calls, "DrawArrays(0x4"), 1u);
    EXPECT_GT(m_template->GetVBO()->GetStreamASize(), 0u);
    EXPECT_NE(m_template->GetVBO()->StreamA(), nullptr) << "the client copy stays";
}

TEST(TemplateBufferCoordinates, NearZeroAndNearOneAreStoredExactly)
{
    const struct
    {
        float in;
        float out;
    } cases[] = {
        {0.99999996f, 1.0f}, {1e-8f, 0.0f},          {-1e-8f, 0.0f},       {1.0000001f, 1.0000001f},
        {0.9999999f, 0.9999999f}, {0.5f, 0.5f},     {1.1920929e-07f, 0.0f}, {2.5e-7f, 2.5e-7f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateVBOBuilder::SnapTexCoord(c.in), c.out) << c.in;
}

} // namespace
} // namespace orvia::test
