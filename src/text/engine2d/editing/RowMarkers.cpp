#include "text/engine2d/editing/RowMarkers.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "text/engine2d/elements/MyElementRow.h"

#include <cmath>

namespace {

using orvia::engine2d::Point32;
using orvia::engine2d::Rect32;

// View pixels in client pixels: a scale that is not positive and finite counts as 1.
int32_t Scaled(int32_t pixels, double inverseScale)
{
    if (!(inverseScale > 0.0) || !std::isfinite(inverseScale) || inverseScale > 1.0e4)
        inverseScale = 1.0;
    return static_cast<int32_t>(std::lround(pixels * inverseScale));
}

bool Inside(const Rect32& inner, const Rect32& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
        && inner.bottom <= outer.bottom;
}

} // namespace

Rect32 CRowMarkers::TriangleRect(const Rect32& row, bool left, const Settings& s)
{
    const int32_t width = Scaled(kTriangleWidth, s.inverseScaleX);
    const int32_t half = Scaled(kTriangleHalfHeight, s.inverseScaleY);
    const int32_t x0 = left ? row.left : row.right - width;
    return {x0, row.top - half, x0 + width, row.top + half};
}

bool CRowMarkers::ShowsLeft(const CMyElementRow& row, const Settings& s)
{
    return row.IndentStart() != 0 || s.useSceneCamera;
}

bool CRowMarkers::ShowsRight(const CMyElementRow& row, const Rect32& rect, const Settings& s)
{
    if (!s.useSceneCamera)
        return row.IndentEnd() != 0;
    return Inside(TriangleRect(rect, false, s), s.window);
}

CRowMarkers::Hit CRowMarkers::HitTest(const CMyElementRow& row, const Rect32& rect, Point32 mouse, const Settings& s)
{
    if (ShowsLeft(row, s) && TriangleRect(rect, true, s).Contains(mouse.x, mouse.y))
        return kHitLeft;
    if (ShowsRight(row, rect, s) && TriangleRect(rect, false, s).Contains(mouse.x, mouse.y))
        return kHitRight;
    return kHitNone;
}

void CRowMarkers::DrawTriangle(const Rect32& box, bool left, bool highlighted, CGL& gl)
{
    if (highlighted)
        gl.Color4f(1.0f, 0.0f, 1.0f, 1.0f);
    else
        gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    const float base = static_cast<float>(left ? box.left : box.right);
    const float tip = static_cast<float>(left ? box.right : box.left);
    const float middle = static_cast<float>(box.top + box.bottom) / 2.0f;
    gl.Begin(GL_POLYGON);
    gl.Vertex2f(base, static_cast<float>(box.top));
    gl.Vertex2f(tip, middle);
    gl.Vertex2f(base, static_cast<float>(box.bottom));
    gl.End();
}

CRowMarkers::Hit CRowMarkers::Draw(const CMyElementRow& row, const Rect32& rect, Point32 mouse, const Settings& s,
                                   CGL& gl)
{
    const Hit hit = HitTest(row, rect, mouse, s);
    gl.PushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    gl.Disable(GL_TEXTURE_2D, nullptr);
    gl.Disable(GL_LIGHTING, nullptr);

    const int32_t inset = Scaled(kLineInset, s.inverseScaleX);
    const float y = static_cast<float>(rect.bottom + 1);
    gl.Color4f(0.0f, 1.0f, 0.0f, 1.0f);
    gl.Enable(GL_LINE_STIPPLE, nullptr);
    gl.LineStipple(1, kStipplePattern);
    gl.Begin(GL_LINES);
    gl.Vertex2f(static_cast<float>(rect.left + inset), y);
    gl.Vertex2f(static_cast<float>(rect.right - inset), y);
    gl.End();
    gl.Disable(GL_LINE_STIPPLE, nullptr);

    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (ShowsLeft(row, s))
        DrawTriangle(TriangleRect(rect, true, s), true, hit == kHitLeft && s.highlightLeft, gl);
    if (ShowsRight(row, rect, s))
        DrawTriangle(TriangleRect(rect, false, s), false, hit == kHitRight, gl);
    gl.PopAttrib();
    return hit;
}
