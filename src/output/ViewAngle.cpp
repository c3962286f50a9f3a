#include "output/ViewAngle.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>

namespace orvia {

namespace {

// The parallel views stand this far beyond their distance from the scene,
// and see this deep.
constexpr double kParallelEyeDistance = 50.0;
constexpr double kParallelNear = 0.01;
constexpr double kParallelFar = 1000.0;
// The border regions reach this far to either side of the border, and a
// corner's this far along its edges.
constexpr int32_t kViewAngleBandHalf = 3;
constexpr int32_t kViewAngleCornerReach = 15;

} // namespace

CViewAngle::CViewAngle()
{
    BuildHitRegions();
}

CViewAngle::CViewAngle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SetViewport(x, y, width, height);
}

CViewAngle::CViewAngle(const CViewAngle& other)
{
    *this = other;
}

CViewAngle& CViewAngle::operator=(const CViewAngle& other)
{
    if (this == &other)
        return *this;
    m_viewport = other.m_viewport;
    m_distance = other.m_distance;
    m_kind = other.m_kind;
    m_cameraRotation = other.m_cameraRotation;
    m_userRotation[0] = other.m_userRotation[0];
    m_userRotation[1] = other.m_userRotation[1];
    m_modelView = other.m_modelView;
    m_gridHidden = other.m_gridHidden;
    m_grid = other.m_grid;
    BuildHitRegions();
    return *this;
}

void CViewAngle::Renew(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t kind = m_kind;
    CViewAngle fresh(x, y, width, height);
    *this = fresh;
    // What a copy leaves: a new record's values.
    m_placement = fresh.m_placement;
    m_zoom = fresh.m_zoom;
    m_userRotation[2] = fresh.m_userRotation[2];
    m_pan = fresh.m_pan;
    m_panExtra = fresh.m_panExtra;
    m_resetWord = fresh.m_resetWord;
    m_projection = fresh.m_projection;
    m_hitRegion = kNoHitRegion;
    m_eye = fresh.m_eye;
    m_kind = kind;
}

void CViewAngle::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A viewport without area could not be projected through.
    m_viewport = {x, y, std::max(width, 1), std::max(height, 1)};
    BuildHitRegions();
}

void CViewAngle::GetEyePosition(float eye[3]) const
{
    std::copy(m_eye.begin(), m_eye.end(), eye);
}

void CViewAngle::BuildHitRegions()
{
    const int32_t x0 = m_viewport[0];
    const int32_t y0 = m_viewport[1];
    const int32_t x1 = x0 + m_viewport[2];
    const int32_t y1 = y0 + m_viewport[3];
    constexpr int32_t b = kViewAngleBandHalf;
    constexpr int32_t r = kViewAngleCornerReach;
    // A band along a vertical edge at x from bottom to top, and along a
    // horizontal one at y from left to right.
    const auto vertical = [](int32_t x, int32_t bottom, int32_t top) { return HitRect{x - b, bottom, x + b, top}; };
    const auto horizontal = [](int32_t y, int32_t left, int32_t right) { return HitRect{left, y - b, right, y + b}; };
    m_hitRegions[0] = {vertical(x0, y1 - r, y1 + b), horizontal(y1, x0 - b, x0 + r)};
    m_hitRegions[1] = {horizontal(y1, x0 + r, x1 - r), HitRect{}};
    m_hitRegions[2] = {vertical(x1, y1 - r, y1 + b), horizontal(y1, x1 - r, x1 + b)};
    m_hitRegions[3] = {vertical(x1, y0 + r, y1 - r), HitRect{}};
    m_hitRegions[4] = {vertical(x1, y0 - b, y0 + r), horizontal(y0, x1 - r, x1 + b)};
    m_hitRegions[5] = {horizontal(y0, x0 + r, x1 - r), HitRect{}};
    m_hitRegions[6] = {vertical(x0, y0 - b, y0 + r), horizontal(y0, x0 - b, x0 + r)};
    m_hitRegions[7] = {vertical(x0, y0 + r, y1 - r), HitRect{}};
}

bool CViewAngle::ContainsPoint(int32_t x, int32_t y) const
{
    return x >= m_viewport[0] && x <= m_viewport[0] + m_viewport[2] && y >= m_viewport[1] &&
           y <= m_viewport[1] + m_viewport[3];
}

bool CViewAngle::RegionContains(int32_t index, int32_t x, int32_t y) const
{
    if (index < 0 || index >= kHitRegionCount)
        return false;
    for (const HitRect& rect : m_hitRegions[static_cast<size_t>(index)]) {
        if (x >= rect.left && x < rect.right && y >= rect.bottom && y < rect.top)
            return true;
    }
    return false;
}

int32_t CViewAngle::HitTest(int32_t x, int32_t y)
{
    m_hitRegion = kNoHitRegion;
    for (int32_t index = 0; index < kHitRegionCount; ++index) {
        if (RegionContains(index, x, y)) {
            m_hitRegion = index;
            break;
        }
    }
    // Only a border shared with a neighbouring view answers: a view at the
    // left border (x0 = 0) splits on its right, one at the bottom (y0 = 0)
    // on its top.
    const bool left = m_viewport[0] == 0;
    const bool bottom = m_viewport[1] == 0;
    switch (m_hitRegion) {
    case 0:
        return !left && bottom ? kSplitCrossing : kNoSplit;
    case 1:
        return bottom ? kSplitHorizontal : kNoSplit;
    case 2:
        return left && bottom ? kSplitCrossingOther : kNoSplit;
    case 3:
        return left ? kSplitVertical : kNoSplit;
    case 4:
        return !bottom && left ? kSplitCrossing : kNoSplit;
    case 5:
        return !bottom ? kSplitHorizontal : kNoSplit;
    case 6:
        return !left && !bottom ? kSplitCrossingOther : kNoSplit;
    case 7:
        return !left ? kSplitVertical : kNoSplit;
    default:
        return kNoSplit;
    }
}

void CViewAngle::GetViewport(int32_t viewport[4]) const
{
    std::copy(m_viewport.begin(), m_viewport.end(), viewport);
}

void CViewAngle::SetProjection(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_projection.begin());
}

void CViewAngle::SetModelView(const double matrix[16])
{
    std::copy(matrix, matrix + 16, m_modelView.begin());
}

bool CViewAngle::Reset(bool flat, CGL* gl)
{
    m_distance = flat ? 0.0f : 12.5f;
    m_placement = {};
    m_cameraRotation = {};
    m_userRotation = {};
    m_pan = {};
    m_panExtra = {};
    m_resetWord = 0;
    m_zoom = 0.5;
    if (!gl)
        return false;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadIdentity();
    switch (m_kind) {
    case kTop:
        gl->Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
        gl->Translatef(0.0f, 0.0f, -2.0f);
        break;
    case kUser:
        gl->Rotatef(45.0f, 0.0f, 1.0f, 0.0f);
        break;
    case kLeft:
        gl->Rotatef(90.0f, 0.0f, 1.0f, 0.0f);
        gl->Translatef(0.0f, 0.0f, -2.0f);
        break;
    default: // front and camera look straight on
        break;
    }
    gl->GetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
    gl->PopMatrix();
    return true;
}

void CViewAngle::ApplyViewport(CGL& gl) const
{
    gl.Viewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

void CViewAngle::Apply(CGL& gl, bool apply) const
{
    if (!apply) {
        Release(gl);
        return;
    }
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadMatrixd(m_projection.data());
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadMatrixd(m_modelView.data());
}

void CViewAngle::Release(CGL& gl)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
}

void CViewAngle::ReadMatrices(CGL& gl)
{
    gl.GetDoublev(GL_MODELVIEW_MATRIX, m_modelView.data());
    gl.GetDoublev(GL_PROJECTION_MATRIX, m_projection.data());
}

bool CViewAngle::SetupParallelView(CGL& gl, double aspect, double halfHeight) const
{
    if (m_kind != kFront && m_kind != kTop && m_kind != kLeft)
        return false;
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, kParallelNear, kParallelFar);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Translatef(m_pan[0], m_pan[1], 0.0f);
    const double away = static_cast<double>(m_distance) + kParallelEyeDistance;
    switch (m_kind) {
    case kTop:
        gl.LookAt(0.0, away, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0);
        break;
    case kLeft:
        gl.LookAt(-away, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        break;
    default:
        gl.LookAt(0.0, 0.0, away, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
        break;
    }
    return true;
}

bool CViewAngle::Project(CGL& gl, const double scene[3], double window[3]) const
{
    return gl.Project(scene[0], scene[1], scene[2], m_modelView.data(), m_projection.data(), m_viewport.data(),
                      &window[0], &window[1], &window[2]) != 0;
}

bool CViewAngle::Unproject(CGL& gl, const double window[3], double scene[3]) const
{
    return gl.UnProject(window[0], window[1], window[2], m_modelView.data(), m_projection.data(), m_viewport.data(),
                        &scene[0], &scene[1], &scene[2]) != 0;
}

} // namespace orvia
