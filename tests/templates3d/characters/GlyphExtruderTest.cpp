// The glyph extrusion engine on DejaVu Sans and on hand-made outlines: which
// surfaces a glyph gets, that solid glyphs close, that square faces cover
// exactly the flattened outline, that counters stay open whatever the
// corner, and that bad outlines give no mesh instead of a crash.

#include "core/types/TextObject.h"
#include "templates3d/characters/extrusion/GlyphExtruder.h"
#include "templates3d/characters/extrusion/OutlineFlattener.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvia::extrusion {
namespace {

using Kind = GlyphOutline::PointKind;

constexpr int32_t kFace = 0;
constexpr int32_t kBevels = 1;
constexpr int32_t kSides = 2;

// The triangles of one surface.
std::size_t CountSurface(const ExtrudedMesh& mesh, int32_t surface)
{
    return static_cast<std::size_t>(std::count_if(mesh.triangles.begin(), mesh.triangles.end(),
                                                  [surface](const ExtrudedTriangle& t) { return t.surface == surface; }));
}

// The summed area of a surface's triangles that face +z.
double FrontArea(const ExtrudedMesh& mesh, int32_t surface)
{
    double area = 0.0;
    for (const ExtrudedTriangle& t : mesh.triangles) {
        if (t.surface != surface)
            continue;
        const auto& a = mesh.positions[t.position[0]];
        const auto& b = mesh.positions[t.position[1]];
        const auto& c = mesh.positions[t.position[2]];
        const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (twice > 0.0)
            area += twice * 0.5;
    }
    return area;
}

GlyphOutline DejaVuOutline(char32_t code)
{
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    const std::shared_ptr<FontFace> face = cache.GetFont({"DejaVu Sans", 400, false});
    EXPECT_TRUE(face);
    if (!face)
        return {};
    const std::shared_ptr<const GlyphOutline> outline = cache.GetOutline(*face, face->GlyphForCodepoint(code));
    EXPECT_TRUE(outline);
    return outline ? *outline : GlyphOutline{};
}

ExtrusionSettings Settings(int32_t style, double depth, double corner = 0.02, int32_t location = CTextObject::kFrontFaceOnly)
{
    ExtrusionSettings settings;
    settings.cornerStyle = style;
    settings.cornerLocation = location;
    settings.cornerDepth = corner;
    settings.depth = depth;
    return settings;
}

ExtrusionResult Extrude(const GlyphOutline& outline, const ExtrusionSettings& settings)
{
    ExtrusionResult result;
    std::string why;
    EXPECT_TRUE(GlyphExtruder::Extrude(outline, settings, &result, &why)) << why;
    return result;
}

// A square of side `size` design units with a square hole, its outer contour
// counter-clockwise (as CFF fonts turn) or clockwise (as TrueType fonts turn).
GlyphOutline FramedSquare(bool clockwise)
{
    GlyphOutline outline;
    outline.unitsPerEm = 1000;
    outline.advance = 1100;
    auto add = [&](std::vector<std::pair<int, int>> points, bool reverse) {
        if (reverse)
            std::reverse(points.begin(), points.end());
        for (auto [x, y] : points)
            outline.points.push_back({x, y, Kind::OnCurve});
        outline.contourEnds.push_back(static_cast<uint32_t>(outline.points.size() - 1));
    };
    add({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, clockwise);
    add({{300, 300}, {300, 700}, {700, 700}, {700, 300}}, clockwise);
    return outline;
}

// A disc of radius 500 from four cubic segments.
GlyphOutline CubicDisc()
{
    GlyphOutline outline;
    outline.unitsPerEm = 1000;
    const int k = 276;   // 0.5523 x 500: the control distance of a quarter circle
    const std::pair<int, int> ring[] = {{500, 0},  {500, k},   {k, 500},   {0, 500},   {-k, 500},  {-500, k},
                                        {-500, 0}, {-500, -k}, {-k, -500}, {0, -500},  {k, -500},  {500, -k}};
    for (int i = 0; i < 12; ++i)
        outline.points.push_back({ring[i].first, ring[i].second, i % 3 == 0 ? Kind::OnCurve : Kind::Cubic});
    outline.contourEnds.push_back(11);
    return outline;
}

TEST(GlyphExtruder, AFlatAHasAFaceOnlyAndADeepOneAllThreeSurfaces)
{
    const GlyphOutline a = DejaVuOutline(U'A');
    const ExtrusionResult flat = Extrude(a, Settings(CTextObject::kBevel, 0.0));
    EXPECT_GT(CountSurface(flat.mesh, kFace), 0u);
    EXPECT_EQ(CountSurface(flat.mesh, kBevels), 0u);
    EXPECT_EQ(CountSurface(flat.mesh, kSides), 0u);
    for (const auto& n : flat.mesh.normals)
        EXPECT_EQ(n[2], 1.0f);

    const ExtrusionResult deep = Extrude(a, Settings(CTextObject::kBevel, 0.1));
    EXPECT_GT(CountSurface(deep.mesh, kFace), 0u);
    EXPECT_GT(CountSurface(deep.mesh, kBevels), 0u);
    EXPECT_GT(CountSurface(deep.mesh, kSides), 0u);
    EXPECT_TRUE(deep.mesh.IsClosed());
    EXPECT_NEAR(deep.advance, a.advance / 2048.0, 1e-9);
}

TEST(GlyphExtruder, EverySolidGlyphClosesInEveryCornerStyle)
{
    const char32_t glyphs[] = {U'A', U'B', U'8', U'@', U'g', U'&', U'O', U'i'};
    const int32_t locations[] = {CTextObject::kFrontFaceOnly, CTextObject::kBackFaceOnly, CTextObject::kBothFaces};
    for (char32_t code : glyphs) {
        const GlyphOutline outline = DejaVuOutline(code);
        for (int32_t style = CTextObject::kSquare; style <= CTextObject::kStepUp; ++style) {
            for (int32_t location : locations) {
                const ExtrusionResult result = Extrude(outline, Settings(style, 0.1, 0.02, location));
                EXPECT_TRUE(result.mesh.IsClosed())
                    << "glyph " << static_cast<int>(code) << " style " << style << " location " << location;
                EXPECT_EQ(CountSurface(result.mesh, kBevels) > 0, style != CTextObject::kSquare)
                    << "glyph " << static_cast<int>(code) << " style " << style;
            }
        }
    }
}

TEST(GlyphExtruder, SquareFacesCoverTheFlattenedOutline)
{
    for (char32_t code : {U'A', U'B', U'8', U'@', U'g', U'&', U's'}) {
        const GlyphOutline outline = DejaVuOutline(code);
        FlatOutline flat;
        std::string why;
        ASSERT_TRUE(OutlineFlattener::Flatten(outline, 5, &flat, &why)) << why;
        const double expected = FilledArea(flat.contours);
        for (double depth : {0.0, 0.1}) {
            const ExtrusionResult result = Extrude(outline, Settings(CTextObject::kSquare, depth));
            EXPECT_NEAR(FrontArea(result.mesh, kFace), expected, expected * 0.001)
                << "glyph " << static_cast<int>(code) << " depth " << depth;
        }
    }
}

// Whether a point lies inside a contour (crossing count).
bool Inside(const Contour& contour, Point2 p)
{
    bool inside = false;
    for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const Point2& a = contour[i];
        const Point2& b = contour[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool FrontFaceCovers(const ExtrudedMesh& mesh, Point2 p)
{
    for (const ExtrudedTriangle& t : mesh.triangles) {
        if (t.surface != kFace || mesh.normals[t.normal[0]][2] <= 0.0f)
            continue;
        const auto& a = mesh.positions[t.position[0]];
        const auto& b = mesh.positions[t.position[1]];
        const auto& c = mesh.positions[t.position[2]];
        const auto side = [&](const std::array<float, 3>& u, const std::array<float, 3>& v) {
            return (v[0] - u[0]) * (p.y - u[1]) - (v[1] - u[1]) * (p.x - u[0]);
        };
        if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0)
            return true;
    }
    return false;
}

TEST(GlyphExtruder, CountersStayOpenWhateverTheCorner)
{
    const struct
    {
        char32_t code;
        std::size_t holes;
    } cases[] = {{U'A', 1}, {U'B', 2}, {U'8', 2}, {U'@', 1}};
    for (const auto& c : cases) {
        const GlyphOutline outline = DejaVuOutline(c.code);
        for (double corner : {0.02, 0.3}) {
            const ExtrusionResult result = Extrude(outline, Settings(CTextObject::kOuterRound, 0.6, corner));
            std::size_t holes = 0;
            for (const Contour& contour : result.contours) {
                if (SignedArea(contour) >= 0.0)
                    continue;
                ++holes;
                Point2 centre;
                for (const Point2& p : contour) {
                    centre.x += p.x / contour.size();
                    centre.y += p.y / contour.size();
                }
                if (!Inside(contour, centre))
                    continue;   // a counter whose middle is not inside it
                EXPECT_FALSE(FrontFaceCovers(result.mesh, centre))
                    << "glyph " << static_cast<int>(c.code) << " corner " << corner;
            }
            EXPECT_GE(holes, c.holes) << "glyph " << static_cast<int>(c.code);
            EXPECT_LE(result.cornerDepthUsed, result.maximumCornerDepth);
            EXPECT_TRUE(result.mesh.IsClosed());
        }
    }
}

TEST(GlyphExtruder, HandMadeOutlinesExtrudeWhicheverWayTheyTurn)
{
    const ExtrusionResult ccw = Extrude(FramedSquare(false), Settings(CTextObject::kBevel, 0.2, 0.05));
    const ExtrusionResult cw = Extrude(FramedSquare(true), Settings(CTextObject::kBevel, 0.2, 0.05));
    for (const ExtrusionResult* result : {&ccw, &cw}) {
        EXPECT_TRUE(result->mesh.IsClosed());
        EXPECT_EQ(result->contours.size(), 2u);
        EXPECT_NEAR(FilledArea(result->contours), 1.0 - 0.16, 1e-9);
        EXPECT_NEAR(result->advance, 1.1, 1e-12);
    }
    EXPECT_EQ(ccw.mesh.triangles.size(), cw.mesh.triangles.size());

    const ExtrusionResult disc = Extrude(CubicDisc(), Settings(CTextObject::kSquare, 0.0));
    EXPECT_NEAR(FrontArea(disc.mesh, kFace), 3.14159 * 0.25, 0.02);
    FlatOutline flat;
    ASSERT_TRUE(OutlineFlattener::Flatten(CubicDisc(), 5, &flat, nullptr));
    ASSERT_EQ(flat.contours.size(), 1u);
    EXPECT_EQ(flat.contours[0].size(), 20u);   // four curves of five steps
}

// Scales and depths whose mesh would not fit its floats (or would shrink to
// nothing) are refused with a reason and no mesh.
TEST(GlyphExtruder, SizesBeyondTheMeshCoordinatesAreRefused)
{
    struct Case
    {
        const char* what;
        double scaleX, scaleY, depth;
    };
    const Case cases[] = {
        {"a depth past a float", 1.0, 1.0, 1e300},
        {"a depth of ten million", 1.0, 1.0, -1e7},
        {"a width of ten million", 1e7, 1.0, 0.1},
        {"a height too small to show", 1.0, 1e-9, 0.1},
    };
    const GlyphOutline outline = FramedSquare(false);
    for (const Case& c : cases) {
        ExtrusionSettings settings = Settings(CTextObject::kSquare, c.depth);
        settings.scaleX = c.scaleX;
        settings.scaleY = c.scaleY;
        ExtrusionResult result;
        std::string why;
        EXPECT_FALSE(GlyphExtruder::Extrude(outline, settings, &result, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(result.mesh.Empty()) << c.what;
    }
}

TEST(GlyphExtruder, BadOutlinesGiveNoMeshAndNeverCrash)
{
    GlyphOutline noUnits = FramedSquare(false);
    noUnits.unitsPerEm = 0;
    ExtrusionResult result;
    std::string why;
    EXPECT_FALSE(GlyphExtruder::Extrude(noUnits, Settings(CTextObject::kBevel, 0.1), &result, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(result.mesh.Empty());

    GlyphOutline line;
    line.unitsPerEm = 1000;
    for (int i = 0; i < 5; ++i)
        line.points.push_back({i * 100, i * 100, Kind::OnCurve});
    line.contourEnds.push_back(4);
    EXPECT_TRUE(GlyphExtruder::Extrude(line, Settings(CTextObject::kBevel, 0.1), &result, &why));
    EXPECT_TRUE(result.mesh.Empty());

    GlyphOutline repeated = FramedSquare(false);
    std::vector<GlyphOutline::Point> doubled;
    for (const auto& p : repeated.points) {
        doubled.push_back(p);
        doubled.push_back(p);
    }
    repeated.points = doubled;
    repeated.contourEnds = {7, 15};
    EXPECT_TRUE(GlyphExtruder::Extrude(repeated, Settings(CTextObject::kBevel, 0.1, 0.05), &result, &why)) << why;
    EXPECT_TRUE(result.mesh.IsClosed());

    GlyphOutline far = FramedSquare(false);
    far.points[0].x = 2000000000;
    EXPECT_FALSE(GlyphExtruder::Extrude(far, Settings(CTextObject::kSquare, 0.1), &result, &why));

    GlyphOutline endsOutside = FramedSquare(false);
    endsOutside.contourEnds = {3, 99};
    EXPECT_FALSE(GlyphExtruder::Extrude(endsOutside, Settings(CTextObject::kSquare, 0.1), &result, &why));

    GlyphOutline lonelyCubic = FramedSquare(false);
    lonelyCubic.points[1].kind = Kind::Cubic;
    EXPECT_TRUE(GlyphExtruder::Extrude(lonelyCubic, Settings(CTextObject::kSquare, 0.1), &result, &why));
    EXPECT_EQ(result.contours.size(), 1u);   // the bad contour is left out, the hole stays alone
}

} // namespace
} // namespace orvia::extrusion
