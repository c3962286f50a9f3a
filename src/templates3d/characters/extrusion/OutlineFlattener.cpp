#include "templates3d/characters/extrusion/OutlineFlattener.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvia::extrusion {

namespace {

using Kind = GlyphOutline::PointKind;

// Appends a point unless it repeats the last one.
void Emit(Contour& contour, Point2 p)
{
    if (!contour.empty() && contour.back().x == p.x && contour.back().y == p.y)
        return;
    contour.push_back(p);
}

Point2 Mid(Point2 a, Point2 b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

void Quadratic(Contour& contour, Point2 from, Point2 control, Point2 to, uint32_t steps)
{
    for (uint32_t i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1.0 - t;
        Emit(contour, {u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                       u * u * from.y + 2 * u * t * control.y + t * t * to.y});
    }
}

void Cubic(Contour& contour, Point2 from, Point2 c1, Point2 c2, Point2 to, uint32_t steps)
{
    for (uint32_t i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        Emit(contour, {a * from.x + b * c1.x + c * c2.x + d * to.x, a * from.y + b * c1.y + c * c2.y + d * to.y});
    }
}

struct SourcePoint
{
    Point2 at;
    Kind kind;
};

// One contour of FreeType points into segments; false when it cannot be read.
bool FlattenContour(const std::vector<SourcePoint>& points, uint32_t steps, Contour* out)
{
    const std::size_t n = points.size();
    if (n < 2)
        return false;
    // The start: the first on-curve point, or the last point when the first is
    // a quadratic control and the last is on the curve, or half way between
    // two quadratic controls. A cubic control cannot start a contour.
    std::size_t first = 0;
    Point2 start;
    if (points[0].kind == Kind::OnCurve) {
        start = points[0].at;
        first = 1;
    } else if (points[0].kind == Kind::Conic) {
        if (points[n - 1].kind == Kind::OnCurve) {
            start = points[n - 1].at;
        } else if (points[n - 1].kind == Kind::Conic) {
            start = Mid(points[n - 1].at, points[0].at);
        } else {
            return false;
        }
    } else {
        return false;
    }
    // The points after the start, in order, ending back at the start.
    const std::size_t last = (points[0].kind == Kind::Conic && points[n - 1].kind == Kind::OnCurve) ? n - 1 : n;
    Contour contour;
    Emit(contour, start);
    Point2 pen = start;
    std::size_t i = first;
    auto at = [&](std::size_t k) -> const SourcePoint& { return points[k % n]; };
    const std::size_t end = last;
    while (i < end) {
        const SourcePoint& p = at(i);
        if (p.kind == Kind::OnCurve) {
            Emit(contour, p.at);
            pen = p.at;
            ++i;
        } else if (p.kind == Kind::Conic) {
            Point2 control = p.at;
            ++i;
            for (;;) {
                const bool atEnd = i >= end;
                const SourcePoint& next = atEnd ? SourcePoint{start, Kind::OnCurve} : at(i);
                if (next.kind == Kind::OnCurve || atEnd) {
                    const Point2 to = atEnd ? start : next.at;
                    Quadratic(contour, pen, control, to, steps);
                    pen = to;
                    if (!atEnd)
                        ++i;
                    break;
                }
                if (next.kind != Kind::Conic)
                    return false;
                const Point2 mid = Mid(control, next.at);
                Quadratic(contour, pen, control, mid, steps);
                pen = mid;
                control = next.at;
                ++i;
            }
        } else {
            // Two cubic controls, then an on-curve point or the start.
            if (i + 1 >= end || at(i + 1).kind != Kind::Cubic)
                return false;
            const Point2 c1 = p.at;
            const Point2 c2 = at(i + 1).at;
            i += 2;
            Point2 to = start;
            if (i < end) {
                if (at(i).kind != Kind::OnCurve)
                    return false;
                to = at(i).at;
                ++i;
            }
            Cubic(contour, pen, c1, c2, to, steps);
            pen = to;
        }
    }
    // Closed: the start is not repeated at the end.
    while (contour.size() > 1 && contour.back().x == contour.front().x && contour.back().y == contour.front().y)
        contour.pop_back();
    *out = std::move(contour);
    return true;
}

} // namespace

bool OutlineFlattener::Flatten(const GlyphOutline& outline, uint32_t smoothness, FlatOutline* out, std::string* why)
{
    auto fail = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    *out = FlatOutline{};
    if (outline.unitsPerEm < 1)
        return fail("the font gives no units per em");
    if (outline.points.size() > kMaxInputPoints || outline.contourEnds.size() > kMaxInputPoints)
        return fail("the outline has too many points");
    const uint32_t steps = std::clamp(smoothness, kMinSmoothness, kMaxSmoothness);
    const double em = outline.unitsPerEm;
    const int64_t limit = static_cast<int64_t>(kMaxEms) * outline.unitsPerEm;
    for (const GlyphOutline::Point& p : outline.points) {
        if (std::llabs(static_cast<int64_t>(p.x)) > limit || std::llabs(static_cast<int64_t>(p.y)) > limit)
            return fail("the outline reaches too far from the origin");
    }
    std::size_t begin = 0;
    std::size_t total = 0;
    for (uint32_t endIndex : outline.contourEnds) {
        if (endIndex < begin || endIndex >= outline.points.size())
            return fail("the outline's contour ends do not ascend inside its points");
        std::vector<SourcePoint> points;
        points.reserve(endIndex - begin + 1);
        for (std::size_t k = begin; k <= endIndex; ++k) {
            const GlyphOutline::Point& p = outline.points[k];
            points.push_back({{p.x / em, p.y / em}, p.kind});
        }
        begin = static_cast<std::size_t>(endIndex) + 1;
        Contour contour;
        if (!FlattenContour(points, steps, &contour) || contour.size() < 3)
            continue;
        total += contour.size();
        if (total > kMaxFlatPoints)
            return fail("the outline has too many points after its curves are cut");
        out->contours.push_back(std::move(contour));
    }
    out->advance = outline.advance / em;
    return true;
}

} // namespace orvia::extrusion
