// The vertex buffers of 3D characters: flat glyphs share the glyph font
// cache's buffer, deep ones and the "Wingdings" placeholder get their own,
// line breaks never hand one out; the extents and the edge ring built from
// the buffer.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "gl/GLSelect.h"
#include "output/EglTestSupport.h"
#include "platform/egl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "support/LogCapture.h"
#include "templates3d/characters/GlyphSource.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphBufferCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace orvia::test {
namespace {

class CharacterBuffers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
    }
    CFontData* m_font = nullptr;
};

TEST_F(CharacterBuffers, FlatGlyphsShareTheCachedBufferAndDeepOnesBuildTheirOwn)
{
    LogCapture log;
    auto first = MakeCharacter('A', m_font);
    auto second = MakeCharacter('A', m_font);
    ASSERT_NE(second->GetVertexBuffer(), nullptr);
    EXPECT_TRUE(second->HasSharedBuffer());
    EXPECT_EQ(second->GetVertexBuffer(), first->GetVertexBuffer());
    double width = 0, height = 0, firstWidth = 0;
    second->GetTwoValues(&width, &height);
    first->GetTwoValues(&firstWidth, nullptr);
    EXPECT_GT(width, 0.5);
    EXPECT_EQ(width, firstWidth);

    auto deep = MakeCharacter('A', m_font);
    Extrude(*deep, 0.01, CTextObject::kSquare);
    ASSERT_NE(deep->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(deep->HasSharedBuffer());
    EXPECT_NE(deep->GetVertexBuffer(), first->GetVertexBuffer());

    char line[64];
    std::snprintf(line, sizeof line, "Got VBO from Font Manager for char %d", 'A');
    EXPECT_EQ(log.Count("Primitive Load", line), 3u);   // both flat ones, and the deep one before it was rebuilt
    std::snprintf(line, sizeof line, "Created new VBO for %d", 'A');
    EXPECT_EQ(log.Count("Primitive Load", line), 1u);

    // Releasing a shared buffer always leaves the character without one.
    EXPECT_TRUE(second->ReleaseCachedBuffer());
    EXPECT_EQ(second->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(deep->ReleaseCachedBuffer());   // an own buffer stays
    EXPECT_NE(deep->GetVertexBuffer(), nullptr);
}

TEST_F(CharacterBuffers, APageOfTwoHundredFlatCharactersOfFortyGlyphsUploadsFortyBuffers)
{
    const char* letters = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst";
    const size_t entriesBefore = orvia::ServiceOrDefault<CGlyphFontCache>().Buffers().EntryCount();
    std::vector<std::unique_ptr<CCharacterPrimitive>> page;
    for (int i = 0; i < 200; ++i)
        page.push_back(MakeCharacter(letters[i % 40], m_font));
    std::set<const C3DTextVBO*> buffers;
    for (const auto& character : page) {
        EXPECT_TRUE(character->HasSharedBuffer());
        buffers.insert(character->GetVertexBuffer());
    }
    EXPECT_EQ(buffers.size(), 40u);
    EXPECT_EQ(orvia::ServiceOrDefault<CGlyphFontCache>().Buffers().EntryCount(), entriesBefore + 40);
    page.clear();
    EXPECT_EQ(orvia::ServiceOrDefault<CGlyphFontCache>().Buffers().EntryCount(), entriesBefore);
}

TEST_F(CharacterBuffers, ThePlaceholderSquareOfWingdingsIsNeverShared)
{
    const std::unique_ptr<CFontData> wingdings = MadeFont("wINGDINGS");
    auto square = MakeCharacter(110, wingdings.get());
    ASSERT_NE(square->GetVertexBuffer(), nullptr);
    EXPECT_TRUE(square->IsPlaceholderGlyph());
    EXPECT_FALSE(square->HasSharedBuffer());
    EXPECT_FALSE(orvia::ServiceOrDefault<CGlyphFontCache>().HasFont(wingdings.get()));
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    square->GetBufferBox(&x0, &x1, &y0, &y1, nullptr, nullptr, false);
    EXPECT_FLOAT_EQ(x1 - x0, 0.7f);
    EXPECT_FLOAT_EQ(y1 - y0, 0.7f);

    // Another letter of the face is the default family's glyph, shared.
    auto letter = MakeCharacter('o', wingdings.get());
    EXPECT_FALSE(letter->IsPlaceholderGlyph());
    EXPECT_TRUE(letter->HasSharedBuffer());
}

TEST_F(CharacterBuffers, LineBreaksHandOutNoBufferAndBlanksHaveNoGeometry)
{
    const uint32_t glyphOfA = GlyphSource::FaceOf(m_font)->GlyphForCodepoint(U'A');
    for (int32_t code : {CCharacterPrimitive::kLineEnd, CCharacterPrimitive::kSoftBreak}) {
        auto lineBreak = MakeCharacter(code, m_font, static_cast<uint16_t>(glyphOfA));
        EXPECT_TRUE(lineBreak->IsLineBreak());
        EXPECT_NE(lineBreak->GetVertexBuffer(), nullptr) << code;
        EXPECT_EQ(lineBreak->GetDrawBuffer(), nullptr) << code;
    }
    auto space = MakeCharacter(' ', m_font);
    EXPECT_TRUE(space->IsBlankGlyph());
    EXPECT_FALSE(space->IsLineBreak());
    EXPECT_EQ(space->CharacterObject().GetMeshElementCount(), 0);
    EXPECT_EQ(space->GetVertexBuffer(), nullptr);
    double advance = 0;
    space->GetAdvance(&advance, nullptr);
    EXPECT_GT(advance, 0.2);
}

TEST_F(CharacterBuffers, NoFontDataLeavesTheCharacterGeometryPending)
{
    CCharacterPrimitive::ClearDefaultFontData();
    auto orphan = MakeCharacter('A', nullptr);
    EXPECT_TRUE(orphan->IsGeometryPending());
    EXPECT_EQ(orphan->GetVertexBuffer(), nullptr);
    // A font given to any character becomes the default of later ones.
    auto given = MakeCharacter('A', m_font);
    auto later = MakeCharacter('B', nullptr);
    EXPECT_FALSE(later->IsGeometryPending());
    EXPECT_EQ(later->GetFontData(), m_font);
}

class CharacterExtents : public EglFixture
{
};

TEST_F(CharacterExtents, ATurnedBoxIsTheExtentOfItsTurnedCorners)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    const std::unique_ptr<CFontData> wingdings = MadeFont("Wingdings");
    auto square = MakeCharacter(110, wingdings.get());
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Rotatef(45.0f, 0.0f, 0.0f, 1.0f);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    square->GetBoundingBox(&x0, &x1, &y0, &y1, nullptr, nullptr, true);
    const float side = 0.7f * std::sqrt(2.0f);
    EXPECT_NEAR((x1 - x0) / 0.7f, 1.414f, 0.001f);
    EXPECT_NEAR(y1 - y0, side, 1e-5f);
    square->GetBoundingBox(&x0, &x1, nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_NEAR(x1 - x0, 0.7f, 1e-6f);
}

TEST_F(CharacterBuffers, TheEdgeRingIsBuiltOnceUntilItsWidthOrTheForceFlagChanges)
{
    auto letter = MakeCharacter('O', m_font);
    ASSERT_NE(letter->GetVertexBuffer(), nullptr);
    EXPECT_TRUE(letter->BuildEdgeRing(0.02f, 0, false, 2.0f, false));
    EXPECT_FALSE(letter->BuildEdgeRing(0.02f, 0, false, 2.0f, false));
    EXPECT_TRUE(letter->BuildEdgeRing(0.02f, 0, false, 2.0f, true));
    EXPECT_TRUE(letter->BuildEdgeRing(0.04f, 0, false, 2.0f, false));
    // The ring's bounds lie outside the glyph by the width and the padding.
    float x0 = 0, x1 = 0, ringX0 = 0, ringX1 = 0;
    letter->GetBufferBox(&x0, &x1, nullptr, nullptr, nullptr, nullptr, false);
    letter->GetBufferBox(&ringX0, &ringX1, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_NEAR(x0 - ringX0, 0.04f + 0.02f, 1e-3f);
    EXPECT_NEAR(ringX1 - x1, 0.04f + 0.02f, 1e-3f);
    EXPECT_EQ(letter->GetEdgeRing().ringTexCoords.size(), letter->GetEdgeRing().vertices.size() / 3 * 2);
}

} // namespace
} // namespace orvia::test
