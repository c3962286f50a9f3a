// Mesh, glyph and text records: flag words, selectors, copies and edge cases.

#include "core/types/CharacterObject.h"
#include "core/types/FontData.h"
#include "core/types/Glyph.h"
#include "core/types/Line.h"
#include "core/types/MeshObject.h"
#include "core/types/PlexStr.h"
#include "core/types/PolyGlyph.h"
#include "core/types/TextObject.h"
#include "core/types/TrueTypeOutline.h"
#include "core/types/Vertex.h"
#include "core/types/VertexIndexPolygon.h"
#include "core/types/VnxFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <typename T>
struct FlagAccessors
{
    const char* name;
    uint32_t bit;
    void (T::*set)();
    void (T::*clear)();
    uint32_t (T::*test)() const;
};

template <typename T, std::size_t N>
void CheckFlags(const FlagAccessors<T> (&flags)[N], uint32_t (T::*word)() const)
{
    for (const FlagAccessors<T>& f : flags) {
        SCOPED_TRACE(f.name);
        T object;
        (object.*f.set)();
        EXPECT_EQ((object.*word)(), f.bit);
        EXPECT_EQ((object.*f.test)(), f.bit);
        for (const FlagAccessors<T>& other : flags)
            (object.*other.set)();
        (object.*f.clear)();
        EXPECT_EQ((object.*f.test)(), 0u);
        EXPECT_NE((object.*word)(), 0u);
        for (const FlagAccessors<T>& other : flags) {
            if (other.bit != f.bit) {
                EXPECT_EQ((object.*other.test)(), other.bit) << other.name;
            }
        }
    }
}

TEST(Records, FlagWords)
{
    const FlagAccessors<CMeshObject> mesh[] = {
        {"hidden", 0x1, &CMeshObject::SetHidden, &CMeshObject::ClearHidden, &CMeshObject::IsHidden},
        {"shadow", 0x2, &CMeshObject::SetShadow, &CMeshObject::ClearShadow, &CMeshObject::IsShadow},
        {"bounds", 0x4, &CMeshObject::SetBoundsCalculated, &CMeshObject::ClearBoundsCalculated,
         &CMeshObject::AreBoundsCalculated},
        {"normals", 0x8, &CMeshObject::SetNormalsCalculated, &CMeshObject::ClearNormalsCalculated,
         &CMeshObject::AreNormalsCalculated},
        {"save mesh", 0x10000000, &CMeshObject::SetSaveMesh, &CMeshObject::ClearSaveMesh,
         &CMeshObject::ShouldSaveMesh},
    };
    CheckFlags(mesh, &CMeshObject::GetMeshFlags);

    const FlagAccessors<CTextObject> text[] = {
        {"adjust spacing", 0x1, &CTextObject::SetAdjustSpacingForCorners, &CTextObject::ClearAdjustSpacingForCorners,
         &CTextObject::ShouldAdjustSpacingForCorners},
        {"scale corners", 0x2, &CTextObject::SetScaleCorners, &CTextObject::ClearScaleCorners,
         &CTextObject::ShouldScaleCorners},
        {"geometry invalid", 0x10000000, &CTextObject::SetGeometryInvalid, &CTextObject::ClearGeometryInvalid,
         &CTextObject::IsGeometryInvalid},
    };
    CheckFlags(text, &CTextObject::GetTextFlags);

    const FlagAccessors<Vertex> vertex[] = {
        {"use this normal", 0x1, &Vertex::SetUseThisNormal, &Vertex::ClearUseThisNormal, &Vertex::ShouldUseThisNormal},
        {"approximate", 0x2, &Vertex::SetApproximate, &Vertex::ClearApproximate, &Vertex::IsApproximate},
        {"interior", 0x4, &Vertex::SetInterior, &Vertex::ClearInterior, &Vertex::IsInterior},
    };
    CheckFlags(vertex, &Vertex::GetFlags);

    const FlagAccessors<ExtrusionData> extrusion[] = {
        {"scale corners", 0x1, &ExtrusionData::SetScaleCorners, &ExtrusionData::ClearScaleCorners,
         &ExtrusionData::ShouldScaleCorners},
        {"texture", 0x2, &ExtrusionData::SetTexture, &ExtrusionData::ClearTexture, &ExtrusionData::ShouldTexture},
        {"scale texture", 0x4, &ExtrusionData::SetScaleTextureWithObject, &ExtrusionData::ClearScaleTextureWithObject,
         &ExtrusionData::ShouldScaleTextureWithObject},
    };
    CheckFlags(extrusion, &ExtrusionData::GetFlags);

    const FlagAccessors<TTGlyph> glyph[] = {
        {"composite", 0x1, &TTGlyph::SetComposite, &TTGlyph::ClearComposite, &TTGlyph::IsComposite},
        {"defined", 0x2, &TTGlyph::SetDefined, &TTGlyph::ClearDefined, &TTGlyph::IsDefined},
    };
    CheckFlags(glyph, &TTGlyph::GetFlags);

    const FlagAccessors<TTPolyGlyph> polyGlyph[] = {
        {"composite", 0x1, &TTPolyGlyph::SetComposite, &TTPolyGlyph::ClearComposite, &TTPolyGlyph::IsComposite},
        {"defined", 0x2, &TTPolyGlyph::SetDefined, &TTPolyGlyph::ClearDefined, &TTPolyGlyph::IsDefined},
    };
    CheckFlags(polyGlyph, &TTPolyGlyph::GetFlags);

    const FlagAccessors<TTPolyContour> contour[] = {
        {"active", 0x1, &TTPolyContour::SetActive, &TTPolyContour::ClearActive, &TTPolyContour::IsActive},
        {"clockwise", 0x2, &TTPolyContour::SetClockwise, &TTPolyContour::ClearClockwise, &TTPolyContour::IsClockwise},
    };
    CheckFlags(contour, &TTPolyContour::GetFlags);

    const FlagAccessors<VertexIndexPolyline> polyline[] = {
        {"active", 0x1, &VertexIndexPolyline::SetActive, &VertexIndexPolyline::ClearActive,
         &VertexIndexPolyline::IsActive},
        {"clockwise", 0x2, &VertexIndexPolyline::SetClockwise, &VertexIndexPolyline::ClearClockwise,
         &VertexIndexPolyline::IsClockwise},
    };
    CheckFlags(polyline, &VertexIndexPolyline::GetFlags);
}

TEST(TextObject, SelectorsCompareTheWholeField)
{
    using Test = bool (CTextObject::*)() const;
    const Test styleTests[] = {&CTextObject::ShouldSquareCorners,     &CTextObject::ShouldBevelCorners,
                               &CTextObject::ShouldOuterRoundCorners, &CTextObject::ShouldInnerRoundCorners,
                               &CTextObject::ShouldStepDownCorners,   &CTextObject::ShouldStepUpCorners};
    const Test locationTests[] = {&CTextObject::IsFrontFaceOnly, &CTextObject::IsBackFaceOnly,
                                  &CTextObject::IsBothFaces};
    const Test justificationTests[] = {&CTextObject::ShouldLeftJustify, &CTextObject::ShouldCenterJustify,
                                       &CTextObject::ShouldRightJustify};

    CTextObject text;
    for (int32_t style = 0; style < 6; ++style) {
        ASSERT_TRUE(text.SetCornerStyle(style));
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ((text.*styleTests[i])(), i == style) << "style " << style << " test " << i;
    }
    for (int32_t location = 0; location < 3; ++location) {
        ASSERT_TRUE(text.SetCornerLocation(location));
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ((text.*locationTests[i])(), i == location) << "location " << location << " test " << i;
    }
    for (int32_t justification = 0; justification < 3; ++justification) {
        text.SetJustification(justification);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ((text.*justificationTests[i])(), i == justification);
    }
    // A value outside every listed one answers false to all of them.
    text.SetJustification(7);
    for (Test t : justificationTests)
        EXPECT_FALSE((text.*t)());
}

TEST(TextObject, GeometrySettersValidateAndInvalidate)
{
    struct Case
    {
        const char* what;
        bool (*apply)(CTextObject&);
        bool accepted;
        bool invalidates;
    };
    const Case cases[] = {
        {"depth", [](CTextObject& t) { return t.SetCornerDepth(0.25f); }, true, true},
        {"same depth", [](CTextObject& t) { return t.SetCornerDepth(0.0f); }, true, false},
        {"negative depth", [](CTextObject& t) { return t.SetCornerDepth(-1.0f); }, false, false},
        {"NaN depth",
         [](CTextObject& t) { return t.SetCornerDepth(std::numeric_limits<float>::quiet_NaN()); }, false, false},
        {"location", [](CTextObject& t) { return t.SetCornerLocation(2); }, true, true},
        {"location 3", [](CTextObject& t) { return t.SetCornerLocation(3); }, false, false},
        {"location -1", [](CTextObject& t) { return t.SetCornerLocation(-1); }, false, false},
        {"style", [](CTextObject& t) { return t.SetCornerStyle(5); }, true, true},
        {"style 6", [](CTextObject& t) { return t.SetCornerStyle(6); }, false, false},
        {"smoothness", [](CTextObject& t) { return t.SetCurveSmoothness(12); }, true, true},
        {"smoothness 0", [](CTextObject& t) { return t.SetCurveSmoothness(0); }, false, false},
    };
    for (const Case& c : cases) {
        CTextObject text;
        const CTextObject before = text;
        EXPECT_EQ(c.apply(text), c.accepted) << c.what;
        EXPECT_EQ(text.IsGeometryInvalid() != 0, c.invalidates) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(text.GetCornerDepth(), before.GetCornerDepth()) << c.what;
            EXPECT_EQ(text.GetCornerLocation(), before.GetCornerLocation()) << c.what;
            EXPECT_EQ(text.GetCornerStyle(), before.GetCornerStyle()) << c.what;
            EXPECT_EQ(text.GetCurveSmoothness(), before.GetCurveSmoothness()) << c.what;
        }
    }

    CFontData font;
    CTextObject text;
    text.SetFontDataPtr(&font);
    EXPECT_EQ(text.GetFontData(), &font);
    EXPECT_FALSE(text.IsGeometryInvalid());
    text.SetFontData(nullptr);
    EXPECT_EQ(text.GetFontData(), nullptr);
    EXPECT_TRUE(text.IsGeometryInvalid());
}

TEST(TextObject, ExtrusionDataFollowsTheSettings)
{
    CTextObject text;
    ASSERT_TRUE(text.SetCornerDepth(0.03f));
    ASSERT_TRUE(text.SetCornerLocation(CTextObject::kBothFaces));
    ASSERT_TRUE(text.SetCornerStyle(CTextObject::kBevel));
    ASSERT_TRUE(text.SetCurveSmoothness(7));
    text.SetScale(2, 3, 0.5);
    text.SetScaleCorners();

    const ExtrusionData data = text.GetExtrusionData();
    EXPECT_EQ(data.GetCornerDepth(), 0.03f);
    EXPECT_EQ(data.GetCornerLocation(), 2);
    EXPECT_EQ(data.GetCornerStyle(), 1);
    EXPECT_EQ(data.GetCurveSmoothness(), 7u);
    EXPECT_EQ(data.GetDepth(), 0.5);
    EXPECT_EQ(data.GetFlags(), ExtrusionData::kScaleCorners);
    EXPECT_EQ(data.GetTextureRepeat(), 1.0f);
    EXPECT_EQ(text.GetScale(), CVector(2, 3, 0.5));
}

TEST(MeshObject, CopiesOwnTheirArrays)
{
    CMeshObject mesh("box");
    mesh.GetVerticies()->Add(CSVector(1, 2, 3));
    mesh.GetNormals()->Add(CSVector(0, 0, 1));
    mesh.GetTriangles()->Add(CMeshTriangle(0, 0, 0, 0, 0, 0));
    auto polygons = std::make_unique<VertexIndexPolygonArray>();
    VertexIndexPolygon polygon;
    polygon.GetVerticies().Add(4);
    polygon.SetType(3);
    polygons->Add(polygon);
    mesh.SetPolygonList(std::move(polygons));
    mesh.SetHidden();

    std::unique_ptr<CNamedObject> duplicate = mesh.Duplicate();
    auto* copy = dynamic_cast<CMeshObject*>(duplicate.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(ORVIA_RUNTIME_CLASS(CMeshObject)));
    EXPECT_EQ(copy->GetName(), "box");
    EXPECT_TRUE(copy->IsHidden());
    ASSERT_NE(copy->GetPolygonListPtr(), nullptr);
    EXPECT_NE(copy->GetPolygonListPtr(), mesh.GetPolygonListPtr());
    EXPECT_EQ(copy->GetPolygonListPtr()->GetAt(0).GetType(), 3u);
    EXPECT_EQ(copy->GetPolygonListPtr()->GetAt(0).GetVerticies().GetAt(0), 4);

    copy->GetVerticies()->ElementAt(0).x = 99;
    EXPECT_EQ(mesh.GetVerticies()->GetAt(0).x, 1);

    CMeshObject assigned;
    assigned = mesh;
    EXPECT_EQ(assigned.GetTriangles()->GetSize(), 1);
    EXPECT_EQ(assigned.GetNormals()->GetAt(0), CSVector(0, 0, 1));
    assigned.SetPolygonList(nullptr);
    EXPECT_EQ(assigned.GetPolygonListPtr(), nullptr);
    EXPECT_NE(mesh.GetPolygonListPtr(), nullptr);
}

TEST(CharacterObject, GlyphIdsAndSettings)
{
    CCharacterObject character;
    EXPECT_EQ(character.GetGlyphID(0), 0);
    character.AddGlyphId(0x1234);
    character.AddGlyphId(7);
    EXPECT_EQ(character.GetGlyphIdCount(), 2);
    EXPECT_EQ(character.GetGlyphID(0), 0x1234);
    EXPECT_EQ(character.GetGlyphID(1), 7);
    EXPECT_EQ(character.GetGlyphID(2), 0);
    EXPECT_EQ(character.GetGlyphID(-1), 0);
    character.ClearGlyphIds();
    EXPECT_EQ(character.GetGlyphIdCount(), 0);

    character.Vertical(1);
    character.FontSizeNewMethod(1);
    character.SetAdvance(0.5f, 0.0f);
    character.SetCornerStyle(CTextObject::kStepUp);
    std::unique_ptr<CNamedObject> duplicate = character.Duplicate();
    auto* copy = dynamic_cast<CCharacterObject*>(duplicate.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Vertical(), 1);
    EXPECT_EQ(copy->FontSizeNewMethod(), 1);
    EXPECT_EQ(copy->GetAdvanceWidth(), 0.5f);
    EXPECT_TRUE(copy->ShouldStepUpCorners());
    EXPECT_TRUE(copy->IsKindOf(ORVIA_RUNTIME_CLASS(CTextObject)));
}

TEST(TrueTypeRecords, PointsContoursAndGlyphs)
{
    TTPoint point;
    point.SetQuadraticResolution(static_cast<uint16_t>(0x1234));
    EXPECT_EQ(point.GetQuadraticResolution(), 0x34);
    point.SetQuadraticResolution(static_cast<uint8_t>(0xAB));
    EXPECT_EQ(point.GetQuadraticResolution(), 0xAB);

    TTPoint points[2] = {TTPoint(1, 2, -3, 4), TTPoint(5, 6, 7, -8)};
    TTPoint assigned;
    assigned = points[1];
    EXPECT_EQ(assigned.GetQuadraticResolution(), 5);
    EXPECT_EQ(assigned.GetType(), 6);
    EXPECT_EQ(assigned.GetX(), 7);
    EXPECT_EQ(assigned.GetY(), -8);

    TTContour contour(2, points);
    TTContour contourCopy;
    contourCopy = contour;
    EXPECT_EQ(contourCopy.GetPointCount(), 2);
    EXPECT_EQ(contourCopy.GetPoints(), points);

    TTGlyph glyph(1, &contour);
    glyph.SetDefined();
    glyph.SetLength(120);
    glyph.SetOffset(4096);
    glyph.SetXMax(900);
    glyph.SetXMin(-20);
    glyph.SetYMax(1400);
    glyph.SetYMin(-300);
    TTGlyph glyphCopy;
    glyphCopy = glyph;
    EXPECT_EQ(glyphCopy.GetContourCount(), 1);
    EXPECT_EQ(glyphCopy.GetContours(), &contour);
    EXPECT_TRUE(glyphCopy.IsDefined());
    EXPECT_EQ(glyphCopy.GetLength(), 120);
    EXPECT_EQ(glyphCopy.GetOffset(), 4096);
    EXPECT_EQ(glyphCopy.GetXMax(), 900);
    EXPECT_EQ(glyphCopy.GetXMin(), -20);
    EXPECT_EQ(glyphCopy.GetYMax(), 1400);
    EXPECT_EQ(glyphCopy.GetYMin(), -300);
}

TEST(PolyGlyph, BoundsAndContours)
{
    TTPolyGlyph glyph;
    glyph.SetXMax(10);
    glyph.SetXMin(-2);
    glyph.SetYMax(3);
    glyph.SetYMin(-4.5f);
    EXPECT_EQ(glyph.GetWidth(), 12);
    EXPECT_EQ(glyph.GetHeight(), 7.5f);

    TTPolyContour contour;
    contour.SetFirstVertexIndex(4);
    contour.SetVertexCount(3);
    contour.SetLastVertexIndex(6);
    EXPECT_EQ(contour.GetFirstVertexIndex(), 4);
    EXPECT_EQ(contour.GetLastVertexIndex(), 6);
    contour.IncrementInnerContourCount();
    contour.IncrementInnerContourCount();
    EXPECT_EQ(contour.GetInnerContourCount(), 2);
    contour.ClearInnerContourCount();
    EXPECT_EQ(contour.GetInnerContourCount(), 0);
}

TEST(PolyGlyph, CopiedContoursReferToTheCopysVertices)
{
    auto glyph = std::make_unique<TTPolyGlyph>();
    glyph->GetVerticies().Add(Vertex(CVector(1, 2, 0)));
    VertexArray elsewhere;
    TTPolyContour own;
    own.SetVerticies(&glyph->GetVerticies());
    TTPolyContour foreign;
    foreign.SetVerticies(&elsewhere);
    glyph->GetContours().Add(own);
    glyph->GetContours().Add(foreign);
    glyph->SetContourCount(2);

    TTPolyGlyph copy(*glyph);
    TTPolyGlyph assigned;
    assigned = *glyph;
    glyph.reset();

    for (TTPolyGlyph* g : {&copy, &assigned}) {
        ASSERT_EQ(g->GetContours().GetSize(), 2);
        EXPECT_EQ(g->GetContourCount(), 2);
        EXPECT_EQ(g->GetContours()[0].GetVerticies(), &g->GetVerticies());
        EXPECT_EQ(g->GetContours()[0].GetVerticies()->GetAt(0).GetPoint(), CVector(1, 2, 0));
        EXPECT_EQ(g->GetContours()[1].GetVerticies(), &elsewhere);
    }
}

TEST(IndexLists, PolylineGrowsToReachAPosition)
{
    VertexIndexPolyline line;
    line.SetVertex(3, 42);
    EXPECT_EQ(line.GetVertexCount(), 4);
    EXPECT_EQ(line.GetVertex(3), 42);
    EXPECT_EQ(line.GetVertex(0), 0);
    line.SetVertex(0, 5);
    EXPECT_EQ(line.GetVertexCount(), 4);
    line.RemoveAllVerticies();
    EXPECT_EQ(line.GetVertexCount(), 0);

    VertexIndexPolygon polygon;
    polygon.GetVerticies().Add(1);
    polygon.SetActive();
    VertexIndexPolygon copy(polygon);
    copy.GetVerticies().SetAt(0, 9);
    EXPECT_EQ(polygon.GetVerticies().GetAt(0), 1);
    EXPECT_TRUE(copy.IsActive());
}

TEST(Line, DirectionsAndEnds)
{
    const LineClassInterface::Line line(CSVector(1, 0, -2), CSVector(0, 0, 0), CSVector(1, 0, -2),
                                        CSVector(0, 1, 0));
    EXPECT_EQ(line.GetDirection(), CSVector(1, 0, -2));
    EXPECT_EQ(line.GetDirection12(), CSVector(1, 0, -2));
    EXPECT_EQ(line.GetDirection21(), CSVector(-1, 0, 2));
    EXPECT_EQ(line.GetEnd2(), CSVector(1, 0, -2));
    EXPECT_EQ(line.GetNormal(), CSVector(0, 1, 0));
}

TEST(Glyph, InvalidGlyphReportsNoMetrics)
{
    CGlyph glyph;
    orvia::GlyphMetrics metrics;
    metrics.gmBlackBoxX = 30;
    metrics.gmBlackBoxY = 40;
    metrics.gmCellIncX = -12;
    metrics.gmCellIncY = 5;
    glyph.SetGlyphMetrics(metrics);
    EXPECT_EQ(glyph.GetAdvanceWidth(), -12);
    EXPECT_EQ(glyph.GetAdvanceHeight(), 5);
    EXPECT_EQ(glyph.GetBlackBoxWidth(), 30u);
    EXPECT_EQ(glyph.GetBlackBoxHeight(), 40u);
    glyph.SetInvalid();
    EXPECT_EQ(glyph.GetAdvanceWidth(), 0);
    EXPECT_EQ(glyph.GetAdvanceHeight(), 0);
    EXPECT_EQ(glyph.GetBlackBoxWidth(), 0u);
    EXPECT_EQ(glyph.GetBlackBoxHeight(), 0u);
    glyph.ClearInvalid();
    EXPECT_EQ(glyph.GetBlackBoxWidth(), 30u);
    EXPECT_EQ(glyph.GetFacePolygons()->GetSize(), 0);
}

TEST(FixedBlocks, PlexHeaderAndLegacyFont)
{
    alignas(CPlexStr) unsigned char buffer[sizeof(CPlexStr) + 8] = {};
    auto* plex = new (buffer) CPlexStr;
    EXPECT_EQ(static_cast<unsigned char*>(plex->data()), buffer + 12);
    plex->m_dwHeader[2] = 7;
    CPlexStr header;
    header = *plex;
    EXPECT_EQ(header.m_dwHeader[2], 7u);

    auto font = std::make_unique<CVnxFont>();
    font->GetBlock()[CVnxFont::kSize - 1] = 0x5A;
    auto copy = std::make_unique<CVnxFont>();
    *copy = *font;
    EXPECT_EQ(std::memcmp(copy->GetBlock(), font->GetBlock(), CVnxFont::kSize), 0);
    EXPECT_TRUE(CVnxFont::IsValidFontIndex(0));
    EXPECT_TRUE(CVnxFont::IsValidFontIndex(15));
    EXPECT_FALSE(CVnxFont::IsValidFontIndex(16));
    EXPECT_FALSE(CVnxFont::IsValidFontIndex(-1));
}

} // namespace
