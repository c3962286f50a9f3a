// Reference pictures of extruded glyphs on llvmpipe: "A", "g" and "&" of
// DejaVu Sans at depth 0.1 in each of the six corner styles, seen from the
// front and turned 30 degrees, lit by one white light (256 x 256 each,
// tests/data/templates3d/). ORVIA_UPDATE_REFERENCES=1 writes them anew.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "gl/CGL.h"
#include "output/EglTestSupport.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::test {
namespace {

constexpr int kGlyphSide = 256;
constexpr int kGlyphTolerance = 8;
constexpr double kGlyphDepth = 0.1;
constexpr float kGlyphCorner = 0.02f;

const char* const kStyleNames[] = {"square", "bevel", "outer_round", "inner_round", "step_down", "step_up"};

class GlyphImages : public EglFixture
{
protected:
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
        if (m_font)
            ReleaseCachedFont(m_font);
        EglFixture::TearDown();
    }

    void Draw(char code, int32_t style, float turn, const std::string& reference)
    {
        auto made = MakeCharacter(code, m_font);
        CCharacterPrimitive* character = made.release();
        CNode* node = new CNode(character, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        character->CharacterObject().SetCornerLocation(CTextObject::kFrontFaceOnly);
        Extrude(*character, kGlyphDepth, style, kGlyphCorner);
        character->Surfaces().Surface(0)->diffuse = {0.95f, 0.8f, 0.2f, 1.0f};
        character->Surfaces().Surface(1)->diffuse = {0.9f, 0.3f, 0.1f, 1.0f};
        character->Surfaces().Surface(2)->diffuse = {0.3f, 0.4f, 0.9f, 1.0f};

        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kGlyphSide, kGlyphSide);
        gl->ClearColor(0, 0, 0, 1);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Enable(GL_LIGHT0, nullptr);
        gl->Enable(GL_CULL_FACE, nullptr);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Frustum(-0.25, 0.25, -0.25, 0.25, 1.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        const float light[4] = {0.4f, 0.6f, 1.0f, 0.0f};
        gl->Lightfv(GL_LIGHT0, GL_POSITION, light);
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        character->GetBufferBox(&x0, &x1, &y0, &y1, nullptr, nullptr, false);
        gl->Translatef(0.0f, 0.0f, -2.6f);
        gl->Rotatef(turn, 0.0f, 1.0f, 0.0f);
        gl->Translatef(-(x0 + x1) / 2, -(y0 + y1) / 2, static_cast<float>(kGlyphDepth / 2));
        CPrimitive* base = character;
        const int32_t frame = 0;
        base->Draw(node->GetAnimationState(0, 0), &frame, 0);
        gl->Finish();
        ExpectSurfaceMatchesReference("templates3d/" + reference, kGlyphTolerance);
        m_scene.Clear(CSceneGraph::kClearAll);
    }

    CFontData* m_font = nullptr;
    CSceneGraph m_scene{false};
};

TEST_F(GlyphImages, ThreeGlyphsInSixCornerStylesFromTheFrontAndTurned)
{
    ORVIA_START_GL_OR_SKIP(kGlyphSide, kGlyphSide);
    m_font = AcquireFont("DejaVu Sans");
    ASSERT_NE(m_font, nullptr);
    const struct
    {
        char code;
        const char* name;
    } glyphs[] = {{'A', "A"}, {'g', "g"}, {'&', "amp"}};
    for (const auto& glyph : glyphs) {
        for (int32_t style = CTextObject::kSquare; style <= CTextObject::kStepUp; ++style) {
            SCOPED_TRACE(std::string(glyph.name) + " " + kStyleNames[style]);
            const std::string stem = std::string("glyph_") + glyph.name + "_" + kStyleNames[style];
            Draw(glyph.code, style, 0.0f, stem + "_front");
            Draw(glyph.code, style, 30.0f, stem + "_turned");
        }
    }
}

} // namespace
} // namespace orvia::test
